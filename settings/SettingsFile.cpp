// SPDX-License-Identifier: MIT
// The settings file's path, its size-limited read and its replacement in one step.
#include "SettingsFile.h"

#include "IniDocument.h"

#include <algorithm>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace {

std::string_view fileName(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Follows symbolic links at path to the name that is to be replaced; the last one need not
// exist yet. Gives nothing for a loop of links.
std::optional<std::string> linkTarget(std::string path) {
    constexpr int maxLinks = 40;
    for (int hop = 0; hop < maxLinks; ++hop) {
        struct stat st {};
        if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            return path;
        }
        std::string target(PATH_MAX, '\0');
        const ssize_t n = readlink(path.c_str(), target.data(), target.size());
        if (n <= 0 || static_cast<size_t>(n) >= target.size()) {
            return std::nullopt;
        }
        target.resize(static_cast<size_t>(n));
        path = target.front() == '/' ? target : folderOf(path) + "/" + target;
    }
    return std::nullopt;
}

bool writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        text.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

std::string because(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// Root saving into a folder of another user (su without "-", sudo keeping HOME) does so with
// that user's rights: it cannot write where the user could not, a link leads only where the user
// could write, and a file made anew is the user's. Anywhere else nothing changes.
class FolderOwnerRights {
public:
    explicit FolderOwnerRights(const std::string& folder) {
        struct stat st {};
        if (geteuid() != 0 || stat(folder.c_str(), &st) != 0 || st.st_uid == 0) {
            return;
        }
        m_savedGroups.resize(static_cast<size_t>(std::max(getgroups(0, nullptr), 0)));
        if (getgroups(static_cast<int>(m_savedGroups.size()), m_savedGroups.data()) < 0) {
            m_failure = because("the groups of root cannot be read");
            return;
        }
        m_savedGid = getegid();
        // The user's own groups; a user without an entry in the user database has the folder's.
        gid_t gid = st.st_gid;
        std::vector<gid_t> groups{gid};
        std::vector<char> buffer(16384);
        passwd entry{};
        passwd* found = nullptr;
        if (getpwuid_r(st.st_uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found) {
            gid = found->pw_gid;
            int count = 64;
            groups.resize(static_cast<size_t>(count));
            if (getgrouplist(found->pw_name, gid, groups.data(), &count) < 0) {
                groups.resize(static_cast<size_t>(count));
                getgrouplist(found->pw_name, gid, groups.data(), &count);
            }
            groups.resize(static_cast<size_t>(count));
        }
        m_switched = true;
        if (setgroups(groups.size(), groups.data()) != 0 || setegid(gid) != 0 ||
            seteuid(st.st_uid) != 0) {
            m_failure = because("the rights of the folder's owner (user " +
                                std::to_string(st.st_uid) + ") cannot be taken on");
        }
    }
    ~FolderOwnerRights() {
        if (m_switched) {
            // Going back to root cannot fail for a process whose real and saved user are root.
            [[maybe_unused]] const int user = seteuid(0);
            [[maybe_unused]] const int group = setegid(m_savedGid);
            [[maybe_unused]] const int groups =
                setgroups(m_savedGroups.size(), m_savedGroups.data());
        }
    }
    FolderOwnerRights(const FolderOwnerRights&) = delete;
    FolderOwnerRights& operator=(const FolderOwnerRights&) = delete;

    // Why the rights could not be taken on; empty when they were, or were not needed.
    const std::string& failure() const { return m_failure; }

private:
    bool m_switched = false;
    gid_t m_savedGid = 0;
    std::vector<gid_t> m_savedGroups;
    std::string m_failure;
};

// A file that stays where it is: the user can no longer write it with their own rights. Root,
// writing its own folder, counts as the file's owner: a file the owner made read-only stays as
// it is.
bool keptAsItIs(const std::string& path, const struct stat& st) {
    if (geteuid() == 0) {
        return (st.st_mode & S_IWUSR) == 0;
    }
    return faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0;
}

// The extended attributes of the old file go to the new one; among them is its access control
// list, which also sets the group's permission bits back to the list's mask.
std::string copyAttributes(const std::string& path, int fd) {
    ssize_t size = listxattr(path.c_str(), nullptr, 0);
    if (size < 0) {
        return errno == ENOTSUP ? std::string() : because("its extended attributes cannot be read");
    }
    std::string names(static_cast<size_t>(size), '\0');
    size = listxattr(path.c_str(), names.data(), names.size());
    if (size < 0) {
        return because("its extended attributes cannot be read");
    }
    names.resize(static_cast<size_t>(size));
    for (size_t at = 0; at < names.size(); at = names.find('\0', at) + 1) {
        const std::string name = names.c_str() + at;
        const ssize_t length = getxattr(path.c_str(), name.c_str(), nullptr, 0);
        std::string value(static_cast<size_t>(std::max<ssize_t>(length, 0)), '\0');
        if (length < 0 || getxattr(path.c_str(), name.c_str(), value.data(), value.size()) < 0 ||
            fsetxattr(fd, name.c_str(), value.data(), value.size(), 0) != 0) {
            return because("its extended attribute " + name + " cannot be carried over");
        }
    }
    return {};
}

// The new file gets the old one's owner, group, permission bits and extended attributes, or for
// a file created anew 0666 less the umask. Changing the owner comes first, as it may clear the
// set-ID bits. Gives why it could not; empty when it could.
std::string takeOverFile(int fd, const std::string& path) {
    struct stat old {};
    if (stat(path.c_str(), &old) != 0) {
        // umask can only be read by setting it; the program has a single thread, so putting it
        // back at once is safe.
        const mode_t mask = umask(022);
        umask(mask);
        return fchmod(fd, 0666 & ~mask) == 0 ? std::string() : because("the new file's mode");
    }
    if (keptAsItIs(path, old)) {
        return geteuid() == 0 ? path + " is write-protected"
                              : "user " + std::to_string(geteuid()) + " may not write " + path;
    }
    struct stat made {};
    if (fstat(fd, &made) != 0) {
        return because("the new file");
    }
    if ((made.st_uid != old.st_uid || made.st_gid != old.st_gid) &&
        fchown(fd, old.st_uid, old.st_gid) != 0) {
        return because("the file's owner and group cannot be kept");
    }
    if (fchmod(fd, old.st_mode & 07777) != 0) {
        return because("the file's permissions cannot be kept");
    }
    return copyAttributes(path, fd);
}

// The temporary file of a save: "." before the file's name, ".unfinished-save-" and six letters
// or digits after it, as mkstemp makes them: a name no person would give a file of their own.
std::string tempPattern(const std::string& target) {
    std::string prefix(".");
    prefix.append(fileName(target)).append(".unfinished-save-");
    return prefix;
}

bool isTempName(std::string_view name, std::string_view prefix) {
    if (name.size() != prefix.size() + 6 || name.substr(0, prefix.size()) != prefix) {
        return false;
    }
    for (const char c : name.substr(prefix.size())) {
        const bool alnum =
            (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!alnum) {
            return false;
        }
    }
    return true;
}

// A save that was killed leaves its temporary file behind; the next save removes such leftovers,
// but only what is certainly one: a plain file of this user under the temporary name, with the
// program's own section in it. One written in the last minute may belong to another copy of the
// program saving right now.
void removeLeftovers(const std::string& folder, const std::string& prefix,
                     std::string_view ownSection) {
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) {
        return;
    }
    const time_t now = time(nullptr);
    while (const dirent* e = readdir(dir)) {
        if (!isTempName(e->d_name, prefix)) {
            continue;
        }
        const std::string path = folder + "/" + e->d_name;
        struct stat st {};
        if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid() ||
            st.st_nlink != 1 || now - st.st_mtime <= 60) {
            continue;
        }
        const SettingsFileContents leftover = readSettingsFile(path);
        if (leftover.status == SettingsFileContents::Status::Read &&
            IniDocument::parse(leftover.text).hasSection(ownSection)) {
            unlink(path.c_str());
        }
    }
    closedir(dir);
}

void syncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

} // namespace

std::string settingsFilePath(std::optional<std::string_view> home,
                             std::string_view executablePath) {
    std::string path(home.value_or(""));
    if (path.empty() || path.back() != '/') {
        path += '/';
    }
    path += '.';
    path += fileName(executablePath);
    return path;
}

std::string settingsFilePath(std::string_view executablePath) {
    const char* home = std::getenv("HOME");
    return settingsFilePath(home ? std::optional<std::string_view>(home) : std::nullopt,
                            executablePath);
}

SettingsFileContents readSettingsFile(const std::string& path) {
    using Status = SettingsFileContents::Status;
    // O_NONBLOCK keeps a named pipe at the path from blocking the open; the check below
    // then refuses it.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const bool missing = errno == ENOENT || errno == ENOTDIR;
        return {missing ? Status::Missing : Status::Unreadable, {}};
    }
    SettingsFileContents result{Status::Unreadable, {}};
    struct stat st {};
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
        static_cast<std::size_t>(st.st_size) <= MaxSettingsFileSize) {
        // Read one byte past the limit so that a file that grew since fstat is caught.
        std::string text(MaxSettingsFileSize + 1, '\0');
        std::size_t size = 0;
        bool failed = false;
        while (size < text.size()) {
            const ssize_t n = read(fd, text.data() + size, text.size() - size);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0) {
                failed = true;
                break;
            }
            if (n == 0) {
                break;
            }
            size += static_cast<std::size_t>(n);
        }
        if (!failed && size <= MaxSettingsFileSize) {
            text.resize(size);
            result = {Status::Read, std::move(text)};
        }
    }
    close(fd);
    return result;
}

