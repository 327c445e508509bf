// SPDX-License-Identifier: MIT
// The save procedure on folders that stand for diskettes: what it asks, where it
// writes, and what a failed write leaves behind.
#include "shell/save_application.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "forms/windows.h"
#include "menu_test_support.h"
#include "shell/dialogs.h"
#include "storage/submission_file.h"

using namespace menu_test;

namespace {

// Runs save_application with scripted keys and compares the files it leaves with what the answers
// should make. A folder plays each diskette, and the mark file in it is what tells the program
// diskette from another one, so swapping diskettes is only a rename of that file. A return of 1
// means that the caller may go on, 0 that the save was refused or failed and the answers still
// count as changed. The argument is true for a further campus, which adds the steps of labelling
// and of putting the program diskette back.
constexpr KeyCode yes = 0x1559;  // Y
constexpr KeyCode no = 0x314E;   // N
// Keys no keyboard sends: the student takes the program diskette out of drive A:
// (its mark goes with it) or puts it back.
constexpr KeyCode swap_out = 0xFE01;
constexpr KeyCode swap_in = 0xFE02;

// At namespace scope because the hot key actions are lambdas without captures and cannot reach the
// fixture's folders. SetUp sets both again for each case.
fs::path mark_file, mark_aside;

// The files a write leaves beside the ones it writes: temporary files and markers.
std::vector<std::string> temporary_files(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        // The dot at the end of the prefix matters: the mark DISKETTE.MRK itself belongs on the
        // diskette and must not be listed.
        if (name.front() == '.' || name.starts_with("DISKETTE.MRK.")) names.push_back(name);
    }
    return names;
}

class Save : public RunTest {
  protected:
    void SetUp() override {
        // Must run first: it sets a_ and root_, used just below, and writes the mark that swap_out
        // moves.
        RunTest::SetUp();
        mark_file = a_ / "DISKETTE.MRK";
        // Beside the drive folders, not in one, so a mark taken out is on no drive; RunTest's
        // TearDown removes it along with root_.
        mark_aside = root_ / "DISKETTE.MRK.out";
        set_hot_key(
            swap_out, [] { fs::rename(mark_file, mark_aside); }, 0);
        set_hot_key(
            swap_in, [] { fs::rename(mark_aside, mark_file); }, 0);
    }
    void changed_complete() {
        fill_complete_application();
        // Without this flag the save has nothing to do and returns 1 before it asks or writes
        // anything.
        application_changed = true;
    }
    void changed_incomplete() {
        fill_incomplete_application();
        application_changed = true;
    }
    // The saved file the answers as they are now make.
    static std::string image_of_answers() {
        const SavedApplication image = saved_image(app);
        return std::string(image.data(), image.size());
    }
};

TEST_F(Save, NothingChangedSavesNothing) {
    fill_complete_application();
    keys({});
    // The result is 1 although no file is written: having nothing to save does not stop the caller
    // from leaving. application_saved stays false, so the two must not be taken for each other.
    EXPECT_EQ(save_application(false), 1);
    EXPECT_FALSE(fs::exists(a_ / "saved"));
    EXPECT_FALSE(application_saved);
}

TEST_F(Save, CompleteApplicationFromADisketteGoesOntoItWithoutAPrompt) {
    changed_complete();
    // An empty script: the save has to get through without reading a key.
    auto& b = keys({});
    EXPECT_EQ(save_application(false), 1);
    EXPECT_EQ(b.keys_left(), 0u);
    EXPECT_EQ(read_bytes(a_ / "saved"), image_of_answers());
    const std::string submission = read_bytes(a_ / "ovkapp.dat");
    ASSERT_EQ(submission.size(), submission_file_size);
    EXPECT_EQ(submission.substr(0, 4), "2.00");
    EXPECT_EQ(submission.substr(55, 2), "01");  // the campus code
    // The checksum follows the record and ends the file. The comparison runs from
    // submission_record_size to the end, so stray bytes after the checksum would fail too.
    EXPECT_EQ(submission.substr(submission_record_size),
              std::string(make_submission(app).checksum));
    EXPECT_FALSE(application_changed);
    EXPECT_TRUE(application_saved);
    EXPECT_FALSE(window_open());
}

