// SPDX-License-Identifier: MIT
// Another program's frames, watched from outside through the X server's damage reports on the
// root window and everything in it.
//   damage_count SECONDS: frames per second over SECONDS. A frame is a burst of drawing: a change
//   that follows at least 4 ms of quiet (server time), so a program that puts one frame in
//   several pieces counts once.
//   damage_count --start COMMAND [ARGS...]: runs COMMAND, prints the milliseconds from its start
//   to its first drawing and its resident memory in MB three seconds later, then ends it.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

double ResidentMegabytes(pid_t Pid) {
    std::ifstream status("/proc/" + std::to_string(Pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::atof(line.c_str() + 6) / 1024.0;
        }
    }
    return 0.0;
}

} // namespace

int main(int argc, char* argv[]) {
    const bool start = argc >= 3 && std::strcmp(argv[1], "--start") == 0;
    if (argc != 2 && !start) {
        std::fprintf(stderr, "usage: %s SECONDS | --start COMMAND [ARGS...]\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    int eventBase = 0;
    int errorBase = 0;
    if (display == nullptr || !XDamageQueryExtension(display, &eventBase, &errorBase)) {
        std::fprintf(stderr, "no display with the damage extension\n");
        return 1;
    }
    XDamageCreate(display, DefaultRootWindow(display), XDamageReportRawRectangles);
    // The damage object reports what is on the screen already when it is made: not a frame.
    const auto settled = Clock::now() + std::chrono::milliseconds(200);
    while (Clock::now() < settled) {
        XSync(display, False);
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    pid_t child = 0;
    const auto begun = Clock::now();
    if (start) {
        child = fork();
        if (child == 0) {
            execvp(argv[2], argv + 2);
            _exit(127);
        }
    }
    const double seconds = start ? 20.0 : std::atof(argv[1]);
    const auto end = begun + std::chrono::duration<double>(seconds);
    long frames = 0;
    Time last = 0;
    bool any = false;
    while (Clock::now() < end) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != eventBase + XDamageNotify) {
                continue;
            }
            if (start) {
                const double ms =
                    std::chrono::duration<double, std::milli>(Clock::now() - begun).count();
                std::this_thread::sleep_for(std::chrono::seconds(3));
                std::printf("%.1f %.1f\n", ms, ResidentMegabytes(child));
                kill(child, SIGTERM);
                waitpid(child, nullptr, 0);
                return 0;
            }
            const Time at = reinterpret_cast<XDamageNotifyEvent*>(&event)->timestamp;
            if (!any || at - last >= 4) {
                ++frames;
            }
            any = true;
            last = at;
        }
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        poll(&fd, 1, 5);
    }
    if (start) {
        std::fprintf(stderr, "no drawing within %.0f s\n", seconds);
        kill(child, SIGTERM);
        waitpid(child, nullptr, 0);
        return 1;
    }
    std::printf("%.2f\n", frames / seconds);
    return 0;
}
