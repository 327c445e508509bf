// SPDX-License-Identifier: MIT
// Folders, file kinds, device names and folder locks on Windows.
#include "platform/folders.h"

#include <windows.h>

#include <cctype>
#include <cstdint>
#include <cstdio>

#include "platform/wide_text.h"

namespace {

HANDLE lock_handle = INVALID_HANDLE_VALUE;
std::string lock_path;

DWORD attributes_of(const std::string& path) {
    return GetFileAttributesW(to_wide(path).c_str());
}

bool is_separator(char c) {
    return c == '/' || c == '\\';
}

// An environment setting, in UTF-8 ("" when unset).
std::string setting(const wchar_t* name) {
    wchar_t buffer[32768];
    const DWORD n = GetEnvironmentVariableW(name, buffer, 32768);
    if (n == 0 || n >= 32768) return {};
    return to_utf8(std::wstring_view(buffer, n));
}

// The user's local application data folder, where a program keeps what belongs to
// the user on this machine alone.
std::string local_app_data() {
    std::string base = setting(L"LOCALAPPDATA");
    if (base.empty() || !is_absolute_path(base)) {
        const std::string profile = setting(L"USERPROFILE");
        if (profile.empty() || !is_absolute_path(profile)) return {};
        base = profile + "\\AppData\\Local";
    }
    return base;
}

std::string full_path(const std::string& path) {
    const std::wstring wide = to_wide(path);
    const DWORD n = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (n == 0) return path;
    std::wstring out(n, L'\0');
    const DWORD written = GetFullPathNameW(wide.c_str(), n, out.data(), nullptr);
    if (written == 0 || written >= n) return path;
    out.resize(written);
    return to_utf8(out);
}

}  // namespace

PathKind path_kind(const std::string& path, std::uint64_t* size) {
    if (path.empty() || is_reserved_device_name(path)) return PathKind::missing;
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(to_wide(path).c_str(), GetFileExInfoStandard, &data))
        return PathKind::missing;
    // A link (a reparse point) is never taken for the file it leads to.
    if ((data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0)
        return PathKind::other;
    if (size != nullptr)
        *size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    return PathKind::regular;
}

bool is_folder(const std::string& path) {
    if (path.empty()) return false;
    const DWORD a = attributes_of(path);
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool is_regular_file(const std::string& path) {
    if (path.empty() || is_reserved_device_name(path)) return false;
    const DWORD a = attributes_of(path);
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool can_list_folder(const std::string& folder) {
    if (!is_folder(folder)) return false;
    std::string pattern = folder;
    if (!is_separator(pattern.back())) pattern += '\\';
    pattern += '*';
    WIN32_FIND_DATAW found{};
    HANDLE find = FindFirstFileW(to_wide(pattern).c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;
    FindClose(find);
    return true;
}

std::string describe_path_type(const std::string& path) {
    if (is_reserved_device_name(path)) return "a device";
    const DWORD a = attributes_of(path);
    if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) != 0) return "a folder";
    return "not a regular file";
}

std::string for_each_entry(const std::string& folder,
                           const std::function<void(std::string_view, bool)>& visit) {
    std::string pattern = folder;
    if (pattern.empty() || !is_separator(pattern.back())) pattern += '\\';
    pattern += '*';
    WIN32_FIND_DATAW found{};
    HANDLE find = FindFirstFileW(to_wide(pattern).c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND ? std::string() : system_error_text(error);
    }
    std::string problem;
    do {
        const std::string name = to_utf8(found.cFileName);
        if (name == "." || name == "..") continue;
        const DWORD a = found.dwFileAttributes;
        visit(name, (a & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && (a & FILE_ATTRIBUTE_DIRECTORY) != 0);
    } while (FindNextFileW(find, &found));
    if (const DWORD error = GetLastError(); error != ERROR_NO_MORE_FILES)
        problem = system_error_text(error);
    FindClose(find);
    return problem;
}

bool is_absolute_path(std::string_view path) {
    if (path.empty()) return false;
    // The root of the current drive, or a server's share ("\\server\share").
    if (is_separator(path.front())) return true;
    // A drive and its root: "C:\...", "C:/...". "C:name" is relative to the drive's
    // current folder, so it does not count.
    return path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) &&
           path[1] == ':' && is_separator(path[2]);
}

std::string absolute_path(const std::string& path) {
    // A path that says where it is stays as it was given (the program never changes
    // its drive, so "\tmp\x" keeps naming the same place).
    if (path.empty() || is_absolute_path(path)) return path;
    return full_path(path);
}

bool change_folder(const std::string& folder) {
    return SetCurrentDirectoryW(to_wide(folder).c_str()) != 0;
}

std::string unreadable_reason(const std::string& path) {
    if (is_reserved_device_name(path)) return "a device name, not a file";
    const DWORD a = attributes_of(path);
    if (a == INVALID_FILE_ATTRIBUTES) return system_error_text(GetLastError());
    if ((a & FILE_ATTRIBUTE_DIRECTORY) != 0) return "Is a directory";
    return "cannot be read";
}

std::string running_program_path() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n =
            GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) return {};
        if (n < buffer.size()) {
            buffer.resize(n);
            return to_utf8(buffer);
        }
        if (buffer.size() >= 32768) return {};
        buffer.resize(buffer.size() * 2);
    }
}

std::string installed_diskette_place(const std::string& program) {
    const auto slash = program.find_last_of("/\\");
    if (program.empty() || slash == std::string::npos) return {};
    // The unpacked package: vantoly.exe with its "diskette" folder beside it.
    return program.substr(0, slash + 1) + "diskette";
}

