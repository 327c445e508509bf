// SPDX-License-Identifier: MIT
// The folder lock on a POSIX host: flock on a lock file of the program's own.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/folders.h"

namespace {

int lock_fd = -1;
std::string lock_path;

}  // namespace

void unlock_folder(bool remove) {
    // Removed while still held: a program that opened it meanwhile finds, once it has
    // the lock, that the file is no longer the one of that name, and tries again.
    if (remove && lock_fd >= 0 && !lock_path.empty()) ::unlink(lock_path.c_str());
    if (lock_fd >= 0) ::close(lock_fd);
    lock_fd = -1;
    lock_path.clear();
}

FolderLock lock_with_file(const std::string& lock_file) {
    unlock_folder();
    for (int attempt = 0; attempt < 5; ++attempt) {
        int fd =
            ::open(lock_file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
        if (fd < 0) return FolderLock::unknown;
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
            ::close(fd);
            return FolderLock::unknown;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            return error == EWOULDBLOCK ? FolderLock::busy : FolderLock::unknown;
        }
        struct stat now {};
        if (::lstat(lock_file.c_str(), &now) == 0 && now.st_ino == st.st_ino &&
            now.st_dev == st.st_dev) {
            lock_fd = fd;
            lock_path = lock_file;
            return FolderLock::held;
        }
        ::close(fd);  // the program that had it removed it as it ended: again
    }
    return FolderLock::unknown;
}
