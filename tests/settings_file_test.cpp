// SPDX-License-Identifier: MIT
// The settings file on disk: its path, the size limit, and replacing it safely.
#include "SettingsTestSupport.h"

#include <SettingsFile.h>

#include <gtest/gtest.h>

#include <csignal>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace settings_test;

namespace {

struct PathCase {
    std::optional<std::string> home;
    std::string executable;
    std::string path;
};

TEST(SettingsFilePath, HiddenFileNamedAfterExecutable) {
    const PathCase cases[] = {
        {"/home/ann", "/usr/bin/cindrova", "/home/ann/.cindrova"},
        {"/home/ann/", "/usr/bin/cindrova", "/home/ann/.cindrova"},
        {"/", "/usr/bin/cindrova", "/.cindrova"},
        {std::nullopt, "/usr/bin/cindrova", "/.cindrova"},
        {"", "/usr/bin/cindrova", "/.cindrova"},
        {"/home/ann", "cindrova", "/home/ann/.cindrova"},
        {"/home/ann", "./build/cindrova.bin", "/home/ann/.cindrova.bin"},
        {"relative/home", "/opt/x/fire", "relative/home/.fire"},
    };
    for (const PathCase& c : cases) {
        EXPECT_EQ(settingsFilePath(c.home, c.executable), c.path)
            << "HOME=" << c.home.value_or("(unset)") << " executable " << c.executable;
    }
}

// Sets or unsets HOME for one test and puts the old value back.
class HomeVariable {
public:
    explicit HomeVariable(const char* value) {
        if (const char* old = std::getenv("HOME")) {
            m_old = old;
        }
        value ? setenv("HOME", value, 1) : unsetenv("HOME");
    }
    ~HomeVariable() { m_old ? setenv("HOME", m_old->c_str(), 1) : unsetenv("HOME"); }

private:
    std::optional<std::string> m_old;
};

TEST(SettingsFilePath, TakesHomeFromTheEnvironment) {
    {
        HomeVariable home("/home/bob");
        EXPECT_EQ(settingsFilePath("/usr/bin/cindrova"), "/home/bob/.cindrova");
    }
    HomeVariable unset(nullptr);
    EXPECT_EQ(settingsFilePath("/usr/bin/cindrova"), "/.cindrova");
}

// A settings path that exists but cannot be read: nothing is restored, the store stays
// unrestored, and closing leaves the path exactly as it was.
struct UnreadableCase {
    const char* name;
    std::function<void(const std::string& path)> make;
    bool needsPermissions;
};

void PrintTo(const UnreadableCase& c, std::ostream* os) {
    *os << c.name;
}

class UnreadableFile : public testing::TestWithParam<UnreadableCase> {};

TEST_P(UnreadableFile, RestoresNothingAndIsNotOverwritten) {
    const UnreadableCase& c = GetParam();
    if (c.needsPermissions && runningAsRoot()) {
        GTEST_SKIP() << "running as root, where file permissions do not stop reading; the "
                        "other unreadable cases still run";
    }
    TempFolder home;
    const std::string path = home.file(".cindrova");
    c.make(path);
    // Only a regular file's bytes can be compared; opening a pipe to read it would block.
    const auto bytes = [&path] {
        return fs::is_regular_file(path) ? readBytes(path) : std::nullopt;
    };
    const auto before = bytes();
    struct stat st {};
    ASSERT_EQ(lstat(path.c_str(), &st), 0);

    Controls controls;
    TIniPropStorage storage = makeStorage(path, controls);
    storage.Restore();
    EXPECT_TRUE(controls.received.empty());
    EXPECT_FALSE(storage.Restored());
    EXPECT_FALSE(storage.Save());

    struct stat after {};
    ASSERT_EQ(lstat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, st.st_ino);
    EXPECT_EQ(after.st_mode, st.st_mode);
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(home.names(), std::vector<std::string>{".cindrova"});
}

const std::string Stored = "[TApplication.FormSettings]\nMenuMute_Checked=1\n";

INSTANTIATE_TEST_SUITE_P(
    Paths, UnreadableFile,
    testing::Values(UnreadableCase{"Folder",
                                   [](const std::string& p) {
                                       fs::create_directory(p);
                                       writeBytes(p + "/inside", "x");
                                   },
                                   false},
                    UnreadableCase{"LargerThanTheLimit",
                                   [](const std::string& p) {
                                       writeBytes(p,
                                                  Stored + std::string(MaxSettingsFileSize, ';'));
                                   },
                                   false},
                    UnreadableCase{"NamedPipe",
                                   [](const std::string& p) { mkfifo(p.c_str(), 0644); }, false},
                    UnreadableCase{"NoReadPermission",
                                   [](const std::string& p) {
                                       writeBytes(p, Stored);
                                       chmod(p.c_str(), 0);
                                   },
                                   true}),
    [](const testing::TestParamInfo<UnreadableCase>& info) { return info.param.name; });

TEST(SettingsFile, FileOfExactlyTheLimitIsRead) {
    TempFolder home;
    const std::string path = home.file(".cindrova");
    const std::string padding(MaxSettingsFileSize - Stored.size() - 1, ';');
    writeBytes(path, Stored + padding + "\n");
    ASSERT_EQ(fs::file_size(path), MaxSettingsFileSize);
    Controls controls;
    TIniPropStorage storage = makeStorage(path, controls);
    storage.Restore();
    EXPECT_TRUE(storage.Restored());
    EXPECT_TRUE(controls.mute);
}

TEST(SettingsFile, MissingHomeFolderFailsQuietly) {
    TempFolder home;
    const std::string path = home.file("gone/.cindrova");
    Controls controls;
    TIniPropStorage storage = makeStorage(path, controls);
    storage.Restore();
    EXPECT_TRUE(storage.Restored());
    EXPECT_FALSE(storage.Save());
    EXPECT_TRUE(home.names().empty());
}

TEST(SettingsFile, ReadOnlyHomeKeepsTheOldFile) {
    if (runningAsRoot()) {
        GTEST_SKIP() << "running as root, where a read-only folder can still be written; "
                        "WriteFailingMidwayKeepsTheOldFile covers a failed save";
    }
    TempFolder home;
    const std::string path = home.file(".cindrova");
    writeBytes(path, Stored);
    Controls controls;
    TIniPropStorage storage = makeStorage(path, controls);
    storage.Restore();
    controls.mute = false;
    ASSERT_EQ(chmod(home.path().c_str(), 0555), 0);
    EXPECT_FALSE(storage.Save());
    chmod(home.path().c_str(), 0755);
    EXPECT_EQ(readBytes(path), Stored);
    EXPECT_EQ(home.names(), std::vector<std::string>{".cindrova"});
}

// Caps the size of any file this process writes (as a full disk would stop it), whoever the
// process runs as; the write past the cap fails instead of raising SIGXFSZ.
class FileSizeCap {
public:
    explicit FileSizeCap(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit cap = m_old;
        cap.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &cap);
    }
    ~FileSizeCap() {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

TEST(SettingsFile, WriteFailingMidwayKeepsTheOldFile) {
    TempFolder home;
    const std::string path = home.file(".cindrova");
    const std::string old = "[Mine]\nkeep=this\n";
    writeBytes(path, old);
    Controls controls;
    TIniPropStorage storage = makeStorage(path, controls);
    storage.Restore();
    bool saved = true;
    {
        // Enough for part of the new text, not all of it.
        FileSizeCap cap(old.size() + 40);
        saved = storage.Save();
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(readBytes(path), old);
    EXPECT_EQ(home.names(), std::vector<std::string>{".cindrova"}) << "temporary file left";
    // Once there is room again the save goes through.
    EXPECT_TRUE(storage.Save());
    EXPECT_EQ(readBytes(path), old + "\n" + standInFirstRun);
}

TEST(SettingsFile, SymbolicLinkStaysAndItsTargetIsReplaced) {
    TempFolder home;
    fs::create_directory(home.path() / "config");
    const std::string link = home.file(".cindrova");
    const std::string target = home.file("config/fire.ini");
    writeBytes(target, "[Mine]\nkeep=this\n");
    fs::create_symlink("config/fire.ini", link);

    Controls controls;
    TIniPropStorage storage = makeStorage(link, controls);
    storage.Restore();
    ASSERT_TRUE(storage.Save());

    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), "config/fire.ini");
    EXPECT_EQ(readBytes(target), "[Mine]\nkeep=this\n\n" + standInFirstRun);
    const std::vector<std::string> left{"fire.ini"};
    std::vector<std::string> inConfig;
    for (const auto& e : fs::directory_iterator(home.path() / "config")) {
        inConfig.push_back(e.path().filename().string());
    }
    EXPECT_EQ(inConfig, left);
}

TEST(SettingsFile, DanglingLinkCreatesItsTarget) {
    TempFolder home;
    const std::string link = home.file(".cindrova");
    fs::create_symlink(home.file("elsewhere.ini"), link);
    Controls controls;
    TIniPropStorage storage = makeStorage(link, controls);
    storage.Restore();
    EXPECT_TRUE(storage.Restored());
    ASSERT_TRUE(storage.Save());
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(readBytes(home.file("elsewhere.ini")), standInFirstRun);
}

TEST(SettingsFile, LinkLoopFailsQuietly) {
    TempFolder home;
    const std::string link = home.file(".cindrova");
    fs::create_symlink(".other", link);
    fs::create_symlink(".cindrova", home.file(".other"));
    Controls controls;
    TIniPropStorage storage = makeStorage(link, controls);
    storage.Restore();
    EXPECT_TRUE(controls.received.empty());
    EXPECT_FALSE(storage.Save());
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), ".other");
}

