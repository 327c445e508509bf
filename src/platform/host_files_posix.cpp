// SPDX-License-Identifier: MIT
// Reading regular files only, whole-file writes through a temporary file, and sets
// of files replaced together under a commit marker.
#include "platform/host_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "platform/commit_marker.h"
#include "platform/pending_signal.h"
#include "platform/write_fault.h"

namespace {

// How long a single file's write waits for another program's save on the same folder.
constexpr int single_write_wait_ms = 2000;

std::string folder_of(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string name_of(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string in_folder(const std::string& folder, std::string_view name) {
    std::string path = folder.empty() ? std::string(".") : folder;
    if (path.back() != '/') path += '/';
    path += name;
    return path;
}

// Flushes a file's data to the disk itself: where the system has F_FULLFSYNC (macOS)
// fsync only hands the data to the drive, whose cache a power loss empties.
bool flush_to_disk(int fd) {
#ifdef F_FULLFSYNC
    if (::fcntl(fd, F_FULLFSYNC) == 0) return true;
#endif
    return ::fsync(fd) == 0;
}

// Makes renames and removals in the folder durable; a folder that cannot be synced
// is no failure of the write (some file systems refuse it).
void sync_folder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    flush_to_disk(fd);
    ::close(fd);
}

// How a temporary file's write went.
enum class Written { ok, failed, interrupted };

Written write_all(int fd, std::span<const char> bytes, bool fail_half_way) {
    // A disk that fills up half way: part of the data gets out, then the write fails.
    const std::size_t limit = fail_half_way ? bytes.size() / 2 : bytes.size();
    std::size_t done = 0;
    while (done < limit) {
        ssize_t n = ::write(fd, bytes.data() + done, limit - done);
        if (n < 0 && errno == EINTR) {
            if (ending_signal_pending()) return Written::interrupted;
            continue;
        }
        if (n <= 0) return Written::failed;
        done += static_cast<std::size_t>(n);
    }
    if (fail_half_way) {
        errno = ENOSPC;
        return Written::failed;
    }
    return Written::ok;
}

// Writes the bytes to a new temporary file ".NAME.vantoly-XXXXXX" beside `path` and
// flushes them to the disk. `private_file`: readable and writable by the user alone,
// whatever the umask. The temporary file's path, or "" (nothing left behind).
std::string write_temporary(const std::string& path, std::span<const char> bytes,
                            bool fail_half_way, bool private_file = false, bool durable = true) {
    std::string temp = folder_of(path) + "/." + name_of(path) + std::string(temp_infix) + "XXXXXX";
    if (write_fault() == WriteFault::create) return {};
    // mkstemp and then close-on-exec: mkostemp is not on every POSIX host, and the
    // program starts nothing from another thread meanwhile.
    int fd = ::mkstemp(temp.data());
    if (fd < 0) return {};
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);

    const Written written = write_all(fd, bytes, fail_half_way);
    bool ok = written == Written::ok;
    if (ok && durable && (write_fault() == WriteFault::sync || !flush_to_disk(fd))) ok = false;
    // The file is written like any other the program creates: readable and writable
    // by the user, as the umask allows (mkostemp made it 0600, which a private file keeps).
    if (ok && !private_file) {
        mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    if (::close(fd) != 0) ok = false;
    if (!ok) ::unlink(temp.c_str());
    if (written == Written::interrupted) end_if_signal_pending();
    return ok ? temp : std::string();
}

void remove_all(const std::vector<std::string>& paths) {
    for (const std::string& p : paths) ::unlink(p.c_str());
}

bool is_folder(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Carries out the renames a marker names. False when one of them failed (the
// marker then stays for the next look).
bool roll_forward(const std::string& folder, const std::vector<MarkerEntry>& entries) {
    bool all = true;
    for (const MarkerEntry& e : entries) {
        const std::string temp = in_folder(folder, e.temp);
        struct stat st {};
        if (::lstat(temp.c_str(), &st) != 0) continue;  // renamed before the cut
        if (S_ISREG(st.st_mode) && static_cast<std::uint64_t>(st.st_size) == e.size) {
            if (::rename(temp.c_str(), in_folder(folder, e.name).c_str()) != 0) all = false;
        } else if (!S_ISDIR(st.st_mode)) {
            ::unlink(temp.c_str());  // not the file the marker names
        }
    }
    return all;
}

// The folders whose write lock this program holds, with how many holders each has
// (a save holds its folder's lock and writes its marker under it).
struct HeldLock {
    std::string folder;
    int fd = -1;
    int holders = 0;
};
std::vector<HeldLock> held_locks;

std::string lock_key(const std::string& folder) {
    char* resolved = ::realpath(folder.empty() ? "." : folder.c_str(), nullptr);
    if (resolved == nullptr) return folder;
    std::string key(resolved);
    std::free(resolved);
    return key;
}

void sleep_ms(int ms) {
    timespec t{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
    ::nanosleep(&t, nullptr);
}

}  // namespace

int open_regular_for_reading(const std::string& path) {
    if (path.empty()) {
        errno = ENOENT;
        return -1;
    }
    // Looked at first, so that nothing but a regular file is ever opened (opening a
    // device can have effects of its own)...
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return -1;
    if (!S_ISREG(st.st_mode)) {
        errno = S_ISDIR(st.st_mode) ? EISDIR : ENODEV;
        return -1;
    }
    // ...and checked again once open, without waiting, in case it was swapped since.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return -1;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int error = S_ISDIR(st.st_mode) ? EISDIR : ENODEV;
        ::close(fd);
        errno = error;
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

int create_private_file(const std::string& path, bool replace) {
    int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY;
    flags |= replace ? O_TRUNC : O_EXCL;
    const int fd = ::open(path.c_str(), flags, 0600);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = ENODEV;
        return -1;
    }
    // A file replaced keeps no wider mode than a new one.
    if ((st.st_mode & 077) != 0 && ::fchmod(fd, 0600) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

FileRead read_whole_file(const std::string& path, std::size_t limit, std::string& bytes) {
    bytes.clear();
    const int fd = open_regular_for_reading(path);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? FileRead::missing : FileRead::unreadable;
    struct stat st {};
    std::size_t expected = 0;
    if (::fstat(fd, &st) == 0 && st.st_size > 0) expected = static_cast<std::size_t>(st.st_size);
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
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) {
            // A read that waits (a slow or network file system) gives way to an
            // ending signal instead of starting again.
            if (ending_signal_pending()) {
                ::close(fd);
                end_if_signal_pending();
            }
            continue;
        }
        if (n < 0) {
            result = FileRead::unreadable;
            break;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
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

FolderWriteLock::FolderWriteLock(const std::string& folder, int wait_ms, void (*waiting)()) {
    key_ = lock_key(folder);
    for (HeldLock& h : held_locks) {
        if (h.folder == key_) {
            ++h.holders;
            state_ = State::held;
            return;
        }
    }
    const int fd = ::open(key_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        state_ = State::unlockable;
        return;
    }
    int waited = 0;
    bool said = false;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            held_locks.push_back({key_, fd, 1});
            state_ = State::held;
            return;
        }
        if (errno == EINTR) {
            if (ending_signal_pending()) {
                ::close(fd);
                end_if_signal_pending();
            }
            continue;
        }
        if (errno != EWOULDBLOCK || waited >= wait_ms) break;
        // Another program is writing here: after a second the student is told why
        // nothing happens.
        if (!said && waited >= 1000 && waiting != nullptr) {
            waiting();
            said = true;
        }
        sleep_ms(50);
        waited += 50;
        if (ending_signal_pending()) {
            ::close(fd);
            end_if_signal_pending();
        }
    }
    state_ = errno == EWOULDBLOCK ? State::busy : State::unlockable;
    ::close(fd);
}

FolderWriteLock::~FolderWriteLock() {
    if (state_ != State::held) return;
    for (std::size_t i = 0; i < held_locks.size(); ++i) {
        if (held_locks[i].folder != key_) continue;
        if (--held_locks[i].holders == 0) {
            ::close(held_locks[i].fd);
            held_locks.erase(held_locks.begin() + static_cast<std::ptrdiff_t>(i));
        }
        return;
    }
}

namespace {

bool write_one_file(const std::string& path, std::span<const char> bytes, bool private_file,
                    bool durable = true) {
    if (path.empty() || name_of(path).empty()) return false;
    // Another program's tidying of the folder must not take the temporary file away
    // half way; a folder that stays busy is written all the same (the rename then
    // fails if the file was taken).
    const FolderWriteLock lock(folder_of(path), single_write_wait_ms);
    const std::string temp =
        write_temporary(path, bytes, write_fault() == WriteFault::write, private_file, durable);
    if (temp.empty()) return false;
    if (write_fault() == WriteFault::rename || ::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    if (durable) sync_folder(folder_of(path));
    return true;
}

}  // namespace

bool safe_write_file(const std::string& path, std::span<const char> bytes) {
    return write_one_file(path, bytes, false);
}

bool quick_write_file(const std::string& path, std::span<const char> bytes) {
    return write_one_file(path, bytes, false, false);
}

bool safe_write_private_file(const std::string& path, std::span<const char> bytes) {
    return write_one_file(path, bytes, true);
}

FileRead read_private_file(const std::string& path, std::size_t limit, std::string& bytes,
                           bool& not_private) {
    bytes.clear();
    not_private = false;
    // Never through a link, never waiting on a FIFO; checked once open, so that what
    // is read is what was checked.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? FileRead::missing : FileRead::unreadable;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return FileRead::unreadable;
    }
    if (st.st_uid != ::geteuid() || (st.st_mode & 077) != 0) {
        ::close(fd);
        not_private = true;
        return FileRead::unreadable;
    }
    std::string got;
    got.resize(limit + 1);
    std::size_t n = 0;
    while (n < got.size()) {
        const ssize_t r = ::read(fd, got.data() + n, got.size() - n);
        if (r < 0 && errno == EINTR) {
            if (ending_signal_pending()) {
                ::close(fd);
                end_if_signal_pending();
            }
            continue;
        }
        if (r < 0) {
            ::close(fd);
            return FileRead::unreadable;
        }
        if (r == 0) break;
        n += static_cast<std::size_t>(r);
    }
    ::close(fd);
    if (n > limit) {
        got.resize(limit);
        bytes = std::move(got);
        return FileRead::too_large;
    }
    got.resize(n);
    bytes = std::move(got);
    return FileRead::ok;
}

FolderPrivacy folder_privacy(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? FolderPrivacy::missing : FolderPrivacy::not_private;
    struct stat st {};
    const bool ok = ::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & 022) == 0;
    ::close(fd);
    return ok ? FolderPrivacy::private_folder : FolderPrivacy::not_private;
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
        std::string temp =
            is_folder(path) ? std::string() : write_temporary(path, files[i].bytes, full);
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
        const bool failed =
            (i == 0 && write_fault() == WriteFault::rename_first) ||
            (i == 1 && write_fault() == WriteFault::rename_second) ||
            ::rename(temps[i].c_str(), in_folder(folder, files[i].name).c_str()) != 0;
        if (!failed) continue;
        if (i == 0) {
            // Nothing replaced yet: the marker goes first, then the new files, and the
            // folder holds the old pair alone.
            if (::unlink(marker_path.c_str()) == 0) {
                sync_folder(folder);
                remove_all(temps);
            }
            sync_folder(folder);
            return false;
        }
        // Part of the pair is in place: the marker and the rest of the new files stay,
        // so that the next look at the folder finishes the pair as a whole (and a
        // reader of the folder reads it so); the old pair cannot come back.
        sync_folder(folder);
        return false;
    }
    sync_folder(folder);
    ::unlink(marker_path.c_str());
    sync_folder(folder);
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
    if (is_folder(marker_path)) {
        // Not a marker of the program's: set aside, or every save would fail on it.
        const std::string aside = marker_path + ".foreign";
        if (!is_folder(aside) && ::rename(marker_path.c_str(), aside.c_str()) == 0) {
            sync_folder(folder);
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
        sync_folder(folder);
        if (marker_done) ::unlink(marker_path.c_str());
    } else if (read == FileRead::too_large) {
        marker_done = true;
        ::unlink(marker_path.c_str());
    }
    if (!marker_done) return said;  // its temporary files are still wanted

    DIR* d = ::opendir(folder.c_str());
    if (d == nullptr) return said;
    std::vector<std::string> leftovers;
    while (const dirent* e = ::readdir(d)) {
        const std::string_view entry = e->d_name;
        bool ours = is_temporary_of(entry, commit_marker_name);
        for (std::string_view n : names) ours = ours || is_temporary_of(entry, n);
        if (ours) leftovers.push_back(in_folder(folder, entry));
    }
    ::closedir(d);
    bool removed = false;
    for (const std::string& p : leftovers) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) continue;
        removed = ::unlink(p.c_str()) == 0 || removed;
    }
    if (removed || read == FileRead::ok) sync_folder(folder);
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
        struct stat st {};
        const std::string temp = in_folder(folder, e.temp);
        if (::lstat(temp.c_str(), &st) != 0) continue;  // already in place
        if (!S_ISREG(st.st_mode) || static_cast<std::uint64_t>(st.st_size) != e.size) continue;
        named.emplace_back(e.name);
        temporaries.emplace_back(e.temp);
    }
    return named;
}
