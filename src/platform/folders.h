// SPDX-License-Identifier: MIT
// The host's folders as the recovery copy needs them: what a path names, a folder's
// canonical path, the user's state folder, making a private folder, renaming and
// removing a file, and a lock that one running program holds on a folder.
#pragma once

#include <cstdint>
#include <string>

enum class PathKind {
    missing,  // nothing there, or nothing that can be seen (a folder that may not be read)
    regular,  // a regular file (a symbolic link is never one)
    other,    // a folder, a FIFO, a device, a socket, a symbolic link
};

// What the path names, without following a symbolic link; the size of a regular file.
PathKind path_kind(const std::string& path, std::uint64_t* size = nullptr);

// When a regular file was last written, in nanoseconds since 1970 (0 when the path
// names no regular file): which of two copies is the newer.
std::int64_t file_written_at(const std::string& path);

// The room left for the user in the folder's file system (UINT64_MAX when it cannot
// be known), and what a file of `size` bytes takes there, whole blocks counted.
std::uint64_t folder_free_bytes(const std::string& folder);
std::uint64_t bytes_taken(std::uint64_t size, const std::string& folder);

// The folder's absolute path with every link resolved; the path itself when that
// cannot be found.
std::string canonical_folder(const std::string& folder);

// $XDG_STATE_HOME/vantoly, or ~/.local/state/vantoly when that is unset or not an
// absolute path; empty when neither can be known (no HOME).
std::string user_state_folder();

// Makes the folder and the missing ones above it, readable by the user alone; true
// when it is there and is a folder.
bool make_private_folder(const std::string& folder);

// True when the file was renamed (replacing `to`) or removed.
bool rename_path(const std::string& from, const std::string& to);
bool remove_file(const std::string& path);

enum class FolderLock {
    held,     // this program now holds the folder's lock
    busy,     // another running program holds it
    unknown,  // the folder cannot be locked (no such folder, no locks here)
};

// Takes a lock for as long as the program runs (a kill gives it up) on a lock file of
// the program's own, made 0600 when missing, never through a link (a file of another
// user's is no lock and gives unknown), so another user cannot take it. A program the
// run starts does not inherit it. A second call gives up the first.
FolderLock lock_with_file(const std::string& lock_file);
// Gives the lock up; `remove`: the lock file goes too (the program ends normally).
void unlock_folder(bool remove = false);
