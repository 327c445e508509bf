// SPDX-License-Identifier: MIT
// Reading regular files only, whole-file writes through a temporary file, and sets
// of files replaced together under a commit marker, on Windows: binary handles,
// UTF-16 paths at the API, FlushFileBuffers and MoveFileExW for the replacement.
#include "platform/host_files.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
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
bool move_replacing(const std::string& from, const std::string& to, bool durable = true) {
    const std::wstring wide_from = to_wide(from);
    const std::wstring wide_to = to_wide(to);
    const DWORD flags = MOVEFILE_REPLACE_EXISTING | (durable ? MOVEFILE_WRITE_THROUGH : 0);
    for (int attempt = 0;; ++attempt) {
        if (MoveFileExW(wide_from.c_str(), wide_to.c_str(), flags)) return true;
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

// Writes the bytes to a new temporary file ".NAME.vantoly-XXXXXX" beside `path` and flushes
// them to the disk. The temporary file's path, or "" (nothing left behind).
std::string write_temporary(const std::string& path, std::span<const char> bytes,
                            bool fail_half_way, bool durable = true) {
    if (write_fault() == WriteFault::create) return {};
    std::string temp;
    HANDLE h = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 100 && h == INVALID_HANDLE_VALUE; ++attempt) {
        std::string name = ".";
        name += name_of(path);
        name += temp_infix;
        name += temp_suffix();
        temp = in_folder(folder_of(path), name);
        h = CreateFileW(to_wide(temp).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) return {};
    }
    if (h == INVALID_HANDLE_VALUE) return {};
    const Written written = write_all(h, bytes, fail_half_way);
    bool ok = written == Written::ok;
    if (ok && durable && (write_fault() == WriteFault::sync || !FlushFileBuffers(h))) ok = false;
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

// The folders whose write lock this program holds, with how many holders each has
// (a save holds its folder's lock and writes its marker under it).
struct HeldLock {
    std::string key;
    HANDLE mutex = nullptr;
    int holders = 0;
};
std::vector<HeldLock> held_locks;

// How long a single file's write waits for another program's save on the same folder.
constexpr int single_write_wait_ms = 2000;

// The name of a folder's write lock: a named mutex keyed on the folder's canonical
// path (a mutex's name may not hold a backslash, so the path is hashed, its letters
// folded as Windows folds file names).
std::wstring write_lock_name(const std::string& folder) {
    std::wstring path = to_wide(canonical_folder(folder.empty() ? std::string(".") : folder));
    if (!path.empty()) CharUpperBuffW(path.data(), static_cast<DWORD>(path.size()));
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (wchar_t c : path) hash = (hash ^ static_cast<std::uint16_t>(c)) * 0x100000001b3u;
    wchar_t name[64];
    std::swprintf(name, 64, L"Local\\VANTOLY-write-%016llx", static_cast<unsigned long long>(hash));
    return name;
}

bool write_one_file(const std::string& path, std::span<const char> bytes, bool durable = true) {
    if (path.empty() || name_of(path).empty() || is_reserved_device_name(path)) return false;
    // Another program's tidying of the folder must not take the temporary file away
    // half way; a folder that stays busy is written all the same.
    const FolderWriteLock lock(folder_of(path), single_write_wait_ms);
    const std::string temp =
        write_temporary(path, bytes, write_fault() == WriteFault::write, durable);
    if (temp.empty()) return false;
    if (write_fault() == WriteFault::rename || !move_replacing(temp, path, durable)) {
        remove_path(temp);
        return false;
    }
    return true;
}

}  // namespace

FolderWriteLock::FolderWriteLock(const std::string& folder, int wait_ms, void (*waiting)()) {
    const std::wstring name = write_lock_name(folder);
    key_ = to_utf8(name);
    for (HeldLock& h : held_locks) {
        if (h.key == key_) {
            ++h.holders;
            state_ = State::held;
            return;
        }
    }
    HANDLE m = CreateMutexW(nullptr, FALSE, name.c_str());
    if (m == nullptr) {
        state_ = State::unlockable;
        return;
    }
    int waited = 0;
    bool said = false;
    for (;;) {
        const DWORD got = WaitForSingleObject(m, 0);
        if (got == WAIT_OBJECT_0 || got == WAIT_ABANDONED) {
            held_locks.push_back({key_, m, 1});
            state_ = State::held;
            return;
        }
        if (got != WAIT_TIMEOUT || waited >= wait_ms) break;
        // Another program is writing here: after a second the student is told why
        // nothing happens.
        if (!said && waited >= 1000 && waiting != nullptr) {
            waiting();
            said = true;
        }
        Sleep(50);
        waited += 50;
        if (ending_signal_pending()) {
            CloseHandle(m);
            end_if_signal_pending();
        }
    }
    state_ = State::busy;
    CloseHandle(m);
}

FolderWriteLock::~FolderWriteLock() {
    if (state_ != State::held) return;
    for (std::size_t i = 0; i < held_locks.size(); ++i) {
        if (held_locks[i].key != key_) continue;
        if (--held_locks[i].holders == 0) {
            ReleaseMutex(held_locks[i].mutex);
            CloseHandle(held_locks[i].mutex);
            held_locks.erase(held_locks.begin() + static_cast<std::ptrdiff_t>(i));
        }
        return;
    }
}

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

int create_private_file(const std::string& path, bool replace) {
    // A device name, a link or a folder in the way is never written.
    const DWORD a = attributes_of(path);
    if (is_reserved_device_name(path) ||
        (a != INVALID_FILE_ATTRIBUTES &&
         (a & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0)) {
        errno = a != INVALID_FILE_ATTRIBUTES && !replace ? EEXIST : ENODEV;
        return -1;
    }
    // Under the user's profile a new file takes the folder's rights, the user's alone.
    const int flags =
        _O_WRONLY | _O_CREAT | _O_BINARY | _O_NOINHERIT | (replace ? _O_TRUNC : _O_EXCL);
    return _wopen(to_wide(path).c_str(), flags, _S_IREAD | _S_IWRITE);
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
    return write_one_file(path, bytes);
}

bool quick_write_file(const std::string& path, std::span<const char> bytes) {
    return write_one_file(path, bytes, false);
}

// A file made under the user's local application data folder takes that folder's
// rights, which are the user's alone: the private write is the normal one.
bool safe_write_private_file(const std::string& path, std::span<const char> bytes) {
    return write_one_file(path, bytes);
}

FileRead read_private_file(const std::string& path, std::size_t limit, std::string& bytes,
                           bool& not_private) {
    bytes.clear();
    not_private = false;
    // Never through a link: a reparse point in the file's place is refused.
    const DWORD a = attributes_of(path);
    if (a == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
                   ? FileRead::missing
                   : FileRead::unreadable;
    }
    if ((a & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) != 0)
        return FileRead::unreadable;
    return read_whole_file(path, limit, bytes);
}

FolderPrivacy folder_privacy(const std::string& folder) {
    const DWORD a = attributes_of(folder);
    if (a == INVALID_FILE_ATTRIBUTES)
        return GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PATH_NOT_FOUND
                   ? FolderPrivacy::missing
                   : FolderPrivacy::not_private;
    const bool plain_folder =
        (a & FILE_ATTRIBUTE_DIRECTORY) != 0 && (a & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
    return plain_folder ? FolderPrivacy::private_folder : FolderPrivacy::not_private;
}

bool replace_files_together(const std::string& folder, std::span<const FileToWrite> files) {
    if (files.empty()) return true;
    if (files.size() == 1) return safe_write_file(in_folder(folder, files[0].name), files[0].bytes);

    // Held for the whole write-rename sequence, so that no other program's save or
    // tidying runs in the folder meanwhile (the caller normally holds it already).
    const FolderWriteLock lock(folder, 0);
    if (lock.busy()) return false;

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
    for (std::size_t i = 0; i < files.size(); ++i) {
        const bool failed = (i == 0 && write_fault() == WriteFault::rename_first) ||
                            (i == 1 && write_fault() == WriteFault::rename_second) ||
                            !move_replacing(temps[i], in_folder(folder, files[i].name));
        if (!failed) continue;
        if (i == 0) {
            // Nothing replaced yet: the marker goes first, then the new files, and the
            // folder holds the old pair alone.
            if (DeleteFileW(to_wide(marker_path).c_str())) remove_all(temps);
            return false;
        }
        // Part of the pair is in place: the marker and the rest of the new files stay,
        // so that the next look at the folder finishes the pair as a whole.
        return false;
    }
    remove_path(marker_path);
    return true;
}

std::string settle_folder(const std::string& folder, std::span<const std::string_view> names) {
    if (folder.empty()) return {};
    // A program saving here holds the lock: its marker and temporary files are its own
    // until it has finished.
    const FolderWriteLock lock(folder, 0);
    if (lock.busy()) return {};
    std::string said;
    const std::string marker_path = in_folder(folder, commit_marker_name);
    if (is_folder_here(marker_path)) {
        // Not a marker of the program's: set aside, or every save would fail on it.
        const std::string aside = marker_path + ".foreign";
        if (!is_folder_here(aside) &&
            MoveFileExW(to_wide(marker_path).c_str(), to_wide(aside).c_str(), 0)) {
            said = "a folder named " + std::string(commit_marker_name) +
                   " was in the way; it is now " + name_of(aside);
        } else {
            said = "a folder named " + std::string(commit_marker_name) +
                   " is in the way and could not be renamed";
        }
    }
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
    if (!marker_done) return said;  // its temporary files are still wanted

    WIN32_FIND_DATAW found{};
    HANDLE find = FindFirstFileW(to_wide(in_folder(folder, "*")).c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return said;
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
    return said;
}

std::vector<std::string> pending_replacement(const std::string& folder,
                                             std::span<const std::string_view> names,
                                             std::vector<std::string>& temporaries) {
    temporaries.clear();
    std::vector<std::string> named;
    std::string text;
    if (read_whole_file(in_folder(folder, commit_marker_name), largest_marker, text) !=
        FileRead::ok)
        return named;
    std::vector<MarkerEntry> entries;
    if (!parse_marker(text, names, entries)) return named;
    for (const MarkerEntry& e : entries) {
        WIN32_FILE_ATTRIBUTE_DATA data{};
        if (!GetFileAttributesExW(to_wide(in_folder(folder, e.temp)).c_str(), GetFileExInfoStandard,
                                  &data))
            continue;  // already in place
        const std::uint64_t size =
            (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        if ((data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) !=
                0 ||
            size != e.size)
            continue;
        named.emplace_back(e.name);
        temporaries.emplace_back(e.temp);
    }
    return named;
}
