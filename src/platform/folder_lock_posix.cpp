// SPDX-License-Identifier: MIT
// The folder lock on a POSIX host: flock on the folder itself.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/folders.h"

namespace {

int lock_fd = -1;

}  // namespace

FolderLock lock_folder(const std::string& folder) {
    unlock_folder();
    // A lock on the folder itself: nothing is left behind in it, and the lock goes
    // with the program however it ends.
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return FolderLock::unknown;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        lock_fd = fd;
        return FolderLock::held;
    }
    const int error = errno;
    ::close(fd);
    return error == EWOULDBLOCK ? FolderLock::busy : FolderLock::unknown;
}

void unlock_folder() {
    if (lock_fd >= 0) ::close(lock_fd);
    lock_fd = -1;
}
