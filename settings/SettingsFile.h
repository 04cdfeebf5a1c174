// SPDX-License-Identifier: MIT
// The settings file on disk: its path, reading it whole and replacing it whole.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The settings file on disk: where it lives, reading it whole, and replacing it whole.

// "<home>/.<name of the executable>", with "/" between unless home already ends with one. With
// no home (or an empty one) the file is "/.<name>".
std::string settingsFilePath(std::optional<std::string_view> home, std::string_view executablePath);

// The same, with home taken from the environment variable HOME.
std::string settingsFilePath(std::string_view executablePath);

// Larger settings files are not ours: they are treated as unreadable and so never overwritten.
inline constexpr std::size_t MaxSettingsFileSize = 1024 * 1024;

struct SettingsFileContents {
    enum class Status { Missing, Read, Unreadable };
    Status status = Status::Missing;
    std::string text;
};

// Missing: no file at the path (or a component of the path is not a folder).
// Unreadable: anything there that cannot be read whole as a regular file of at most
// MaxSettingsFileSize bytes: no permission, a folder, a device or pipe, an I/O error, too large.
SettingsFileContents readSettingsFile(const std::string& path);

// Replaces the file with text so that it holds either its old contents or the new ones, whatever
// fails: the text goes to a new file beside it, is flushed to disk, and the new file is renamed
// over the old one. A symbolic link at the path stays, and the file it leads to is the one
// replaced. The new file keeps the old one's owner, group, permission bits and extended
// attributes (its access control list among them); a file created anew gets 0666 less the umask.
//
// Root saving into a folder that belongs to another user (a user's HOME kept by su or sudo) does
// all of it with that user's rights: a link or a file the user could not write is not written,
// and a file made anew belongs to the user.
//
// Returns false, with the reason in why (one line), leaving no temporary file behind and the old
// file as it was, when anything fails, and also when:
// - the text is larger than MaxSettingsFileSize, which would make the file unreadable next time;
// - the old file cannot be written with the caller's own rights (for root in its own folder: its
//   owner's write bit is off), or its owner, group or attributes cannot be given to the new file.
// Temporary files that an earlier, killed save left beside the file are removed first: only plain
// files of the caller's, older than a minute, under the temporary name no person would give, that
// hold the section ownSection.
bool writeSettingsFile(const std::string& path, std::string_view text, std::string_view ownSection,
                       std::string& why);

// Held while a save reads the file, merges into it and replaces it, so that two programs saving
// the same file at once take turns: a lock on the folder the file (a link's target) lives in,
// since the file itself is replaced. Waits two seconds at most for another holder; a folder that
// cannot be opened or locked (a file system without locks) is saved without it.
class TSettingsFileLock {
public:
    explicit TSettingsFileLock(const std::string& path);
    ~TSettingsFileLock();
    TSettingsFileLock(const TSettingsFileLock&) = delete;
    TSettingsFileLock& operator=(const TSettingsFileLock&) = delete;

private:
    int m_fd = -1;
};