std::string user_data_folder() {
    const std::string base = local_app_data();
    return base.empty() ? std::string() : base + "\\VANTOLY";
}

std::string user_state_folder() {
    const std::string data = user_data_folder();
    return data.empty() ? std::string() : data + "\\state";
}

bool is_reserved_device_name(std::string_view path) {
    const auto slash = path.find_last_of("/\\:");
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // The device name is the part before the first dot ("lpt1.prn" is LPT1), and
    // Windows ignores blanks and dots at its end ("nul ." is NUL).
    name = name.substr(0, name.find('.'));
    while (!name.empty() && (name.back() == ' ' || name.back() == '.')) name.remove_suffix(1);
    std::string upper;
    for (char c : name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper == "CON" || upper == "PRN" || upper == "AUX" || upper == "NUL" || upper == "CONIN$" ||
        upper == "CONOUT$")
        return true;
    return upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) &&
           upper[3] >= '1' && upper[3] <= '9';
}

std::string make_one_private_folder(const std::string& folder) {
    // A folder under the user's profile is the user's alone by the rights it takes
    // from its parent.
    if (CreateDirectoryW(to_wide(folder).c_str(), nullptr)) return {};
    const DWORD error = GetLastError();
    return is_folder(folder) ? std::string() : system_error_text(error);
}

std::int64_t file_written_at(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(to_wide(path).c_str(), GetFileExInfoStandard, &data)) return 0;
    if ((data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0)
        return 0;
    // 100-nanosecond steps since 1601.
    const std::uint64_t ticks =
        (static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
        data.ftLastWriteTime.dwLowDateTime;
    constexpr std::uint64_t from_1601_to_1970 = 116444736000000000u;
    if (ticks < from_1601_to_1970) return 0;
    return static_cast<std::int64_t>(ticks - from_1601_to_1970) * 100;
}

std::string canonical_folder(const std::string& folder) {
    const std::string full = full_path(folder);
    HANDLE h = CreateFileW(to_wide(full).c_str(), 0,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return full;
    std::wstring out(32768, L'\0');
    const DWORD n = GetFinalPathNameByHandleW(h, out.data(), static_cast<DWORD>(out.size()),
                                              FILE_NAME_NORMALIZED);
    CloseHandle(h);
    if (n == 0 || n >= out.size()) return full;
    out.resize(n);
    // "\\?\C:\..." is the same folder as "C:\..."; a share stays "\\?\UNC\...".
    if (out.starts_with(L"\\\\?\\") && out.size() > 6 && out[5] == L':') out.erase(0, 4);
    return to_utf8(out);
}

bool make_private_folder(const std::string& folder) {
    if (folder.empty()) return false;
    if (is_folder(folder)) return true;
    const auto slash = folder.find_last_of("/\\");
    if (slash != std::string::npos && slash > 0 && folder[slash - 1] != ':' &&
        !make_private_folder(folder.substr(0, slash)))
        return false;
    return make_one_private_folder(folder).empty();
}

bool rename_path(const std::string& from, const std::string& to) {
    if (is_reserved_device_name(to)) return false;
    const std::wstring wide_from = to_wide(from);
    const std::wstring wide_to = to_wide(to);
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (MoveFileExW(wide_from.c_str(), wide_to.c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return true;
        const DWORD error = GetLastError();
        if (error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED &&
            error != ERROR_LOCK_VIOLATION)
            return false;
        Sleep(50);
    }
    return false;
}

bool remove_file(const std::string& path) {
    if (is_reserved_device_name(path)) return true;  // never a file: nothing to remove
    if (DeleteFileW(to_wide(path).c_str())) return true;
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

FolderLock lock_with_file(const std::string& lock_file) {
    unlock_folder();
    // A handle that shares nothing: a second program's open fails with a sharing
    // violation for as long as this one runs, and the handle goes with the program
    // however it ends. Never through a link; not inherited by a program the run starts.
    HANDLE h =
        CreateFileW(to_wide(lock_file).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_SHARING_VIOLATION ? FolderLock::busy : FolderLock::unknown;
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileType(h) != FILE_TYPE_DISK || !GetFileInformationByHandle(h, &info) ||
        (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
        CloseHandle(h);
        return FolderLock::unknown;
    }
    lock_handle = h;
    lock_path = lock_file;
    return FolderLock::held;
}

void unlock_folder(bool remove) {
    if (lock_handle != INVALID_HANDLE_VALUE) {
        CloseHandle(lock_handle);
        if (remove) DeleteFileW(to_wide(lock_path).c_str());
    }
    lock_handle = INVALID_HANDLE_VALUE;
    lock_path.clear();
}

std::uint64_t folder_free_bytes(const std::string& folder) {
    ULARGE_INTEGER free_to_user{};
    if (!GetDiskFreeSpaceExW(to_wide(folder).c_str(), &free_to_user, nullptr, nullptr))
        return UINT64_MAX;
    return free_to_user.QuadPart;
}

std::uint64_t bytes_taken(std::uint64_t size, const std::string& folder) {
    // The cluster of the folder's volume: its root is what GetDiskFreeSpaceW asks for.
    std::uint64_t block = 512;
    std::wstring root(MAX_PATH, L'\0');
    if (GetVolumePathNameW(to_wide(absolute_path(folder)).c_str(), root.data(), MAX_PATH)) {
        DWORD sectors = 0, bytes = 0, free_clusters = 0, clusters = 0;
        if (GetDiskFreeSpaceW(root.c_str(), &sectors, &bytes, &free_clusters, &clusters) &&
            sectors * bytes > 0)
            block = static_cast<std::uint64_t>(sectors) * bytes;
    }
    return (size + block - 1) / block * block;
}
