// SPDX-License-Identifier: MIT
// Answer flags: record_answer's table, the skip table with its fills and the
// backwards pass-over, the grid before-hook and the deletion of a grid row.
#include "screens/answer_flags.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "adaptive_support.h"
#include "forms/field_engine.h"
#include "forms/keyboard.h"
#include "forms/text.h"
#include "forms/windows.h"
#include "screens/frame.h"
#include "screens/row_deletion.h"
#include "screens/run_state.h"
#include "storage/application_record.h"

namespace {

using AnswerFlags = AdaptiveTest;

std::string pad(std::string s, std::size_t n) {
    // resize also cuts: a text longer than n loses its end. With an empty s the result is simply n
    // blanks, which is how the tests write a blank fill.
    s.resize(n, ' ');
    return s;
}

// Runs record_answer on text while a field of category help is current.
void record(HelpCategory help, const char* text) {
    // The buffer only gives the form a field to stand on. The answer being judged is the text
    // argument, so the one-character mask does not limit its length.
    char buffer[64] = {};
    while_in_field(help, buffer, "?", [&] { record_answer(text); });
}

TEST_F(AnswerFlags, GuardedIndexingNeverLeavesTheArrays) {
    // Index 10000 is the last one that keeps a value and 10001 the first that does not; for
    // row_filled the first index past the end is 63, as the grid rows run from 0 to 62. Writes
    // outside must vanish and reads there must give 0.
    answers[-1] = 1;
    answers[10001] = 1;
    answers[0] = 1;  // entry 0 always reads 0
    EXPECT_EQ(answers[-1], 0);
    EXPECT_EQ(answers[10001], 0);
    EXPECT_EQ(answers[0], 0);
    answers[10000] = 1;
    EXPECT_EQ(answers[10000], 1);
    row_filled[63] = 1;
    row_filled[-5] = 1;
    EXPECT_EQ(row_filled[63], 0);
    EXPECT_EQ(row_filled[-5], 0);
}

// For the "matches" categories trailing blanks do not count and the comparison runs one way.
// "U.S." begins the expected text and gives 1, while "U.S. CITIZENS" goes one letter beyond it and
// gives 0. An answer of blanks alone counts as empty and so gives 1.
TEST_F(AnswerFlags, RecordAnswerFollowsItsTable) {
    struct Case {
        HelpCategory help;
        const char* text;
        std::uint16_t want;
    } cases[] = {
        // Yes questions: anything but N, n or a blank.
        {200, "Y", 1},
        {200, "N", 0},
        {200, "n", 0},
        {200, " ", 0},
        {200, "", 0},
        {203, "y", 1},
        {208, "Y", 1},
        {223, "N", 0},
        {227, "Y", 1},
        {231, "Y", 1},
        {307, "N", 0},
        // "matches": empty, or a beginning of the text.
        {206, "U.S. CITIZEN       ", 1},
        {206, "U.S.", 1},
        {206, "                   ", 1},
        {206, "PERMANENT RESIDENT ", 0},
        {206, "U.S. CITIZENS", 0},
        {209, "FIRST-TIME FRESHMAN         ", 1},
        {209, "30 - 55.5 UNITS", 0},
        {212, "NOT INTERESTED IN A CREDENTIAL PROGRAM", 1},
        {212, "ELEMENTARY", 0},
        {400, "LORVANE          ", 1},
        {400, "NEVADA", 0},
        {400, "", 1},
        // Blank answers.
        {14, "  ", 1},
        {17, "12", 0},
        {215, "    ", 1},
        {215, "0190", 0},
        {313, " ", 1},
        {313, "Y", 0},
        {300, "      ", 1},
        {505, "SOME COLLEGE", 0},
        {523, "", 1},
        // A degree other than NONE; a blank counts as NONE.
        {806, "NONE", 0},
        {806, "    ", 0},
        {806, "NON ", 0},
        {806, "BA  ", 1},
    };
    for (const Case& c : cases) {
        // The entry starts at 7, a value record_answer is not expected to store, so a case that
        // wants 0 passes only if the entry was really written.
        answers[c.help] = 7;
        record(c.help, c.text);
        EXPECT_EQ(answers[c.help], c.want) << c.help << " '" << c.text << "'";
    }
}

TEST_F(AnswerFlags, RecordAnswerSetsApplicationChangedAndIgnoresOtherCategories) {
    // Category 105 has no rule in the table: the record is still marked as changed, but the flag
    // keeps the 0 it got from the reset.
    record(105, "Y");
    EXPECT_TRUE(application_changed);
    EXPECT_EQ(answers[105], 0);
}

// The row follows from the category: 10000 counts from row 0, 8000 from row 45 and 9000 from row
// 51. So 8002 is row 47 and 9003 is row 54. The planned courses go on counting from 9000, which
// makes 9007 row 58, but their flag is kept at 9006.
TEST_F(AnswerFlags, GridKeysAreWrittenAtTheBaseCategoryAndIntoRowFilled) {
    struct Case {
        HelpCategory help;
        const char* text;
        HelpCategory base;
        int row;
        std::uint16_t want;
    } cases[] = {
        {10003, "9 ", 10000, 3, 1},  {10003, "0 ", 10000, 3, 0},
        {10003, " C", 10000, 3, 1},  {10040, "S ", 10000, 40, 1},
        {10000, "  ", 10000, 0, 0},  {10001, "X ", 10000, 1, 0},
        {10044, "12", 10000, 44, 1}, {8002, "SOME COLLEGE", 8000, 47, 1},
        {8005, "   ", 8000, 50, 0},  {9003, "A", 9000, 54, 1},
        {9007, "B", 9006, 58, 1},    {9011, "", 9006, 62, 0},
    };
    for (const Case& c : cases) {
        answers[c.base] = 7;
        row_filled[c.row] = 7;
        record(c.help, c.text);
        EXPECT_EQ(answers[c.base], c.want) << c.help << " '" << c.text << "'";
        EXPECT_EQ(row_filled[c.row], c.want) << c.help;
        EXPECT_EQ(current_row, c.row) << c.help;
        // Only the base entry may carry the flag. Categories above 10000 lie outside the array and
        // read 0 in any case, so 8002, 9003 and 9007, which want 1 at their base, are the cases
        // that would reveal a stray write at the key's own category.
        EXPECT_EQ(answers[c.help], c.help == c.base ? c.want : 0) << "written twice only";
    }
}

// --- skip_hook ---

struct SkipCase {
    const char* name;
    HelpCategory help;
    // Pairs of an index into answers and the value stored there before the hook runs. Entries not
    // named here are 0 after the reset.
    std::vector<std::pair<int, std::uint16_t>> flags;
    std::vector<KeyCode> want;  // empty: the field is entered
};

// Category 204 is the one that depends on two flags: it applies when 200 and 203 differ. With 0
// and 0, or 1 and 1, the hook types N/A padded to 15; with 0 and 1, or 1 and 0, it queues nothing
// and the field is entered. A category without a rule, such as 105, is passed over with Enter.
TEST_F(AnswerFlags, SkipHookFillsAndPassesOverWhatDoesNotApply) {
    const std::vector<KeyCode> enter = {key::enter};
    const SkipCase cases[] = {
        {"201 blanks(6)", 201, {{200, 0}}, keys_of(pad("", 6))},
        {"201 applies", 201, {{200, 1}}, {}},
        {"202 N/A(15)", 202, {{200, 0}}, keys_of(pad("N/A", 15))},
        {"203 Y", 203, {{200, 1}}, keys_of("Y")},
        {"203 applies", 203, {{200, 0}}, {}},
        {"204 out of state, not US", 204, {{200, 0}, {203, 0}}, keys_of(pad("N/A", 15))},
        {"204 out of state, US", 204, {{200, 0}, {203, 1}}, {}},
        {"204 resident, US", 204, {{200, 1}, {203, 1}}, keys_of(pad("N/A", 15))},
        {"204 resident, not US", 204, {{200, 1}, {203, 0}}, {}},
        {"205 N/A(28)", 205, {{203, 1}}, keys_of(pad("N/A", 28))},
        {"205 applies", 205, {{203, 0}}, {}},
        {"207 N/A(28)", 207, {{206, 1}}, keys_of(pad("N/A", 28))},
        {"209 freshman", 209, {{208, 1}}, keys_of(pad("FIRST-TIME FRESHMAN", 28))},
        {"213 no credential", 213, {{212, 1}}, keys_of(pad("NO CREDENTIAL SELECTED", 37))},
        {"216 Enter", 216, {{215, 1}}, enter},
        {"219 Enter", 219, {{215, 1}}, enter},
        {"222 Enter", 222, {{219, 1}}, enter},
        {"224 blanks(2)", 224, {{223, 0}}, keys_of("  ")},
        {"225 blanks(4)", 225, {{223, 0}}, keys_of("    ")},
        {"226 blanks(10)", 226, {{223, 0}}, keys_of(pad("", 10))},
        {"230 blanks(4)", 230, {{227, 0}}, keys_of("    ")},
        {"233 blanks(2)", 233, {{231, 0}}, keys_of("  ")},
        {"234 blanks(4)", 234, {{231, 0}}, keys_of("    ")},
        {"236 blanks(4)", 236, {{235, 1}}, keys_of("    ")},
        {"237 blanks(2)", 237, {{235, 1}}, keys_of("  ")},
        {"238 blanks(4)", 238, {{237, 1}}, keys_of("    ")},
        {"241 blanks(2)", 241, {{239, 1}}, keys_of("  ")},
        {"243 blanks(2)", 243, {{241, 1}}, keys_of("  ")},
        {"244 Enter", 244, {{243, 1}}, enter},
        {"301 Enter", 301, {{300, 1}}, enter},
        {"302 blanks(2)", 302, {{300, 1}}, keys_of("  ")},
        {"303 Enter", 303, {{301, 1}}, enter},
        {"309 Enter", 309, {{307, 0}}, enter},
        {"311 no EOP", 311, {{307, 0}}, enter},
        {"312 EOP, freshman", 312, {{307, 1}, {209, 1}}, enter},
        {"312 EOP, transfer", 312, {{307, 1}, {209, 0}}, {}},
        {"315 Enter", 315, {{313, 1}}, enter},
        {"503 empty row", 503, {{10000, 0}}, enter},
        {"503 filled row", 503, {{10000, 1}}, {}},
        {"508 Enter", 508, {{505, 1}}, enter},
        {"528 Enter", 528, {{523, 1}}, enter},
        {"806 empty row", 806, {{8000, 0}}, enter},
        {"807 no degree", 807, {{806, 0}}, enter},
        {"905 empty row", 905, {{9000, 0}}, enter},
        {"910 empty row", 910, {{9006, 0}}, enter},
        {"910 filled row", 910, {{9006, 1}}, {}},
        {"not listed", 105, {}, enter},
    };
    for (const SkipCase& c : cases) {
        // Each case names only the flags it needs, so the flags of the case before must be cleared
        // or they would decide this one too.
        reset_adaptive();
        for (auto [i, v] : c.flags) answers[i] = v;
        char buffer[64] = {};
        auto got = while_in_field(c.help, buffer, "?", [] { skip_hook(); });
        EXPECT_EQ(got, c.want) << c.name;
    }
}

// With birth in the state and a stay that began on the birth date, one hook call types more than
// its own field holds. For 205 that is 28 characters of N/A and 19 of citizenship, 47 keys in all.
// For 207 it is 32: the 28 of the field and 4 blanks for the date field after it.
TEST_F(AnswerFlags, BornHereRunsTheFillsOnIntoTheNextFields) {
    set_text(app.born_in_state, "Y");
    set_text(app.birth_date, "030577");
    set_text(app.stay_began, "030577");
    answers[203] = 1;
    answers[206] = 1;
    char buffer[64] = {};
    EXPECT_EQ(while_in_field(205, buffer, "?", [] { skip_hook(); }),
              keys_of(pad("N/A", 28) + pad("U.S. CITIZEN", 19)));
    EXPECT_EQ(while_in_field(207, buffer, "?", [] { skip_hook(); }), keys_of(pad("N/A", 32)));
    // A stay that began on another day keeps the plain fills.
    set_text(app.stay_began, "030677");
    // One day's difference between the two dates is enough to bring the 47 keys back to the 28 of
    // the field itself.
    EXPECT_EQ(while_in_field(205, buffer, "?", [] { skip_hook(); }), keys_of(pad("N/A", 28)));
}

TEST_F(AnswerFlags, ArrivingBackwardsMovesOnUpwards) {
    answers[200] = 0;
    char buffer[64] = {};
    // Alone in its form, nothing lies above the field: the upward movement ends and
    // the field is passed over forwards, as when it is reached from above (an Up
    // would only bring the cursor back to it, for ever). UpPassesOverAFieldThat-
    // DoesNotApply shows the movement going on upwards.
    cursor_up = 0;
    const std::vector<KeyCode> forwards = while_in_field(202, buffer, "?", [] { skip_hook(); });
    // Two empty lists would compare equal below and prove nothing, so the forward fill must first
    // be shown to exist.
    ASSERT_FALSE(forwards.empty());
    cursor_up = 1;
    EXPECT_EQ(while_in_field(202, buffer, "?", [] { skip_hook(); }), forwards);
    EXPECT_EQ(cursor_up, 0);
    // The value 4 asks for the first field of the form: the hook queues a single Ctrl-Home in
    // place of the fill. As with 1, it sets cursor_up back to 0, so that the request does not act
    // on the next field as well.
    cursor_up = 4;
    EXPECT_EQ(while_in_field(202, buffer, "?", [] { skip_hook(); }),
              std::vector<KeyCode>{key::ctrl_home});
    EXPECT_EQ(cursor_up, 0);
    // A field that applies is entered, whichever way the student came.
    answers[200] = 1;
    cursor_up = 1;
    EXPECT_TRUE(while_in_field(202, buffer, "?", [] { skip_hook(); }).empty());
}

// The residence fields as a screen defines them: the fills typed by skip_hook run
// through the fields and on into the following ones.
struct ResidenceForm {
    static void run(std::vector<KeyCode> keys) {
        install_keys(std::move(keys));
        open_form_screen();
        EXPECT_EQ(form_field(5, 2, app.residence_country, std::string(28, '?').c_str(), 'U', 1,
                             nullptr, 205),
                  FormResult::done);
        EXPECT_EQ(field_hooks(skip_hook, nullptr), FormResult::done);
        EXPECT_EQ(
            form_field(6, 2, app.citizenship, std::string(19, '?').c_str(), 'U', 1, nullptr, 206),
            FormResult::done);
        EXPECT_EQ(form_field(7, 2, app.citizenship_country, std::string(28, '?').c_str(), 'U', 1,
                             nullptr, 207),
                  FormResult::done);
        EXPECT_EQ(field_hooks(skip_hook, nullptr), FormResult::done);
        EXPECT_EQ(form_field(8, 2, app.prior1_from, "####", 0, 1, nullptr, 208), FormResult::done);
        EXPECT_EQ(form_field(9, 2, app.prior1_to, "####", 0, 1, nullptr, 210), FormResult::done);
        EXPECT_EQ(form_key_filter(screen_key_filter, &last_key), FormResult::done);
        static_cast<void>(form_read());
        close_window();
    }
};

// The hook of 205 types 47 keys: 28 fill the country and 19 the citizenship, which brings the
// cursor to 207. Its hook types 32 more: 28 for that field and 4 blanks for prior1_from. The
// cursor is then in prior1_to, where the only installed key, Enter, is read.
TEST_F(AnswerFlags, FillOf205RunsIntoCitizenshipAnd207IntoThePriorResidences) {
    set_text(app.born_in_state, "Y");
    set_text(app.birth_date, "030577");
    set_text(app.stay_began, "030577");
    answers[203] = 1;  // a US resident: no country of residence
    answers[206] = 1;  // a citizen: no country of citizenship
    // The fills carry the cursor to the last field; Enter there accepts the form.
    ResidenceForm::run({key::enter});
    EXPECT_EQ(text_of(app.residence_country), pad("N/A", 28));
    EXPECT_EQ(text_of(app.citizenship), pad("U.S. CITIZEN", 19));
    EXPECT_EQ(text_of(app.citizenship_country), pad("N/A", 28));
    EXPECT_EQ(text_of(app.prior1_from), "    ");
    EXPECT_EQ(last_key, key::enter);
}

// A hook that, like the degree date's, sends an upward movement to the first field.
void degree_date_like_hook() {
    // This has to come before skip_hook, which acts on cursor_up and clears it. An arrival from
    // above leaves it at 0, and the field is then handled by the plain rules.
    if (cursor_up != 0) cursor_up = 4;
    skip_hook();
}

TEST_F(AnswerFlags, UpPassesOverAFieldThatDoesNotApply) {
    answers[200] = 0;  // 202 does not apply
    char a[3] = {}, b[16] = {}, c[3] = {};
    install_keys({key::tab, key::up, 'Q', key::ctrl_enter});
    open_form_screen();
    EXPECT_EQ(form_field(3, 2, a, "??", 'U', 1, nullptr, 200), FormResult::done);
    EXPECT_EQ(form_field(4, 2, b, std::string(15, '?').c_str(), 'U', 1, nullptr, 202),
              FormResult::done);
    EXPECT_EQ(field_hooks(skip_hook, nullptr), FormResult::done);
    EXPECT_EQ(form_field(5, 2, c, "??", 'U', 1, nullptr, 203), FormResult::done);
    EXPECT_EQ(form_key_filter(screen_key_filter, &last_key), FormResult::done);
    static_cast<void>(form_read());
    close_window();
    // Tab into 202 filled it and went on; Up from 203 went past 202 into 200.
    EXPECT_EQ(std::string(b), pad("N/A", 15));
    EXPECT_EQ(std::string(a), "Q ");
}

TEST_F(AnswerFlags, CtrlHomeFromAHookGoesToTheFirstField) {
    answers[806] = 0;  // the degree date does not apply
    char a[3] = {}, b[3] = {}, c[5] = {}, d[3] = {};
    install_keys({key::ctrl_end, key::up, 'Q', key::ctrl_enter});
    open_form_screen();
    EXPECT_EQ(form_field(3, 2, a, "??", 'U', 1, nullptr, 100), FormResult::done);
    EXPECT_EQ(form_field(4, 2, b, "??", 'U', 1, nullptr, 101), FormResult::done);
    EXPECT_EQ(form_field(5, 2, c, "????", 0, 1, nullptr, 807), FormResult::done);
    EXPECT_EQ(field_hooks(degree_date_like_hook, nullptr), FormResult::done);
    EXPECT_EQ(form_field(6, 2, d, "??", 'U', 1, nullptr, 102), FormResult::done);
    EXPECT_EQ(form_key_filter(screen_key_filter, &last_key), FormResult::done);
    static_cast<void>(form_read());
    close_window();
    EXPECT_EQ(std::string(a), "Q ");
    EXPECT_EQ(std::string(b), "  ");
}

// --- The grid before-hook ---

TEST_F(AnswerFlags, GridHookOffersARowOnlyBelowAFilledRow) {
    struct Case {
        const char* name;
        HelpCategory help;
        std::vector<int> filled;  // rows already filled
        std::vector<std::pair<int, std::uint16_t>> flags;
        bool offered;
    } cases[] = {
        {"first English row", 10000, {}, {}, true},
        {"second row, first empty", 10001, {}, {{10000, 1}}, false},
        {"second row, first filled", 10001, {0}, {}, true},
        {"first mathematics row", 10006, {}, {}, true},
        {"third history row, second empty", 10015, {13}, {{10000, 1}}, false},
        {"college row below an empty row", 8001, {}, {{8000, 0}}, false},
        {"college row, last name recorded filled", 8001, {}, {{8000, 1}}, true},
        {"college row below a filled row", 8003, {47}, {}, true},
        {"first current course", 9000, {}, {}, true},
        {"first planned course", 9006, {}, {}, true},
        {"second planned course, first empty", 9007, {}, {{9006, 0}}, false},
    };
    for (const Case& c : cases) {
        reset_adaptive();
        for (int r : c.filled) row_filled[r] = 1;
        for (auto [i, v] : c.flags) answers[i] = v;
        char buffer[64] = {};
        HelpCategory after = 0;
        auto got = while_in_field(c.help, buffer, "??", [&] {
            grid_row_hook();
            // The category is read inside the body because the field is current only while the
            // form is being entered. The check below makes sure that the hook leaves the field
            // with the category it came with.
            after = current_field()->help;
        });
        // No queued keys means that the row was offered; a refused row is passed over with exactly
        // one Enter.
        EXPECT_EQ(got.empty(), c.offered) << c.name;
        if (!c.offered) {
            EXPECT_EQ(got, std::vector<KeyCode>{key::enter}) << c.name;
        }
        EXPECT_EQ(after, c.help) << c.name << ": the field keeps its own category";
        EXPECT_EQ(current_row, grid_row_of_category(c.help)) << c.name;
    }
}

TEST_F(AnswerFlags, GridHookOnAnEmptyLastRowForgetsTheLastKey) {
    // Category 8005 is row 50, the last college row. Row 49 is marked as filled so that row 50 is
    // offered, and row 50 itself is left empty. The flag at 8000, still 1 from an earlier key,
    // must therefore fall back to 0.
    row_filled[49] = 1;
    answers[8000] = 1;
    char buffer[64] = {};
    auto got = while_in_field(8005, buffer, "??", [] { grid_row_hook(); });
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(answers[8000], 0);
    EXPECT_EQ(section_first_row, 45);
    EXPECT_EQ(section_last_row, 50);
}

// Rows 0 to 44 hold seven preparatory sections of unequal length, followed by three sections of
// six rows: colleges from 45, current courses from 51 and planned courses from 57. The cases test
// the edges, where a bound that is off by one would show. A row outside 0 to 62 gives -1 for both
// bounds.
TEST(GridRows, SectionBounds) {
    struct Case {
        int row, first, last;
    } cases[] = {{0, 0, 5},    {5, 0, 5},    {6, 6, 12},   {17, 13, 17}, {23, 18, 23},
                 {29, 24, 29}, {30, 30, 34}, {44, 35, 44}, {45, 45, 50}, {56, 51, 56},
                 {57, 57, 62}, {62, 57, 62}, {63, -1, -1}, {-1, -1, -1}};
    for (const Case& c : cases) {
        set_section_bounds(c.row);
        EXPECT_EQ(section_first_row, c.first) << c.row;
        EXPECT_EQ(section_last_row, c.last) << c.row;
    }
    // Counted on, 10045 would be row 45 and 8006 would be row 51, both the first row of another
    // grid, so they must be refused. 9011 is valid: 51 + 11 = 62.
    EXPECT_EQ(grid_row_of_category(10045), -1);
    EXPECT_EQ(grid_row_of_category(8006), -1);
    EXPECT_EQ(grid_row_of_category(9011), 62);
    // This is the way back from row to category: 50 - 45 gives 8005, and 57 - 51 gives 9006.
    EXPECT_EQ(grid_key_category(50), 8005);
    EXPECT_EQ(grid_key_category(57), 9006);
}

// --- delete_grid_row ---

void fill_english_rows() {
    const char* levels[] = {"9 ", "10", "11", "12", "9 ", "10"};
    const char* titles[] = {"ONE", "TWO", "THREE", "FOUR", "FIVE", "SIX"};
    for (int i = 0; i < 6; ++i) {
        set_text(app.prep_courses[i].level, levels[i]);
        set_text(app.prep_courses[i].title, titles[i]);
        set_text(app.prep_courses[i].sem1_grade, "A");
        set_text(app.prep_courses[i].sem2_grade, "B");
        set_text(app.prep_courses[i].honors, "H");
        row_filled[i] = 1;
    }
    set_text(app.prep_courses[6].title, "ALGEBRA");  // the next section is not touched
}

TEST_F(AnswerFlags, DeletingTheThirdOfSixEnglishRowsMovesTheRestUp) {
    fill_english_rows();
    // A deletion takes its input from three shared values: the row, the request and the category
    // of the field it was made in. The category need not be a row's key; 501 is another column of
    // the same grid. The argument of delete_grid_row is the screen number.
    current_row = 2;
    row_delete_request = true;
    row_delete_category = 501;
    delete_grid_row(6);
    // Row 2 goes, rows 3 to 5 move to 2 to 4, and row 5 is cleared. FOUR brings its level "12"
    // along to row 2, which shows that whole rows move and not just the titles.
    const char* want[] = {"ONE", "TWO", "FOUR", "FIVE", "SIX"};
    for (int i = 0; i < 5; ++i) EXPECT_STREQ(app.prep_courses[i].title, want[i]) << i;
    EXPECT_STREQ(app.prep_courses[2].level, "12");
    EXPECT_STREQ(app.prep_courses[5].level, "  ");
    // A cleared field holds blanks to its full width and is not an empty string.
    EXPECT_EQ(std::string(app.prep_courses[5].title), pad("", 25));
    EXPECT_STREQ(app.prep_courses[5].sem1_grade, " ");
    EXPECT_STREQ(app.prep_courses[5].sem2_grade, " ");
    EXPECT_STREQ(app.prep_courses[5].honors, " ");
    EXPECT_STREQ(app.prep_courses[6].title, "ALGEBRA");
    EXPECT_EQ(row_filled[4], 1);
    // The marks move with the rows: five filled rows remain, so the mark at 4 stays and the one at
    // 5 goes.
    EXPECT_EQ(row_filled[5], 0);
    EXPECT_FALSE(row_delete_request);
}

// Screen, category and row must agree before anything is deleted. The second case has a category
// that suits screen 6 but a row outside it, and the last has a matching category and row on a
// screen without a grid. The request is cleared even then, so it cannot take effect on a later
// screen.
TEST_F(AnswerFlags, ARequestFromAnotherScreensFieldOnlyClearsTheRequest) {
    struct Case {
        int screen;
        HelpCategory category;
        int row;
    } cases[] = {
        {6, 400, 2},     // a high-school field of screen 6
        {6, 10002, 7},   // a row that screen 6 does not show
        {11, 501, 46},   // a prep column on the colleges screen
        {12, 8001, 52},  // a colleges key on the courses screen
        {5, 10002, 2},   // not a grid screen
    };
    for (const Case& c : cases) {
        reset_adaptive();
        fill_english_rows();
        current_row = static_cast<std::int16_t>(c.row);
        row_delete_request = true;
        row_delete_category = c.category;
        delete_grid_row(c.screen);
        EXPECT_STREQ(app.prep_courses[2].title, "THREE") << c.screen << " " << c.category;
        EXPECT_FALSE(row_delete_request);
    }
}

TEST_F(AnswerFlags, DeletingACollegeRowMovesItsMarksAndFlags) {
    const char* names[] = {"ALPHA", "BETA", "GAMMA"};
    // The three colleges get different marks on purpose. BETA is unconfirmed between two confirmed
    // ones, so a mark that stayed behind while its name moved would be noticed.
    for (int i = 0; i < 3; ++i) {
        set_text(app.colleges[i].name, names[i]);
        set_text(app.colleges[i].degree, i == 2 ? "NONE" : "BA");
        set_text(app.colleges[i].institution_checked, i == 1 ? " " : "Y");
        app.colleges[i].institution_confirmed = i == 1 ? 0 : 1;
        row_filled[45 + i] = 1;
    }
    // These two arrays are indexed by grid row, not by position in colleges: 47 belongs to GAMMA,
    // which is colleges[2], and 46 to BETA, which is colleges[1].
    no_degree[47] = 1;
    app.institution_not_listed[46] = 1;
    current_row = 45;
    row_delete_request = true;
    row_delete_category = 8000;
    delete_grid_row(11);
    // Everything moves down by one index: BETA's not-listed mark goes from 46 to 45 and GAMMA's
    // no-degree mark from 47 to 46. Both names keep their own confirmed value, 0 for BETA and 1
    // for GAMMA.
    EXPECT_STREQ(app.colleges[0].name, "BETA");
    EXPECT_STREQ(app.colleges[0].institution_checked, " ");
    EXPECT_EQ(app.colleges[0].institution_confirmed, 0);
    EXPECT_EQ(app.institution_not_listed[45], 1);
    EXPECT_STREQ(app.colleges[1].name, "GAMMA");
    EXPECT_EQ(no_degree[46], 1);
    EXPECT_EQ(app.colleges[1].institution_confirmed, 1);
    EXPECT_EQ(std::string(app.colleges[5].name), pad("", 30));
    EXPECT_STREQ(app.colleges[5].from_date, "     ");
    EXPECT_STREQ(app.colleges[5].reserved, "     ");
    EXPECT_STREQ(app.colleges[5].units, "   ");
    EXPECT_STREQ(app.colleges[5].degree, "    ");
    // Only three rows were filled, so after the move row 47 is the first one without a mark.
    EXPECT_EQ(row_filled[47], 0);
    EXPECT_EQ(row_filled[50], 0);
}

TEST_F(AnswerFlags, DeletingAPlannedCourseStaysInItsSection) {
    for (int i = 0; i < 6; ++i) {
        set_text(app.current_courses[i].college, "CURRENT");
        set_text(app.planned_courses[i].college, std::string(1, static_cast<char>('A' + i)));
        // Each course carries its own index as the confirmed value, so the number shows which row
        // a value came from after the move.
        app.planned_courses[i].institution_confirmed = static_cast<std::uint16_t>(i);
    }
    // Planned courses start at row 57, so row 58 is planned_courses[1], the course of college B.
    current_row = 58;  // the second planned course
    row_delete_request = true;
    row_delete_category = 910;
    delete_grid_row(12);
    // C moves into place 1 together with its number 2, F goes from place 5 to 4, and place 5 is
    // cleared to blanks and 0. The current courses, rows 51 to 56 just above this section, must
    // keep their text.
    EXPECT_STREQ(app.planned_courses[1].college, "C");
    EXPECT_EQ(app.planned_courses[1].institution_confirmed, 2);
    EXPECT_STREQ(app.planned_courses[4].college, "F");
    EXPECT_EQ(std::string(app.planned_courses[5].college), pad("", 24));
    EXPECT_STREQ(app.planned_courses[5].year, "    ");
    EXPECT_EQ(std::string(app.planned_courses[5].title), pad("", 25));
    EXPECT_EQ(app.planned_courses[5].institution_confirmed, 0);
    for (int i = 0; i < 6; ++i) EXPECT_STREQ(app.current_courses[i].college, "CURRENT");
}

}  // namespace