TEST(SettingsFile, PermissionBitsAreKept) {
    TempFolder home;
    const std::string path = home.file(".cindrova");
    writeBytes(path, Stored);
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    Controls controls;
    TIniPropStorage storage = makeStorage(path, controls);
    storage.Restore();
    ASSERT_TRUE(storage.Save());
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST(SettingsFile, NewFileFollowsTheUmask) {
    TempFolder home;
    const std::string path = home.file(".cindrova");
    const mode_t old = umask(027);
    Controls controls;
    TIniPropStorage storage = makeStorage(path, controls);
    storage.Restore();
    const bool saved = storage.Save();
    umask(old);
    ASSERT_TRUE(saved);
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// Saving as root with the user's HOME (su without "-", sudo keeping HOME) leaves the user a file
// they can still read and replace: the same owner, group and mode as before.
TEST(SettingsFile, ReplacedFileKeepsItsOwnerGroupAndMode) {
    if (!runningAsRoot()) {
        GTEST_SKIP() << "not running as root, so a file of another user cannot be made; "
                        "PermissionBitsAreKept covers the mode";
    }
    constexpr uid_t other = 65534;
    TempFolder home;
    const std::string path = home.file(".cindrova");
    writeBytes(path, Stored);
    ASSERT_EQ(chown(path.c_str(), other, other), 0);
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    Controls controls;
    TIniPropStorage storage = makeStorage(path, controls);
    storage.Restore();
    ASSERT_TRUE(storage.Save());
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, other);
    EXPECT_EQ(st.st_gid, other);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_NE(readBytes(path), Stored);
    EXPECT_EQ(home.names(), std::vector<std::string>{".cindrova"});
}

// Files the program leaves exactly as they are on closing, though it read them.
struct KeptCase {
    const char* name;
    std::string contents;
    mode_t mode;
};

void PrintTo(const KeptCase& c, std::ostream* os) {
    *os << c.name;
}

class KeptFile : public testing::TestWithParam<KeptCase> {};

TEST_P(KeptFile, IsReadButNotReplaced) {
    const KeptCase& c = GetParam();
    TempFolder home;
    const std::string path = home.file(".cindrova");
    writeBytes(path, c.contents);
    ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
    struct stat before {};
    ASSERT_EQ(stat(path.c_str(), &before), 0);

    Controls controls;
    TIniPropStorage storage = makeStorage(path, controls);
    storage.Restore();
    EXPECT_TRUE(controls.mute);
    controls.mute = false;
    EXPECT_FALSE(storage.Save());

    struct stat after {};
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(readBytes(path), c.contents);
    EXPECT_EQ(home.names(), std::vector<std::string>{".cindrova"});
    // What is there is still read on the next start.
    Controls next;
    TIniPropStorage again = makeStorage(path, next);
    again.Restore();
    EXPECT_TRUE(again.Restored());
    EXPECT_TRUE(next.mute);
}

INSTANTIATE_TEST_SUITE_P(
    Files, KeptFile,
    testing::Values(
        // The user took the write permission away; root honours it as well.
        KeptCase{"ReadOnly", Stored, 0444},
        // Written back with the missing entries it would grow past what is read at start.
        KeptCase{"WouldGrowPastTheReadLimit",
                 Stored + std::string(MaxSettingsFileSize - Stored.size() - 60, ';') + "\n", 0644}),
    [](const testing::TestParamInfo<KeptCase>& info) { return info.param.name; });

// A byte order mark before the first section, as some editors write it: the values are read,
// and the file is written back in the same shape with the mark in front.
TEST(SettingsFile, ByteOrderMarkIsReadAndKept) {
    const std::string mark = "\xEF\xBB\xBF";
    const std::string text = "[TApplication.FormSettings]\r\nMenuMute_Checked=1\r\n"
                             "TrackBarFlameWidth_Position=70\r\n";
    TempFolder home;
    const auto saved = [&home](const std::string& name, const std::string& contents) {
        const std::string path = home.file(name);
        writeBytes(path, contents);
        Controls controls;
        TIniPropStorage storage = makeStorage(path, controls);
        storage.Restore();
        EXPECT_TRUE(controls.mute) << name;
        EXPECT_EQ(controls.width.position, 70) << name;
        EXPECT_TRUE(storage.Save()) << name;
        return readBytes(path).value_or("");
    };
    const std::string plain = saved(".plain", text);
    const std::string marked = saved(".marked", mark + text);
    EXPECT_EQ(marked, mark + plain);
    EXPECT_EQ(std::count(marked.begin(), marked.end(), '['), 1) << marked;
}

// A save killed before its rename leaves "..cindrova.unfinished-save-XXXXXX" behind; the next save
// removes it, and nothing else: not other names (a user's ".cindrova.backup" or "..cindrova.backup"
// included), not a file under the name that the program did not write, and not a file a save
// running right now may still be writing.
TEST(SettingsFile, OnlyTheProgramsOwnLeftoversAreRemoved) {
    TempFolder home;
    const std::string path = home.file(".cindrova");
    writeBytes(path, Stored);
    const auto make = [&home](const std::string& name, const std::string& contents, bool old) {
        writeBytes(home.file(name), contents);
        if (old) {
            const timespec hourAgo{time(nullptr) - 3600, 0};
            const timespec times[2] = {hourAgo, hourAgo};
            utimensat(AT_FDCWD, home.file(name).c_str(), times, 0);
        }
    };
    make("..cindrova.unfinished-save-Ab3dE9", Stored, true);
    make("..cindrova.unfinished-save-zzzzzz", "; by hand\n[tapplication.formsettings]\r\n", true);
    const std::vector<std::string> kept = {
        // Too recent: another copy of the program may be saving right now.
        "..cindrova.unfinished-save-Xy12Q7",
        // The name, but not what the program writes.
        "..cindrova.unfinished-save-Note01", "..cindrova.unfinished-save-Half01",
        // Names a person gives, and near misses of the program's own.
        "..cindrova.backup", ".cindrova.backup", ".conf.backup", "..cindrova.Ab3dE9",
        "..cindrova.unfinished-save-Ab3dE", "..cindrova.unfinished-save-Ab3dE9x",
        "..cindrova.unfinished-save-Ab-dE9", ".cindrova.unfinished-save-Ab3dE9",
        "..other.unfinished-save-Ab3dE9"};
    make(kept[0], Stored, false);
    make(kept[1], "my notes\n", true);
    make(kept[2], "[TApplication.Form", true);
    for (size_t i = 3; i < kept.size(); ++i) {
        make(kept[i], Stored, true);
    }
    fs::create_directory(home.path() / "..cindrova.unfinished-save-Dir123");

    Controls controls;
    TIniPropStorage storage = makeStorage(path, controls);
    storage.Restore();
    ASSERT_TRUE(storage.Save());

    std::vector<std::string> expected = kept;
    expected.insert(expected.end(), {".cindrova", "..cindrova.unfinished-save-Dir123"});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(home.names(), expected);
}

} // namespace
