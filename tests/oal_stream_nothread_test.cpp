// SPDX-License-Identifier: MIT
// The live fire when no thread can be made for it: no stream, no exception, the device usable.
#include <OALSound.h>
#include <OALStream.h>

#include <AL/alc.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <exception>

#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A device that plays into nothing, chosen before the first OpenAL call.
const bool kNullDevice = [] {
    return setenv("ALSOFT_DRIVERS", "null", 1) == 0 && setenv("ALSOFT_CONF", "/dev/null", 1) == 0;
}();

// What the child found, as its exit status.
enum Outcome { Refused = 0, NoContext = 2, Threw = 3, Started = 4, LimitNotSet = 5 };

// Where a freed block goes; volatile, so that the block is really had and freed.
void* volatile Reserved = nullptr;

// The heap grown by Bytes and kept grown: what the stream allocates for itself comes from there
// once the address space is capped, whatever the size of the synthesizer's state.
void GrowHeap(size_t Bytes) {
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(2 * Bytes));
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(4 * Bytes));
    Reserved = std::malloc(Bytes);
    if (Reserved == nullptr) {
        std::abort();
    }
    std::free(Reserved);
}

// The address space this process has mapped now, in bytes.
rlim_t MappedBytes() {
    unsigned long pages = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr || std::fscanf(statm, "%lu", &pages) != 1) {
        std::abort();
    }
    std::fclose(statm);
    return static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
}

// In a child of its own, with the device open and 4 MB of heap to spare, the address space is
// capped a megabyte above what is mapped: a thread's stack (2 MB or more) can no longer be had,
// which is how a starved machine refuses a thread (std::thread then throws std::system_error).
Outcome StartWithoutThreads() {
    // One arena for every thread: a thread arena that OpenAL's mixer lets go would unmap its heap
    // after the cap is set, and the room it leaves could hold the stream's thread after all.
    mallopt(M_ARENA_MAX, 1);
    TOALDevice device;
    InitOpenAL(device);
    if (alcGetCurrentContext() == nullptr) {
        return NoContext;
    }
    GrowHeap(size_t{4} << 20);
    const rlimit cap{MappedBytes() + (rlim_t{1} << 20), RLIM_INFINITY};
    if (setrlimit(RLIMIT_AS, &cap) != 0) {
        return LimitNotSet;
    }
    TOALStream stream;
    bool started = true;
    try {
        started = stream.Start(1, 1.0f, 0.5);
    } catch (const std::exception&) {
        return Threw;
    }
    if (started || stream.Running() || stream.Source() != 0) {
        return Started;
    }
    // The device is left as it was: the stream can be stopped and the device closed.
    stream.Stop();
    FreeOpenAL(device);
    return Refused;
}

TEST(OALStreamWithoutThreads, StartReportsFailureWithoutThrowing) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer maps its own memory for every thread and dies when it "
                    "cannot, so a capped address space cannot be tried under it";
#endif
    ASSERT_TRUE(kNullDevice);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        _exit(StartWithoutThreads());
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child died of signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), Refused)
        << "2: no OpenAL context, 3: Start threw, 4: the stream started, 5: no limit set";
}

} // namespace
