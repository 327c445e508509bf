// SPDX-License-Identifier: MIT
// Folders and file kinds on the host (its folder lock: folder_lock_posix.cpp).
#include "platform/folders.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#if defined(__APPLE__)
#include <mach-o/dyld.h>
#endif

#ifndef VANTOLY_DATADIR
// Used when the build sets no VANTOLY_DATADIR. It is joined with the filesystem path operator, so
// a relative value lands under the install prefix, while an absolute one would replace the prefix
// altogether.
#define VANTOLY_DATADIR "share"
#endif

PathKind path_kind(const std::string& path, std::uint64_t* size) {
    struct stat st {};
    // Nothing that can be seen: no such file, a file where a folder should be, or a
    // folder that may not be searched.
    if (::lstat(path.c_str(), &st) != 0) return PathKind::missing;
    // lstat describes a link itself, so even a link to a regular file ends up here as other.
    if (!S_ISREG(st.st_mode)) return PathKind::other;
    // Written only for a regular file: for missing and other the caller's variable keeps its old
    // value.
    if (size != nullptr) *size = static_cast<std::uint64_t>(st.st_size);
    return PathKind::regular;
}

bool is_folder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool is_regular_file(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool can_list_folder(const std::string& folder) {
    DIR* d = ::opendir(folder.c_str());
    if (d == nullptr) return false;
    ::closedir(d);
    return true;
}

std::string describe_path_type(const std::string& path) {
    struct stat st {};
    // stat follows links, so a link to a folder is "a folder", and a dangling link gets the
    // fallback text.
    if (::stat(path.c_str(), &st) != 0) return "not a regular file";
    if (S_ISDIR(st.st_mode)) return "a folder";
    if (S_ISFIFO(st.st_mode)) return "a FIFO";
    if (S_ISCHR(st.st_mode)) return "a character device";
    if (S_ISBLK(st.st_mode)) return "a block device";
    if (S_ISSOCK(st.st_mode)) return "a socket";
    return "not a regular file";
}

std::string for_each_entry(const std::string& folder,
                           const std::function<void(std::string_view, bool)>& visit) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return std::strerror(errno);
    const std::string prefix = folder.ends_with('/') ? folder : folder + "/";
    std::string entry;
    std::string problem;
    for (;;) {
        // readdir returns null both at the end and on an error, and only errno tells them apart.
        // It is cleared on every round because the visitor or the stat calls below may have left a
        // value in it.
        errno = 0;
        const dirent* e = ::readdir(dir);
        if (e == nullptr) {
            if (errno != 0) problem = std::strerror(errno);
            break;
        }
        const std::string_view name = e->d_name;
        if (name == "." || name == "..") continue;
        entry = prefix;
        entry += name;
        bool link = e->d_type == DT_LNK;
        // Some file systems do not fill in d_type, so the entry itself must be asked whether it is
        // a link.
        if (e->d_type == DT_UNKNOWN) {
            struct stat st {};
            link = ::lstat(entry.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
        }
        struct stat target {};
        // Only links are followed: a real subfolder gives false here, and so does a link whose
        // target is gone.
        const bool to_folder =
            link && ::stat(entry.c_str(), &target) == 0 && S_ISDIR(target.st_mode);
        // The name points into readdir's own storage, so a visitor that wants to keep it must copy
        // it.
        visit(name, to_folder);
    }
    ::closedir(dir);
    return problem;
}

bool is_absolute_path(std::string_view path) {
    return !path.empty() && path.front() == '/';
}

std::string absolute_path(const std::string& path) {
    if (path.empty() || is_absolute_path(path)) return path;
    char cwd[4096];
    if (::getcwd(cwd, sizeof cwd) == nullptr) return path;
    return std::string(cwd) + "/" + path;
}

bool change_folder(const std::string& folder) {
    // This moves the whole process: a relative path names a different place afterwards, so one
    // that must keep its meaning goes through absolute_path first.
    return ::chdir(folder.c_str()) == 0;
}

std::string unreadable_reason(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::strerror(errno);
    if (S_ISDIR(st.st_mode)) return std::strerror(EISDIR);
    if (!S_ISREG(st.st_mode)) return "not a regular file";
    if (::access(path.c_str(), R_OK) != 0) return std::strerror(errno);
    // Reached when stat and access both find nothing wrong, so there is no system error to quote.
    return "cannot be read";
}

std::string running_program_path() {
#if defined(__APPLE__)
    // No /proc here: the loader knows the path the program was started by.
    std::uint32_t size = 0;
    // With no room given, the call fails on purpose and stores the length it needs in size.
    _NSGetExecutablePath(nullptr, &size);
    std::string path(size, '\0');
    if (size == 0 || _NSGetExecutablePath(path.data(), &size) != 0) return {};
    path.resize(std::strlen(path.c_str()));
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr) return path;
    path = resolved;
    std::free(resolved);
    return path;
#else
    // Linux's /proc, and that of the BSDs which mount one.
    for (const char* link : {"/proc/self/exe", "/proc/curproc/file", "/proc/curproc/exe"}) {
        // With an error code the call does not throw when a link is absent, so the loop goes on to
        // the next one.
        std::error_code ec;
        const std::filesystem::path exe = std::filesystem::read_symlink(link, ec);
        if (!ec) return exe.string();
    }
    return {};
#endif
}

