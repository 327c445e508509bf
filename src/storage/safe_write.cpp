// SPDX-License-Identifier: MIT
// Whole-file writes through a temporary file, fsync and rename.
#include "storage/safe_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/write_fault.h"

namespace {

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

bool write_all(int fd, std::span<const char> bytes) {
    // A disk that fills up half way: part of the data gets out, then the write fails.
    const bool fail_half_way = write_fault() == WriteFault::write;
    const std::size_t limit = fail_half_way ? bytes.size() / 2 : bytes.size();
    std::size_t done = 0;
    while (done < limit) {
        ssize_t n = ::write(fd, bytes.data() + done, limit - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return !fail_half_way;
}

// Makes the rename itself durable; a folder that cannot be synced is no failure of
// the write (some file systems refuse it).
void sync_folder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool safe_write_file(const std::string& path, std::span<const char> bytes) {
    if (path.empty() || name_of(path).empty()) return false;
    const std::string folder = folder_of(path);
    std::string temp = folder + "/." + name_of(path) + ".XXXXXX";
    if (write_fault() == WriteFault::create) return false;
    int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;

    bool ok = write_all(fd, bytes);
    if (ok && (write_fault() == WriteFault::sync || ::fsync(fd) != 0)) ok = false;
    // The file is written like any other the program creates: readable and writable
    // by the user, as the umask allows.
    if (ok) {
        mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    if (::close(fd) != 0) ok = false;
    if (ok && (write_fault() == WriteFault::rename || ::rename(temp.c_str(), path.c_str()) != 0)) {
        ok = false;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    sync_folder(folder);
    return true;
}
