// SPDX-License-Identifier: MIT
// Reading regular files only, whole-file writes through a temporary file, and sets
// of files replaced together under a commit marker, on Windows: binary handles,
// UTF-16 paths at the API, FlushFileBuffers and MoveFileExW for the replacement.
#include "platform/host_files.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/commit_marker.h"
#include "platform/folders.h"
#include "platform/pending_signal.h"
#include "platform/wide_text.h"
#include "platform/write_fault.h"

namespace {

bool is_separator(char c) {
    return c == '/' || c == '\\';
}

std::size_t last_separator(const std::string& path) {
    return path.find_last_of("/\\");
}

std::string folder_of(const std::string& path) {
    const auto slash = last_separator(path);
    if (slash == std::string::npos) return ".";
    if (slash == 0) return path.substr(0, 1);
    // "C:\saved": the folder is the drive's root, "C:\".
    if (slash == 2 && path[1] == ':') return path.substr(0, 3);
    return path.substr(0, slash);
}

std::string name_of(const std::string& path) {
    const auto slash = last_separator(path);
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string in_folder(const std::string& folder, std::string_view name) {
    std::string path = folder.empty() ? std::string(".") : folder;
    if (!is_separator(path.back())) path += '\\';
    path += name;
    return path;
}

// Another program (an antivirus scanner, a search indexer, a backup tool) may hold a
// file open for a moment: these errors are worth a few more tries.
bool is_passing_error(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
           error == ERROR_ACCESS_DENIED;
}

constexpr int replace_tries = 20;
constexpr DWORD replace_pause_ms = 50;

// Replaces `to` with `from` (written through to the disk), retrying briefly while
// another program holds either file.
bool move_replacing(const std::string& from, const std::string& to) {
    const std::wstring wide_from = to_wide(from);
    const std::wstring wide_to = to_wide(to);
    for (int attempt = 0;; ++attempt) {
        if (MoveFileExW(wide_from.c_str(), wide_to.c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return true;
        if (attempt + 1 >= replace_tries || !is_passing_error(GetLastError())) return false;
        if (ending_signal_pending()) return false;
        Sleep(replace_pause_ms);
    }
}

void remove_path(const std::string& path) {
    DeleteFileW(to_wide(path).c_str());
}

void remove_all(const std::vector<std::string>& paths) {
    for (const std::string& p : paths) remove_path(p);
}

DWORD attributes_of(const std::string& path) {
    return GetFileAttributesW(to_wide(path).c_str());
}

bool is_folder_here(const std::string& path) {
    const DWORD a = attributes_of(path);
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// How a temporary file's write went.
enum class Written { ok, failed, interrupted };

Written write_all(HANDLE h, std::span<const char> bytes, bool fail_half_way) {
    // A disk that fills up half way: part of the data gets out, then the write fails.
    const std::size_t limit = fail_half_way ? bytes.size() / 2 : bytes.size();
    std::size_t done = 0;
    while (done < limit) {
        if (ending_signal_pending()) return Written::interrupted;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(limit - done, 1u << 20));
        DWORD n = 0;
        if (!WriteFile(h, bytes.data() + done, chunk, &n, nullptr) || n == 0)
            return Written::failed;
        done += n;
    }
    return fail_half_way ? Written::failed : Written::ok;
}

// Six letters or digits for a temporary file's name.
std::string temp_suffix() {
    static std::uint64_t state = 0;
    if (state == 0) {
        LARGE_INTEGER now{};
        QueryPerformanceCounter(&now);
        state = static_cast<std::uint64_t>(now.QuadPart) ^
                (static_cast<std::uint64_t>(GetCurrentProcessId()) << 32) ^ 0x9E3779B97F4A7C15u;
    }
    static constexpr char letters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string s(temp_suffix_length, 'a');
    for (char& c : s) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        c = letters[state % (sizeof letters - 1)];
    }
    return s;
}

// Writes the bytes to a new temporary file ".NAME.XXXXXX" beside `path` and flushes
// them to the disk. The temporary file's path, or "" (nothing left behind).
std::string write_temporary(const std::string& path, std::span<const char> bytes,
                            bool fail_half_way) {
    if (write_fault() == WriteFault::create) return {};
    std::string temp;
    HANDLE h = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 100 && h == INVALID_HANDLE_VALUE; ++attempt) {
        temp = in_folder(folder_of(path), "." + name_of(path) + "." + temp_suffix());
        h = CreateFileW(to_wide(temp).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) return {};
    }
    if (h == INVALID_HANDLE_VALUE) return {};
    const Written written = write_all(h, bytes, fail_half_way);
    bool ok = written == Written::ok;
    if (ok && (write_fault() == WriteFault::sync || !FlushFileBuffers(h))) ok = false;
    if (!CloseHandle(h)) ok = false;
    if (!ok) remove_path(temp);
    if (written == Written::interrupted) end_if_signal_pending();
    return ok ? temp : std::string();
}

// Carries out the renames a marker names. False when one of them failed (the
// marker then stays for the next look).
bool roll_forward(const std::string& folder, const std::vector<MarkerEntry>& entries) {
    bool all = true;
    for (const MarkerEntry& e : entries) {
        const std::string temp = in_folder(folder, e.temp);
        WIN32_FILE_ATTRIBUTE_DATA data{};
        if (!GetFileAttributesExW(to_wide(temp).c_str(), GetFileExInfoStandard, &data))
            continue;  // renamed before the cut
        const std::uint64_t size =
            (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        const bool folder_here = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        const bool link = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
        if (!folder_here && !link && size == e.size) {
            if (!move_replacing(temp, in_folder(folder, e.name))) all = false;
        } else if (!folder_here) {
            remove_path(temp);  // not the file the marker names
        }
    }
    return all;
}

// Opens a regular file for reading, following links; the handle, or
// INVALID_HANDLE_VALUE with errno set as open_regular_for_reading says.
HANDLE open_regular_handle(const std::string& path) {
    // A device name opens the device (the console, a port), never a file.
    if (path.empty() || is_reserved_device_name(path)) {
        errno = path.empty() ? ENOENT : ENODEV;
        return INVALID_HANDLE_VALUE;
    }
    const std::wstring wide = to_wide(path);
    const DWORD a = GetFileAttributesW(wide.c_str());
    if (a == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        errno = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
                        error == ERROR_INVALID_NAME
                    ? ENOENT
                    : EACCES;
        return INVALID_HANDLE_VALUE;
    }
    if ((a & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        errno = EISDIR;
        return INVALID_HANDLE_VALUE;
    }
    HANDLE h = CreateFileW(wide.c_str(), GENERIC_READ,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        errno = GetLastError() == ERROR_FILE_NOT_FOUND ? ENOENT : EACCES;
        return h;
    }
    // Checked again once open, in case it was swapped since.
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileType(h) != FILE_TYPE_DISK || !GetFileInformationByHandle(h, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        CloseHandle(h);
        errno = ENODEV;
        return INVALID_HANDLE_VALUE;
    }
    return h;
}

}  // namespace

int open_regular_for_reading(const std::string& path) {
    HANDLE h = open_regular_handle(path);
    if (h == INVALID_HANDLE_VALUE) return -1;
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(h);
        errno = EMFILE;
    }
    return fd;
}

FileRead read_whole_file(const std::string& path, std::size_t limit, std::string& bytes) {
    bytes.clear();
    HANDLE h = open_regular_handle(path);
    if (h == INVALID_HANDLE_VALUE)
        return errno == ENOENT ? FileRead::missing : FileRead::unreadable;
    LARGE_INTEGER size{};
    std::size_t expected = 0;
    if (GetFileSizeEx(h, &size) && size.QuadPart > 0)
        expected = static_cast<std::size_t>(size.QuadPart);
    // One byte beyond the limit tells a file that is too long from one that fits.
    const std::size_t want = limit < SIZE_MAX ? limit + 1 : limit;
    bytes.resize(std::min(want, expected < 4096 ? std::size_t{4096} : expected + 1));
    std::size_t got = 0;
    FileRead result = FileRead::ok;
    for (;;) {
        if (got == bytes.size()) {
            if (got >= want) break;
            bytes.resize(std::min(want, got * 2));
        }
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - got, 1u << 20));
        DWORD n = 0;
        if (!ReadFile(h, bytes.data() + got, chunk, &n, nullptr)) {
            result = FileRead::unreadable;
            break;
        }
        if (n == 0) break;
        got += n;
    }
    CloseHandle(h);
    if (result != FileRead::ok) {
        bytes.clear();
        return result;
    }
    if (got > limit) {
        bytes.resize(limit);
        return FileRead::too_large;
    }
    bytes.resize(got);
    return FileRead::ok;
}

