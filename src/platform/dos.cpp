// SPDX-License-Identifier: MIT
// Drives, text-mode reading and file attributes.
#include "platform/dos.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/folders.h"
#include "platform/host_files.h"

namespace {
// Indexed by drive number; an empty string means the drive has no folder. At the start only the
// first drive has one, the current directory.
std::array<std::string, 3> drive_folders{".", "", ""};
std::array<bool, 3> drive_folders_picked{false, false, false};
std::string the_data_folder;
int the_current_drive = drive_a;
FileStats stats;
// A text file longer than this (no table or text of the program comes near it) is
// not one of the program's files: it is read as one that cannot be opened.
constexpr std::size_t largest_text_file = 16u << 20;
}  // namespace

void set_drive_folder(int drive, std::string folder) {
    if (drive >= 0 && drive < 3) drive_folders[drive] = std::move(folder);
}

// Kept apart from the folder itself: set_drive_folder leaves this flag as it was, so a caller that
// changes the folder sets both.
void set_drive_folder_picked(int drive, bool picked) {
    if (drive >= 0 && drive < 3) drive_folders_picked[drive] = picked;
}

bool drive_folder_picked(int drive) {
    return drive >= 0 && drive < 3 && drive_folders_picked[drive];
}

// The result refers to the table's own entry, so a later set_drive_folder changes what the caller
// sees. A number out of range gets the static empty string, which reads the same as a drive
// without a folder.
const std::string& drive_folder(int drive) {
    static const std::string none;
    return drive >= 0 && drive < 3 ? drive_folders[drive] : none;
}

void set_current_drive(int drive) {
    the_current_drive = drive;
}
int current_drive() {
    return the_current_drive;
}

// An empty result means the drive has no folder. Otherwise the path holds a slash, which is what
// makes data_file_path leave it alone when it is passed on to read_text_file.
std::string path_on_drive(int drive, std::string_view name) {
    const std::string& folder = drive_folder(drive);
    if (folder.empty()) return {};
    std::string path = folder;
    if (path.back() != '/') path += '/';
    path += name;
    return path;
}

void set_data_folder(std::string folder) {
    the_data_folder = std::move(folder);
}
const std::string& data_folder() {
    return the_data_folder;
}

// Tells which names data_file_path must not redirect to the data folder. An empty name and names
// starting with a dot count too, and case is ignored.
bool is_student_file(std::string_view name) {
    if (name.empty() || name.front() == '.') return true;
    static constexpr std::string_view student_files[] = {
        "DISKETTE.MRK", "FWMARK", "ALTCAMP.TXT", "saved", "ovkapp.dat", "RECOVER.SAV"};
    const auto same = [](std::string_view a, std::string_view b) {
        return a.size() == b.size() &&
               std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return std::tolower(static_cast<unsigned char>(x)) ==
                          std::tolower(static_cast<unsigned char>(y));
               });
    };
    for (std::string_view f : student_files) {
        // The file itself, or one made from it ("saved.XXXXXX", "RECOVER.SAV.bad").
        if (same(name, f)) return true;
        // The dot must follow the listed name directly: "SAVED.tmp" matches "saved", "savedgame"
        // does not.
        if (name.size() > f.size() && name[f.size()] == '.' && same(name.substr(0, f.size()), f))
            return true;
    }
    return false;
}

std::string data_file_path(std::string_view name) {
    if (the_data_folder.empty() || name.find('/') != std::string_view::npos ||
        is_student_file(name))
        return std::string(name);
    std::string path = the_data_folder;
    if (path.back() != '/') path += '/';
    path += name;
    return path;
}

bool file_exists(const std::string& path) {
    return is_regular_file(path);
}

bool set_hidden(const std::string& path) {
    return file_exists(path);
}

// Failed reads leave the counters alone; a good one counts as one open and one read, with the
// bytes as stored, before the text is cut and its line ends are changed.
std::optional<std::string> read_text_file(const std::string& name) {
    const std::string path = data_file_path(name);
    std::string text;
    if (read_whole_file(path, largest_text_file, text) != FileRead::ok) return std::nullopt;
    ++stats.opens;
    ++stats.reads;
    stats.bytes_read += text.size();
    // A line at a time rather than a character at a time.
    const std::size_t end = std::min(text.find('\x1A'), text.size());
    // Compacts the text in place up to the first 0x1A. "a\r\nb\r\n" before that byte has end 6:
    // the pieces "a", "\nb" and "\n" are moved together and kept ends at 4, giving "a\nb\n". The
    // pieces can overlap their destination, hence memmove. A CR without an LF after it stays.
    std::size_t kept = 0;
    for (std::size_t from = 0; from < end;) {
        const std::size_t crlf = text.find("\r\n", from);
        const std::size_t stop = crlf < end ? crlf : end;
        if (kept != from) std::memmove(text.data() + kept, text.data() + from, stop - from);
        kept += stop - from;
        from = stop == end ? end : stop + 1;  // the CR goes, the LF stays
    }
    text.resize(kept);
    return text;
}

bool TextFile::open(const std::string& path) {
    auto t = read_text_file(path);
    open_ = t.has_value();
    text_ = t ? std::move(*t) : std::string{};
    pos_ = 0;
    return open_;
}

// A line longer than the buffer comes out in pieces: "abcdef\n" with size 4 gives "abc", "def",
// then "\n". At the end of the text the buffer is left an empty string.
bool TextFile::read_line(char* buffer, std::size_t size) {
    if (size == 0) return false;
    buffer[0] = 0;
    if (!open_ || pos_ >= text_.size()) return false;
    // Up to the line end, or size - 1 characters, as fgets reads.
    const std::size_t room = std::min(size - 1, text_.size() - pos_);
    const char* start = text_.data() + pos_;
    const void* nl = std::memchr(start, '\n', room);
    const std::size_t n =
        nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - start) + 1 : room;
    std::memcpy(buffer, start, n);
    buffer[n] = 0;
    pos_ += n;
    return true;
}

RecordFile::~RecordFile() {
    close();
}

bool RecordFile::open(const std::string& name) {
    close();
    const int fd = open_regular_for_reading(data_file_path(name));
    if (fd < 0) return false;
    struct stat st {};
    // Once fdopen succeeds the stream owns the descriptor and fclose releases it, so the
    // descriptor is closed by hand only on failure, when file_ is still null.
    if (::fstat(fd, &st) != 0 || (file_ = ::fdopen(fd, "rb")) == nullptr) {
        ::close(fd);
        return false;
    }
    ++stats.opens;
    size_ = static_cast<std::uint64_t>(st.st_size);
    return true;
}

void RecordFile::close() {
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
    size_ = 0;
}

// Bytes come back untranslated and without a terminating zero. The size noted at opening bounds
// the offset; a read running past the end returns fewer bytes, as 4 for n 16 at offset 96 of 100.
std::size_t RecordFile::read_at(std::uint64_t offset, char* buffer, std::size_t n) {
    if (file_ == nullptr || n == 0 || offset >= size_) return 0;
    if (::fseeko(file_, static_cast<off_t>(offset), SEEK_SET) != 0) return 0;
    const std::size_t got = std::fread(buffer, 1, n, file_);
    ++stats.reads;
    stats.bytes_read += got;
    return got;
}

FileStats& file_stats() {
    return stats;
}
