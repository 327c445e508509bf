// SPDX-License-Identifier: MIT
// The Major Information block: its layout, the student level and what it says about
// other colleges, the majors read on demand for the campus, and the credential
// interest.
#include "screens/major_block.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <span>
#include <string>

#include "diskette_folder.h"
#include "forms/field_engine.h"
#include "forms/text.h"
#include "forms/windows.h"
#include "screens/answer_flags.h"
#include "storage/application_record.h"
#include "tables/tables.h"

namespace {

namespace fs = std::filesystem;

// Fields are padded with blanks to their width, so comparisons with a plain literal go through
// this. The result is a view of the caller's characters with the tail dropped, and text that is
// all blanks comes back empty.
std::string_view cut(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// Runs a check on text while a field of category help (on buffer) is current. The
// field is as wide as the answer holds; the text checked is as wide as the widest
// field of the block.
int validate(ValidateFn check, HelpCategory help, std::span<char> buffer, std::string text,
             std::vector<KeyCode> keys = {}) {
    // Stays -1 if the check never runs, which no expectation here accepts, so a skipped check
    // cannot pass for an accepted or a refused answer.
    int result = -1;
    // An empty string reaches the check as 45 blanks, the way an untouched field does. A text
    // longer than 45 would be cut.
    text.resize(45, ' ');
    // One '?' for each character the answer can hold; the buffer's last byte is left for the
    // terminator.
    const std::string mask(buffer.size() - 1, '?');
    // The lambda refers to the local text and result, so the check has to run before this call
    // returns. The keys are there for any list or box that the check opens.
    while_in_field(
        help, buffer, mask.c_str(), [&] { result = run_check(check, text.data()); },
        std::move(keys));
    return result;
}

using MajorBlock = DisketteTest;

// The labels are aligned on their last column, with one blank column before the field, so a
// reworded label must still end in the same place.
TEST_F(MajorBlock, LabelsEndBeforeTheirFieldsAtColumns45_33And37) {
    install_keys({});
    open_form_screen();
    define_major_block();
    struct Label {
        int row;
        int last_col;
        const char* text;
        int field_col;
    } labels[] = {
        {17, 45, "Are you currently enrolled in high school?", 47},
        {18, 45, "Transferable college units at time of entry:", 47},
        {19, 33, "Major you intend to study:", 35},
        {20, 33, "Alternative major:", 35},
        {21, 37, "Teaching/Service credential interest:", 39},
        {22, 37, "Specify Teaching/Service Credential:", 39},
    };
    for (const Label& l : labels) {
        // The start column is worked back from the last one: "Major you intend to study:" has 26
        // characters and ends at column 33, so it is read from column 8.
        const int length = static_cast<int>(std::string_view(l.text).size());
        EXPECT_EQ(screen_text(l.row, l.last_col - length + 1, length), l.text);
        // An assertion rather than an expectation: the lines after the loop dereference the fields
        // at (18, 47) and (22, 39), which this has shown to exist.
        ASSERT_NE(find_field_at(l.row, l.field_col), nullptr) << l.text;
    }
    EXPECT_EQ(screen_text(15, 2, 19), "[Major Information]");
    EXPECT_EQ(find_field_at(18, 47)->help, 209);
    EXPECT_EQ(find_field_at(22, 39)->width, 37);
    close_window();
}

// An empty or blank answer about other colleges is filled in from the level: a blank for a
// first-time freshman, "Y" for the other level tried. A "Y" or "N" already given is kept, even "Y"
// beside a freshman level.
TEST_F(MajorBlock, StudentLevelDecidesWhetherAnotherCollegeWasAttended) {
    struct Case {
        const char* level;
        const char* attended_before;
        const char* attended_after;
        int freshman_flag;
    } cases[] = {
        {"FIRST-TIME FRESHMAN", "", " ", 1},           {"FEWER THAN 30 SEMESTER UNITS", "", "Y", 0},
        {"FEWER THAN 30 SEMESTER UNITS", " ", "Y", 0},  // a blank is unanswered
        {"90 OR MORE SEMESTER UNITS", "N", "N", 0},     // screen 4's answer stands
        {"FIRST-TIME FRESHMAN", "Y", "Y", 1},
    };
    for (const Case& c : cases) {
        set_text(app.student_level, "");
        // Set again for each case, because the check writes to this answer and the next case would
        // otherwise start from the previous result.
        set_text(app.attended_other_college, c.attended_before);
        EXPECT_EQ(validate(check_student_level, 209, app.student_level, c.level), 0) << c.level;
        EXPECT_EQ(text_of(app.attended_other_college), c.attended_after) << c.level;
        // The freshman flag is stored under the field's help category. It is not cleared between
        // cases, so the 0 after the first case shows that the check resets it.
        EXPECT_EQ(answers[209], c.freshman_flag) << c.level;
    }
}

TEST_F(MajorBlock, AnUnlistedLevelOpensTheLevelList) {
    // A text that is not in the list opens it; Down and Enter then take the second row. The
    // college answer below follows from the level picked, not from the text typed.
    EXPECT_EQ(validate(check_student_level, 209, app.student_level, "SOME UNITS",
                       {key::down, key::enter}),
              0);
    EXPECT_EQ(cut(text_of(app.student_level)), "FEWER THAN 30 SEMESTER UNITS");
    EXPECT_EQ(text_of(app.attended_other_college), "Y");
}

TEST_F(MajorBlock, MajorsAreReadForTheCampusOnceAndAgainAfterAChange) {
    set_text(app.campus, "BELMARA STATE UNIVERSITY");
    EXPECT_EQ(validate(check_major, 210, app.major, "ACCOUNTING: TAXATION (BS)"), 0);
    // The row count tells which file is loaded: 272 for the first campus's own file, against the
    // one or two rows of the files written below.
    EXPECT_EQ(majors_table.rows(), 272u);
    EXPECT_EQ(text_of(majors_campus), "BELMARA STATE UNIVERSITY");

    // The same campus again (padded as the form leaves it): the file is not read.
    write_file("01.TXT", "1:ONLY MAJOR (BA)\n");
    // With the one-line file now in place, a second read would leave 1 row instead of 272. The
    // added blanks show that padding does not count as a change of campus.
    set_text(app.campus, "BELMARA STATE UNIVERSITY      ");
    EXPECT_EQ(validate(check_major, 210, app.major, "ACCOUNTING: TAXATION (BS)"), 0);
    EXPECT_EQ(majors_table.rows(), 272u);

    set_text(app.campus, "DUNMERE STATE UNIVERSITY");
    write_file("03.TXT", "1:DUNMERE MAJOR (BA)\n2:OTHER MAJOR (BS)\n");
    // The major belongs to the previous campus and is not among the two just read, so the list
    // opens and Enter takes its first row.
    EXPECT_EQ(validate(check_major, 210, app.major, "ACCOUNTING: TAXATION (BS)", {key::enter}), 0);
    EXPECT_EQ(majors_table.rows(), 2u);
    EXPECT_EQ(cut(text_of(app.major)), "DUNMERE MAJOR (BA)");
}

TEST_F(MajorBlock, AMissingMajorsFileIsNamedAndLeavesAnEmptyListThatIsNotReadAgain) {
    set_text(app.campus, "DUNMERE STATE UNIVERSITY");
    // Loads another campus's majors first; with a table that was empty from the start, the zero
    // rows expected later would prove nothing.
    ASSERT_EQ(validate(check_major, 210, app.major, "?", {key::enter}), 0);
    ASSERT_GT(majors_table.rows(), 0u);

    fs::remove("01.TXT");
    set_text(app.campus, "BELMARA STATE UNIVERSITY");
    snapshot_on_key();
    // The box, then the empty list, left with Esc: the major is refused.
    EXPECT_EQ(validate(check_major, 210, app.major, "ACCOUNTING (BS)",
                       {snapshot_key, key::enter, key::esc}),
              1);
    EXPECT_NE(snapshot_text(12).find("01.TXT"), std::string::npos);
    EXPECT_EQ(majors_table.rows(), 0u);  // not the other campus's majors
    // The campus is recorded even though its file could not be read. That is what keeps the next
    // check from trying the file again.
    EXPECT_EQ(text_of(majors_campus), "BELMARA STATE UNIVERSITY");

    // Not read again: no box this time, only the empty list.
    EXPECT_EQ(validate(check_major, 210, app.major, "ACCOUNTING (BS)", {key::esc}), 1);
}

// Both fields share check_major, and the help category tells them apart: blanks pass under 211,
// while under 210 they open the list. The first call supplies no key because no list is expected.
TEST_F(MajorBlock, ABlankAlternativeMajorIsAcceptedABlankMajorOpensTheList) {
    set_text(app.campus, "BELMARA STATE UNIVERSITY");
    EXPECT_EQ(validate(check_major, 211, app.alt_major, ""), 0);
    EXPECT_EQ(validate(check_major, 210, app.major, "", {key::enter}), 0);
    EXPECT_EQ(cut(text_of(app.major)), "ACCOUNTING: TAXATION (BS)");
}

TEST_F(MajorBlock, CredentialInterestRecordsWhetherACredentialIsWanted) {
    EXPECT_EQ(validate(check_credential_interest, 212, app.credential_interest,
                       "NOT INTERESTED IN A CREDENTIAL PROGRAM"),
              0);
    // The flag is 1 when no credential is wanted and 0 when one is, the reverse of what the
    // field's name suggests.
    EXPECT_EQ(answers[212], 1);
    EXPECT_EQ(validate(check_credential_interest, 212, app.credential_interest,
                       "INTERESTED IN A TEACHING CREDENTIAL"),
              0);
    EXPECT_EQ(answers[212], 0);
    // "?" is not a listed answer, so the list opens and Enter takes its first row. The flag was 0
    // just before, so the 1 expected next must come from this choice.
    EXPECT_EQ(validate(check_credential_interest, 212, app.credential_interest, "?", {key::enter}),
              0);
    EXPECT_EQ(answers[212], 1);
    EXPECT_EQ(cut(text_of(app.credential_interest)), "NOT INTERESTED IN A CREDENTIAL PROGRAM");
}

TEST_F(MajorBlock, MajorsFileIsNamedByTheCampusCode) {
    // The trailing blanks that a form field leaves do not affect the campus lookup.
    EXPECT_EQ(majors_file_name("DUNMERE STATE UNIVERSITY  "), "03.TXT");
    // A campus that is not found still gives a file name, not an empty string, so callers cannot
    // detect an unknown campus by testing for empty.
    EXPECT_EQ(majors_file_name("NO SUCH CAMPUS"), "21.TXT");
}

}  // namespace
