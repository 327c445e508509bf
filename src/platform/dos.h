// SPDX-License-Identifier: MIT
// The operating system services the program believes it has: drives A:, B: and C:
// mapped to folders, the current drive, text-mode file reading and the hidden
// attribute.
//
// The program runs with the current drive's folder as the process's current
// directory, so its files are opened by their plain names. The data files (tables,
// help, hints, documents) are read from the program's data folder instead when one
// is set: the installed, read-only one, when drive A: holds only the student's own
// files. The readers below (read_text_file, TextFile, RecordFile) and the help file
// resolve a plain name through data_file_path; the student's files (is_student_file)
// and any name with a folder in it are always taken as they are.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

constexpr int drive_a = 0;
constexpr int drive_b = 1;
constexpr int drive_c = 2;

// Maps a drive letter to a folder (empty: the drive does not exist here).
void set_drive_folder(int drive, std::string folder);
const std::string& drive_folder(int drive);
// Whether the drive's folder is one the program picked by itself rather than one the
// student chose (drive A: as the user's own folder of an installed program): a save
// there says where it went.
void set_drive_folder_picked(int drive, bool picked);
bool drive_folder_picked(int drive);

// The drive the program runs from (0 = A:, 1 = B:, 2 = C:).
void set_current_drive(int drive);
int current_drive();

// The path of a file on a drive ("" when the drive has no folder).
std::string path_on_drive(int drive, std::string_view name);

// Where data files are read from ("": the current drive's folder, as on a program
// diskette).
void set_data_folder(std::string folder);
const std::string& data_folder();

// The files a student's diskette holds, which the program writes: the diskette
// mark, the fee-waiver mark, the other-campus list, the saved application, the
// submission file and the recovery copy, with the temporary and set-aside files
// made from them; and every hidden file. Never read from the data folder, never
// copied onto a new program diskette.
bool is_student_file(std::string_view name);

// The path a file opened by `name` is read from: in the data folder for a plain
// name that is not a student's file, when a data folder is set; else `name`.
std::string data_file_path(std::string_view name);

bool file_exists(const std::string& path);

// Gives a file the hidden attribute. Folders here have no such attribute, so this
// only checks that the file exists; hidden files are still found by name.
bool set_hidden(const std::string& path);

// Reads a whole file as DOS text mode does: CR LF becomes one line end and a
// Ctrl-Z byte ends the file. Nothing when the file cannot be opened, is not a
// regular file, or is longer than any file of the program (16 MiB).
std::optional<std::string> read_text_file(const std::string& path);

// A text-mode file read line by line as the C library's fgets does: at most
// size - 1 characters, the line end included when it fits.
class TextFile {
  public:
    bool open(const std::string& path);
    bool is_open() const { return open_; }
    // False at the end of the file. The line is always zero-terminated.
    bool read_line(char* buffer, std::size_t size);

  private:
    std::string text_;
    std::size_t pos_ = 0;
    bool open_ = false;
};

// A file of fixed-size records read at explicit positions, one piece at a time, so
// that a large file is never read whole. Only the bytes asked for are read; line
// ends inside the records are the caller's to ignore.
class RecordFile {
  public:
    RecordFile() = default;
    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    bool open(const std::string& path);
    bool is_open() const { return file_ != nullptr; }
    void close();
    // The file's length in bytes (0 when it is not open).
    std::uint64_t size() const { return size_; }
    // Reads up to n bytes from the offset into buffer; the number of bytes read
    // (fewer at the end of the file, 0 past it or when the file is not open).
    std::size_t read_at(std::uint64_t offset, char* buffer, std::size_t n);

  private:
    std::FILE* file_ = nullptr;
    std::uint64_t size_ = 0;
};

// Counts of what the file layer read (for the benchmarks).
struct FileStats {
    std::uint64_t opens = 0;
    std::uint64_t bytes_read = 0;
    std::uint64_t reads = 0;
};
FileStats& file_stats();