TEST_F(Save, UnfinishedScreensNoticeListsThemAndMayStopTheSave) {
    for (KeyCode answer : {no, key::enter, key::esc}) {
        // Filled in again on each pass, so that every answer is tried on the same changed record.
        changed_incomplete();
        snapshots().clear();
        auto& b = keys({snap, answer});
        EXPECT_EQ(save_application(false), 0);
        EXPECT_EQ(b.keys_left(), 0u);
        ASSERT_EQ(snapshots().size(), 1u);
        const Snapshot& s = snapshots()[0];
        EXPECT_TRUE(s.shows("The application is not complete."));
        EXPECT_TRUE(s.shows("The following screens remain unfinished:"));
        char list[64];
        unfinished_screens_list(list, sizeof list);
        // The list comes from the same function that the notice may use, so its beginning is
        // pinned here on its own; otherwise a wrong list could match itself.
        EXPECT_TRUE(std::string_view(list).starts_with("Screen(s) # 0,1,2"));
        // shows() looks at one row at a time, so the list has to fit on a single row.
        EXPECT_TRUE(s.shows(list));
        EXPECT_TRUE(s.shows("   Are you sure you want to quit? N"));
        EXPECT_EQ(s.help, 89);
        // Row 16, column 47, which is where the answer N waits.
        EXPECT_EQ(s.screen.cursor_row, 7 + 1 + 8);
        EXPECT_EQ(s.screen.cursor_col, 10 + 1 + 36);
        EXPECT_EQ(b.bells(), 1);
        EXPECT_TRUE(application_changed);
        EXPECT_FALSE(fs::exists(a_ / "saved"));
    }
}

TEST_F(Save, UnfinishedApplicationIsSavedWithoutASubmissionFile) {
    changed_incomplete();
    keys({yes});
    EXPECT_EQ(save_application(false), 1);
    EXPECT_EQ(read_bytes(a_ / "saved"), image_of_answers());
    EXPECT_FALSE(fs::exists(a_ / "ovkapp.dat"));
    EXPECT_FALSE(application_changed);
    EXPECT_TRUE(application_saved);
}

TEST_F(Save, UnfinishedListNamesScreenZeroAndHasNoCommaForOneScreen) {
    fill_complete_application();
    // Emptying one needed answer is enough to make its screen unfinished: the campus belongs to
    // screen 0.
    set_text(app.campus, "");
    char list[64];
    unfinished_screens_list(list, sizeof list);
    EXPECT_STREQ(list, "Screen(s) # 0");
    set_text(app.signature, "");
    unfinished_screens_list(list, sizeof list);
    // The signature adds screen 13. The comma goes between two numbers only, so the list with one
    // screen has none.
    EXPECT_STREQ(list, "Screen(s) # 0,13");
}

TEST_F(Save, InvalidValueNoticeNamesTheAnswerAndMayStopTheSave) {
    changed_complete();
    // The field is filled in, so its screen does not count as unfinished; the value fails because
    // no county of that name is in the table.
    answer(app.county, "NOWHERE");
    auto& b = keys({snap, key::enter});
    EXPECT_EQ(save_application(false), 0);
    EXPECT_EQ(b.keys_left(), 0u);
    ASSERT_EQ(snapshots().size(), 1u);
    const Snapshot& s = snapshots()[0];
    EXPECT_TRUE(s.shows("The application is not complete."));
    EXPECT_TRUE(s.shows("Screen #2 contains an invalid field value:"));
    EXPECT_TRUE(s.shows("Lorvane County of Residence"));
    EXPECT_TRUE(s.shows("  If you elect to quit now, the field will be cleared"));
    EXPECT_EQ(s.help, 89);
    EXPECT_EQ(s.screen.cursor_row, 7 + 1 + 9);
    EXPECT_EQ(s.screen.cursor_col, 10 + 1 + 36);
    // Refusing leaves the typed text in place for the student to correct; it is cleared only on
    // yes. Only 7 characters are compared because blanks follow them.
    EXPECT_EQ(std::string_view(app.county).substr(0, 7), "NOWHERE");
    EXPECT_FALSE(fs::exists(a_ / "saved"));
}

TEST_F(Save, InvalidValueIsClearedWhenTheStudentGoesOn) {
    changed_complete();
    answer(app.county, "NOWHERE");
    keys({yes, yes});  // clear it; then save the application now unfinished
    EXPECT_EQ(save_application(false), 1);
    EXPECT_STREQ(app.county, "");
    EXPECT_EQ(read_bytes(a_ / "saved"), image_of_answers());
    // Clearing the county may leave the application unfinished, and the submission file must be
    // there exactly when the application still counts as complete.
    EXPECT_EQ(fs::exists(a_ / "ovkapp.dat"), application_complete());
}

