// SPDX-License-Identifier: MIT
// Screen 0's campus block: the campus table, the campus check with what a change of
// campus empties, the alternate list built from the campus list, the term check,
// and the further-campus screen.
#include "shell/campus_screen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <utility>

#include "../screens/diskette_folder.h"
#include "forms/field_engine.h"
#include "forms/help_line.h"
#include "forms/keyboard.h"
#include "forms/text.h"
#include "forms/windows.h"
#include "screens/choose_from_table.h"
#include "screens/frame.h"
#include "screens/run_state.h"
#include "storage/application_record.h"
#include "tables/tables.h"

namespace {

namespace fs = std::filesystem;

// A mask has one character for each cell of its field, so its length is the field's width. The
// padded values expected below, 23 for a term and 45 for a major, depend on these lengths.
const char* const campus_mask = "?????????????????????????????????";
const char* const term_mask = "???????????????????????";
const char* const major_mask = "?????????????????????????????????????????????";

// The result is a view into the caller's characters, so they must outlive it. It is needed because
// a form writes answers back padded to the field's width.
std::string_view cut_right_for_test(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

std::string pad(std::string s, std::size_t n) {
    // resize also shortens: a string longer than n would lose its end, so n must be at least the
    // length of the text. With an empty string it gives n blanks.
    s.resize(n, ' ');
    return s;
}

// The three fields a campus change blanks, at their places on screen 0, with the
// body run as the before-hook of the first field (category `help`); the form is
// then cancelled. Returns the field text the body saw, from the screen.
struct Screen0Form {
    std::function<void()> body;
    std::vector<KeyCode> keys;
};
// A field hook is a plain function without arguments, so the body reaches it through this pointer.
// It points at a local of the form helper and is valid only while that helper runs.
Screen0Form* running = nullptr;
std::string term_on_screen, major_on_screen;

// The order matters. The body runs first, the screen is read while the form is still open, and Esc
// is queued last, so that a list or box opened by the body reads its own keys and the Esc is left
// to cancel the form.
void run_body() {
    running->body();
    term_on_screen = screen_text(13, 50, 23);
    major_on_screen = screen_text(19, 35, 45);
    push_key(key::esc);
}

void in_screen0_form(HelpCategory help, std::span<char> buffer, const std::function<void()>& body,
                     std::vector<KeyCode> keys = {}) {
    // The body and keys are kept in a local that lives until the form has been read, since
    // run_body uses them from inside form_read.
    Screen0Form f{body, std::move(keys)};
    running = &f;
    install_keys(f.keys);
    open_form_screen();
    // The checked field is the campus field's width, or narrower where its answer
    // is (the term).
    const std::string first_mask(std::min<std::size_t>(33, buffer.size() - 1), '?');
    EXPECT_EQ(form_field(4, 29, buffer, first_mask.c_str(), 'U', 1, nullptr, help),
              FormResult::done);
    // The rules and hooks calls name no field: they belong to the field defined just before, so
    // they must stay directly after its form_field.
    EXPECT_EQ(field_rules(rules_of_category(help)), FormResult::done);
    EXPECT_EQ(field_hooks(run_body, nullptr), FormResult::done);
    // For the term checks the caller passes app.term as buffer, so the checked field at (4, 29)
    // and this one are then both on the same answer.
    EXPECT_EQ(form_field(13, 50, app.term, term_mask, 'U', 1, nullptr, 4), FormResult::done);
    EXPECT_EQ(field_rules(rules_of_category(4)), FormResult::done);
    EXPECT_EQ(form_field(19, 35, app.major, major_mask, 'U', 1, nullptr, 210), FormResult::done);
    EXPECT_EQ(field_rules(rules_of_category(210)), FormResult::done);
    EXPECT_EQ(form_field(20, 35, app.alt_major, major_mask, 'U', 1, nullptr, 211),
              FormResult::done);
    EXPECT_EQ(field_rules(rules_of_category(211)), FormResult::done);
    // The two form helpers set this flag opposite ways, true here and false for the further-campus
    // layout. Setting it in both keeps a test independent of what an earlier one left behind.
    on_campus_screen = true;
    static_cast<void>(form_read());
    close_window();
    running = nullptr;
}

// The same fields where the further-campus screen has them (its window's inside).
std::string other_term_on_screen;
void run_other_body() {
    running->body();
    other_term_on_screen = screen_text(10, 24, 23);  // row 8, column 19 inside
    push_key(key::esc);
}
// No keys are installed, so the body must not wait for one; the Esc queued by run_other_body is
// what ends the form.
void in_other_campus_form(const std::function<void()>& body) {
    Screen0Form f{body, {}};
    running = &f;
    install_keys({});
    // The border takes one cell, so the inside starts at screen row 2, column 5. The term field at
    // (8, 19) inside is therefore at (10, 24) on the screen, where run_other_body reads it.
    open_window(1, 4, 22, 76, border_double, 63, 63);
    EXPECT_EQ(form_begin(112, 15), FormResult::done);
    EXPECT_EQ(form_field(4, 19, app.campus, campus_mask, 'U', 1, nullptr, 1), FormResult::done);
    EXPECT_EQ(field_rules(rules_of_category(1)), FormResult::done);
    EXPECT_EQ(field_hooks(run_other_body, nullptr), FormResult::done);
    EXPECT_EQ(form_field(8, 19, app.term, term_mask, 'U', 1, nullptr, 4), FormResult::done);
    EXPECT_EQ(field_rules(rules_of_category(4)), FormResult::done);
    EXPECT_EQ(form_field(16, 19, app.major, major_mask, 'U', 1, nullptr, 210), FormResult::done);
    EXPECT_EQ(field_rules(rules_of_category(210)), FormResult::done);
    EXPECT_EQ(form_field(18, 19, app.alt_major, major_mask, 'U', 1, nullptr, 211),
              FormResult::done);
    EXPECT_EQ(field_rules(rules_of_category(211)), FormResult::done);
    on_campus_screen = false;
    static_cast<void>(form_read());
    close_window();
    running = nullptr;
}

// Runs a check on `text` while a field of category help (on `buffer`) is current.
int run_check(ValidateFn check, HelpCategory help, std::span<char> buffer, std::string text,
              std::vector<KeyCode> keys = {}) {
    // If the hook did not run, the result stays -1 and fails a test that expects 0 or 1.
    int result = -1;
    // The text is widened to at least 40 characters plus a terminator, so a short entry such as
    // "?" leaves room for a campus name of up to 33 characters written over it.
    text.resize(std::max<std::size_t>(text.size(), 40), ' ');
    std::vector<char> t(text.begin(), text.end());
    t.push_back(0);
    // The call inside the lambda takes two arguments and is a different run_check; this one needs
    // at least four. Capturing by reference is sound because the form has ended before result and
    // t go out of scope.
    in_screen0_form(
        help, buffer, [&] { result = run_check(check, t.data()); }, std::move(keys));
    return result;
}

// The campus and the last campus start out equal, so the answers count as belonging to the present
// campus. A test then changes one thing and sees which answers are emptied.
void give_every_campus_answer() {
    set_text(app.campus, "BELMARA STATE UNIVERSITY");
    set_text(app.last_campus, "BELMARA STATE UNIVERSITY");
    set_text(app.alt_campus, "CASTRELL STATE UNIVERSITY");
    set_text(app.term, "FALL SEMESTER 1995");
    set_text(app.major, "ACCOUNTING (BS)");
    set_text(app.alt_major, "ART (BA)");
    set_text(app.prev_app_term, "FALL");
    set_text(app.prev_app_year, "94");
    set_text(app.last_term_attended, "SPRING");
    set_text(app.last_term_year, "94");
}

using CampusTable = DisketteTest;
using CampusCheck = DisketteTest;
using AltCampusCheck = DisketteTest;
using TermCheck = DisketteTest;

// The further-campus screen leaves help_line_off set when it returns, so it is reset here, before
// the base class tears down, to keep it from reaching the next test.
class AnotherCampusScreen : public DisketteTest {
  protected:
    void TearDown() override {
        help_line_off = false;
        DisketteTest::TearDown();
    }
};

// Trailing blanks are ignored, but a leading blank, another case or a shortened name is no match.
// A name without a match gives the last row, code 21, rather than an error.
TEST_F(CampusTable, FindsARowByItsNameWithoutTrailingBlanksElseTheLastRow) {
    struct Case {
        const char* name;
        const char* code;
    } cases[] = {
        {"DUNMERE STATE UNIVERSITY", "03"},
        {"DUNMERE STATE UNIVERSITY        ", "03"},
        {"VARNESSE STATE UNIVERSITY", "19"},
        {"ORSANTA STATE COLLEGE OF THE ARTS", "11"},
        {"dunmere state university", "21"},  // exact: no case folding
        {" DUNMERE STATE UNIVERSITY", "21"},
        {"DUNMERE", "21"},
        {"", "21"},
    };
    for (const Case& c : cases) EXPECT_STREQ(find_campus_row(c.name).code, c.code) << c.name;
}

// The table is written out as code:name lines and compared with the whole diskette file, so a
// difference in order, spelling or number of rows fails. The term systems must add up to the same
// 21 rows: 14 + 6 + 1.
TEST_F(CampusTable, AgreesWithTheCampusListRowForRow) {
    const std::string list = read_file("CAMPUS.TXT");
    std::string built;
    int sem = 0, qua = 0, other = 0;
    for (const CampusRow& row : campus_rows) {
        built += std::string(row.code) + ":" + row.name + "\n";
        const std::string system = row.term_table;
        (system == "TERM_SEM" ? sem : system == "TERM_QUA" ? qua : other)++;
        // The count of other systems takes in whatever is neither TERM_SEM nor TERM_QUA, so a
        // misspelt name would land there; this check pins it to TERM_414.
        EXPECT_TRUE(system == "TERM_SEM" || system == "TERM_QUA" || system == "TERM_414");
    }
    EXPECT_EQ(built, list);
    EXPECT_EQ(sem, 14);
    EXPECT_EQ(qua, 6);
    EXPECT_EQ(other, 1);
}

TEST_F(CampusCheck, ADifferentCampusEmptiesItsAnswersAndBlanksTermAndMajorsOnScreen) {
    give_every_campus_answer();
    EXPECT_EQ(run_check(check_campus, 1, app.campus, "DUNMERE STATE UNIVERSITY"), 0);
    EXPECT_EQ(text_of(app.campus), "DUNMERE STATE UNIVERSITY");
    EXPECT_EQ(text_of(app.last_campus), "DUNMERE STATE UNIVERSITY");
    EXPECT_EQ(text_of(app.alt_campus), "CASTRELL STATE UNIVERSITY");  // kept
    // The form was cancelled afterwards, which copies the answers back into the
    // fields: the blanked term and majors hold blanks, the rest are empty.
    EXPECT_EQ(text_of(app.term), pad("", 23));
    EXPECT_EQ(text_of(app.major), pad("", 45));
    EXPECT_EQ(text_of(app.alt_major), pad("", 45));
    for (std::string_view v : {text_of(app.prev_app_term), text_of(app.prev_app_year),
                               text_of(app.last_term_attended), text_of(app.last_term_year)})
        EXPECT_EQ(v, "");
    // These two were read inside the hook, before the form was cancelled, so they show that the
    // check itself blanked the fields on the screen.
    EXPECT_EQ(term_on_screen, pad("", 23));
    EXPECT_EQ(major_on_screen, pad("", 45));
}

TEST_F(CampusCheck, OnTheFurtherCampusScreenTheTermIsBlankedWhereThatScreenHasIt) {
    give_every_campus_answer();
    int result = -1;
    // The form helper for this layout takes just a body, so the test supplies the buffer itself:
    // 41 bytes, the same size run_check gives a short text.
    char text[41] = "DUNMERE STATE UNIVERSITY";
    in_other_campus_form([&] { result = run_check(check_campus, text); });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(other_term_on_screen, pad("", 23));
    EXPECT_EQ(text_of(app.term), pad("", 23));
    EXPECT_EQ(text_of(app.major), pad("", 45));
    // The alternate major of that screen is blanked too, in its field as well: the
    // cancelled form would otherwise have written the old one back.
    EXPECT_EQ(text_of(app.alt_major), pad("", 45));
}

TEST_F(CampusCheck, TheSameCampusWithOtherTrailingBlanksClearsNothing) {
    give_every_campus_answer();
    EXPECT_EQ(run_check(check_campus, 1, app.campus, "BELMARA STATE UNIVERSITY      "), 0);
    EXPECT_EQ(text_of(app.term), pad("FALL SEMESTER 1995", 23));
    EXPECT_EQ(text_of(app.major), pad("ACCOUNTING (BS)", 45));
    // No field of the test form is on this answer, so it comes back unpadded, unlike the term and
    // major above.
    EXPECT_EQ(text_of(app.prev_app_term), "FALL");
    EXPECT_EQ(term_on_screen, pad("FALL SEMESTER 1995", 23));
}

TEST_F(CampusCheck, MovingUpOrLeavingTheScreenChecksNothing) {
    // The three leaving keys are tried with cursor_up at 0; the entry 0 stands for moving up, with
    // no key and cursor_up at 1. "NOWHERE" is not a campus and no keys are supplied, so a check
    // that did look at it would be noticed.
    for (KeyCode leaving : {key::menu, key::pgup, key::pgdn, KeyCode{0}}) {
        give_every_campus_answer();
        last_key = leaving;
        cursor_up = leaving == 0 ? 1 : 0;
        EXPECT_EQ(run_check(check_campus, 1, app.campus, "NOWHERE"), 0);
        EXPECT_EQ(text_of(app.last_campus), "BELMARA STATE UNIVERSITY");
        EXPECT_EQ(text_of(app.prev_app_term), "FALL");
    }
}

// The list begins with BELMARA and then CASTRELL, so one Down picks a campus other than the last
// one. Enter alone would choose BELMARA again, which is no change and would clear nothing.
TEST_F(CampusCheck, AnUnlistedCampusOpensTheListAndTheChoiceIsTheNewCampus) {
    give_every_campus_answer();
    EXPECT_EQ(run_check(check_campus, 1, app.campus, "NOWHERE", {key::down, key::enter}), 0);
    EXPECT_EQ(text_of(app.last_campus), "CASTRELL STATE UNIVERSITY");
    EXPECT_EQ(text_of(app.prev_app_term), "");
}

// The field is refused, yet the old campus and its answers are already gone: they must not outlive
// the campus they were given for.
TEST_F(CampusCheck, EscInTheListBlanksTheCampusAndClearsItsAnswers) {
    give_every_campus_answer();
    EXPECT_EQ(run_check(check_campus, 1, app.campus, "?", {key::esc}), 1);
    EXPECT_EQ(text_of(app.last_campus), "");
    EXPECT_EQ(text_of(app.prev_app_term), "");
}

TEST_F(AltCampusCheck, BuildsTheListWithoutTheCampusOnlyWhenTheCampusChanged) {
    set_text(app.campus, "DUNMERE STATE UNIVERSITY   ");
    EXPECT_EQ(run_check(check_alt_campus, 2, app.alt_campus, ""), 0);  // blank: no alternate
    const std::string alternates = read_file("ALTCAMP.TXT");
    std::string expected;
    for (const CampusRow& row : campus_rows)
        if (std::string(row.name) != "DUNMERE STATE UNIVERSITY")
            expected += std::string(row.code) + ":" + row.name + "\n";
    EXPECT_EQ(alternates, expected);
    // One of the 21 campuses, the one applied to, is left out.
    EXPECT_EQ(altcamp_table.rows(), 20u);
    // altcamp_campus records the campus the list was built for. It is held without trailing
    // blanks, so the padded form of the same name does not count as a change.
    EXPECT_EQ(text_of(altcamp_campus), "DUNMERE STATE UNIVERSITY");
    EXPECT_EQ(text_of(app.campus), "DUNMERE STATE UNIVERSITY");  // cut as well

    // The same campus (the form writes it back padded) does not build it again.
    fs::remove("ALTCAMP.TXT");
    // The deleted file serves as a probe: it would reappear if the list were built again. The
    // alternate is still accepted, since the rows are looked up in altcamp_table in memory.
    set_text(app.campus, "DUNMERE STATE UNIVERSITY        ");
    EXPECT_EQ(run_check(check_alt_campus, 2, app.alt_campus, "CASTRELL STATE UNIVERSITY"), 0);
    EXPECT_FALSE(fs::exists("ALTCAMP.TXT"));

    set_text(app.campus, "BELMARA STATE UNIVERSITY");
    EXPECT_EQ(run_check(check_alt_campus, 2, app.alt_campus, "CASTRELL STATE UNIVERSITY"), 0);
    EXPECT_TRUE(fs::exists("ALTCAMP.TXT"));
    EXPECT_STREQ(altcamp_table.row(0), "CASTRELL STATE UNIVERSITY");
}

// The campus is missing from its own list of alternates, so typing it counts as unlisted and opens
// that list. Enter takes the first row, CASTRELL, which the form writes back padded to the field's
// 33 characters.
TEST_F(AltCampusCheck, TheCampusItselfIsNotAnAlternateAndOpensTheList) {
    set_text(app.campus, "BELMARA STATE UNIVERSITY");
    EXPECT_EQ(
        run_check(check_alt_campus, 2, app.alt_campus, "BELMARA STATE UNIVERSITY", {key::enter}),
        0);
    EXPECT_EQ(text_of(app.alt_campus), pad("CASTRELL STATE UNIVERSITY", 33));
}

TEST_F(AltCampusCheck, AListThatCannotBeWrittenRefusesTheFieldKeepsTheOldListAndIsTriedAgain) {
    set_text(app.campus, "BELMARA STATE UNIVERSITY");
    ASSERT_EQ(run_check(check_alt_campus, 2, app.alt_campus, ""), 0);
    const std::string built_for_belmara = read_file("ALTCAMP.TXT");

    // A folder where the list goes: it cannot take its place.
    fs::remove("ALTCAMP.TXT");
    // A folder of the same name makes the write fail while CAMPUS.TXT stays readable, so the box
    // has to name ALTCAMP.TXT.
    fs::create_directory("ALTCAMP.TXT");
    set_text(app.campus, "CASTRELL STATE UNIVERSITY");
    snapshot_on_key();
    // The snapshot key is read while the box waits, and Enter then dismisses it.
    EXPECT_EQ(run_check(check_alt_campus, 2, app.alt_campus, "", {snapshot_key, key::enter}), 1);
    EXPECT_NE(snapshot_text(12).find("ALTCAMP.TXT"), std::string::npos);
    EXPECT_STREQ(altcamp_table.row(0), "CASTRELL STATE UNIVERSITY");  // the old list
    // The recorded campus must stay the old one after a failure. It still differs from app.campus,
    // and that difference makes the next check build the list again.
    EXPECT_EQ(text_of(altcamp_campus), "BELMARA STATE UNIVERSITY");

    fs::remove("ALTCAMP.TXT");
    EXPECT_EQ(run_check(check_alt_campus, 2, app.alt_campus, ""), 0);
    EXPECT_STREQ(altcamp_table.row(0), "BELMARA STATE UNIVERSITY");
    EXPECT_EQ(text_of(altcamp_campus), "CASTRELL STATE UNIVERSITY");
    EXPECT_NE(read_file("ALTCAMP.TXT"), built_for_belmara);
}

// Here the source of the list is missing, so the box names CAMPUS.TXT, the field is refused and no
// list file is left behind.
TEST_F(AltCampusCheck, AnUnreadableCampusListIsNamedInTheBox) {
    fs::remove("CAMPUS.TXT");
    set_text(app.campus, "BELMARA STATE UNIVERSITY");
    snapshot_on_key();
    EXPECT_EQ(run_check(check_alt_campus, 2, app.alt_campus, "", {snapshot_key, key::enter}), 1);
    EXPECT_NE(snapshot_text(12).find("CAMPUS.TXT"), std::string::npos);
    EXPECT_FALSE(fs::exists("ALTCAMP.TXT"));
}

TEST_F(AltCampusCheck, ALastLineWithoutLineEndKeepsItsLastLetter) {
    // The second line ends at the end of the file. Its last letter must survive, and the line
    // written to ALTCAMP.TXT gets the line end that the source lacks.
    write_file("CAMPUS.TXT", "01:BELMARA STATE UNIVERSITY\n02:CASTRELL STATE UNIVERSITY");
    set_text(app.campus, "BELMARA STATE UNIVERSITY");
    EXPECT_EQ(run_check(check_alt_campus, 2, app.alt_campus, ""), 0);
    EXPECT_EQ(read_file("ALTCAMP.TXT"), "02:CASTRELL STATE UNIVERSITY\n");
}

// No keys are supplied, so a listed term has to be accepted without opening the list. The same
// call chooses the term table from the campus and takes the year from the end of the term.
TEST_F(TermCheck, ATermTypedAsListedIsTakenAndGivesItsYearAtOnce) {
    set_text(app.campus, "BELMARA STATE UNIVERSITY");
    EXPECT_EQ(run_check(check_term, 4, app.term, "FALL SEMESTER 1995"), 0);
    EXPECT_EQ(campus_term_table, &term_sem_table);
    EXPECT_EQ(text_of(app.term_year), "1995");
}

TEST_F(TermCheck, TheTermListFollowsTheCampusTermSystem) {
    struct Case {
        const char* campus;
        CodeTable* table;
    } cases[] = {
        {"DUNMERE STATE UNIVERSITY", &term_qua_table},
        {"VARNESSE STATE UNIVERSITY", &term_414_table},
        {"BELMARA STATE UNIVERSITY", &term_sem_table},
        {"NO SUCH CAMPUS", &term_sem_table},  // the last row's system
    };
    for (const Case& c : cases) {
        set_text(app.campus, c.campus);
        // Without this reset the table left by the previous case could satisfy the check for this
        // one.
        campus_term_table = nullptr;
        // The question mark opens the list and Enter takes its first row. The year expected is
        // that row's last four characters: a row "FALL SEMESTER 1995" has 18, so the cut at 14
        // gives "1995".
        run_check(check_term, 4, app.term, "?", {key::enter});
        EXPECT_EQ(campus_term_table, c.table) << c.campus;
        EXPECT_EQ(text_of(app.term_year),
                  std::string(c.table->row(0)).substr(std::strlen(c.table->row(0)) - 4))
            << c.campus;
    }
}

// A semester term is not in the quarter list, so it is handled like an unlisted text: the list
// opens, and Down and Enter take its second row.
TEST_F(TermCheck, ATermOfAnotherSystemOpensTheListAndTheChoiceGivesTheYear) {
    set_text(app.campus, "DUNMERE STATE UNIVERSITY");
    EXPECT_EQ(run_check(check_term, 4, app.term, "FALL SEMESTER 1995", {key::down, key::enter}), 0);
    EXPECT_EQ(cut_right_for_test(text_of(app.term)), "WINTER QUARTER 1996");
    EXPECT_EQ(text_of(app.term_year), "1996");
}

TEST_F(TermCheck, EscInTheTermListLeavesNoYear) {
    set_text(app.campus, "DUNMERE STATE UNIVERSITY");
    // A year is set beforehand so that the empty result proves it was cleared, not merely left
    // unset.
    set_text(app.term_year, "1995");
    EXPECT_EQ(run_check(check_term, 4, app.term, "?", {key::esc}), 1);
    EXPECT_EQ(text_of(app.term_year), "");
}

// The screen edits the shared application record, so Esc has to restore what the typed campus had
// already emptied. The last name lies outside the campus answers and must come through unchanged.
TEST_F(AnotherCampusScreen, EscReturnsZeroWithEveryCampusAnswerPutBack) {
    give_every_campus_answer();
    set_text(app.first_application, "Y");
    set_text(app.term_year, "1995");
    set_text(app.last_name, "Smith");
    // Another campus typed (which changes the campus the answers belong to), then Esc.
    std::vector<KeyCode> keys = keys_of("DUNMERE STATE UNIVERSITY");
    keys.push_back(key::enter);
    keys.push_back(key::esc);
    install_keys(keys);
    EXPECT_EQ(another_campus_screen(), 0);
    const std::pair<std::string_view, std::string_view> kept[] = {
        {text_of(app.campus), "BELMARA STATE UNIVERSITY"},
        {text_of(app.last_campus), "BELMARA STATE UNIVERSITY"},
        {text_of(app.alt_campus), "CASTRELL STATE UNIVERSITY"},
        {text_of(app.term), "FALL SEMESTER 1995"},
        {text_of(app.term_year), "1995"},
        {text_of(app.major), "ACCOUNTING (BS)"},
        {text_of(app.alt_major), "ART (BA)"},
        {text_of(app.prev_app_term), "FALL"},
        {text_of(app.prev_app_year), "94"},
        {text_of(app.last_term_attended), "SPRING"},
        {text_of(app.last_term_year), "94"},
        {text_of(app.first_application), "Y"},
        {text_of(app.last_name), "Smith"},
    };
    // Trailing blanks are cut before comparing, because answers that passed through a form may be
    // padded.
    for (const auto& [answer, want] : kept) EXPECT_EQ(cut_right_for_test(answer), want);
    EXPECT_TRUE(help_line_off);
    EXPECT_FALSE(window_open());
}

// The campus is typed once, before the first question. After N just PgDn and Enter follow, so the
// final campus can be right only if the second showing kept the first one's answers.
TEST_F(AnotherCampusScreen, NShowsTheScreenAgainWithTheAnswersKeptAndYConfirms) {
    snapshot_on_key();
    std::vector<KeyCode> keys = keys_of("BELMARA STATE UNIVERSITY");
    keys.push_back(key::enter);
    keys.push_back(key::pgdn);     // the form ends: the question
    keys.push_back(snapshot_key);  // the question as it waits
    keys.push_back('N');           // the screen again
    keys.push_back(key::pgdn);
    keys.push_back(key::enter);  // the default, Y
    install_keys(keys);
    EXPECT_EQ(another_campus_screen(), 1);
    // The question window's inside starts at row 2, column 45; the screen's at 2, 5.
    EXPECT_EQ(snapshot_text(3, 46, 30), "Is this information correct? Y");
    // The campus field is at (4, 19) inside the window, which is (6, 24) on the screen. Seeing it
    // in the same snapshot shows that the question leaves the form visible underneath.
    EXPECT_EQ(snapshot_text(6, 24, 24), "BELMARA STATE UNIVERSITY");  // the campus field
    EXPECT_EQ(snapshot_text(14, 19, 44), "Is this your first application to this OVK?:");
    EXPECT_EQ(cut_right_for_test(text_of(app.campus)), "BELMARA STATE UNIVERSITY");
    EXPECT_FALSE(window_open());
}

TEST_F(AnotherCampusScreen, EveryFieldStandsOneBlankColumnPastItsLabel) {
    snapshot_on_key();
    install_keys({snapshot_key, key::esc});
    EXPECT_EQ(another_campus_screen(), 0);
    // Window-relative row, label column and label, field column; the window's
    // inside starts at screen row 2, column 5.
    struct Place {
        int row, label_col;
        std::string_view label;
        int field_col;
    };
    const Place places[] = {
        {4, 2, "OVK Applying to:", 19},
        {6, 8, "Alternate:", 19},
        {8, 13, "Term:", 19},
        {12, 14, "Is this your first application to this OVK?:", 59},
        {16, 12, "Major:", 19},
        {18, 2, "Alternate major:", 19},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(std::string(p.label));
        const int row = p.row + 2;
        EXPECT_EQ(snapshot_text(row, p.label_col + 5, static_cast<int>(p.label.size())), p.label);
        // For "OVK Applying to:", 16 characters at column 2, the blank is at 2 + 5 + 16 = 23 and
        // the field starts at 19 + 5 = 24. The longest label gives 14 + 5 + 44 = 63 and a field at
        // 64.
        const int blank_col = p.label_col + 5 + static_cast<int>(p.label.size());
        // This compares the table's own numbers; the checks after it tie them to what was drawn,
        // with the blank in the window's colour and the next cell in a field's.
        EXPECT_EQ(p.field_col + 5, blank_col + 1);
        EXPECT_EQ(snapshot().get(row, blank_col).ch, ' ');
        EXPECT_EQ(snapshot().get(row, blank_col).attr, 63);
        const TextAttr field_attr = snapshot().get(row, p.field_col + 5).attr;
        // Either field colour is accepted, since the test needs to know just that the cell belongs
        // to a field and not to the window, whose colour is 63.
        EXPECT_TRUE(field_attr == 112 || field_attr == 15) << int(field_attr);
    }
}

}  // namespace
