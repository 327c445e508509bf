// SPDX-License-Identifier: MIT
// The fee waiver: the fee tables' reader, the income test as a table of cases,
// the amount check, and the questionnaire driven by keys through every outcome.
#include "feewaiver/fee_waiver.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "../screens/adaptive_support.h"
#include "forms/keyboard.h"
#include "forms/text.h"
#include "forms/windows.h"
#include "platform/dos.h"
#include "screens/frame.h"
#include "screens/run_state.h"
#include "storage/application_record.h"

namespace {

std::string fee_fixture(const char* name) {
    return std::string(VANTOLY_FIXTURES) + "/feewaiver/" + name;
}

std::string row_key(const FeeRow& row) {
    return std::string(row.data(), strnlen(row.data(), 3));
}
std::string row_limit(const FeeRow& row) {
    return std::string(row.data() + 3);
}

class FeeWaiverTest : public AdaptiveTest {
  protected:
    void SetUp() override {
        AdaptiveTest::SetUp();
        load_fee_table(fee1_table, fee_fixture("FEE1.TBL").c_str());
        load_fee_table(fee2_table, fee_fixture("FEE2.TBL").c_str());
    }
    void TearDown() override { AdaptiveTest::TearDown(); }
};

// --- The fee tables ---

TEST_F(FeeWaiverTest, TableRowsHoldKeyAndLimitAndAnEmptyRowEndsThem) {
    EXPECT_EQ(row_key(fee2_table[0]), "2");
    EXPECT_EQ(row_limit(fee2_table[0]), "17200");
    EXPECT_EQ(row_limit(fee2_table[6]), "32800");
    EXPECT_EQ(fee2_table[7][0], 0);  // the row after the last
    EXPECT_EQ(fee_limit(fee1_table, 5), 20000);
    EXPECT_EQ(fee_limit(fee1_table, 6), 0);  // past the end
    EXPECT_EQ(fee_limit(fee1_table, -1), 0);
    EXPECT_EQ(fee_limit(fee1_table, 100), 0);
}

TEST_F(FeeWaiverTest, ALongerFileFillsOnlyTheRoomThereIs) {
    FeeTable t;
    t.fill({});
    load_fee_table(t, fee_fixture("LONG.TBL").c_str());
    for (int k = 0; k < 7; ++k) EXPECT_EQ(fee_limit(t, k), (k + 1) * 100) << k;
    EXPECT_EQ(t[7][0], 0);
    EXPECT_EQ(fee_limit(t, 7), 0);
}

TEST_F(FeeWaiverTest, ALastLineWithoutLineEndKeepsItsLastDigit) {
    FeeTable t;
    load_fee_table(t, fee_fixture("NOEOL.TBL").c_str());
    EXPECT_EQ(fee_limit(t, 0), 10000);  // CR LF read as one line end
    EXPECT_EQ(fee_limit(t, 1), 12000);
}

TEST_F(FeeWaiverTest, OverlongKeysAndLimitsAreCutToTheirBytes) {
    FeeTable t;
    load_fee_table(t, fee_fixture("ODD.TBL").c_str());
    EXPECT_EQ(row_key(t[0]), "123");
    EXPECT_EQ(row_limit(t[0]), "12345");
    EXPECT_EQ(row_key(t[1]), "2");  // no colon: a key without a limit
    EXPECT_EQ(fee_limit(t, 1), 0);
    EXPECT_EQ(fee_limit(t, 2), 900);  // leading blanks skipped, digits up to the x
}

TEST_F(FeeWaiverTest, AnEmptyLineEndsTheTable) {
    FeeTable t;
    load_fee_table(t, fee_fixture("GAP.TBL").c_str());
    EXPECT_EQ(fee_limit(t, 0), 500);
    EXPECT_EQ(fee_limit(t, 1), 0);
    EXPECT_EQ(fee_limit(t, 2), 0);
}

TEST_F(FeeWaiverTest, AnyBytesFillOnlyTheTableAndLeaveItsLastRowEmpty) {
    // Random text of every byte value, line ends and colons among them: the rows
    // are never overrun, each limit keeps its terminator, the last row stays empty.
    std::uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    for (int round = 0; round < 500; ++round) {
        std::string text;
        const int n = static_cast<int>(next() % 200);
        for (int i = 0; i < n; ++i) {
            const std::uint32_t r = next() % 10;
            text += r == 0 ? '\n' : r == 1 ? ':' : static_cast<char>(next() >> 16);
        }
        FeeTable t;
        t.fill(FeeRow{'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x'});
        read_fee_table(t, text);
        EXPECT_EQ(t[fee_table_rows - 1], FeeRow{}) << round;
        for (const FeeRow& row : t) EXPECT_EQ(row[8], 0) << round;
        for (int k = 0; k < 10; ++k) EXPECT_GE(fee_limit(t, k), 0);
    }
}

TEST_F(FeeWaiverTest, AMissingTableShowsTheErrorBoxAndStaysEmpty) {
    install_keys({});
    EXPECT_THROW(load_fee_table(fee1_table, "NO-SUCH.TBL"), InputEnded);
    EXPECT_NE(screen_text(11, 24, 35).find("Error reading data table."), std::string::npos);
    EXPECT_NE(screen_text(12, 24, 35).find("NO-SUCH.TBL"), std::string::npos);
    install_keys({key::enter});
    reset_windows();
    load_fee_table(fee1_table, "NO-SUCH.TBL");
    EXPECT_EQ(fee1_table[0][0], 0);
}

TEST(FeeWaiverValues, DecimalValueSkipsBlanksAndStopsAtANonDigit) {
    struct Case {
        const char* text;
        std::int32_t value;
    };
    const Case cases[] = {{"", 0},      {"  ", 0},        {"07", 7}, {" 12", 12},
                          {"12 3", 12}, {"99999", 99999}, {"x5", 0}, {"-5", 0}};
    for (const Case& c : cases) EXPECT_EQ(decimal_value(c.text), c.value) << c.text;
}

// --- The income test ---

struct IncomeCase {
    const char* size;
    const char* income;   // the student's, or the parents' AGI
    const char* untaxed;  // the parents' untaxed income (dependent only)
    bool qualifies;
};

TEST_F(FeeWaiverTest, IndependentStudentAgainstTheFirstTable) {
    const IncomeCase cases[] = {
        {"1 ", "10000", "", true},                              // equal to the limit of row 0
        {"1 ", "10001", "", false}, {"6 ", "20000", "", true},  // size 6 uses row 5 exactly
        {"6 ", "20001", "", false}, {"7 ", "22600", "", true},  // row 5 plus 2600
        {"7 ", "22601", "", false}, {"07", "22600", "", true},
        {"99", "99999", "", true},                               // 20000 + 93 * 2600
        {"1 ", "0    ", "", false},                              // no income never qualifies
        {"1 ", "     ", "", false}, {"0 ", "100  ", "", false},  // no table row for nobody
        {"  ", "100  ", "", false},
    };
    for (const IncomeCase& c : cases) {
        SCOPED_TRACE(std::string(c.size) + "/" + c.income);
        set_text(app.fw_household_size, c.size);
        set_text(app.fw_applicant_income, c.income);
        EXPECT_EQ(qualifies(true), c.qualifies);
    }
}

TEST_F(FeeWaiverTest, DependentStudentAgainstTheSecondTableWithBothIncomes) {
    const IncomeCase cases[] = {
        {"2 ", "17200", "0    ", true},  // size 2 uses row 0
        {"2 ", "17000", "201  ", false},
        {"8 ", "30000", "2800 ", true},  // row 6
        {"8 ", "30000", "2801 ", false},
        {"9 ", "20000", "15400", true},  // row 6 plus 2600
        {"9 ", "20000", "15401", false},
        {"99", "99999", "99999", true},  // the sum has more than 5 digits
        {"2 ", "0    ", "0    ", false},
        {"2 ", "0    ", "100  ", true},
        {"1 ", "100  ", "0    ", false},  // below the table's first size
        {"0 ", "100  ", "0    ", false},
    };
    for (const IncomeCase& c : cases) {
        SCOPED_TRACE(std::string(c.size) + "/" + c.income + "/" + c.untaxed);
        set_text(app.fw_family_household_size, c.size);
        set_text(app.fw_parents_agi, c.income);
        set_text(app.fw_parents_untaxed, c.untaxed);
        EXPECT_EQ(qualifies(false), c.qualifies);
    }
}

TEST_F(FeeWaiverTest, NobodyQualifiesWithoutTheTable) {
    reset_fee_waiver();
    set_text(app.fw_household_size, "7 ");
    set_text(app.fw_applicant_income, "100  ");
    EXPECT_FALSE(qualifies(true));
    set_text(app.fw_family_household_size, "9 ");
    set_text(app.fw_parents_agi, "100  ");
    EXPECT_FALSE(qualifies(false));
}

// --- The amount check ---

TEST_F(FeeWaiverTest, CheckAmountTakesDigitsWithTrailingBlanksOnly) {
    struct Case {
        const char* text;
        int result;
        const char* after;
    };
    const Case cases[] = {
        {"12   ", 0, "12"}, {"07", 0, "07"},    {"     ", 1, ""},
        {" 7", 1, " 7"},    {"1a   ", 1, "1a"}, {"1 2  ", 1, "1 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        char buf[8];
        set_text(buf, c.text);
        EXPECT_EQ(run_check(check_amount, buf), c.result);
        EXPECT_STREQ(buf, c.after);
    }
}

TEST_F(FeeWaiverTest, CheckAmountLetsTheStudentPassOver) {
    for (KeyCode k : {key::menu, key::pgup, key::pgdn}) {
        last_key = k;
        char buf[8] = "x";
        EXPECT_EQ(run_check(check_amount, buf), 0);
    }
    last_key = 0;
    cursor_up = 1;
    char buf[8] = "";
    EXPECT_EQ(run_check(check_amount, buf), 0);
}

// --- The questionnaire ---

std::vector<KeyCode> typed(std::string_view text) {
    std::vector<KeyCode> keys;
    for (char c : text) keys.push_back(key_for_char(static_cast<std::uint8_t>(c)));
    return keys;
}

std::vector<KeyCode> operator+(std::vector<KeyCode> a, const std::vector<KeyCode>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::vector<KeyCode> enter{key::enter};
const std::vector<KeyCode> yes{0x1559};

// Section A answered with six letters: each one moves on to the next field, the
// last one stays, and Enter accepts the form.
std::vector<KeyCode> section_a(std::string_view answers) {
    return typed(answers) + enter;
}

class QuestionnaireTest : public FeeWaiverTest {
  protected:
    void SetUp() override {
        FeeWaiverTest::SetUp();
        char pattern[] = "/tmp/vantoly-fw-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
        char cwd[4096];
        ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
        old_cwd = cwd;
        ASSERT_EQ(::chdir(dir.c_str()), 0);
        set_current_drive(drive_a);
    }
    void TearDown() override {
        set_current_drive(drive_a);
        EXPECT_EQ(::chdir(old_cwd.c_str()), 0);
        std::system(("rm -rf '" + dir + "'").c_str());
        FeeWaiverTest::TearDown();
    }
    bool marked_on_disk() { return ::access((dir + "/FWMARK").c_str(), F_OK) == 0; }
    std::string dir, old_cwd;
};

// The questionnaire's window: rows 5 to 20, columns 6 to 76, inner text from (6, 7).
std::string page_text(int row, int col, int length) {
    return screen_text(6 + row, 7 + col, length);
}

TEST_F(QuestionnaireTest, IndependentStudentWhoQualifiesSigns) {
    HeadlessBackend& b = install_keys(enter + section_a("YNNNNN") + yes + typed("3") + enter +
                                      typed("12000") + enter + yes + typed("ana lee") + enter);
    EXPECT_EQ(fee_waiver_questionnaire(), 1);
    EXPECT_STREQ(app.fee_waiver_denied, "0");
    EXPECT_STREQ(app.fw_born_before_1972, "Y");
    EXPECT_STREQ(app.fw_married, "N");
    EXPECT_STREQ(app.fw_household_size, "3 ");
    EXPECT_STREQ(app.fw_applicant_income, "12000");
    EXPECT_EQ(std::string(app.fw_signature).substr(0, 7), "Ana Lee");
    EXPECT_FALSE(marked_on_disk());
    EXPECT_FALSE(window_open());
    EXPECT_EQ(b.keys_left(), 0u);  // every key was read where it was meant
}

TEST_F(QuestionnaireTest, DependentStudentOverTheLimitIsRefusedAndMarked) {
    HeadlessBackend& b =
        install_keys(enter + section_a("nnnnnn") + std::vector<KeyCode>{0x1579} + typed("4") +
                     enter + typed("20000") + typed("2401") + enter + yes + enter);
    EXPECT_EQ(fee_waiver_questionnaire(), 0);
    EXPECT_STREQ(app.fee_waiver_denied, "1");
    EXPECT_STREQ(app.fw_parents_untaxed, "2401 ");
    EXPECT_TRUE(marked_on_disk());
    EXPECT_TRUE(fee_waiver_marked());
    EXPECT_FALSE(window_open());
    EXPECT_EQ(b.keys_left(), 0u);  // every key was read where it was meant
}

// A second attempt after qualifying: what the first one answered on the other
// route, and its signature when this one is refused, do not stay behind.
TEST_F(QuestionnaireTest, ASecondAttemptKeepsNothingOfTheOtherRoute) {
    struct Case {
        const char* how;
        std::vector<KeyCode> keys;
        int result;
        const char* signature;
    };
    const Case cases[] = {
        {"independent, qualified",
         enter + section_a("YNNNNN") + yes + typed("3") + enter + typed("12000") + enter + yes +
             typed("ana lee") + enter,
         1, "Ana Lee                  "},
        {"dependent, refused",
         enter + section_a("NNNNNN") + yes + typed("4") + enter + typed("90000") + typed("0") +
             enter + yes + enter,
         0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        reset_application_record();
        // The first attempt: qualified by both routes' answers and signed.
        set_text(app.fee_waiver_denied, "0");
        set_text(app.fw_household_size, "2 ");
        set_text(app.fw_applicant_income, "9000 ");
        set_text(app.fw_family_household_size, "5 ");
        set_text(app.fw_parents_agi, "10000");
        set_text(app.fw_parents_untaxed, "0    ");
        set_text(app.fw_signature, "Ana Lee                  ");
        HeadlessBackend& b = install_keys(c.keys);
        EXPECT_EQ(fee_waiver_questionnaire(), c.result);
        EXPECT_EQ(b.keys_left(), 0u);
        EXPECT_STREQ(app.fw_signature, c.signature);
        if (c.result == 1) {
            EXPECT_STREQ(app.fw_household_size, "3 ");
            EXPECT_STREQ(app.fw_family_household_size, "");
            EXPECT_STREQ(app.fw_parents_agi, "");
            EXPECT_STREQ(app.fw_parents_untaxed, "");
        } else {
            EXPECT_STREQ(app.fw_family_household_size, "4 ");
            EXPECT_STREQ(app.fw_household_size, "");
            EXPECT_STREQ(app.fw_applicant_income, "");
        }
    }
}

TEST_F(QuestionnaireTest, TheRefusalPageRingsAndWaits) {
    HeadlessBackend& b = install_keys(enter + section_a("NNNNNN") + yes + typed("4") + enter +
                                      typed("90000") + typed("0") + enter + yes);
    EXPECT_THROW(fee_waiver_questionnaire(), InputEnded);
    EXPECT_EQ(page_text(1, 4, 53), "We're sorry, but you do not qualify for a fee waiver.");
    EXPECT_EQ(page_text(10, 4, 15), "(press any key)");
    EXPECT_EQ(b.bells(), 1);
    EXPECT_STREQ(app.fee_waiver_denied, "1");
}

TEST_F(QuestionnaireTest, FromAHardDiskTheRefusalLeavesNoMark) {
    set_current_drive(drive_c);
    HeadlessBackend& b = install_keys(enter + section_a("NNNNNN") + yes + typed("4") + enter +
                                      typed("90000") + typed("0") + enter + yes + enter);
    EXPECT_EQ(fee_waiver_questionnaire(), 0);
    EXPECT_STREQ(app.fee_waiver_denied, "1");
    EXPECT_FALSE(marked_on_disk());
    EXPECT_FALSE(fee_waiver_marked());
    EXPECT_EQ(b.keys_left(), 0u);  // every key was read where it was meant
}

TEST_F(QuestionnaireTest, EscAtTheFirstPageChangesNothing) {
    install_keys({key::esc});
    EXPECT_EQ(fee_waiver_questionnaire(), 0);
    EXPECT_STREQ(app.fee_waiver_denied, "");
    EXPECT_STREQ(app.fw_veteran, "");
    EXPECT_FALSE(marked_on_disk());
    EXPECT_FALSE(window_open());
}

TEST_F(QuestionnaireTest, OnlyYConfirmsAndTheFormComesBackWithItsAnswers) {
    // N, Esc and a Y without the main keyboard's scan code each bring Section A
    // back with its answers; the last pass changes only the first answer.
    // Enter moves on field by field and accepts on the last one.
    const std::vector<KeyCode> enter5{key::enter, key::enter, key::enter, key::enter, key::enter};
    const std::vector<KeyCode> enter6 = enter5 + enter;
    HeadlessBackend& b = install_keys(
        enter + section_a("NNNNNN") + typed("N") + enter6 +
        std::vector<KeyCode>{key::esc, key::esc} + std::vector<KeyCode>{0x0059} + typed("Y") +
        enter5 + yes + typed("1") + enter + typed("5000") + enter + yes + typed("Sam") + enter);
    EXPECT_EQ(fee_waiver_questionnaire(), 1);
    EXPECT_STREQ(app.fw_born_before_1972, "Y");
    EXPECT_STREQ(app.fw_veteran, "N");
    EXPECT_STREQ(app.fw_applicant_income, "5000 ");
    EXPECT_EQ(b.keys_left(), 0u);  // every key was read where it was meant
}

TEST_F(QuestionnaireTest, ASizeWithALeadingBlankIsRefused) {
    // " 3" is refused; the cursor stays, Ctrl-U blanks the field and "3" is taken.
    HeadlessBackend& b = install_keys(enter + section_a("YNNNNN") + yes + typed(" 3") +
                                      std::vector<KeyCode>{key::ctrl_u} + typed("3") + enter +
                                      typed("9000") + enter + yes + typed("Sam") + enter);
    EXPECT_EQ(fee_waiver_questionnaire(), 1);
    EXPECT_STREQ(app.fw_household_size, "3 ");
    EXPECT_EQ(b.keys_left(), 0u);  // every key was read where it was meant
}

TEST_F(QuestionnaireTest, TheCertificationCannotBeLeftWithoutASignature) {
    // Esc shows the page again; so does PgDn with the signature still blank.
    HeadlessBackend& b =
        install_keys(enter + section_a("YNNNNN") + yes + typed("1") + enter + typed("100") + enter +
                     yes + std::vector<KeyCode>{key::esc, key::pgdn} + typed("Sam Lee") + enter);
    EXPECT_EQ(fee_waiver_questionnaire(), 1);
    EXPECT_EQ(std::string(app.fw_signature).substr(0, 7), "Sam Lee");
    EXPECT_EQ(b.keys_left(), 0u);  // every key was read where it was meant
}

TEST_F(QuestionnaireTest, CtrlKInAFieldLeavesNoRowDeletionStanding) {
    // Ctrl-K (as start-up binds it) ends the form as Esc does; the confirmation
    // brings it back.
    HeadlessBackend& b =
        install_keys(enter + std::vector<KeyCode>{key::ctrl_k} + typed("N") + section_a("YNNNNN") +
                     yes + typed("1") + enter + typed("100") + enter + yes + typed("Sam") + enter);
    set_hot_key(
        key::ctrl_k,
        [] {
            row_delete_request = true;
            push_key(key::esc);
        },
        0);
    EXPECT_EQ(fee_waiver_questionnaire(), 1);
    EXPECT_FALSE(row_delete_request);
    EXPECT_EQ(b.keys_left(), 0u);
}

TEST_F(QuestionnaireTest, SectionPagesShowTheirHeadingsAndQuestions) {
    install_keys(enter);
    EXPECT_THROW(fee_waiver_questionnaire(), InputEnded);
    EXPECT_EQ(page_text(0, 4, 9), "SECTION A");
    EXPECT_EQ(screen().get(6, 11).attr, 62);
    EXPECT_EQ(page_text(2, 4, 37), "Were you born BEFORE January 1, 1972?");
    EXPECT_EQ(page_text(12, 4, 16), "Are you married?");
}

// --- The once-only rule ---

TEST_F(QuestionnaireTest, TheOnceOnlyNoticeWaitsWithTheCursorHidden) {
    install_keys({});
    EXPECT_THROW(once_only_notice(), InputEnded);
    // The notice: rows 10 to 16, columns 9 to 62; its text from (11, 12).
    EXPECT_EQ(screen_text(12, 12, 40), "You are only allowed to attempt to waive");
    EXPECT_EQ(screen_text(13, 12, 41), "the fee once.  Last time you attempted to");
    EXPECT_EQ(screen_text(14, 12, 38), "waive the fee your request was denied.");
    EXPECT_EQ(screen().get(12, 12).attr, 79);
    EXPECT_EQ(screen().cursor_shape, CursorShape::hidden);
    install_keys({key::enter});
    reset_windows();
    once_only_notice();
    EXPECT_FALSE(window_open());
    EXPECT_NE(screen().cursor_shape, CursorShape::hidden);
}

TEST_F(QuestionnaireTest, TheMarkIsFoundOnlyOnTheProgramDiskette) {
    EXPECT_FALSE(fee_waiver_marked());
    mark_fee_waiver();
    EXPECT_TRUE(marked_on_disk());
    EXPECT_TRUE(fee_waiver_marked());
    set_current_drive(drive_b);
    EXPECT_TRUE(fee_waiver_marked());
    // From a hard disk the mark is neither written nor looked for.
    set_current_drive(drive_c);
    EXPECT_FALSE(fee_waiver_marked());
    ::unlink((dir + "/FWMARK").c_str());
    mark_fee_waiver();
    EXPECT_FALSE(marked_on_disk());
}

// Something other than a file in the mark's place is never opened for reading (a
// FIFO would hang the program there); it still counts as the mark.
TEST_F(QuestionnaireTest, AMarkThatIsNoFileCountsWithoutBeingRead) {
    ASSERT_EQ(::mkfifo((dir + "/FWMARK").c_str(), 0600), 0);
    EXPECT_TRUE(fee_waiver_marked());
    ::unlink((dir + "/FWMARK").c_str());
    ASSERT_EQ(::mkdir((dir + "/FWMARK").c_str(), 0700), 0);
    EXPECT_TRUE(fee_waiver_marked());
}

// A link in the mark's place is replaced by the mark: nothing is written where it
// points, whether it points at nothing or at another file.
TEST_F(QuestionnaireTest, TheMarkReplacesALinkInsteadOfWritingThroughIt) {
    char pattern[] = "/tmp/vantoly-fw-elsewhere-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string elsewhere = pattern;
    const std::string mark = dir + "/FWMARK";
    auto is_plain_file = [&] {
        struct stat st {};
        return ::lstat(mark.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    };

    ASSERT_EQ(::symlink((elsewhere + "/made-here").c_str(), mark.c_str()), 0);
    EXPECT_FALSE(fee_waiver_marked());  // a link to nothing is no mark
    mark_fee_waiver();
    EXPECT_TRUE(is_plain_file());
    EXPECT_NE(::access((elsewhere + "/made-here").c_str(), F_OK), 0);
    EXPECT_TRUE(fee_waiver_marked());

    ::unlink(mark.c_str());
    std::FILE* f = std::fopen((elsewhere + "/other").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("someone else's file", f);
    std::fclose(f);
    ASSERT_EQ(::symlink((elsewhere + "/other").c_str(), mark.c_str()), 0);
    mark_fee_waiver();
    EXPECT_TRUE(is_plain_file());
    struct stat st {};
    ASSERT_EQ(::stat((elsewhere + "/other").c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 19);
    std::system(("rm -rf '" + elsewhere + "'").c_str());
}

TEST_F(QuestionnaireTest, AMarkThatCannotBeWrittenIsNotReported) {
    ASSERT_EQ(::mkdir((dir + "/FWMARK").c_str(), 0700), 0);  // in the way
    install_keys({});
    mark_fee_waiver();  // no box, no key read
    EXPECT_FALSE(window_open());
}

}  // namespace
