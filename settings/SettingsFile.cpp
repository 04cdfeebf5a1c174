// The settings file's path, its size-limited read and its replacement in one step.
#include "SettingsFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// A file that stays where it is: the user can no longer read or write it with their own rights.
// Root, writing a user's file with the user's HOME, counts as the file's owner: a file the owner
// made read-only stays as it is.
bool keptAsItIs(const std::string& path, const struct stat& st) {
    if (geteuid() == 0) {
        return (st.st_mode & S_IWUSR) == 0;
    }
    return faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0;
}

// The new file gets the old one's owner, group and permission bits, or for a file created anew
// 0666 less the umask. Changing the owner comes first, as it may clear the set-ID bits.
bool takeOverFile(int fd, const std::string& path) {
    struct stat old {};
    if (stat(path.c_str(), &old) != 0) {
        // umask can only be read by setting it; the program has a single thread, so putting it
        // back at once is safe.
        const mode_t mask = umask(022);
        umask(mask);
        return fchmod(fd, 0666 & ~mask) == 0;
    }
    if (keptAsItIs(path, old)) {
        return false;
    }
    struct stat made {};
    if (fstat(fd, &made) != 0) {
        return false;
    }
    if ((made.st_uid != old.st_uid || made.st_gid != old.st_gid) &&
        fchown(fd, old.st_uid, old.st_gid) != 0) {
        return false;
    }
    return fchmod(fd, old.st_mode & 07777) == 0;
}

// The temporary file of a save: ".<name>." and six letters or digits, as mkstemp makes them.
std::string tempPattern(const std::string& target) {
    std::string prefix(".");
    prefix.append(fileName(target)).append(".");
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

// A save that was killed leaves its temporary file behind; the next save removes such leftovers.
// One written in the last minute may belong to another copy of the program saving right now.
void removeLeftovers(const std::string& folder, const std::string& prefix) {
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
        if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && now - st.st_mtime > 60) {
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

bool writeSettingsFile(const std::string& path, std::string_view text) {
    if (text.size() > MaxSettingsFileSize) {
        return false;
    }
    const std::optional<std::string> target = linkTarget(path);
    if (!target) {
        return false;
    }
    const std::string folder = folderOf(*target);
    const std::string prefix = tempPattern(*target);
    removeLeftovers(folder, prefix);
    std::string temp = folder + "/" + prefix + "XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) {
        return false;
    }
    bool ok = takeOverFile(fd, *target) && writeAll(fd, text) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    ok = ok && rename(temp.c_str(), target->c_str()) == 0;
    if (!ok) {
        unlink(temp.c_str());
        return false;
    }
    syncFolder(folder);
    return true;
}