bool safe_write_file(const std::string& path, std::span<const char> bytes) {
    if (path.empty() || name_of(path).empty() || is_reserved_device_name(path)) return false;
    const std::string temp = write_temporary(path, bytes, write_fault() == WriteFault::write);
    if (temp.empty()) return false;
    if (write_fault() == WriteFault::rename || !move_replacing(temp, path)) {
        remove_path(temp);
        return false;
    }
    return true;
}

bool replace_files_together(const std::string& folder, std::span<const FileToWrite> files) {
    if (files.empty()) return true;
    if (files.size() == 1) return safe_write_file(in_folder(folder, files[0].name), files[0].bytes);

    // Every new file complete on the disk before any old one is touched.
    std::vector<std::string> temps;
    std::string marker(marker_heading);
    marker += '\n';
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string path = in_folder(folder, files[i].name);
        const bool full = write_fault() == WriteFault::write ||
                          (write_fault() == WriteFault::write_second && i == 1);
        // A folder in the way could never be replaced: found before anything changes.
        std::string temp = is_folder_here(path) || is_reserved_device_name(path)
                               ? std::string()
                               : write_temporary(path, files[i].bytes, full);
        if (temp.empty()) {
            remove_all(temps);
            return false;
        }
        temps.push_back(temp);
        marker += marker_line(name_of(temp), files[i].name, files[i].bytes.size());
    }
    if (write_fault() == WriteFault::rename) {
        remove_all(temps);
        return false;
    }

    // From the moment the marker is on the disk the new files are the saved ones: a
    // replacement cut short after it is finished by settle_folder.
    const std::string marker_path = in_folder(folder, commit_marker_name);
    if (!safe_write_file(marker_path, marker)) {
        remove_all(temps);
        return false;
    }
    bool all = true;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!move_replacing(temps[i], in_folder(folder, files[i].name))) all = false;
    }
    // A rename that failed leaves the marker, so that the next look tries it again.
    if (!all) return false;
    remove_path(marker_path);
    return true;
}