std::string installed_diskette_place(const std::string& program) {
    if (program.empty()) return {};
    const std::filesystem::path exe(program);
    // /usr/bin/vantoly loses its last two parts to give /usr, then with "share" becomes
    // /usr/share/vantoly/diskette.
    return (exe.parent_path().parent_path() / VANTOLY_DATADIR / "vantoly" / "diskette").string();
}

std::string user_data_folder() {
    // XDG_DATA_HOME counts only when it is an absolute path.
    std::filesystem::path data_home;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (xdg != nullptr && xdg[0] == '/')
        data_home = xdg;
    else if (home != nullptr && home[0] == '/')
        data_home = std::filesystem::path(home) / ".local" / "share";
    else
        return {};
    return (data_home / "vantoly").string();
}

bool is_reserved_device_name(std::string_view) {
    return false;
}

std::string make_one_private_folder(const std::string& folder) {
    if (::mkdir(folder.c_str(), 0700) == 0) return {};
    // Kept at once, since the stat inside is_folder may overwrite errno. A folder already there
    // keeps its permissions.
    const int error = errno;
    return is_folder(folder) ? std::string() : std::strerror(error);
}

std::int64_t file_written_at(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
#if defined(__APPLE__)
    const timespec& at = st.st_mtimespec;  // macOS names the POSIX st_mtim so
#else
    const timespec& at = st.st_mtim;
#endif
    // Widened before multiplying: 2 s and 5 ns give 2000000005.
    return static_cast<std::int64_t>(at.tv_sec) * 1000000000 + at.tv_nsec;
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
    // Missing parents are made first, from the top down. The recursion ends at a path that exists,
    // at one directly under the root, or at a plain name.
    if (slash != std::string::npos && slash > 0 && !make_private_folder(folder.substr(0, slash)))
        return false;
    if (::mkdir(folder.c_str(), 0700) == 0) return true;
    // The folder can appear after the first stat: another program made it, or the path ends in a
    // slash and the call for "a/b" already made "a/b/".
    return errno == EEXIST && ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool rename_path(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str()) == 0;
}

bool remove_file(const std::string& path) {
    // A file already gone counts as removed. errno is read only after unlink has failed.
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

std::uint64_t folder_free_bytes(const std::string& folder) {
    struct statvfs st {};
    if (::statvfs(folder.c_str(), &st) != 0) return UINT64_MAX;
    // f_bavail counts blocks open to ordinary users, in units of f_frsize.
    return static_cast<std::uint64_t>(st.f_bavail) * st.f_frsize;
}

std::uint64_t bytes_taken(std::uint64_t size, const std::string& folder) {
    struct statvfs st {};
    const std::uint64_t block =
        ::statvfs(folder.c_str(), &st) == 0 && st.f_frsize > 0 ? st.f_frsize : 512;
    // Rounds up to whole blocks: with 4096-byte blocks, 5000 bytes take 8192, 4096 take 4096 and 0
    // take 0. The fallback of 512 keeps the divisor above zero.
    return (size + block - 1) / block * block;
}