// A save that cannot be written is no save: the answers still count as changed
// (so that leaving asks again) and the files of the last save are intact.
TEST_F(Save, FailedWriteKeepsTheAnswersChangedAndTheOldFiles) {
    // The same campus as the answers, so the save does not ask about a diskette used for another
    // one. The last name in it is "Other", which keeps the old file distinguishable from a new
    // one.
    const std::string old_saved = saved_file_for("BELMARA STATE UNIVERSITY");
    write_bytes(a_ / "saved", old_saved);
    write_bytes(a_ / "ovkapp.dat", "old submission");
    // One fault for each stage of putting a file in place; write_second lets the first file of the
    // pair through, so it shows that the first is not replaced alone.
    for (WriteFault fault : {WriteFault::create, WriteFault::write, WriteFault::sync,
                             WriteFault::rename, WriteFault::write_second}) {
        changed_complete();
        set_write_fault(fault);
        snapshots().clear();
        auto& b = keys({snap, any_key});
        // 0 tells the caller not to leave, as it would after a refusal.
        EXPECT_EQ(save_application(false), 0);
        EXPECT_EQ(b.keys_left(), 0u);
        ASSERT_EQ(snapshots().size(), 1u);
        EXPECT_TRUE(snapshots()[0].shows("Cannot create save file"));
        EXPECT_TRUE(application_changed);
        EXPECT_FALSE(application_saved);
        EXPECT_EQ(read_bytes(a_ / "saved"), old_saved);
        EXPECT_EQ(read_bytes(a_ / "ovkapp.dat"), "old submission");
        EXPECT_EQ(temporary_files(a_), std::vector<std::string>{});
        EXPECT_FALSE(window_open());
    }
}

// The two files of a complete application go together: when the submission file
// cannot be put in place, the saved file is not replaced either.
TEST_F(Save, FailedSubmissionFileKeepsTheAnswersChangedAndNoNewSavedFile) {
    const std::string old_saved = saved_file_for("BELMARA STATE UNIVERSITY");
    write_bytes(a_ / "saved", old_saved);
    changed_complete();
    // A file cannot be renamed over a directory, so this fails without a write fault being set.
    fs::create_directory(a_ / "ovkapp.dat");  // nothing can take its place
    auto& b = keys({snap, any_key});
    EXPECT_EQ(save_application(false), 0);
    EXPECT_EQ(b.keys_left(), 0u);
    ASSERT_EQ(snapshots().size(), 1u);
    EXPECT_TRUE(snapshots()[0].shows("Cannot create save file"));
    EXPECT_TRUE(application_changed);
    EXPECT_EQ(read_bytes(a_ / "saved"), old_saved);
    EXPECT_EQ(temporary_files(a_), std::vector<std::string>{});
}

