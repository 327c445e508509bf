// SPDX-License-Identifier: MIT
// Folders and file kinds on the host (its folder lock: folder_lock_posix.cpp).
#include "platform/folders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

PathKind path_kind(const std::string& path, std::uint64_t* size) {
    struct stat st {};
    // Nothing that can be seen: no such file, a file where a folder should be, or a
    // folder that may not be searched.
    if (::lstat(path.c_str(), &st) != 0) return PathKind::missing;
    if (!S_ISREG(st.st_mode)) return PathKind::other;
    if (size != nullptr) *size = static_cast<std::uint64_t>(st.st_size);
    return PathKind::regular;
}

std::int64_t file_written_at(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
    return static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

std::string canonical_folder(const std::string& folder) {
    char* resolved = ::realpath(folder.c_str(), nullptr);
    if (resolved == nullptr) return folder;
    std::string path(resolved);
    std::free(resolved);
    return path;
}

std::string user_state_folder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state != nullptr && state[0] == '/') return std::string(state) + "/vantoly";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return std::string(home) + "/.local/state/vantoly";
    return std::string();
}

bool make_private_folder(const std::string& folder) {
    if (folder.empty()) return false;
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    const auto slash = folder.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !make_private_folder(folder.substr(0, slash)))
        return false;
    if (::mkdir(folder.c_str(), 0700) == 0) return true;
    return errno == EEXIST && ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool rename_path(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str()) == 0;
}

bool remove_file(const std::string& path) {
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

std::uint64_t folder_free_bytes(const std::string& folder) {
    struct statvfs st {};
    if (::statvfs(folder.c_str(), &st) != 0) return UINT64_MAX;
    return static_cast<std::uint64_t>(st.f_bavail) * st.f_frsize;
}

std::uint64_t bytes_taken(std::uint64_t size, const std::string& folder) {
    struct statvfs st {};
    const std::uint64_t block =
        ::statvfs(folder.c_str(), &st) == 0 && st.f_frsize > 0 ? st.f_frsize : 512;
    return (size + block - 1) / block * block;
}
