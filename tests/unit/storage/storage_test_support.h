// SPDX-License-Identifier: MIT
// Shared by the storage tests: a scratch folder, a working folder switched for the
// length of a test, and drive services that record every box instead of showing it.
#pragma once

#include <unistd.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/write_fault.h"
#include "storage/storage_services.h"

namespace storage_test {

namespace fs = std::filesystem;

// A fresh empty folder, removed again at the end of the test.
class ScratchFolder {
  public:
    ScratchFolder() {
        static int count = 0;
        path_ = fs::temp_directory_path() /
                ("vantoly_storage_" + std::to_string(::getpid()) + "_" + std::to_string(++count));
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

  private:
    fs::path path_;
};

// Runs the test inside a folder (the tables are read from the current directory).
class WorkingFolder {
  public:
    explicit WorkingFolder(const fs::path& folder) : previous_(fs::current_path()) {
        fs::current_path(folder);
    }
    ~WorkingFolder() { fs::current_path(previous_); }

  private:
    fs::path previous_;
};

// Maps a drive to a folder for the length of a test, then gives back the old mapping.
class DriveFolder {
  public:
    DriveFolder(int drive, const std::string& folder)
        : drive_(drive), previous_(drive_folder(drive)) {
        set_drive_folder(drive, folder);
    }
    ~DriveFolder() { set_drive_folder(drive_, previous_); }

  private:
    int drive_;
    std::string previous_;
};

inline void write_bytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What the boxes and prompts were asked to show, in order, and the answers the
// scripted drive services give.
struct Recorder {
    std::vector<std::string> events;
    std::deque<int> drives;           // answers of the drive prompt (-1 when used up)
    std::deque<int> drive_checks;     // results of check_drive (0 when used up)
    std::deque<bool> diskette_marks;  // results of program_diskette_present (true when used up)
    bool hard_disk = true;
    int open_status_boxes = 0;

    int count(const std::string& event) const {
        int n = 0;
        for (const auto& e : events) n += e == event;
        return n;
    }
};

inline Recorder*& current_recorder() {
    static Recorder* r = nullptr;
    return r;
}

// Installs recording services for the length of a test and clears any write fault.
class RecordedServices {
  public:
    RecordedServices() {
        current_recorder() = &recorder;
        StorageServices s;
        s.show_status = [](const char* text) {
            current_recorder()->events.push_back(std::string("status ") + text);
            ++current_recorder()->open_status_boxes;
        };
        s.close_status = [] {
            current_recorder()->events.push_back("close status");
            --current_recorder()->open_status_boxes;
        };
        s.storage_error_box = [](const char* message) {
            current_recorder()->events.push_back(std::string("error ") + message);
        };
        s.table_error_box = [](const char* file) {
            current_recorder()->events.push_back(std::string("table error ") + file);
        };
        s.prompt_for_drive = [](const char* first, const char* second, const char* name) {
            auto& r = *current_recorder();
            r.events.push_back(std::string("prompt ") + first + " / " + second + " / " + name);
            if (r.drives.empty()) return -1;
            int d = r.drives.front();
            r.drives.pop_front();
            return d;
        };
        s.check_drive = [](int drive) {
            auto& r = *current_recorder();
            r.events.push_back("check " + std::to_string(drive));
            if (r.drive_checks.empty()) return 0;
            int c = r.drive_checks.front();
            r.drive_checks.pop_front();
            return c;
        };
        s.running_from_hard_disk = [] { return current_recorder()->hard_disk; };
        s.program_diskette_present = [] {
            auto& r = *current_recorder();
            r.events.push_back("mark");
            if (r.diskette_marks.empty()) return true;
            bool m = r.diskette_marks.front();
            r.diskette_marks.pop_front();
            return m;
        };
        s.ask_to_insert = [](const char* name, int drive) {
            current_recorder()->events.push_back(std::string("insert ") + name + " " +
                                                 std::to_string(drive));
        };
        install_storage_services(s);
        set_write_fault(WriteFault::none);
    }
    ~RecordedServices() {
        reset_storage_services();
        set_write_fault(WriteFault::none);
        current_recorder() = nullptr;
    }
    Recorder recorder;
};

}  // namespace storage_test
