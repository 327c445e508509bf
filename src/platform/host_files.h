// SPDX-License-Identifier: MIT
// Every file the program reads or writes on the host goes through here.
//
// Reading: a file is opened without blocking and used only when it is a regular
// file, so a FIFO, a device, a folder or a socket in its place (or a link to one)
// cannot hang the program or make it read the terminal; reads are bounded.
// Writing: a file is written beside its old one, flushed to the disk and only then
// renamed into place, so a failure never leaves half a file and a symbolic link in
// its place is replaced, never written through. Files that belong together (the
// saved application and its submission file) replace their old ones together: a
// commit marker names them before the renames, and a later look at the folder
// finishes the renames of a replacement that was cut short.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

enum class FileRead {
    ok,
    missing,     // nothing of that name (a dangling link included)
    unreadable,  // not a regular file, no permission, or a read error
    too_large,   // longer than the limit: the bytes hold only the first `limit`
};

// Opens a regular file for reading without waiting on it: the descriptor, or -1
// with errno set (ENOENT when there is nothing of that name, EISDIR for a folder,
// ENODEV for a FIFO, device or socket, otherwise the open's own error).
int open_regular_for_reading(const std::string& path);

// Creates a file for the program's own output, readable and writable by the user
// alone and never through a link: a new file, or with `replace` one that may already
// be there, emptied. The descriptor for writing, or -1 with errno set (EEXIST when it
// is there and may not be replaced, ENODEV when a folder, a device or anything but a
// regular file is in the way).
int create_private_file(const std::string& path, bool replace);

// Reads a whole regular file of at most `limit` bytes into `bytes` (cleared first).
FileRead read_whole_file(const std::string& path, std::size_t limit, std::string& bytes);

// True when every byte reached the disk under `path`. On false the file that was
// there before (if any) is exactly as it was and no temporary file is left behind.
bool safe_write_file(const std::string& path, std::span<const char> bytes);
// As safe_write_file (replaced whole, by a rename), for a file that is written
// again at every start and whose loss in a power cut costs nothing: it is not
// flushed to the disk, so a slow diskette or stick keeps no start waiting on it.
bool quick_write_file(const std::string& path, std::span<const char> bytes);

// The same, the file readable and writable by the user alone (0600) whatever the
// umask: for a file that holds a student's answers outside the saved pair.
bool safe_write_private_file(const std::string& path, std::span<const char> bytes);

// Reads a whole regular file of at most `limit` bytes only when it is the user's own
// and neither group nor others may read or write it; opened without following a
// link, and checked once open. `not_private` tells that it was there but refused
// for that reason (the result is then unreadable).
FileRead read_private_file(const std::string& path, std::size_t limit, std::string& bytes,
                           bool& not_private);

enum class FolderPrivacy {
    private_folder,  // a folder (not a link) of the user's own that nobody else may write
    missing,         // nothing of that name
    not_private,     // another user's, writable by group or others, a link, or not a folder
};
FolderPrivacy folder_privacy(const std::string& folder);

// The lock a write holds on its folder, so that two programs never write the same
// folder's files at once and tidying never takes a file another program is still
// writing. Taken again within the program it is shared, not waited for. It waits for
// another program's lock up to `wait_ms` milliseconds, calling `waiting` once after
// a second; a pending ending signal ends the program meanwhile.
class FolderWriteLock {
  public:
    explicit FolderWriteLock(const std::string& folder, int wait_ms, void (*waiting)() = nullptr);
    ~FolderWriteLock();
    FolderWriteLock(const FolderWriteLock&) = delete;
    FolderWriteLock& operator=(const FolderWriteLock&) = delete;
    // Another program holds the folder (the lock was not taken).
    bool busy() const { return state_ == State::busy; }

  private:
    enum class State { held, busy, unlockable };
    State state_ = State::unlockable;
    std::string key_;
};

// One file of a set written together: its name in the folder and its bytes.
struct FileToWrite {
    std::string_view name;
    std::span<const char> bytes;
};

// The name of the commit marker of replace_files_together.
constexpr std::string_view commit_marker_name = ".vantoly-commit";

// Writes every file of the set and replaces the old files with them as one: after
// a failure, or a kill or power loss at any moment, the folder holds either all the
// old files or, once settle_folder has looked at it, all the new ones. False (old
// files untouched, no temporary file left) when any file could not be written.
bool replace_files_together(const std::string& folder, std::span<const FileToWrite> files);

// Finishes a replacement that was cut short after its commit marker was written,
// and removes the temporary files the program's own writes of `names` left behind
// (".NAME.vantoly-XXXXXX" only: no other file is ever removed). A folder another
// program is writing, or that cannot be tidied, is left as it is. A folder in the
// marker's place is set aside as ".vantoly-commit.foreign"; the text says so (empty
// when there is nothing to say).
std::string settle_folder(const std::string& folder, std::span<const std::string_view> names);

// For a reader of the folder that changes nothing: the files of `names` a marker
// names whose new version still waits under a temporary name (the replacement was
// cut short), and those temporary names, in the same order.
std::vector<std::string> pending_replacement(const std::string& folder,
                                             std::span<const std::string_view> names,
                                             std::vector<std::string>& temporaries);

// Whether a folder entry is one of the program's own temporary files of `names` (or
// of the marker), which a reader of the folder passes over.
bool is_program_temporary(std::string_view entry, std::span<const std::string_view> names);
