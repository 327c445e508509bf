// SPDX-License-Identifier: MIT
// The drive checks on folders that stand for drives: every outcome of the drive
// test with its message and help, the drive prompt, the program diskette's mark and
// the campus a diskette already holds.
#include "shell/drives.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "../shell/menu_test_support.h"
#include "forms/windows.h"
#include "platform/disk_bios.h"

using namespace menu_test;

namespace {

// Exercises the drive checks on temporary folders mapped to drive letters, where a small text file
// in B's folder makes the drive report a given state. Each case prepares the folder, installs a
// list of keys, calls the drive function and then checks its result. In that list, snap records
// the screen and help category while a box waits, and the key after it answers the box. A count of
// zero keys left shows that every expected wait took place, and window_open tells whether a box
// was left behind.
class Drives : public RunTest {};

// Letter case, surrounding blanks and a final line end do not matter, but a status needs two hex
// digits: "STATUS=AB" gives 0xAB while "status=3" is refused. An unknown size and an empty text
// are refused as well.
TEST(DriveKind, ParsesEveryKindAndRefusesOthers) {
    struct Case {
        const char* text;
        bool valid;
        std::uint8_t read_status, parameters_status, sectors;
    };
    const Case cases[] = {
        {"1.44m", true, 0x00, 0x00, 18},
        {"720K\n", true, 0x00, 0x00, 9},
        {"  changed  ", true, 0x06, 0x00, 18},
        {"no-size", true, 0x00, 0x01, 18},
        {"not-ready", true, 0x80, 0x00, 18},
        {"status=03", true, 0x03, 0x00, 18},
        {"STATUS=AB", true, 0xAB, 0x00, 18},
        {"status=3", false, 0, 0, 0},
        {"status=zz", false, 0, 0, 0},
        {"1.2m", false, 0, 0, 0},
        {"", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        auto kind = parse_drive_kind(c.text);
        ASSERT_EQ(kind.has_value(), c.valid) << c.text;
        // A refused text has no value to look into, so the zeros in those rows are never compared.
        if (!kind) continue;
        EXPECT_EQ(kind->read_status, c.read_status) << c.text;
        EXPECT_EQ(kind->parameters_status, c.parameters_status) << c.text;
        EXPECT_EQ(kind->sectors_per_track, c.sectors) << c.text;
    }
}

// SetUp leaves B as an empty folder, so a drive with no kind file counts as usable.
TEST_F(Drives, UsableDriveAsksNothing) {
    keys({});
    EXPECT_EQ(check_drive(drive_b), 0);
    EXPECT_FALSE(window_open());
}

// "changed" parses to read status 0x06, so a nonzero status alone does not fail the check; 0x03 in
// the next test does.
TEST_F(Drives, ChangedDisketteCountsAsReady) {
    write_bytes(b_ / drive_kind_file, "changed\n");
    keys({});
    EXPECT_EQ(check_drive(drive_b), 0);
}

// The read fails: the message carries the status as two lower-case hex digits.
TEST_F(Drives, NotReadyShowsTheStatus) {
    struct Case {
        const char* kind;  // nullptr: the drive has no folder
        const char* message;
    };
    const Case cases[] = {
        {nullptr, "Drive 'B' is not ready or does not exist (0x80)"},
        {"not-ready", "Drive 'B' is not ready or does not exist (0x80)"},
        {"status=AB", "Drive 'B' is not ready or does not exist (0xab)"},
        {"status=03", "Drive 'B' is not ready or does not exist (0x03)"},
    };
    for (const Case& c : cases) {
        // Removing the folder leaves the letter mapped to a path that is gone, which must report
        // the same 0x80 as "not-ready".
        if (c.kind == nullptr)
            fs::remove_all(b_);
        else
            write_bytes(b_ / drive_kind_file, c.kind);
        // The snapshot list is static and outlives each pass, so without this the size check below
        // would fail from the second row on.
        snapshots().clear();
        auto& b = keys({snap, any_key});
        EXPECT_EQ(check_drive(drive_b), 1) << c.message;
        EXPECT_EQ(b.keys_left(), 0u);
        ASSERT_EQ(snapshots().size(), 1u);
        EXPECT_TRUE(snapshots()[0].shows("Error reading disk drive:"));
        EXPECT_TRUE(snapshots()[0].shows(c.message)) << c.message;
        EXPECT_EQ(snapshots()[0].help, 92);
        EXPECT_EQ(b.bells(), 1);
        EXPECT_FALSE(window_open());
        // Restores the folder for the next row's kind file; it changes nothing where the folder is
        // still there.
        fs::create_directories(b_);
    }
}

// A drive that does not look like a 1.44 MB one is usable only when the student
// confirms the diskette is a 3.5" one.
TEST_F(Drives, OtherSizesAskForConfirmation) {
    struct Case {
        const char* kind;
        const char* message;
        KeyCode answer;
        int result;
    };
    const Case cases[] = {
        {"720k", "Drive 'B' is not 3.5\"", 'Y', 0},
        {"720k", "Drive 'B' is not 3.5\"", 'n', 1},
        {"720k", "Drive 'B' is not 3.5\"", key::enter, 1},
        {"720k", "Drive 'B' is not 3.5\"", key::esc, 1},
        {"no-size", "Cannot detect size of drive 'B'", 'y', 0},
        {"no-size", "Cannot detect size of drive 'B'", key::enter, 1},
    };
    for (const Case& c : cases) {
        write_bytes(b_ / drive_kind_file, c.kind);
        snapshots().clear();
        // Plain characters such as 'Y' (0x59) must be turned into key codes, while values from
        // 0x100 up already are key codes and pass unchanged.
        const KeyCode answer =
            c.answer < 0x100 ? key_for_char(static_cast<std::uint8_t>(c.answer)) : c.answer;
        // Two boxes come in turn: any key closes the message, then the answer goes to the
        // question. Only y or Y gives 0; Enter takes the default N and gives 1, as Esc does.
        auto& b = keys({snap, any_key, snap, answer});
        EXPECT_EQ(check_drive(drive_b), c.result) << c.kind << " " << c.answer;
        EXPECT_EQ(b.keys_left(), 0u);
        ASSERT_EQ(snapshots().size(), 2u);
        EXPECT_TRUE(snapshots()[0].shows(c.message));
        EXPECT_EQ(snapshots()[0].help, 84);
        const Snapshot& q = snapshots()[1];
        EXPECT_TRUE(q.shows("Are you sure the disk in drive B is 3.5\"?"));
        EXPECT_TRUE(q.shows("(If the disk is not a 3.5\" disk, the OVK"));
        EXPECT_TRUE(q.shows("Would you still like to use this diskette? N"));
        EXPECT_FALSE(q.shows("Checking Disk.."));
        EXPECT_EQ(q.help, 86);
        // The cursor stands on the default answer.
        EXPECT_EQ(q.screen.cursor_row, 7 + 1 + 5);
        // The sums give row 13, column 61. The N comes 43 characters after the start of its
        // question, so that line of text starts at column 18.
        EXPECT_EQ(q.screen.cursor_col, 15 + 1 + 45);
        EXPECT_FALSE(window_open());
    }
}

// Esc is the only key supplied, so a following insert box would have nothing to close it.
TEST_F(Drives, EscAtThePromptReturnsWithoutTheInsertBox) {
    auto& b = keys({key::esc});
    EXPECT_EQ(prompt_for_drive("first", "second", "the diskette"), -1);
    EXPECT_EQ(b.keys_left(), 0u);
    EXPECT_FALSE(window_open());
}

TEST_F(Drives, PromptAsksForTheDisketteAndKeepsTheLetter) {
    // The lower-case b replaces the offered A and Enter accepts it; the second snapshot is then
    // taken in the insert box, which any key closes.
    auto& b = keys(join({{snap}, typed("b"), {key::enter, snap, any_key}}));
    EXPECT_EQ(prompt_for_drive("Enter the drive", "and hit <ENTER>", "the diskette"), drive_b);
    EXPECT_EQ(b.keys_left(), 0u);
    ASSERT_EQ(snapshots().size(), 2u);
    EXPECT_TRUE(snapshots()[0].shows("Enter the drive"));
    EXPECT_TRUE(snapshots()[0].shows("Drive: A"));
    EXPECT_TRUE(snapshots()[1].shows("Please insert the"));
    EXPECT_TRUE(snapshots()[1].shows("the diskette"));
    EXPECT_TRUE(snapshots()[1].shows("into the B drive and press any key"));
    EXPECT_EQ(snapshots()[1].help, 93);
    EXPECT_STREQ(drive_letter, "B");

    // The next prompt offers B.
    snapshots().clear();
    // No letter is typed here: Enter alone accepts the B kept in drive_letter by the first prompt.
    keys({snap, key::enter, any_key});
    EXPECT_EQ(prompt_for_drive("again", "", "the diskette"), drive_b);
    EXPECT_TRUE(snapshots()[0].shows("Drive: B"));
}

TEST_F(Drives, ProgramDisketteIsKnownByItsMark) {
    keys({});
    EXPECT_TRUE(program_diskette_present());
    // Every mark value is recognised, those that are line ends or Ctrl-Z in text too.
    for (const std::uint16_t mark : std::initializer_list<std::uint16_t>{0, 10, 13, 26, 99}) {
        diskette_mark = mark;
        ASSERT_TRUE(write_diskette_mark());
        EXPECT_TRUE(program_diskette_present()) << mark;
    }
    // Only the variable changes; the file still holds 99 from the last pass of the loop, so the
    // two differ.
    diskette_mark = 7;
    EXPECT_FALSE(program_diskette_present());  // another diskette's mark
    // The single byte has the value 7, the same number as diskette_mark, so the refusal must come
    // from the file's length.
    write_bytes(a_ / "DISKETTE.MRK", std::string("\x07", 1));
    EXPECT_FALSE(program_diskette_present());  // cut short: no mark
    fs::remove(a_ / "DISKETTE.MRK");
    EXPECT_FALSE(program_diskette_present());  // missing: no box
    EXPECT_FALSE(window_open());
}

TEST_F(Drives, UnreadableMarkIsShown) {
    fs::remove(a_ / "DISKETTE.MRK");
    // A directory under the mark's name exists but cannot be read as a file, so unlike a missing
    // mark it brings up a box.
    fs::create_directory(a_ / "DISKETTE.MRK");
    auto& b = keys({snap, any_key});
    EXPECT_FALSE(program_diskette_present());
    EXPECT_EQ(b.keys_left(), 0u);
    ASSERT_EQ(snapshots().size(), 1u);
    EXPECT_TRUE(snapshots()[0].shows("Cannot read from diskette"));
}

TEST_F(Drives, MarkThatIsNoFileIsShownWithoutWaitingOnIt) {
    fs::remove(a_ / "DISKETTE.MRK");
    // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here,
    // so a plain blocking open would hang the test.
    ASSERT_EQ(::mkfifo((a_ / "DISKETTE.MRK").c_str(), 0600), 0);
    auto& b = keys({snap, any_key});
    EXPECT_FALSE(program_diskette_present());
    EXPECT_EQ(b.keys_left(), 0u);
    ASSERT_EQ(snapshots().size(), 1u);
    EXPECT_TRUE(snapshots()[0].shows("Cannot read from diskette"));
}

TEST_F(Drives, HardDiskIsDriveCOrLater) {
    EXPECT_FALSE(running_from_hard_disk());
    set_current_drive(drive_b);
    EXPECT_FALSE(running_from_hard_disk());
    // SetUp gives C an empty folder path, yet making it the current drive is enough for a true
    // result.
    set_current_drive(drive_c);
    EXPECT_TRUE(running_from_hard_disk());
}

TEST_F(Drives, CampusOnDisketteNamesOnlyAnotherCampus) {
    keys({});
    answer(app.campus, "BELMARA STATE UNIVERSITY", 33);
    EXPECT_EQ(campus_on_diskette(drive_b), nullptr);  // nothing saved there

    write_bytes(b_ / "saved", saved_file_for("BELMARA STATE UNIVERSITY"));
    EXPECT_EQ(campus_on_diskette(drive_b), nullptr);  // the same, trailing blanks aside

    // The three trailing blanks are stored in the file but must be missing from the name returned.
    write_bytes(b_ / "saved", saved_file_for("CASTRELL STATE UNIVERSITY   "));
    ASSERT_NE(campus_on_diskette(drive_b), nullptr);
    EXPECT_STREQ(campus_on_diskette(drive_b), "CASTRELL STATE UNIVERSITY");

    // The campus slot holds 41 bytes; the name shown is at most 40 characters.
    write_bytes(b_ / "saved", saved_file_for(std::string(40, 'X')));
    EXPECT_STREQ(campus_on_diskette(drive_b), std::string(40, 'X').c_str());
    EXPECT_FALSE(window_open());
}

TEST_F(Drives, DamagedSavedFileHoldsNoCampus) {
    answer(app.campus, "BELMARA STATE UNIVERSITY", 33);
    const std::string other = saved_file_for("CASTRELL STATE UNIVERSITY");
    keys({});
    // The lengths tried are zero, a cut at 4690 bytes and one byte too many. The intact file would
    // name another campus, so each null comes from the damage.
    for (const std::string& bytes :
         {std::string(), other.substr(0, 4690), other + std::string(1, '\0')}) {
        write_bytes(b_ / "saved", bytes);
        EXPECT_EQ(campus_on_diskette(drive_b), nullptr) << bytes.size();
    }
}

TEST_F(Drives, UnreadableSavedFileIsShown) {
    fs::create_directory(b_ / "saved");
    auto& b = keys({snap, any_key});
    // The result is null just as for a diskette with nothing saved; only the box tells the two
    // apart.
    EXPECT_EQ(campus_on_diskette(drive_b), nullptr);
    EXPECT_EQ(b.keys_left(), 0u);
    ASSERT_EQ(snapshots().size(), 1u);
    EXPECT_TRUE(snapshots()[0].shows("Error saving/reading application:"));
    EXPECT_TRUE(snapshots()[0].shows("Cannot read disk mark"));
    EXPECT_EQ(snapshots()[0].help, 91);
}

// The saved file reports through the boxes installed here.
TEST_F(Drives, StorageFailuresShowInTheStorageErrorBox) {
    // The fault is run-wide and stays set until TearDown resets the program state.
    set_write_fault(WriteFault::write);
    auto& b = keys({snap, any_key});
    EXPECT_FALSE(save_to_diskette(drive_b, app));
    EXPECT_EQ(b.keys_left(), 0u);
    ASSERT_EQ(snapshots().size(), 1u);
    EXPECT_TRUE(snapshots()[0].shows("Error saving/reading application:"));
    EXPECT_TRUE(snapshots()[0].shows("Cannot create save file"));
    EXPECT_TRUE(snapshots()[0].shows("(Press any key)"));
    // A failed save must leave no partial file that a later check could find.
    EXPECT_FALSE(fs::exists(b_ / "saved"));
    EXPECT_FALSE(window_open());
}

}  // namespace
