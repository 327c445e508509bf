// SPDX-License-Identifier: MIT
// Shared by the menu, save and drive tests: a fresh run on a copy of the program
// diskette in drive A:, an empty drive B:, this run's diskette mark, and
// applications that are complete (every code in the shipped tables) or not.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../answer_support.h"
#include "../test_support.h"
#include "forms/field_engine.h"
#include "forms/help.h"
#include "forms/keyboard.h"
#include "forms/text.h"
#include "platform/disk_bios.h"
#include "platform/dos.h"
#include "platform/write_fault.h"
#include "screens/frame.h"
#include "screens/run_state.h"
#include "shell/completeness.h"
#include "shell/drives.h"
#include "shell/program_state.h"
#include "shell/save_application.h"
#include "shell/startup.h"
#include "storage/application_record.h"
#include "storage/saved_file.h"
#include "storage/storage_services.h"

namespace menu_test {

namespace fs = std::filesystem;

// The keys of typed text.
inline std::vector<KeyCode> typed(std::string_view text) {
    std::vector<KeyCode> k;
    for (char c : text) k.push_back(key_for_char(static_cast<std::uint8_t>(c)));
    return k;
}

// Joins key lists: keys({typed("B"), {key::enter}}).
inline std::vector<KeyCode> join(std::initializer_list<std::vector<KeyCode>> parts) {
    std::vector<KeyCode> k;
    for (const auto& p : parts) k.insert(k.end(), p.begin(), p.end());
    return k;
}

inline std::string read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void write_bytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Every screen complete and every code found in the shipped tables.
inline void fill_complete_application() {
    reset_application_record();
    answer(app.payment_method, "0");
    answer(app.campus, "BELMARA STATE UNIVERSITY", 33);
    answer(app.term, "FALL SEMESTER 1995", 23);
    answer(app.term_year, "1995");
    answer(app.student_level, "FIRST-TIME FRESHMAN");
    answer(app.major, "ACCOUNTING: TAXATION (BS)");
    answer(app.credential_interest, "NOT INTERESTED IN A CREDENTIAL PROGRAM");
    answer(app.credential, "NO CREDENTIAL SELECTED");
    answer(app.last_name, "Smith");
    answer(app.first_name, "Ann");
    answer(app.sex, "F");
    answer(app.ethnicity, "BLACK OR AFRICAN AMERICAN");
    answer(app.birth_date, "061577", 6);
    answer(app.street, "1 Main St");
    answer(app.city, "Agira");
    answer(app.state, "LV");
    answer(app.zip, "90001");
    answer(app.home_phone, "5550001111", 10);
    answer(app.born_in_state, "N");
    answer(app.state_resident, "Y");
    answer(app.stay_began, "090185");
    answer(app.county, "ALONAVALE");
    answer(app.us_resident, "Y");
    answer(app.residence_state, "N/A");
    answer(app.residence_country, "N/A");
    answer(app.citizenship, "U.S. CITIZEN");
    answer(app.citizenship_country, "N/A");
    answer(app.has_license, "N");
    answer(app.registered_to_vote, "N");
    answer(app.military, "N");
    answer(app.special_services, "N");
    answer(app.eop_apply, "N");
    answer(app.hs_state, "LORVANE");
    answer(app.hs_city, "AGIRA");
    answer(app.hs_name, "AGIRA HIGH SCHOOL");
    answer(app.hs_grad_date, "0695");
    answer(app.hs_gpa, "350");
    answer(app.housing_interest, "Y");
    answer(app.financial_aid, "N");
    answer(app.signature, "Ann Smith");
}

// Only the campus and a name: screens 0 to 2 and more are unfinished.
inline void fill_incomplete_application() {
    reset_application_record();
    answer(app.campus, "BELMARA STATE UNIVERSITY", 33);
    answer(app.last_name, "Smith");
}

// The saved file of an application whose campus is `campus`.
inline std::string saved_file_for(const std::string& campus) {
    ApplicationRecord r{};
    set_text(r.campus, campus);
    set_text(r.last_name, "Other");
    const SavedApplication image = saved_image(r);
    return std::string(image.data(), image.size());
}

// A key no keyboard sends: reading it takes a snapshot of the screen (and the help
// category in force) and goes on with the next key, so that a test sees a box
// while it waits.
constexpr KeyCode snap = 0xFE00;
// The space bar: closes a box that waits for any key.
constexpr KeyCode any_key = 0x3920;

struct Snapshot {
    Screen screen;
    HelpCategory help = 0;
    // True when some row holds the text.
    bool shows(std::string_view text) const {
        for (int r = 0; r < 25; ++r) {
            std::string row;
            for (int c = 0; c < 80; ++c) row += static_cast<char>(screen.get(r, c).ch);
            if (row.find(text) != std::string::npos) return true;
        }
        return false;
    }
    std::string row(int r, int col = 0, int length = 80) const {
        std::string out;
        for (int c = col; c < col + length; ++c) out += static_cast<char>(screen.get(r, c).ch);
        return out;
    }
};

inline std::vector<Snapshot>& snapshots() {
    static std::vector<Snapshot> s;
    return s;
}

inline void take_snapshot() {
    snapshots().push_back(Snapshot{screen(), current_help_category});
}

// A fresh run from drive A: (a copy of the program diskette, the current
// directory), with an empty drive B:, the diskette mark written and the drive
// services in place.
class RunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        static int count = 0;
        root_ = fs::temp_directory_path() /
                ("vantoly_menu_" + std::to_string(::getpid()) + "_" + std::to_string(++count));
        a_ = root_ / "A";
        b_ = root_ / "B";
        disk_a_ = root_ / "diskA";
        fs::remove_all(root_);
        fs::create_directories(a_);
        fs::create_directories(b_);
        for (const auto& e : fs::directory_iterator(VANTOLY_DISKETTE))
            fs::copy(e.path(), a_ / e.path().filename(), fs::copy_options::recursive);
        previous_ = fs::current_path();
        fs::current_path(a_);
        reset_everything();
        set_drive_folder(drive_a, a_.string());
        set_drive_folder(drive_b, b_.string());
        set_drive_folder(drive_c, std::string());
        set_current_drive(drive_a);
        diskette_mark = 42;
        program_drive = drive_a;
        ASSERT_TRUE(write_diskette_mark());
        install_drive_services();
        snapshots().clear();
        set_hot_key(snap, take_snapshot, 0);
    }
    void TearDown() override {
        fs::current_path(previous_);
        reset_everything();
        set_drive_folder(drive_a, ".");
        set_drive_folder(drive_b, std::string());
        set_current_drive(drive_a);
        std::error_code ec;
        fs::permissions(b_, fs::perms::owner_all, ec);
        fs::remove_all(root_, ec);
    }

    // From the hard disk: the program in C:, drives A: and B: for diskettes only.
    void run_from_hard_disk() {
        set_drive_folder(drive_c, a_.string());
        fs::create_directories(disk_a_);
        set_drive_folder(drive_a, disk_a_.string());
        set_current_drive(drive_c);
    }

    HeadlessBackend& keys(std::vector<KeyCode> k) { return install_keys(std::move(k)); }

    fs::path root_, a_, b_, disk_a_;
    fs::path previous_;

  private:
    void reset_everything() {
        reset_forms();
        reset_program_state();
    }
};

}  // namespace menu_test
