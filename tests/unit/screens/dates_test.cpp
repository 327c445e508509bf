// SPDX-License-Identifier: MIT
// The date rules: blank dates by field, form and calendar, the year, and the
// earlier date each date must not precede, with the message and cursor of each.
#include "screens/dates.h"

#include <gtest/gtest.h>

#include <map>
#include <span>
#include <string>

#include "../test_support.h"
#include "adaptive_support.h"
#include "forms/field_engine.h"
#include "forms/keyboard.h"
#include "forms/text.h"
#include "forms/windows.h"
#include "platform/screen.h"
#include "screens/answer_flags.h"
#include "screens/frame.h"
#include "screens/run_state.h"
#include "storage/application_record.h"

namespace {

std::map<HelpCategory, int> flags;
int flag_of(HelpCategory c) {
    auto it = flags.find(c);
    return it == flags.end() ? 0 : it->second;
}

struct Expect {
    int result;
    std::string message;  // empty: no box
};

void expect_verdict(HelpCategory help, const std::string& text, const Expect& e) {
    const DateVerdict v = judge_date(help, text, flag_of);
    EXPECT_EQ(v.result, e.result) << help << " \"" << text << "\"";
    EXPECT_EQ(std::string(v.message), e.message) << help << " \"" << text << "\"";
    // Only an accepted date that is not blank goes into the answer buffer.
    const bool blank = text.find_first_not_of(' ') == std::string::npos;
    EXPECT_EQ(v.store, e.result == 0 && !blank) << help << " \"" << text << "\"";
}

class DateRules : public ::testing::Test {
  protected:
    void SetUp() override {
        flags.clear();
        reset_application_record();
        reset_dates();
        set_text(app.birth_date, "061577");
        set_text(app.hs_grad_date, "0695");
    }
    void TearDown() override {
        flags.clear();
        reset_application_record();
        reset_dates();
    }
};

TEST_F(DateRules, BlankDateByField) {
    struct Case {
        HelpCategory help;
        std::map<HelpCategory, int> flags;
        Expect expect;
    };
    const std::string form = "Date must be MM/YY or MM/DD/YY";
    const Case cases[] = {
        // Stay date: required only from a student who considers the state home.
        {201, {{200, 1}}, {1, "Date must be filled"}},
        {201, {{200, 0}}, {0, ""}},
        // Prior residences: the From dates may stay blank, the To dates only with them.
        {215, {}, {0, ""}},
        {219, {{219, 0}}, {0, ""}},
        {216, {{215, 1}}, {0, ""}},
        {216, {{215, 0}}, {1, ""}},
        {220, {{219, 1}}, {0, ""}},
        {220, {{219, 0}}, {1, ""}},
        // Residency evidence: the dates are needed after a yes.
        {225, {{223, 0}}, {0, ""}},
        {225, {{223, 1}}, {1, ""}},
        {229, {{227, 0}}, {0, ""}},
        {229, {{227, 1}}, {1, ""}},
        {230, {{227, 0}}, {0, ""}},
        {230, {{227, 1}}, {1, ""}},
        {232, {{231, 0}}, {0, ""}},
        {232, {{231, 1}}, {1, ""}},
        {234, {{231, 0}}, {0, ""}},
        {234, {{231, 1}}, {1, ""}},
        // Vehicles: a date only with the vehicle's state.
        {236, {{235, 1}}, {0, ""}},
        {236, {{235, 0}}, {1, ""}},
        {238, {{237, 1}}, {0, ""}},
        {238, {{237, 0}}, {1, ""}},
        // Admission tests not taken.
        {405, {}, {0, ""}},
        {411, {}, {0, ""}},
        {415, {}, {0, ""}},
        {417, {}, {0, ""}},
        // Colleges attended: always needed, refused quietly.
        {802, {}, {1, ""}},
        {803, {}, {1, ""}},
        {807, {}, {1, ""}},
        // Date of birth, graduation date and anything else: the form rule.
        {107, {}, {1, form}},
        {403, {}, {1, form}},
        {999, {}, {1, form}},
    };
    for (const Case& c : cases) {
        flags = c.flags;
        for (const char* blank : {"", "    ", "      "}) expect_verdict(c.help, blank, c.expect);
    }
}

TEST_F(DateRules, FormAndCalendar) {
    struct Case {
        HelpCategory help;
        const char* text;
        Expect expect;
    };
    const std::string form = "Date must be MM/YY or MM/DD/YY";
    const Case cases[] = {
        // As a stay date, after the date of birth.
        {201, "022984", {0, ""}},
        {201, "022985", {3, " February only has 28 days"}},
        {201, "023084", {3, " February only has 29 days"}},
        {999, "022900", {0, ""}},  // 00 is divisible by four
        {201, "043185", {3, " April only has 30 days"}},
        {201, "123185", {0, ""}},
        {201, "113185", {3, " November only has 30 days"}},
        {201, "090085", {0, ""}},  // a day of 00 is not refused
        {201, "133185", {1, "'13' is invalid month."}},
        {201, "000185", {1, "'00' is invalid month."}},
        {201, "010196", {5, "Year greater than current: \"96\""}},
        {201, "010195", {0, ""}},
        // Month and year dates.
        {236, "1395", {1, "'13' is invalid month."}},
        {236, "0095", {1, "'00' is invalid month."}},
        {236, "0196", {5, "Year greater than current: \"96\""}},
        {236, "1295", {0, ""}},
        {236, "0299", {5, "Year greater than current: \"99\""}},
        // Neither four nor six characters.
        {236, "129", {1, form}},
        {201, "01018", {1, form}},
        {201, "0101851", {1, form}},
        // Letters and blanks inside a date (a damaged saved application).
        {236, "AB95", {1, form}},
        {236, "1A95", {1, form}},
        {201, "01X185", {1, form}},
        {201, "01 185", {1, form}},
        {236, "-195", {1, form}},
    };
    for (const Case& c : cases) expect_verdict(c.help, c.text, c.expect);
}

TEST_F(DateRules, YearAboveTheApplicationYearIsRefusedInEveryDateField) {
    for (const HelpCategory help :
         std::initializer_list<HelpCategory>{107, 201, 215, 216, 219, 220, 225, 229, 230, 232, 234,
                                             236, 238, 403, 405, 411, 415, 417, 802, 803, 807}) {
        const bool six = help == 107 || help == 201;
        expect_verdict(help, six ? "010196" : "0196", {5, "Year greater than current: \"96\""});
    }
}

TEST_F(DateRules, DateOfBirthMustBeFifteenYearsBeforeTheApplicationYear) {
    expect_verdict(107, "061580", {0, ""});
    expect_verdict(107, "010181", {5, "Year invalid: \"81\""});
    expect_verdict(107, "123195", {5, "Year invalid: \"95\""});
    expect_verdict(107, "010100", {0, ""});
    // The calendar comes first.
    expect_verdict(107, "023077", {3, " February only has 28 days"});
}

// Each related date against its base (date of birth 06/15/77, graduation 06/95),
// just before it, on it, and after it.
TEST_F(DateRules, RelationToTheEarlierDate) {
    set_text(prior_from_date, "0990");
    set_text(college_from_date, "0993");
    struct Case {
        HelpCategory help;
        const char* before;  // refused
        const char* same;    // accepted: equal dates are not before
        const char* message;
    };
    const Case cases[] = {
        {201, "061477", "061577", "Date less than DOB"},
        {215, "0577", "0677", "Date less than DOB"},
        {219, "0577", "0677", "Date less than DOB"},
        {216, "0890", "0990", "Date less than From date"},
        {220, "0890", "0990", "Date less than From date"},
        {225, "0593", "0693", "Date less than DOB + 16"},
        {229, "0595", "0695", "Date less than DOB + 18"},
        {230, "0595", "0695", "Date less than DOB + 18"},
        {232, "0595", "0695", "Date less than DOB + 18"},
        {234, "0595", "0695", "Date less than DOB + 18"},
        {403, "0591", "0691", "Date less than DOB + 14"},
        {405, "0591", "0691", "Date less than Grad Date - 4"},
        {411, "0591", "0691", "Date less than Grad Date - 4"},
        {415, "0591", "0691", "Date less than Grad Date - 4"},
        {417, "0591", "0691", "Date less than Grad Date - 4"},
        {802, "0591", "0691", "Date less than DOB + 14"},
        {803, "0893", "0993", "Date less than FROM Date"},
        {807, "0893", "0993", "Date less than FROM Date"},
    };
    for (const Case& c : cases) {
        expect_verdict(c.help, c.before, {5, c.message});
        expect_verdict(c.help, c.same, {0, ""});
    }
}

TEST_F(DateRules, StayDateComparesTheDayWithTheDateOfBirth) {
    expect_verdict(201, "061677", {0, ""});
    expect_verdict(201, "061477", {5, "Date less than DOB"});
    expect_verdict(201, "051577", {5, "Date less than DOB"});
}

TEST_F(DateRules, FieldsWithoutARelationAcceptAnyCalendarDate) {
    for (const HelpCategory help : std::initializer_list<HelpCategory>{236, 238, 999})
        expect_verdict(help, "0100", {0, ""});
}

TEST_F(DateRules, EmptyBaseAcceptsEveryDate) {
    reset_application_record();
    reset_dates();
    for (const HelpCategory help :
         std::initializer_list<HelpCategory>{201, 215, 216, 225, 229, 403, 405, 802, 803}) {
        const bool six = help == 201;
        expect_verdict(help, six ? "010185" : "0185", {0, ""});
    }
    // Against the years alone: a date of birth not yet given reads as 0, plus 16.
    expect_verdict(225, "0100", {5, "Date less than DOB + 16"});
}

TEST_F(DateRules, GraduationYearBelowFourGivesANegativeBase) {
    set_text(app.hs_grad_date, "0602");
    expect_verdict(405, "0100", {0, ""});
    expect_verdict(405, "0195", {0, ""});
}

TEST(DateBefore, ComparesAsNumbers) {
    struct Case {
        const char* base;
        const char* text;
        int years;
        int expected;
    };
    const Case cases[] = {
        {"061577", "061577", 0, 0},  // equal is not before
        {"061577", "061477", 0, 1},  // by the day
        {"061577", "061678", 0, 0},
        {"061577", "0677", 14, 1},  // a four-digit date: year and month only
        {"061577", "0591", 14, 1},  // 9105 against 9106
        {"061577", "0691", 14, 0},
        {"0695", "0591", -4, 1},
        {"0695", "0691", -4, 0},
        {"061577  ", "061477  ", 0, 1},  // trailing blanks ignored
        {"0199", "0100", 0, 1},          // 00 is earlier than 99
        {"", "0000", 0, 0},              // an empty base reads as 0
        {"", "0510", 14, 0},             // ... or as the years alone (14)
        {"0602", "0100", -4, 0},         // -2 written with its sign: -206
        {"AB77", "0677", 0, 0},          // letters end the number: 77
    };
    for (const Case& c : cases)
        EXPECT_EQ(date_before(c.base, c.text, c.years), c.expected)
            << c.base << " + " << c.years << " against " << c.text;
}

using DateErrorBox = FormsTest;

TEST_F(DateErrorBox, ShowsTitleMessageAndPromptWithTheBell) {
    for (int col = 0; col < screen_cols; ++col) screen().put(15, col, Cell{'.', 0x1F});
    HeadlessBackend& keys = install_keys({});
    // No key comes: the box is caught open, waiting.
    EXPECT_THROW(date_error_box("Date less than DOB + 14"), InputEnded);
    EXPECT_EQ(keys.bells(), 1);
    // The window spans rows 10 to 14 and columns 20 to 60; its lines are centred.
    EXPECT_EQ(screen_text(11, 21, 39), "        Incorrect date format:         ");
    EXPECT_EQ(screen_text(12, 21, 39), "        Date less than DOB + 14        ");
    EXPECT_EQ(screen_text(13, 21, 39), "            (Press any key)            ");
    for (int col = 20; col <= 60; ++col) {
        EXPECT_EQ(screen().get(10, col).attr, 63) << col;
        EXPECT_EQ(screen().get(12, col).attr, 63) << col;
    }
    // A drop shadow below and to the right.
    EXPECT_NE(screen().get(15, 30).attr, 0x1F);
    EXPECT_EQ(screen().get(15, 10).attr, 0x1F);
}

TEST_F(DateErrorBox, DiscardsWaitingKeysAndClosesOnAnyKey) {
    const Screen before = screen();
    HeadlessBackend& keys = install_keys({key_for_char('x')});
    push_key(key::enter);  // typed ahead before the box: thrown away
    date_error_box(" February only has 28 days");
    EXPECT_EQ(keys.keys_left(), 0u);
    EXPECT_EQ(screen().cells, before.cells);
    EXPECT_FALSE(window_open());
    EXPECT_THROW(get_key(), InputEnded);
}

// check_date as the screens use it: in a form, with the answer flags, the
// navigation test and the box.
using CheckDate = AdaptiveTest;

constexpr const char* birth_mask = "<01>#'/'<0123>#'/'<01234567>#";
constexpr const char* stay_mask = "<01><0123456789>'/'<0123><0123456789>'/'<123456789><0123456789>";
constexpr const char* month_year_mask = "<01>#'/'<123456789>#";

std::vector<KeyCode> typed(std::string_view text) {
    return keys_of(text);
}

std::vector<KeyCode> operator+(std::vector<KeyCode> a, const std::vector<KeyCode>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Runs a form of date fields on a full-screen window with the given keys.
struct DateField {
    std::span<char> buffer;
    const char* mask;
    HelpCategory help;
};
void run_date_form(std::initializer_list<DateField> fields, std::vector<KeyCode> keys) {
    install_keys(std::move(keys));
    snapshot_on_key();
    open_window(0, 0, 24, 79, border_none, 27, 27);
    EXPECT_EQ(form_begin(112, 15), FormResult::done);
    int row = 3;
    for (const DateField& f : fields)
        EXPECT_EQ(form_field(row++, 10, f.buffer, f.mask, 0, 1, check_date, f.help),
                  FormResult::done);
    static_cast<void>(form_read());
    close_window();
}

TEST_F(CheckDate, DateOfBirthIsInItsAnswerForTheGraduationDateOfTheSameForm) {
    run_date_form({{app.birth_date, birth_mask, 107}, {app.hs_grad_date, month_year_mask, 403}},
                  typed("061577") + typed("0591") + std::vector<KeyCode>{key::enter} +
                      std::vector<KeyCode>{snapshot_key, key_for_char('x')} +
                      // The year refusal of a four-digit date puts the cursor on its
                      // first position: the corrected date is typed from there.
                      typed("0691") + std::vector<KeyCode>{key::enter});
    EXPECT_EQ(snapshot_text(11, 21, 39), "        Incorrect date format:         ");
    EXPECT_EQ(snapshot_text(12, 21, 39), "        Date less than DOB + 14        ");
    EXPECT_EQ(text_of(app.birth_date), "061577");
    EXPECT_EQ(text_of(app.hs_grad_date), "0691");
    EXPECT_TRUE(application_changed);
}

TEST_F(CheckDate, RefusalPutsTheCursorOnTheMonthOrTheDay) {
    set_text(app.birth_date, "061577");
    struct Case {
        const char* first;
        const char* message;
        const char* correction;  // typed at the refused position
        const char* stored;
    };
    const Case cases[] = {
        {"023085", " February only has 28 days", "28", "022885"},
        {"133185", "'13' is invalid month.", "12", "123185"},
        {"010196", "Year greater than current: \"96\"", "95", "010195"},
    };
    for (const Case& c : cases) {
        set_text(app.stay_began, "");
        run_date_form({{app.stay_began, stay_mask, 201}},
                      typed(c.first) +
                          std::vector<KeyCode>{key::enter, snapshot_key, key_for_char('x')} +
                          typed(c.correction) + std::vector<KeyCode>{key::enter});
        EXPECT_EQ(snapshot_text(12, 21, 39).find(c.message) != std::string::npos, true)
            << c.first << ": " << snapshot_text(12, 21, 39);
        EXPECT_EQ(text_of(app.stay_began), c.stored) << c.first;
    }
}

TEST_F(CheckDate, NavigationLetsAnyDatePassUnseen) {
    for (auto setup : {+[] { cursor_up = 1; }, +[] { last_key = key::menu; },
                       +[] { last_key = key::pgup; }, +[] { last_key = key::pgdn; }}) {
        reset_adaptive();
        setup();
        char buffer[9] = {};
        int result = -1;
        char text[] = "      ";
        while_in_field(107, buffer, birth_mask, [&] { result = run_check(check_date, text); });
        EXPECT_EQ(result, 0);
        EXPECT_FALSE(application_changed);
    }
}

TEST_F(CheckDate, RecordsTheBlankFlagAndKeepsABlankOutOfTheAnswer) {
    char buffer[5] = "0190";
    int result = -1;
    char blank[] = "    ";
    while_in_field(215, buffer, month_year_mask, [&] { result = run_check(check_date, blank); });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(answers[215], 1);
    EXPECT_TRUE(application_changed);
    EXPECT_EQ(text_of(buffer), "0190");

    set_text(app.birth_date, "061577");
    char date[] = "0590";
    while_in_field(215, buffer, month_year_mask, [&] {
        result = run_check(check_date, date);
        // Copied at once, before the form ends.
        EXPECT_EQ(text_of(buffer), "0590");
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(answers[215], 0);
}

TEST_F(CheckDate, BlankStayDateIsRefusedWithABoxOnlyForAHomeStateResident) {
    answers[200] = 1;
    run_date_form({{app.stay_began, stay_mask, 201}},
                  {key::enter, snapshot_key, key_for_char('x'), key::esc});
    EXPECT_EQ(snapshot_text(12, 21, 39), "          Date must be filled          ");
    // Not a home-state resident: the blank passes without a box.
    answers[200] = 0;
    run_date_form({{app.stay_began, stay_mask, 201}}, {key::enter});
    EXPECT_EQ(text_of(app.stay_began), "      ");
}

}  // namespace
