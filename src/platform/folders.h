// SPDX-License-Identifier: MIT
// The host's folders: what a path names, absolute and canonical paths, the current
// folder, the running program's path, the user's data and state folders, making a
// private folder, renaming and removing a file, the device names the host keeps for
// itself, and a lock that one running program holds on a folder.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

enum class PathKind {
    missing,  // nothing there, or nothing that can be seen (a folder that may not be read)
    regular,  // a regular file (a symbolic link is never one)
    other,    // a folder, a FIFO, a device, a socket, a symbolic link
};

// What the path names, without following a symbolic link; the size of a regular file.
PathKind path_kind(const std::string& path, std::uint64_t* size = nullptr);

// True when the path names a folder (a link to one counts).
bool is_folder(const std::string& path);
// True when the path names a regular file (a link to one counts).
bool is_regular_file(const std::string& path);
// True when the folder's entries can be listed.
bool can_list_folder(const std::string& folder);

// What the path names, for a message: "a folder", "a FIFO", "a character device",
// "a block device", "a socket", "a device", else "not a regular file".
std::string describe_path_type(const std::string& path);

// Calls `visit` with each entry of the folder, "." and ".." left out, in the order the
// folder lists them, one at a time (a folder of any size takes the same memory), and
// whether the entry is a link that leads to a folder. "" when the whole folder was
// read, else the system's reason (entries visited before it stay visited).
std::string for_each_entry(const std::string& folder,
                           const std::function<void(std::string_view, bool)>& visit);

// True when the path says where it is by itself: it starts at the root ("/..."), or
// on Windows also at a drive or a server ("C:\Users\...", "Z:/...", "\\server\share").
bool is_absolute_path(std::string_view path);

// The path made absolute from the current folder (nothing else is resolved); the
// path itself when the current folder cannot be known. "" stays "".
std::string absolute_path(const std::string& path);

// Makes `folder` the current folder.
bool change_folder(const std::string& folder);

// Why a file cannot be read, in the system's words ("No such file or directory",
// "not a regular file").
std::string unreadable_reason(const std::string& path);

// The running program's own path ("" when the host cannot tell).
std::string running_program_path();

// Where an installed program keeps its program diskette, found from the program's
// own path: PREFIX/share/vantoly/diskette for PREFIX/bin/vantoly; on Windows the
// "diskette" folder beside vantoly.exe. "" for an empty path.
std::string installed_diskette_place(const std::string& program);

// The folder of the user's own files of the program: $XDG_DATA_HOME/vantoly (an
// absolute XDG_DATA_HOME only) or ~/.local/share/vantoly; on Windows
// %LOCALAPPDATA%\VANTOLY. "" when none can be known.
std::string user_data_folder();

// True when the last part of the path is a device name the host keeps for itself,
// which is never a file: on Windows CON, PRN, AUX, NUL, COM1-COM9 and LPT1-LPT9, with
// any extension ("lpt1.prn"), in any case; on other hosts none.
bool is_reserved_device_name(std::string_view path);

// Makes the one folder (the folders above it must be there), readable by the user
// alone: "" when it is made or was there as a folder, else the system's reason.
std::string make_one_private_folder(const std::string& folder);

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
// absolute path; on Windows %LOCALAPPDATA%\VANTOLY\state; empty when none can be
// known (no HOME).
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