bool writeSettingsFile(const std::string& path, std::string_view text, std::string_view ownSection,
                       std::string& why) {
    if (text.size() > MaxSettingsFileSize) {
        why = "the settings would grow past what is read back";
        return false;
    }
    const FolderOwnerRights rights(folderOf(path));
    if (!rights.failure().empty()) {
        why = rights.failure();
        return false;
    }
    const std::optional<std::string> target = linkTarget(path);
    if (!target) {
        why = path + " is a loop of symbolic links";
        return false;
    }
    const std::string folder = folderOf(*target);
    const std::string prefix = tempPattern(*target);
    removeLeftovers(folder, prefix, ownSection);
    std::string temp = folder + "/" + prefix + "XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) {
        why = because("no file can be made in " + folder);
        return false;
    }
    why = takeOverFile(fd, *target);
    bool ok = why.empty();
    if (ok && !(writeAll(fd, text) && fsync(fd) == 0)) {
        why = because("writing " + temp);
        ok = false;
    }
    if (close(fd) != 0 && ok) {
        why = because("writing " + temp);
        ok = false;
    }
    if (ok && rename(temp.c_str(), target->c_str()) != 0) {
        why = because("replacing " + *target);
        ok = false;
    }
    if (!ok) {
        unlink(temp.c_str());
        return false;
    }
    syncFolder(folder);
    return true;
}

TSettingsFileLock::TSettingsFileLock(const std::string& path) {
    const std::optional<std::string> target = linkTarget(path);
    m_fd = open(folderOf(target.value_or(path)).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_fd < 0) {
        return;
    }
    constexpr int tries = 200;
    const struct timespec pause { 0, 10'000'000 };
    for (int i = 0; i < tries; ++i) {
        if (flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
            return;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            break;
        }
        nanosleep(&pause, nullptr);
    }
    close(m_fd);
    m_fd = -1;
}

TSettingsFileLock::~TSettingsFileLock() {
    if (m_fd >= 0) {
        close(m_fd);
    }
}