// A saved file that is no readable application may still be someone's work: the
// save asks before it replaces it, whatever is wrong with it.
TEST_F(Save, UnreadableSavedFileAsksBeforeItIsOverwritten) {
    const struct {
        const char* what;
        // True for the two cases with a pipe, which show one more notice and so need two more keys
        // and one more snapshot.
        bool cannot_open;  // "Cannot read disk mark" comes first
        void (*make)(const fs::path&);
    } cases[] = {
        {"short", false, [](const fs::path& p) { write_bytes(p, std::string(4690, 'x')); }},
        {"long", false, [](const fs::path& p) { write_bytes(p, std::string(4692, 'x')); }},
        {"empty", false, [](const fs::path& p) { write_bytes(p, ""); }},
        {"fifo", true, [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"link to a fifo", true,
         [](const fs::path& p) {
             ASSERT_EQ(::mkfifo((p.string() + ".fifo").c_str(), 0600), 0);
             // The target is relative, so it is found in the folder of the link itself.
             fs::create_symlink(p.filename().string() + ".fifo", p);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (bool overwrite : {false, true}) {
            fs::remove_all(a_ / "saved");
            // Removing a link leaves its target behind, and mkfifo fails on a name that exists, so
            // the pipe has to go separately before the next pass.
            fs::remove_all(a_ / "saved.fifo");
            fs::remove_all(b_ / "saved");
            c.make(a_ / "saved");
            // symlink_status does not follow a link, so for the last case this is the type of the
            // link, not of the pipe.
            const fs::file_type before = fs::symlink_status(a_ / "saved").type();
            changed_complete();
            snapshots().clear();
            std::vector<KeyCode> first;
            if (c.cannot_open) first = {snap, any_key};
            // Yes ends the script at once. No leads to the drive prompt, where B takes the save
            // instead.
            auto& b = overwrite
                          ? keys(join({first, {snap, yes}}))
                          : keys(join({first, {snap, no}, typed("B"), {key::enter, any_key}}));
            EXPECT_EQ(save_application(false), 1);
            EXPECT_EQ(b.keys_left(), 0u);
            ASSERT_EQ(snapshots().size(), c.cannot_open ? 2u : 1u);
            if (c.cannot_open) {
                EXPECT_TRUE(snapshots()[0].shows("Cannot read disk mark"));
            }
            const Snapshot& asked = snapshots().back();
            EXPECT_TRUE(asked.shows(
                "The diskette in drive A: holds a saved application that cannot be read."));
            EXPECT_TRUE(asked.shows("Overwrite it? N"));
            EXPECT_EQ(asked.screen.cursor_row, 7 + 1 + 2);
            EXPECT_EQ(asked.screen.cursor_col, 3 + 1 + 16);
            if (overwrite) {
                EXPECT_EQ(read_bytes(a_ / "saved"), image_of_answers());
                // The file has been replaced as a whole: where a pipe or a link stood there is now
                // a regular file.
                EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(a_ / "saved")));
            } else {
                // Only the type is compared, since opening a pipe that nobody writes to would
                // block the test.
                EXPECT_EQ(fs::symlink_status(a_ / "saved").type(), before);
                EXPECT_EQ(read_bytes(b_ / "saved"), image_of_answers());
            }
        }
    }
}

TEST_F(Save, DisketteOfAnotherCampusAsksBeforeItIsOverwritten) {
    changed_complete();
    write_bytes(a_ / "saved", saved_file_for("CASTRELL STATE UNIVERSITY"));
    // Two questions in a row, each with N as its default; both need a yes before anything is
    // written.
    auto& b = keys({snap, yes, snap, yes});
    EXPECT_EQ(save_application(false), 1);
    EXPECT_EQ(b.keys_left(), 0u);
    ASSERT_EQ(snapshots().size(), 2u);
    const Snapshot& used = snapshots()[0];
    EXPECT_TRUE(used.shows("The disk in drive \"A\" has already been"));
    EXPECT_TRUE(used.shows("used for CASTRELL STATE UNIVERSITY"));
    EXPECT_TRUE(used.shows("Would you like to proceed with the save? N"));
    EXPECT_EQ(used.help, 87);
    EXPECT_EQ(used.screen.cursor_row, 7 + 1 + 3);
    EXPECT_EQ(used.screen.cursor_col, 15 + 1 + 43);
    const Snapshot& overwrite = snapshots()[1];
    EXPECT_TRUE(overwrite.shows("If you are the user who saved an application"));
    EXPECT_TRUE(overwrite.shows("To the disk in drive A, you can erase the"));
    EXPECT_TRUE(overwrite.shows("Would you still like to use this diskette? N"));
    EXPECT_EQ(overwrite.help, 86);
    EXPECT_EQ(overwrite.screen.cursor_row, 7 + 1 + 5);
    EXPECT_EQ(overwrite.screen.cursor_col, 15 + 1 + 45);
    EXPECT_EQ(read_bytes(a_ / "saved"), image_of_answers());
}

TEST_F(Save, RefusingToOverwriteAsksForAnotherDrive) {
    changed_complete();
    const std::string other = saved_file_for("CASTRELL STATE UNIVERSITY");
    write_bytes(a_ / "saved", other);
    // Yes to the first question, no to the second: the refusal counts there too, and the next box
    // is the drive prompt.
    auto& b = keys(join({{yes, no, snap}, typed("B"), {key::enter, any_key}}));
    EXPECT_EQ(save_application(false), 1);
    EXPECT_EQ(b.keys_left(), 0u);
    ASSERT_EQ(snapshots().size(), 1u);
    EXPECT_TRUE(snapshots()[0].shows("Enter the disk drive the application"));
    EXPECT_TRUE(snapshots()[0].shows("is to be saved to and hit <ENTER>"));
    EXPECT_EQ(read_bytes(a_ / "saved"), other);
    EXPECT_EQ(read_bytes(b_ / "saved"), image_of_answers());
    // Both files go to the drive chosen, not only the saved one.
    EXPECT_TRUE(fs::exists(b_ / "ovkapp.dat"));
}

TEST_F(Save, RefusingTheUsedDisketteAsksForAnotherDrive) {
    changed_complete();
    const std::string other = saved_file_for("CASTRELL STATE UNIVERSITY");
    write_bytes(a_ / "saved", other);
    // A no to the first question goes straight to the drive prompt; the question about erasing is
    // not asked.
    auto& b = keys(join({{snap, no, snap}, typed("B"), {key::enter, any_key}}));
    EXPECT_EQ(save_application(false), 1);
    EXPECT_EQ(b.keys_left(), 0u);
    ASSERT_EQ(snapshots().size(), 2u);
    EXPECT_TRUE(snapshots()[0].shows("has already been"));
    EXPECT_TRUE(snapshots()[1].shows("Enter the disk drive the application"));
    EXPECT_EQ(read_bytes(a_ / "saved"), other);
    EXPECT_EQ(read_bytes(b_ / "saved"), image_of_answers());
}

TEST_F(Save, FromTheHardDiskEverySaveAsksForADrive) {
    // A: now stands for the empty folder disk_a_, while a_ holds the program as C:. That is why
    // the files are looked for in disk_a_ below.
    run_from_hard_disk();
    changed_complete();
    // Esc at the prompt starts the drive choice over; B: not ready asks again.
    fs::remove_all(b_);
    // After B the first any_key answers the prompt to insert the diskette, and the second closes
    // the notice that the drive is not ready; then A is typed and the save goes through.
    auto& b = keys(join({{key::esc},
                         typed("B"),
                         {key::enter, any_key, any_key},
                         typed("A"),
                         {key::enter, any_key}}));
    EXPECT_EQ(save_application(false), 1);
    EXPECT_EQ(b.keys_left(), 0u);
    EXPECT_EQ(read_bytes(disk_a_ / "saved"), image_of_answers());
    EXPECT_TRUE(fs::exists(disk_a_ / "ovkapp.dat"));
}

// For a further campus the diskette in A: is swapped for a new one; the program
// diskette is asked for until it is back.
TEST_F(Save, FurtherCampusLabelsTheDisksAndAsksForTheProgramDisketteBack) {
    // The notice names this campus for the disk taken out and the campus of the current answers
    // for the one in the drive, so the two have to differ.
    set_text(first_campus, "CASTRELL STATE UNIVERSITY");
    changed_complete();
    // Enter alone accepts the drive offered, A:. The any_key after the second snap comes while the
    // mark is still out, so the request stays until swap_in has run.
    auto& b = keys({key::enter, swap_out, any_key,  // drive A:, the new diskette in
                    snap, any_key,                  // the label-disks notice
                    snap, any_key,                  // put the program diskette back: not yet
                    swap_in, any_key});
    EXPECT_EQ(save_application(true), 1);
    EXPECT_EQ(b.keys_left(), 0u);
    ASSERT_EQ(snapshots().size(), 2u);
    const Snapshot& label = snapshots()[0];
    EXPECT_TRUE(label.shows("Please label the disk you have removed from the  disk"));
    EXPECT_TRUE(label.shows("CASTRELL STATE UNIVERSITY"));
    EXPECT_TRUE(label.shows("disk currently in the disk drive as:"));
    EXPECT_TRUE(label.shows("BELMARA STATE UNIVERSITY"));
    EXPECT_TRUE(label.shows("(press any key)"));
    EXPECT_TRUE(snapshots()[1].shows("original application disk"));
    EXPECT_TRUE(snapshots()[1].shows("into the A drive and press any key"));
    EXPECT_TRUE(fs::exists(mark_file));
    // The folder of A: stands for both diskettes, so the file is found here although the program
    // diskette is back.
    EXPECT_TRUE(fs::exists(a_ / "saved"));
}

TEST_F(Save, EscAtThePromptFirstHasTheProgramDiskettePutBack) {
    changed_complete();
    auto& b = keys({swap_out, key::esc, any_key,     // diskette out, Esc; the label notice
                    snap, swap_in, any_key,          // the program diskette back
                    key::enter, any_key, any_key});  // drive A:, insert, label notice
    // Esc does not give up the save: once the mark is back, the drive is asked for again and the
    // second round ends with 1.
    EXPECT_EQ(save_application(true), 1);
    EXPECT_EQ(b.keys_left(), 0u);
    ASSERT_EQ(snapshots().size(), 1u);
    EXPECT_TRUE(snapshots()[0].shows("original application disk"));
    EXPECT_TRUE(fs::exists(a_ / "saved"));
}

}  // namespace