void settle_folder(const std::string& folder, std::span<const std::string_view> names) {
    if (folder.empty()) return;
    const std::string marker_path = in_folder(folder, commit_marker_name);
    std::string text;
    const FileRead read = read_whole_file(marker_path, largest_marker, text);
    bool marker_done = read == FileRead::missing;
    if (read == FileRead::ok) {
        std::vector<MarkerEntry> entries;
        // A marker the program did not write names nothing to rename.
        marker_done = !parse_marker(text, names, entries) || roll_forward(folder, entries);
        if (marker_done) remove_path(marker_path);
    } else if (read == FileRead::too_large) {
        marker_done = true;
        remove_path(marker_path);
    }
    if (!marker_done) return;  // its temporary files are still wanted

    WIN32_FIND_DATAW found{};
    HANDLE find = FindFirstFileW(to_wide(in_folder(folder, "*")).c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return;
    std::vector<std::string> leftovers;
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) continue;
        const std::string entry = to_utf8(found.cFileName);
        bool ours = is_temporary_of(entry, commit_marker_name);
        for (std::string_view n : names) ours = ours || is_temporary_of(entry, n);
        if (ours) leftovers.push_back(in_folder(folder, entry));
    } while (FindNextFileW(find, &found));
    FindClose(find);
    for (const std::string& p : leftovers) remove_path(p);
}
