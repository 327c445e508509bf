// SPDX-License-Identifier: MIT
// The student copy: the report of a fixture application compared with its
// expected printout, the edge cases of the report, and the printer not ready or
// failing on the way.
#include "print/student_copy.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "../screens/adaptive_support.h"
#include "../test_support.h"
#include "forms/text.h"
#include "forms/windows.h"
#include "shell/dialogs.h"
#include "storage/application_record.h"

namespace {

// Prints the student copy from a filled-in application record and compares what reaches the
// printer with stored printouts or single lines. A temporary file stands in for the printer: a
// test fills the record, calls print_to_file, prints, then reads the file back with printed. Other
// tests leave the printer unset or point it at a destination that fails, and queue their keys
// beforehand because the off-line notice waits for one. The record and the printer destination
// outlive a test, so the fixture resets the record on both sides and the printer afterwards.
std::string file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The folder comes from the VANTOLY_FIXTURES macro, which has to be defined as a string when this
// is compiled.
std::string fixture(const char* name) {
    return std::string(VANTOLY_FIXTURES) + "/print/" + name;
}

// The expected printout; with VANTOLY_UPDATE=1 the actual one is written there first
// (read the diff before committing it).
std::string expected(const char* name, const std::string& actual) {
    // Only the exact value 1 rewrites the fixture, and the null check comes first because a
    // std::string cannot be built from a null pointer. The temporary stream closes at the end of
    // its statement, so the new text is on disk before it is read back; in this mode the output is
    // compared with itself.
    if (const char* u = std::getenv("VANTOLY_UPDATE"); u != nullptr && std::string(u) == "1")
        std::ofstream(fixture(name), std::ios::binary) << actual;
    // A fixture that cannot be opened reads as an empty text, so a comparison with a non-empty
    // report fails.
    return file_text(fixture(name));
}

// A student who filled in most of the application: a second campus, a zip+4, born
// out of state, several preparatory courses (one with a title but no level),
// some general education rows, two colleges and one course in progress.
void fill_full_application(ApplicationRecord& a) {
    set_text(a.payment_method, "0");
    // The padding matters here: campus is printed as stored, while alt_campus loses its trailing
    // blanks when the report runs.
    set_text(a.campus, "OVK NORTH HARBOR                        ");
    set_text(a.alt_campus, "OVK EAST RIDGE                          ");
    set_text(a.term, "FALL 1995              ");
    set_text(a.term_year, "1995");
    set_text(a.last_name, "GARCIA-LOPEZ             ");
    set_text(a.first_name, "Ana            ");
    set_text(a.middle_name, "Maria            ");
    set_text(a.other_names, "Ana Lopez                       ");
    set_text(a.ssn, "123456789  ");
    set_text(a.sex, "F");
    set_text(a.birth_date, "041276");
    set_text(a.street, "12 Harbor Way                   ");
    set_text(a.city, "NORTH HARBOR             ");
    set_text(a.state, "LV");
    set_text(a.zip, "90210");
    set_text(a.zip4, "1234");
    set_text(a.home_phone, "5105551234");
    set_text(a.message_phone, "5105559876");
    set_text(a.born_in_state, "N");
    set_text(a.birth_place, "OREGON                   ");
    set_text(a.state_resident, "Y");
    // The same value as prior1_to below, so the earlier stay ends where this one begins.
    set_text(a.stay_began, "0690");
    set_text(a.county, "ALMADA         ");
    set_text(a.us_resident, "Y");
    set_text(a.citizenship, "U.S. CITIZEN       ");
    set_text(a.prior1_from, "0476");
    set_text(a.prior1_to, "0690");
    set_text(a.prior1_where, "PORTLAND OR              ");
    set_text(a.prior1_with, "PARENTS                  ");
    set_text(a.license_state, "LV");
    set_text(a.license_date, "0592 ");
    set_text(a.license_number, "N1234567  ");
    set_text(a.tax1_state, "LV");
    set_text(a.tax1_year, "93");
    set_text(a.student_level, "FIRST-TIME FRESHMAN         ");
    set_text(a.major, "BIOLOGY");
    set_text(a.alt_major, "CHEMISTRY");
    set_text(a.credential_interest, "N");
    set_text(a.attended_other_college, "Y");
    set_text(a.ncaa_interest, "N");
    set_text(a.special_services, "N");
    set_text(a.eop_apply, "Y");
    set_text(a.eop_family_income, "24000");
    set_text(a.eop_family_size, "4 ");
    set_text(a.single_parent, "N");
    set_text(a.dependent_student, "Y");
    set_text(a.income, "$20,000 - $29,999    ");
    set_text(a.family_size, "4 ");
    set_text(a.mother_education, "HIGH SCHOOL      ");
    set_text(a.father_education, "SOME COLLEGE     ");
    set_text(a.hs_state, "LORVANE          ");
    set_text(a.hs_city, "NORTH HARBOR        ");
    set_text(a.hs_name, "HARBOR HIGH SCHOOL            ");
    set_text(a.hs_grad_date, "0695");
    set_text(a.hs_gpa, "350");
    set_text(a.sat_date, "1194");
    set_text(a.sat_verbal, "520");
    set_text(a.sat_math, "610");
    set_text(a.sat_tswe, "50");
    set_text(a.prep_courses[0].level, "9 ");
    set_text(a.prep_courses[0].title, "ENGLISH 1                ");
    set_text(a.prep_courses[0].sem1_grade, "A");
    set_text(a.prep_courses[0].sem2_grade, "B");
    set_text(a.prep_courses[0].honors, "N");
    set_text(a.prep_courses[1].level, "  ");  // a title without a level: not printed
    set_text(a.prep_courses[1].title, "ENGLISH 2                ");
    // Rows 2 to 5 stay unfilled, so the report has to go past a gap to reach this course.
    set_text(a.prep_courses[6].level, "10");
    set_text(a.prep_courses[6].title, "GEOMETRY                 ");
    set_text(a.prep_courses[6].sem1_grade, "B");
    set_text(a.prep_courses[6].sem2_grade, "A");
    set_text(a.prep_courses[6].honors, "Y");
    set_text(a.ge_oral.institution, "HARBOR COMMUNITY COLLEGE");
    set_text(a.ge_oral.term, "FALL  ");
    set_text(a.ge_oral.year, "94");
    set_text(a.ge_oral.course, "SPEECH 1A");
    set_text(a.ge_oral.units, "3");
    set_text(a.ge_oral.grade, "A");
    set_text(a.colleges[0].name, "HARBOR COMMUNITY COLLEGE       ");
    set_text(a.colleges[0].from_date, "0894");
    set_text(a.colleges[0].to_date, "1294");
    set_text(a.colleges[0].units, "6  ");
    set_text(a.colleges[0].term_system, "S");
    set_text(a.colleges[0].degree, "NONE");
    // Row 1 is skipped, so a filled college follows an empty one. This one also has a degree date,
    // which the first does not.
    set_text(a.colleges[2].name, "VALLEY STATE COLLEGE           ");
    set_text(a.colleges[2].from_date, "0195");
    set_text(a.colleges[2].to_date, "0595");
    set_text(a.colleges[2].units, "12 ");
    set_text(a.colleges[2].term_system, "Q");
    set_text(a.colleges[2].degree, "AA  ");
    set_text(a.colleges[2].degree_date, "0595");
    set_text(a.eligible_to_reenroll, "Y");
    set_text(a.college_gpa, "320");
    // Row 0 stays empty, so the course in progress is not in the first row of its grid.
    set_text(a.current_courses[1].college, "HARBOR COMMUNITY COLLEGE ");
    set_text(a.current_courses[1].year, "95");
    set_text(a.current_courses[1].term, "SPRING");
    set_text(a.current_courses[1].title, "CALCULUS 1               ");
    set_text(a.current_courses[1].units, "4 ");
    set_text(a.housing_interest, "Y");
    set_text(a.financial_aid, "Y");
    set_text(a.signature, "Ana Garcia-Lopez         ");
}

// Gives each test an empty record and a temporary folder of its own. The printer is left unset
// until a test chooses a destination, which the tests of the off-line notice rely on.
class StudentCopyTest : public FormsTest {
  protected:
    void SetUp() override {
        FormsTest::SetUp();
        reset_application_record();
        // mkdtemp writes the generated name over the X characters, so this must be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/vantoly-copy-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
        // Only a path so far: no file exists there until something is printed.
        lpt1 = dir + "/lpt1";
    }
    void TearDown() override {
        // The destination may still name a file in the folder removed below, so it is reset first.
        // The base class is torn down last, in the reverse order of SetUp.
        reset_printer();
        reset_application_record();
        std::system(("rm -rf '" + dir + "'").c_str());
        FormsTest::TearDown();
    }
    // Call this before printing; a test that leaves it out runs without a printer.
    void print_to_file() { set_printer_destination(parse_printer_destination(lpt1)); }
    // Reads the whole file each time, so it is meant to be called once the report has returned.
    std::string printed() { return file_text(lpt1); }
    std::string dir, lpt1;
};

TEST_F(StudentCopyTest, FullApplicationPrintsEveryItemInOrder) {
    fill_full_application(app);
    print_to_file();
    EXPECT_TRUE(print_student_copy());
    const std::string out = printed();
    // The output is passed to expected as well, since that is the text written to the fixture in
    // update mode.
    EXPECT_EQ(out, expected("full_application.prn", out));
}

// Payment method empty, no alternate campus, no social security number, a blank
// zip+4, born in the home state, and no grid rows at all.
TEST_F(StudentCopyTest, EmptyAnswersPrintTheirPlaceholders) {
    set_text(app.campus, "OVK EAST RIDGE");
    // Nothing but blanks, so the trim leaves an empty answer; ssn and zip4 below are the same
    // case.
    set_text(app.alt_campus, "                                        ");
    set_text(app.last_name, "LEE                      ");
    set_text(app.first_name, "Sam            ");
    set_text(app.ssn, "           ");
    set_text(app.zip, "90001");
    set_text(app.zip4, "    ");
    set_text(app.born_in_state, "Y");
    set_text(app.birth_place, "LORVANE                  ");
    print_to_file();
    EXPECT_TRUE(print_student_copy());
    const std::string out = printed();
    EXPECT_EQ(out, expected("empty_answers.prn", out));
}

TEST_F(StudentCopyTest, PaymentMethodNamesCheckMoneyOrderOrFeeWaiver) {
    struct Case {
        const char* method;
        const char* line;
    };
    // Only 0 and 1 have names of their own. An empty answer and an unknown one such as X both fall
    // through to the fee waiver line.
    const Case cases[] = {
        {"0", "Method of fee payment: Check\r\n"},
        {"1", "Method of fee payment: Money Order\r\n"},
        {"2", "Method of fee payment: Fee Waiver Request\r\n"},
        {"", "Method of fee payment: Fee Waiver Request\r\n"},
        {"X", "Method of fee payment: Fee Waiver Request\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        ::unlink(lpt1.c_str());
        set_text(app.payment_method, c.method);
        // With the last round's file unlinked and the destination set again, a line left from an
        // earlier method cannot satisfy the search below.
        print_to_file();
        ASSERT_TRUE(print_student_copy());
        // The expected line includes its line end, so extra text after the method name would fail
        // the search.
        EXPECT_NE(printed().find(c.line), std::string::npos);
    }
}

// Only blanks are cut from the answers the report trims: any other character at
// the end of an answer is part of it.
TEST_F(StudentCopyTest, OnlyTrailingBlanksAreCut) {
    // Three blanks go and the tab stays, giving LEE and a tab. In the same way first_name keeps
    // its carriage return, so the blank printed after it comes from the report and not from this
    // answer.
    set_text(app.last_name, "LEE\t   ");
    set_text(app.first_name, "Sam\r  ");
    set_text(app.alt_campus, "\t   ");
    print_to_file();
    ASSERT_TRUE(print_student_copy());
    EXPECT_NE(printed().find("Student name: LEE\t, Sam\r \r\n"), std::string::npos);
    EXPECT_NE(printed().find("Alternate: \t\r\n"), std::string::npos);
}

// The answers the report prints trimmed lose their trailing blanks in the record as
// well; every other answer stays exactly as it was.
TEST_F(StudentCopyTest, PrintingCutsTheTrailingBlanksOfTheTrimmedAnswersOnly) {
    fill_full_application(app);
    // These three replace the fixture's values with shorter ones, so each has trailing blanks to
    // lose; the fixture's zip4 fills all four places and would show no cut.
    set_text(app.first_name, "SAM            ");
    set_text(app.ssn, "12345    ");
    set_text(app.zip4, "12  ");
    // Taken before printing, while the blanks are still there. The name hides the function
    // expected for the rest of this test.
    ApplicationRecord expected = app;
    print_to_file();
    ASSERT_TRUE(print_student_copy());
    EXPECT_STREQ(app.prep_courses[0].level, "9");
    // This row is not printed because it has no level, yet its level is still trimmed, from two
    // blanks to an empty text.
    EXPECT_STREQ(app.prep_courses[1].level, "");
    EXPECT_STREQ(app.colleges[0].name, "HARBOR COMMUNITY COLLEGE");
    EXPECT_STREQ(app.current_courses[1].college, "HARBOR COMMUNITY COLLEGE");
    EXPECT_STREQ(app.alt_campus, "OVK EAST RIDGE");
    EXPECT_STREQ(app.first_name, "SAM");
    EXPECT_STREQ(app.ssn, "12345");
    EXPECT_STREQ(app.zip4, "12");
    // The same cuts made by hand leave the two records equal byte for byte.
    trim_blanks(expected.alt_campus);
    trim_blanks(expected.last_name);
    trim_blanks(expected.first_name);
    trim_blanks(expected.ssn);
    trim_blanks(expected.zip4);
    // The cuts run over every row of each grid, filled or not, to match what the report does to
    // the record.
    for (auto& c : expected.prep_courses) trim_blanks(c.level);
    for (auto& c : expected.colleges) trim_blanks(c.name);
    for (auto& c : expected.current_courses) trim_blanks(c.college);
    for (auto& c : expected.planned_courses) trim_blanks(c.college);
    // Comparing bytes is stricter than comparing texts: it also covers what lies behind each
    // terminator, and every answer that should not have changed.
    EXPECT_EQ(std::memcmp(&expected, &app, sizeof app), 0);
    EXPECT_STREQ(app.campus, "OVK NORTH HARBOR                        ");  // printed as stored
}

TEST_F(StudentCopyTest, WithoutAPrinterNoAnswerIsTrimmed) {
    fill_full_application(app);
    const ApplicationRecord before = app;
    // The key is queued before the call because the notice waits for one. No destination is set,
    // so the report stops there.
    install_keys({key::enter});
    EXPECT_FALSE(print_student_copy());
    // Holds the rule that answers are trimmed only once there is a printer to print them on.
    EXPECT_EQ(std::memcmp(&before, &app, sizeof app), 0);
}

// The notice as it stood while it waited for its key (the snapshot key taken
// there, then Enter).
void expect_offline_notice_was_shown() {
    // The arguments are row, column and length; 55 is the exact length of the sentence.
    EXPECT_EQ(snapshot_text(11, 13, 55), "The printer is off-line, out of paper, or disconnected.");
    EXPECT_EQ(snapshot_text(13, 33, 15), "(press any key)");
    EXPECT_EQ(snapshot().get(13, 33).attr, 36);
}

TEST_F(StudentCopyTest, WithoutAPrinterTheNoticeIsShownAndNothingPrinted) {
    // Keys are taken in this order: the first copies the screen while the notice waits, the second
    // dismisses it. The copy is needed because the notice is gone by the time the call returns.
    install_keys({snapshot_key, key::enter});
    snapshot_on_key();
    EXPECT_FALSE(print_saved_application());
    expect_offline_notice_was_shown();
    // The "Printing..." window lies under the notice.
    EXPECT_EQ(snapshot().get(9, 10).ch, 0xDA);
    // Both the notice and the status window under it must be closed on the failing path too.
    EXPECT_FALSE(window_open());
    EXPECT_FALSE(printer_ready());
}

TEST_F(StudentCopyTest, AFileThatCannotBeOpenedIsAPrinterNotReady) {
    // The folder named missing is never created, so opening the file fails.
    set_printer_destination(parse_printer_destination(dir + "/missing/lpt1"));
    install_keys({key::enter});
    EXPECT_FALSE(print_saved_application());
    EXPECT_FALSE(window_open());  // notice and status window both closed
}

TEST_F(StudentCopyTest, APrinterThatFailsMidReportStopsItAndSaysSo) {
    fill_full_application(app);
    // On Linux this device opens normally and refuses writes as if the disk were full, so the
    // failure comes after the printer has been accepted and not at the opening.
    set_printer_destination(parse_printer_destination("/dev/full"));
    install_keys({snapshot_key, key::enter});
    snapshot_on_key();
    EXPECT_FALSE(print_student_copy());
    expect_offline_notice_was_shown();
}

TEST_F(StudentCopyTest, APrintCommandThatFailsIsNotReportedAsPrinted) {
    fill_full_application(app);
    // The leading bar makes the destination a command. The command false does no work and exits
    // with a failure status, which must turn the result into false even though the command could
    // be started.
    set_printer_destination(parse_printer_destination("|false"));
    install_keys({key::enter});
    EXPECT_FALSE(print_saved_application());
    EXPECT_FALSE(window_open());
}

TEST_F(StudentCopyTest, ThePrintingWindowClosesAfterAReport) {
    print_to_file();
    // No key is queued, because a report that succeeds has nothing to ask.
    install_keys({});
    std::string before[25];
    for (int r = 0; r < 25; ++r) before[r] = screen_text(r);
    EXPECT_TRUE(print_saved_application());
    EXPECT_FALSE(window_open());
    // The status window has to give back the text it covered, so every row must read as it did
    // before the call.
    for (int r = 0; r < 25; ++r) EXPECT_EQ(screen_text(r), before[r]) << "row " << r;
}

}  // namespace
