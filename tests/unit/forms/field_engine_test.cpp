// SPDX-License-Identifier: MIT
// The field entry engine driven through the headless backend: typing, the editing
// keys, moves between fields, the checks on leaving a field, acceptance and
// cancellation, and what the fields look like on the screen.
#include "forms/field_engine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <span>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../test_support.h"
#include "forms/help.h"
#include "forms/keyboard.h"
#include "forms/windows.h"
#include "platform/backend.h"
#include "platform/headless_backend.h"
#include "platform/key_script.h"

namespace {

// What validators and hooks saw, and what the validator answers.
struct Probe {
    // Counts calls, so a test can tell a check that never ran from one that ran and accepted the
    // text.
    int validate_calls = 0;
    std::string validated_text;
    // 0 accepts the text. A value from 1 up to the field's width refuses it and names the
    // position, counted from 1, where the cursor goes; other values refuse it at the first
    // position.
    int validate_result = 0;
    std::vector<std::string> events;  // "before:ROW", "after:ROW"
    std::vector<HelpCategory> hook_help;
} probe;

int recording_validator(const FieldDef&, char* text) {
    ++probe.validate_calls;
    probe.validated_text = text;
    return probe.validate_result;
}

// Reads the row through current_field(), so the event also proves that the engine made the hook's
// own field current before the call. The help category is noted before the hook overwrites it.
void before_hook() {
    probe.events.push_back("before:" + std::to_string(current_field()->row));
    probe.hook_help.push_back(current_help_category);
    // A hook that changes the current category does not change it for the field.
    make_help_category_current(999);
}

// Logs the row of the field being left. A log that named the next row would mean the engine had
// moved on before it called the hook.
void after_hook() {
    probe.events.push_back("after:" + std::to_string(current_field()->row));
}

class FieldEngine : public FormsTest {
  protected:
    // Cleaning both before and after a test keeps windows, engine state and probe values from
    // leaking either way, even when a failed assertion ends a test early.
    void SetUp() override { clean(); }
    void TearDown() override { clean(); }
    // Also called inside loops over cases, so that each case starts without a window and with a
    // fresh probe. Anything a case sets in the probe must therefore be set after this call.
    static void clean() {
        reset_forms();
        reset_field_engine();
        probe = Probe{};
    }

    // The keys of a key script, as the end-to-end runs write them.
    static void keys(std::string_view script, bool monochrome = false) {
        // A script that does not parse fails here and no keys are installed. The assertion returns
        // from this helper, not from the test that called it.
        KeyScript s = parse_key_script(script);
        ASSERT_EQ(s.error, "") << script;
        install_keys(s.keys, monochrome);
    }
    // Without a border, window rows and columns equal screen rows and columns, so the tests below
    // use the same numbers for a field's place and for what they read back from the screen.
    static void open_screen() { open_window(0, 0, 24, 79, border_none, 0x1F, 0x1F); }
    // Runs the newest form. -1 when the keys ran out: the form is then still open and
    // its state can be looked at.
    static int read() {
        // 0 means the form was accepted and 1 that Esc cancelled it. Running out of keys shows up
        // as InputEnded, and catching it here leaves the form attached to the window for
        // inspection.
        try {
            return static_cast<int>(form_read());
        } catch (const InputEnded&) {
            return -1;
        }
    }
    // Needs an open form. After acceptance or cancellation window_form() is null, so tests use
    // this before running a form or after read() gave -1.
    static InputForm& form() { return *window_form(); }
    // The working copy of the field the cursor is in. It differs from the caller's buffer while
    // the form runs, because typed text reaches that buffer on acceptance.
    static std::string edit_text() { return form().current->edit_buffer; }
    static TextAttr attr_at(int row, int col) { return screen().get(row, col).attr; }
};

// --- The whole form, as the student sees it -------------------------------------------

// Types into a small form and checks the buffers and the screen as the backend
// presents them.
TEST_F(FieldEngine, TypesIntoASmallFormAndShowsIt) {
    // The text after # in the script is commentary to the script's parser. Typing "smith" runs
    // over the "old" already there and Tab leaves the rest of the field blank.
    keys(R"("smith" Tab            # name, then the phone number
            "5105551234"           # the cursor jumps over ") " and "-" by itself
            "y" Enter)");
    open_screen();
    char name[11] = "old";
    char phone[11];
    char yes_no[2] = "N";
    KeyCode last_key = 0;
    // The first attribute is for fields at rest, the second for the field being edited.
    EXPECT_EQ(form_begin(0x70, 0x0F), FormResult::done);
    // Mode 1, the argument after the conversion, keeps the text already in the buffer and pads it
    // to the mask's width; mode 0 blanks the buffer instead, so the phone array below needs no
    // initial value.
    EXPECT_EQ(form_field(2, 10, name, "??????????", 'M', 1, nullptr, 100), FormResult::done);
    EXPECT_EQ(form_field(3, 10, phone, "'('###') '###'-'####", 0, 0, nullptr, 101),
              FormResult::done);
    EXPECT_EQ(form_field(4, 10, yes_no, "<YNyn>", 'U', 1, nullptr, 102), FormResult::done);
    EXPECT_EQ(form_key_filter(nullptr, &last_key), FormResult::done);
    // Drawn at once, before the form runs: mode 0 shows blanks between the literals.
    EXPECT_EQ(screen_text(3, 10, 14), "(   )    -    ");
    // Ten blanks for the 3 + 3 + 4 digit positions. The quoted literals show on the screen but
    // take no room in the buffer.
    EXPECT_STREQ(phone, "          ");
    EXPECT_EQ(read(), 0);

    EXPECT_STREQ(name, "Smith     ");
    EXPECT_STREQ(phone, "5105551234");
    EXPECT_STREQ(yes_no, "Y");
    EXPECT_EQ(last_key, key::enter);

    std::istringstream dump(dump_screen(screen()));
    std::vector<std::string> lines;
    for (std::string line; std::getline(dump, line);) lines.push_back(line);
    ASSERT_GE(lines.size(), 52u);
    EXPECT_EQ(lines[2].substr(10, 10), "Smith     ");
    EXPECT_EQ(lines[3].substr(10, 14), "(510) 555-1234");
    EXPECT_EQ(lines[4].substr(10, 1), "Y");
    // Every field ends drawn in the inactive attribute; the window keeps its own.
    const std::string& attrs = lines[26 + 3];
    std::string inactive;
    // An attribute takes two hex digits per cell, so the 14 cells of the phone field from column
    // 10 on are characters 20 to 47 of the attribute line.
    for (int i = 0; i < 14; ++i) inactive += "70";
    EXPECT_EQ(attrs.substr(2 * 10, 2 * 14), inactive);
    // Column 9 lies just left of the field, and its attribute shows that drawing the field did not
    // spill to the left.
    EXPECT_EQ(attrs.substr(2 * 9, 2), "1f");
    EXPECT_EQ(lines[51], "cursor 4 10 underline");  // Enter found the cursor on Y
}

TEST_F(FieldEngine, PhoneMaskStoresOnlyTheDigits) {
    keys(R"("510555123")");
    open_screen();
    // Filled with a visible character so that the blanking on definition can be seen.
    char phone[11] = "xxxxxxxxxx";
    EXPECT_EQ(form_begin(0x70, 0x0F), FormResult::done);
    EXPECT_EQ(form_field(0, 0, phone, "'('###') '###'-'####", 0, 0, nullptr, 0), FormResult::done);
    EXPECT_STREQ(phone, "          ");  // mode 0 blanks the buffer
    EXPECT_EQ(read(), -1);
    // Nine digits typed: the cursor stands on the tenth position, column 13.
    EXPECT_EQ(form().buffer_pos, 9);
    EXPECT_EQ(screen().cursor_col, 13);
    EXPECT_EQ(edit_text(), "510555123 ");
    // Buffer positions 0 to 2 show in columns 1 to 3, positions 3 to 5 in columns 6 to 8 and
    // positions 6 to 9 in columns 10 to 13; the literals fill the columns between.
    EXPECT_EQ(screen_text(0, 0, 14), "(510) 555-123 ");
    EXPECT_EQ(attr_at(0, 0), 0x0F);  // being edited: literals too
}

// A separator, or a blank in its place, is swallowed when it is typed where the mask has just
// passed a literal. In "555-123-4567" the third 5 carries the cursor over ") ", so the hyphen that
// follows meets a digit position but is dropped, and 1 lands on position 3. In "a b" with XX'-'XX
// the blank comes after one position, before the literal, and is stored as text.
TEST_F(FieldEngine, NumbersTypedAsTheyAreWrittenStoreOnlyTheirDigits) {
    struct Case {
        const char* mask;
        const char* typed;
        const char* stored;
    } cases[] = {
        {"'('###') '###'-'####", "(555) 123-4567", "5551234567"},
        {"'('###') '###'-'####", "555 123 4567", "5551234567"},
        {"'('###') '###'-'####", "555-123-4567", "5551234567"},
        {"'('###') '###'-'####", "5551234567", "5551234567"},
        {"###'-'##'-'####", "123-45-6789", "123456789"},
        {"###'-'##'-'####", "123 45 6789", "123456789"},
        {"<01>#'/'<0123>#'/'<01234567>#", "06/15/77", "061577"},
        {"<01>#'/'<0123>#'/'<01234567>#", "06 15 77", "061577"},
        {"#'.'##", "3.50", "350"},
        // A blank anywhere else is still typed.
        {"??????????", "AB CD", "AB CD     "},
        {"XX'-'XX", "a b", "a b "},
        // Blanks typed over a whole field, as the skip rules fill one, blank it and
        // go on to the next field.
        {"<01>#'/'<123456789>#", "    ", "    "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Enter accepts because this is the form's last field, so the stored text can be read from
        // the caller's array.
        keys(std::string("\"") + c.typed + "\" Enter");
        open_screen();
        char answer[16] = "";
        EXPECT_EQ(form_begin(0x70, 0x0F), FormResult::done);
        EXPECT_EQ(form_field(0, 0, answer, c.mask, 0, 0, nullptr, 0), FormResult::done);
        EXPECT_EQ(read(), 0);
        EXPECT_STREQ(answer, c.stored);
        // Acceptance removes the form but not its window, so the state is reset before the next
        // case opens its own.
        reset_forms();
    }
}

// The fields touch: the zip code fills columns 0 to 4, the hyphen stands in column 5 and the
// extension starts in column 6. The fifth digit moves the cursor into the extension by itself, and
// a hyphen or blank typed next is taken as the separator already passed. Tab is a deliberate move,
// so after it a blank counts as text and " 678" is stored.
TEST_F(FieldEngine, ASeparatorBetweenTwoFieldsIsPassedOverWhenTypedThroughTheFirst) {
    struct Case {
        const char* name;
        const char* keys;
        const char* zip;
        const char* extension;
    } cases[] = {
        {"a hyphen", R"("12345-6789" Enter)", "12345", "6789"},
        {"a blank", R"("12345 6789" Enter)", "12345", "6789"},
        {"blanks over both fields", R"("         " Enter)", "     ", "    "},
        // Moved into the extension by Tab, a blank there is typed as anywhere.
        {"a blank after Tab", R"("1234" Tab " 678" Enter)", "1234 ", " 678"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        keys(c.keys);
        open_screen();
        char zip[6] = "", extension[5] = "";
        EXPECT_EQ(form_begin(0x70, 0x0F), FormResult::done);
        EXPECT_EQ(form_field(0, 0, zip, "?????", 0, 0, nullptr, 0), FormResult::done);
        // The literal belongs to the second field's mask, so the separator is crossed in the
        // course of moving between fields rather than inside one.
        EXPECT_EQ(form_field(0, 5, extension, "'-'????", 0, 0, nullptr, 0), FormResult::done);
        EXPECT_EQ(read(), 0);
        EXPECT_STREQ(zip, c.zip);
        EXPECT_STREQ(extension, c.extension);
        reset_forms();
    }
}

TEST_F(FieldEngine, ARetypedSeparatorLeavesTheCursorWhereItStands) {
    // The raw string needs its own delimiter because the script itself contains a closing
    // parenthesis followed by a quote, which would end a plain raw string.
    keys(R"k("(55)")k");
    open_screen();
    char phone[11] = "";
    EXPECT_EQ(form_begin(0x70, 0x0F), FormResult::done);
    EXPECT_EQ(form_field(0, 0, phone, "'('###') '###'-'####", 0, 0, nullptr, 0), FormResult::done);
    EXPECT_EQ(read(), -1);
    EXPECT_EQ(form().buffer_pos, 2);  // ")" one digit early is refused by the digit position
    EXPECT_EQ(edit_text(), "55        ");
}

// A letter that expands into two needs two free positions. "stra" plus sharp s plus "e" is exactly
// the seven characters of "Strasse", whereas in a field of five one position is left after "stra",
// so nothing is stored and the bell rings once. The replacement is then converted and checked
// against the mask like a typed letter: n tilde becomes N under 'U', and e acute is refused with
// the bell in a digit field.
TEST_F(FieldEngine, AccentedLettersAreTypedAsTheirPlainLettersAndOtherCharactersRing) {
    struct Case {
        const char* name;
        const char* mask;
        char conversion;
        // Characters have a zero high byte here; a non-zero one is a scan code. That is why 0x00E0
        // rings as a character without a plain letter while 0x47E0 is ignored in silence.
        std::vector<KeyCode> keys;  // before the Enter that accepts
        const char* stored;
        // Tells a character that was refused with the bell from a key that is no character, which
        // the stored text alone cannot show.
        int bells;
    } cases[] = {
        {"i acute in a name",
         "??????????",
         'N',
         {'g', 'a', 'r', 'c', 0x00A1, 'a'},
         "Garcia    ",
         0},
        {"n tilde upper-cased", "UUUUUU", 'U', {'p', 'e', 0x00A4, 'a'}, "PENA  ", 0},
        {"sharp s where two positions remain",
         "???????",
         'M',
         {'s', 't', 'r', 'a', 0x00E1, 'e'},
         "Strasse",
         0},
        {"sharp s on the last position", "?????", 0, {'s', 't', 'r', 'a', 0x00E1}, "stra ", 1},
        {"AE ligature", "?????", 'U', {0x0092, 'r', 'o'}, "AERO ", 0},
        {"u umlaut in a letter field", "AAAA", 0, {'m', 0x0081, 'h'}, "muh ", 0},
        {"an accented letter in a digit field", "%%%%", 0, {'1', 0x0082, '2'}, "12  ", 1},
        {"Greek alpha has no plain letter", "????", 0, {'a', 0x00E0, 'b'}, "ab  ", 1},
        {"a line character", "????", 0, {0x00B3, 'x'}, "x   ", 1},
        // A key with a scan code is no character, whatever its low byte.
        {"a key with a scan code", "????", 0, {0x47E0, 'x'}, "x   ", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<KeyCode> k = c.keys;
        k.push_back(key::enter);
        // The backend is kept because it counts the bells.
        HeadlessBackend& b = install_keys(k);
        open_screen();
        char answer[16] = "";
        EXPECT_EQ(form_begin(0x70, 0x0F), FormResult::done);
        EXPECT_EQ(form_field(0, 0, answer, c.mask, c.conversion, 0, nullptr, 0), FormResult::done);
        EXPECT_EQ(read(), 0);
        EXPECT_STREQ(answer, c.stored);
        EXPECT_EQ(b.bells(), c.bells);
        reset_forms();
    }
}

namespace {
std::vector<QuietRefusal> refusals_seen;  // form_quiet_refusal() before each key
KeyCode recording_filter(int* done) {
    refusals_seen.push_back(form_quiet_refusal());
    const KeyCode k = get_key();
    if (k == key::pgdn) *done = 1;
    return k;
}
int refuse_xx(const FieldDef&, char* text) {
    if (text[0] == ' ') return 1;
    if (text[0] == 'X') return 1;
    if (text[0] == 'B') platform_bell();  // refused with the bell
    return text[0] == 'B' ? 1 : 0;
}
}  // namespace

TEST_F(FieldEngine, ARefusedMoveOrAcceptanceThatShowsNothingIsReportedToTheFilter) {
    using Q = QuietRefusal;
    struct Case {
        const char* name;
        const char* mask;
        std::vector<KeyCode> keys;  // the last is the one looked at; Esc cancels after
        Q expected;
    } cases[] = {
        {"a half-typed number and PgDn", "###", {'1', key::pgdn}, Q::unfinished},
        {"a half-typed number and Tab", "###", {'1', key::tab}, Q::unfinished},
        {"a half-typed number and Up", "###", {'1', key::up}, Q::unfinished},
        {"a blank answer its check refuses", "???", {key::shift_tab}, Q::blank},
        {"a text its check refuses", "???", {'X', key::enter}, Q::refused},
        {"a refusal with the bell", "???", {'B', key::enter}, Q::none},
        {"a move that is taken", "???", {'A', key::tab}, Q::none},
        {"a key that only moves the cursor", "###", {'1', key::home}, Q::none},
        {"typing into the last position", "???", {'X', 'X', 'X'}, Q::none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<KeyCode> k = c.keys;
        // Esc makes the filter run once more after the key under test, which records that key's
        // outcome, and it ends the form in spite of the refusal.
        k.push_back(key::esc);
        install_keys(k);
        open_screen();
        char a[4] = "", b[4] = "";
        EXPECT_EQ(form_begin(0x70, 0x0F), FormResult::done);
        EXPECT_EQ(form_field(0, 0, a, c.mask, 0, 0, refuse_xx, 0), FormResult::done);
        EXPECT_EQ(form_field(1, 0, b, "???", 0, 0, nullptr, 0), FormResult::done);
        EXPECT_EQ(form_key_filter(recording_filter, nullptr), FormResult::done);
        // Otherwise the entries of the previous case would still be in front and the count below
        // would be wrong.
        refusals_seen.clear();
        EXPECT_EQ(read(), 1);  // cancelled by the Esc
        // One entry for each key of the case and one for the Esc. The list must not be empty
        // before back() and front() are used.
        ASSERT_EQ(refusals_seen.size(), c.keys.size() + 1);
        EXPECT_EQ(refusals_seen.back(), c.expected);
        EXPECT_EQ(refusals_seen.front(), Q::none);
        reset_forms();
    }
}

// --- Validation on leaving a field -------------------------------------------------

TEST_F(FieldEngine, DigitFieldIsRefusedAtTheFirstBlankWithoutCallingTheValidator) {
    keys(R"("123" Tab)");
    open_screen();
    char a[6] = "", b[6] = "";
    EXPECT_EQ(form_begin(0x70, 0x0F), FormResult::done);
    EXPECT_EQ(form_field(0, 0, a, "#####", 0, 0, recording_validator, 0), FormResult::done);
    EXPECT_EQ(form_field(1, 0, b, "#####", 0, 0, nullptr, 0), FormResult::done);
    EXPECT_EQ(read(), -1);
    EXPECT_EQ(form().current->row, 0);
    EXPECT_EQ(form().buffer_pos, 3);
    EXPECT_EQ(screen().cursor_col, 3);
    EXPECT_EQ(probe.validate_calls, 0);
}

// An entirely blank field counts as unanswered, not as unfinished, so the mask lets it go. Whether
// an answer is required is left to the validator, which sees the full five blanks.
TEST_F(FieldEngine, BlankFieldPassesTheMaskAndIsStillValidated) {
    keys("Tab");
    open_screen();
    char a[6] = "", b[6] = "";
    EXPECT_EQ(form_begin(0x70, 0x0F), FormResult::done);
    EXPECT_EQ(form_field(0, 0, a, "#####", 0, 0, recording_validator, 0), FormResult::done);
    EXPECT_EQ(form_field(1, 0, b, "#####", 0, 0, nullptr, 0), FormResult::done);
    EXPECT_EQ(read(), -1);
    EXPECT_EQ(form().current->row, 1);
    EXPECT_EQ(probe.validate_calls, 1);
    EXPECT_EQ(probe.validated_text, "     ");
}

// The set is matched against both cases, and conversion changes what is stored: y becomes Y under
// 'U' while n stays n without it. x is outside the set, so the position stays blank.
TEST_F(FieldEngine, YesNoSetTakesEitherCaseAndUpperCaseConversion) {
    struct Case {
        const char* typed;
        char conversion;
        const char* stored;
    };
    const Case cases[] = {
        {"y", 'U', "Y"}, {"n", 0, "n"}, {"Y", 0, "Y"}, {"x", 'U', " "}, {" ", 'U', " "}};
    for (const auto& c : cases) {
        clean();
        keys(std::string("\"") + c.typed + "\" Enter");
        open_screen();
        char yn[2] = "";
        EXPECT_EQ(form_begin(0x70, 0x0F), FormResult::done);
        EXPECT_EQ(form_field(0, 0, yn, "<YNyn>", c.conversion, 0, nullptr, 0), FormResult::done);
        EXPECT_EQ(read(), 0) << c.typed;  // a blank field passes the check
        EXPECT_STREQ(yn, c.stored) << c.typed;
    }
}

// The validator's result counts from 1 and the cursor from 0, so 3 gives position 2 and 8 gives
// position 7, the last of eight. 9, 99 and -4 name no position in this field and fall back to 0.
TEST_F(FieldEngine, RefusalPutsTheCursorOnTheReportedPosition) {
    struct Case {
        int result;
        int position;
    };
    const Case cases[] = {{3, 2}, {1, 0}, {8, 7}, {9, 0}, {99, 0}, {-4, 0}};
    for (const auto& c : cases) {
        clean();
        // End moves to position 7 of the full field first, so a cursor found at 0 afterwards was
        // put there by the refusal.
        keys("End Tab");
        open_screen();
        // Has to follow clean(), which resets the probe and would make the validator accept.
        probe.validate_result = c.result;
        char a[9] = "abcdefgh", b[4] = "";
        EXPECT_EQ(form_begin(0x70, 0x0F), FormResult::done);
        EXPECT_EQ(form_field(0, 0, a, "????????", 0, 1, recording_validator, 0), FormResult::done);
        EXPECT_EQ(form_field(1, 0, b, "???", 0, 1, nullptr, 0), FormResult::done);
        EXPECT_EQ(read(), -1);
        EXPECT_EQ(form().current->row, 0) << c.result;
        EXPECT_EQ(form().buffer_pos, c.position) << c.result;
    }
}

int trimming_validator(const FieldDef&, char* text) {
    // As the screens' validators do: trailing blanks cut, or a shorter text written.
    std::strcpy(text, "ok");
    return 0;
}

// The engine restores the full width after the validator returns, in the stored answer and on the
// screen. Without that the old c would remain visible behind "ok".
TEST_F(FieldEngine, TextCutShortByTheValidatorIsPaddedAgain) {
    keys(R"("abc" Enter)");
    open_screen();
    char a[7] = "";
    EXPECT_EQ(form_begin(0x70, 0x0F), FormResult::done);
    EXPECT_EQ(form_field(0, 0, a, "??????", 0, 0, trimming_validator, 0), FormResult::done);
    EXPECT_EQ(read(), 0);
    EXPECT_STREQ(a, "ok    ");
    EXPECT_EQ(screen_text(0, 0, 6), "ok    ");
}

// End stands on position 4 and the refusal moves the cursor to 0, from where Ctrl-U blanks to the
// end of the field. Had the cursor stayed at 4, "abcd " would be left.
TEST_F(FieldEngine, CtrlUAfterARefusalBlanksFromTheRefusedPosition) {
    keys("End Tab C-U");
    open_screen();
    probe.validate_result = 1;
    char a[6] = "abcde", b[2] = "";
    EXPECT_EQ(form_begin(0x70, 0x0F), FormResult::done);
    EXPECT_EQ(form_field(0, 0, a, "?????", 0, 1, recording_validator, 0), FormResult::done);
    EXPECT_EQ(form_field(1, 0, b, "?", 0, 1, nullptr, 0), FormResult::done);
    EXPECT_EQ(read(), -1);
    EXPECT_EQ(edit_text(), "     ");
}

// --- Conversions ----------------------------------------------------------------

TEST_F(FieldEngine, ConvertsTypedCharacters) {
    struct Case {
        const char* mask;
        char conversion;
        const char* typed;
        const char* stored;
    };
    const Case cases[] = {
        {"????????????", 'M', "hello world", "Hello World "},
        {"????????????", 'M', "a,b-c.d/e_f", "A,B-C.D/E_F "},
        {"????????????", 'M', "o'neil", "O'neil      "},
        {"????????????", 'M', "HELLO", "Hello       "},
        {"????????????", 'N', "mcDonald", "McDonald    "},
        {"????????????", 'N', "MCDONALD", "Mcdonald    "},
        {"????????????", 'N', "o'Neil", "O'Neil      "},
        {"????????????", 'N', "O'NEIL", "O'Neil      "},
        {"????????????", 'N', "deLa cruz", "DeLa Cruz   "},
        {"????????????", 'N', "x`Y", "X`Y         "},
        {"????????????", 'U', "abc-1", "ABC-1       "},
        {"????????????", 'L', "ABC-1", "abc-1       "},
        {"UUUU", 0, "ab1c", "ABC "},  // U element; the digit is refused
        {"LLLL", 0, "AB C", "ab c"},
        {"MMMMMM", 0, "ab cd", "Ab Cd "},
        {"LLLL", 'U', "ab", "AB  "},  // upper case wins over lower case
        {"MMMM", 'U', "ab", "AB  "},  // mixed first, then upper case
    };
    for (const auto& c : cases) {
        clean();
        // No Enter follows, so the form stays open and the converted text is read from the edit
        // buffer.
        keys(std::string("\"") + c.typed + "\"");
        open_screen();
        char buf[16] = "";
        EXPECT_EQ(form_begin(0x70, 0x0F), FormResult::done);
        EXPECT_EQ(form_field(0, 0, buf, c.mask, c.conversion, 0, nullptr, 0), FormResult::done);
        EXPECT_EQ(read(), -1);
        EXPECT_EQ(edit_text(), c.stored) << c.typed << " with " << c.conversion;
    }
}

// Conversion applies to characters as they are typed. End goes to position 3, just behind "abc",
// and the x typed there becomes X while the old letters keep their case.
TEST_F(FieldEngine, TextAlreadyThereIsNotConverted) {
    keys(R"(End "x" Enter)");
    open_screen();
    char buf[7] = "abc";
    EXPECT_EQ(form_begin(0x70, 0x0F), FormResult::done);
    EXPECT_EQ(form_field(0, 0, buf, "??????", 'U', 1, nullptr, 0), FormResult::done);
    EXPECT_EQ(read(), 0);
    EXPECT_STREQ(buf, "abcX  ");
}

// The mask element and the conversion letter are two ways to ask for hidden input. Both must keep
// the text out of the screen cells and still store it.
TEST_F(FieldEngine, PasswordShowsBlanksAndStoresTheText) {
    struct Case {
        const char* mask;
        char conversion;
    };
    for (const Case c : {Case{"PPPP", 0}, Case{"????", 'P'}}) {
        clean();
        keys(R"("ab1" Enter)");
        open_screen();
        char buf[5] = "";
        EXPECT_EQ(form_begin(0x70, 0x0F), FormResult::done);
        EXPECT_EQ(form_field(0, 0, buf, c.mask, c.conversion, 0, nullptr, 0), FormResult::done);
        EXPECT_EQ(read(), 0);
        EXPECT_STREQ(buf, "ab1 ") << c.mask;
        EXPECT_EQ(screen_text(0, 0, 4), "    ") << c.mask;
    }
}

// --- Editing keys within one field ------------------------------------------------

struct EditCase {
    const char* start;  // mode 1 text of a ten-position field
    const char* keys;
    const char* text;
    int cursor;
};

// Editing starts in overwrite mode and Ins toggles it. The mode decides how a gap is treated: with
// the cursor on the d of "abcdef", Backspace blanks the c and gives "ab def", while in insert mode
// the rest moves left and gives "abdef". Typing XY at position 1 of a full field in insert mode
// pushes the last two characters out, and "aXYbcdefgh" remains.
TEST_F(FieldEngine, EditingKeysInOneField) {
    // Ctrl-Backspace erases back to the start of the word: from position 6 of "abc defgh" it
    // removes "de" and stops at 4. Ctrl-T works forward from the cursor and takes the blanks
    // behind the word too, so at 0 "abc def" becomes "def", but at 5 it leaves "abc d". Ctrl-R
    // brings back the text the field had on entry and leaves the cursor where the typing took it.
    const EditCase cases[] = {
        {"abc", "End", "abc       ", 3},         // after the last non-blank
        {"abc", "End End", "abc       ", 9},     // already there: the last position
        {"", "End", "          ", 9},            // blank field: the last position
        {"abcdefghij", "End", "abcdefghij", 9},  // last character not blank
        {"abc", "End Home", "abc       ", 0},
        {"abc", "Right Right Left", "abc       ", 1},
        {"abc def", "End C-Left", "abc def   ", 4},       // the word before
        {"abc def", "End Left C-Left", "abc def   ", 4},  // the current word
        {"abc def", "End C-Left C-Left", "abc def   ", 0},
        {"abc def", "C-Right", "abc def   ", 4},
        {"abcdef", "Right Del", "acdef     ", 1},
        {"abcdefghij", "Ins \"X\"", "Xabcdefghi", 1},  // the last character is lost
        {"abcdefghij", "Right Ins \"XY\"", "aXYbcdefgh", 3},
        {"abcdefghij", "Ins Ins \"X\"", "Xbcdefghij", 1},
        {"abcdef", "\"XY\"", "XYcdef    ", 2},
        {"abcdef", "Right*3 BSpace", "ab def    ", 2},
        {"abcdef", "Right*3 Ins BSpace", "abdef     ", 2},
        {"abcdef", "BSpace", "abcdef    ", 0},  // first position of the first field
        {"abc def", "End C-BSpace", "abc       ", 4},
        {"abc defgh", "Right*6 Ins C-BSpace", "abc fgh   ", 4},  // the gap closes
        {"abc defgh", "Right*6 C-BSpace", "abc   fgh ", 4},
        {"abc def", "C-BSpace", "abc def   ", 0},
        {"abc def", "C-T", "def       ", 0},
        {"abc def", "Right*5 C-T", "abc d     ", 5},
        {"abcdef", "Right*2 C-U", "ab        ", 2},
        {"abc", "\"xyz\" C-R", "abc       ", 3},
        {"abc", "PgUp PgDn F2 0x3D00 0x011E", "abc       ", 0},  // ignored keys
    };
    for (const auto& c : cases) {
        clean();
        keys(c.keys);
        open_screen();
        char buf[11];
        std::strcpy(buf, c.start);
        EXPECT_EQ(form_begin(0x70, 0x0F), FormResult::done);
        EXPECT_EQ(form_field(0, 0, buf, "??????????", 0, 1, nullptr, 0), FormResult::done);
        EXPECT_EQ(read(), -1);
        EXPECT_EQ(edit_text(), c.text) << c.start << " / " << c.keys;
        EXPECT_EQ(form().buffer_pos, c.cursor) << c.start << " / " << c.keys;
        // Compares the screen with the edit buffer's expected text, so a key that changes the
        // buffer without redrawing fails here.
        EXPECT_EQ(screen_text(0, 0, 10), c.text) << c.start << " / " << c.keys;
        EXPECT_EQ(screen().cursor_col, c.cursor) << c.start << " / " << c.keys;
    }
}

// This mask has no literal that a hyphen could repeat, so it is refused like the letter. Neither
// takes up a position, and the three digits end up side by side.
TEST_F(FieldEngine, RejectedCharactersAreIgnored) {
    keys(R"("1a2-3")");
    open_screen();
    char buf[6] = "";
    EXPECT_EQ(form_begin(0x70, 0x0F), FormResult::done);
    EXPECT_EQ(form_field(0, 0, buf, "#####", 0, 0, nullptr, 0), FormResult::done);
    EXPECT_EQ(read(), -1);
    EXPECT_EQ(edit_text(), "123  ");
    EXPECT_EQ(form().buffer_pos, 3);
}

// There is no next field to go to, so 4 replaces 3 and 5 replaces 4 on position 2, which leaves
// "125".
TEST_F(FieldEngine, TypingStaysOnTheLastPositionOfTheLastField) {
    keys(R"("12345")");
    open_screen();
    char buf[4] = "";
    EXPECT_EQ(form_begin(0x70, 0x0F), FormResult::done);
    EXPECT_EQ(form_field(0, 0, buf, "###", 0, 0, nullptr, 0), FormResult::done);
    EXPECT_EQ(read(), -1);
    EXPECT_EQ(edit_text(), "125");
    EXPECT_EQ(form().buffer_pos, 2);
}

TEST_F(FieldEngine, InsertModeShowsABlockCursor) {
    keys("Ins");
    open_screen();
    char buf[4] = "";
    EXPECT_EQ(form_begin(0x70, 0x0F), FormResult::done);
    EXPECT_EQ(form_field(0, 0, buf, "###", 0, 0, nullptr, 0), FormResult::done);
    EXPECT_EQ(read(), -1);
    EXPECT_EQ(screen().cursor_shape, CursorShape::block);
    // Starts over from a known mode. If insert mode were carried over from the first half, the two
    // Ins keys would end in it again instead of in overwrite mode.
    clean();
    keys("Ins Ins");
    open_screen();
    EXPECT_EQ(form_begin(0x70, 0x0F), FormResult::done);
    EXPECT_EQ(form_field(0, 0, buf, "###", 0, 0, nullptr, 0), FormResult::done);
    EXPECT_EQ(read(), -1);
    EXPECT_EQ(screen().cursor_shape, CursorShape::underline);
}

// --- Moves between fields --------------------------------------------------------

struct MoveCase {
    // Given without padding, like the results; the test pads the expected texts to five positions
    // before comparing.
    const char* texts[3];  // three five-position fields on rows 0, 1 and 2
    const char* keys;
    const char* result[3];
    int field;  // row of the field the cursor ends in
    int cursor;
};

// Moves wrap around at both ends of the form for Tab and back Tab. Ctrl-Right passes on to the
// next field when the word it finds starts on the last position, as in "abc d". Backspace at the
// start of a field goes to the previous field's End position: for the full "abcde" that is
// position 4, where the e is erased, but for "ab" it is the blank position 2, so no text is lost.
// Ctrl-Y blanks from the cursor through the later fields and leaves row 0 alone.
TEST_F(FieldEngine, MovesBetweenFields) {
    const MoveCase cases[] = {
        {{"", "", ""}, "Tab", {"", "", ""}, 1, 0},
        {{"", "", ""}, "Tab*3", {"", "", ""}, 0, 0},  // after the last: the first
        {{"", "", ""}, "BTab", {"", "", ""}, 2, 0},   // before the first: the last
        {{"", "", ""}, "Enter", {"", "", ""}, 1, 0},  // not the last field: as Tab
        {{"", "", ""}, "Tab Left", {"", "", ""}, 0, 4},
        {{"abcde", "", ""}, "Right*4", {"abcde", "", ""}, 0, 4},
        {{"abcde", "", ""}, "Right*5", {"abcde", "", ""}, 1, 0},
        {{"", "", ""}, "Tab C-Left", {"", "", ""}, 0, 4},
        {{"ab cd", "", ""}, "C-Right", {"ab cd", "", ""}, 0, 3},
        {{"ab cd", "", ""}, "C-Right C-Right", {"ab cd", "", ""}, 1, 0},
        {{"abc d", "", ""}, "C-Right", {"abc d", "", ""}, 1, 0},  // lands on the last
        {{"", "", ""}, "Tab Tab Right C-Home", {"", "", ""}, 0, 0},
        {{"", "", ""}, "C-End", {"", "", ""}, 2, 4},
        // Backspace on a field's first position: the previous field's End position,
        // then the erase there.
        {{"abcde", "xyz", ""}, "Tab BSpace", {"abcd ", "xyz", ""}, 0, 4},
        {{"ab", "xyz", ""}, "Tab BSpace", {"ab", "xyz", ""}, 0, 2},
        {{"ab", "xyz", ""}, "Tab C-BSpace", {"ab", "xyz", ""}, 0, 2},
        {{"abcde", "fghij", "klmno"}, "Tab Right*2 C-Y", {"abcde", "fg", ""}, 1, 2},
        {{"", "", ""}, "\"123456\"", {"12345", "6", ""}, 1, 1},
        {{"", "abc", ""}, "Ins Tab \"X\"", {"", "Xbc", ""}, 1, 1},  // insert ends on leaving
    };
    for (const auto& c : cases) {
        clean();
        keys(c.keys);
        open_screen();
        char bufs[3][6];
        EXPECT_EQ(form_begin(0x70, 0x0F), FormResult::done);
        for (int i = 0; i < 3; ++i) {
            std::strcpy(bufs[i], c.texts[i]);
            EXPECT_EQ(form_field(i, 0, bufs[i], "?????", 0, 1, nullptr, 0), FormResult::done);
        }
        EXPECT_EQ(read(), -1);
        int i = 0;
        // The fields are linked in the order they were defined. Their edit buffers are compared,
        // because the caller's arrays do not have the typed text while the form is open.
        for (FieldDef* d = form().first_field; d != nullptr; d = d->next, ++i) {
            std::string expected = c.result[i];
            expected.resize(5, ' ');
            EXPECT_EQ(d->edit_buffer, expected) << c.keys << " field " << i;
        }
        EXPECT_EQ(form().current->row, c.field) << c.keys;
        EXPECT_EQ(form().buffer_pos, c.cursor) << c.keys;
    }
}

int refuse_at_two(const FieldDef&, char*) {
    return 2;
}

// Backspace on the first position of row 1 tries to leave for row 0, the validator refuses and
// puts the cursor on position 1, and the erase still takes place there: the x goes and "w yz"
// remains. The field above keeps its text and stays unvisited.
TEST_F(FieldEngine, RefusedBackspaceMoveErasesAtTheRefusedPosition) {
    keys("Tab BSpace");
    open_screen();
    char a[5] = "abcd", b[5] = "wxyz";
    EXPECT_EQ(form_begin(0x70, 0x0F), FormResult::done);
    EXPECT_EQ(form_field(0, 0, a, "????", 0, 1, nullptr, 0), FormResult::done);
    EXPECT_EQ(form_field(1, 0, b, "????", 0, 1, refuse_at_two, 0), FormResult::done);
    EXPECT_EQ(read(), -1);
    EXPECT_EQ(form().current->row, 1);
    EXPECT_EQ(form().buffer_pos, 1);
    EXPECT_EQ(edit_text(), "w yz");
}

// Ctrl-Enter accepts from the first field without visiting the second; plain Enter does so from
// the last field, so the script tabs there first. The key that ended the form is passed back, so
// the caller can tell the two apart.
TEST_F(FieldEngine, EnterOnTheLastFieldAndCtrlEnterAcceptTheForm) {
    for (const char* script : {"Tab Enter", "C-Enter"}) {
        clean();
        keys(script);
        open_screen();
        char a[3] = "ab", b[3] = "cd";
        KeyCode last_key = 0;
        EXPECT_EQ(form_begin(0x70, 0x0F), FormResult::done);
        EXPECT_EQ(form_field(0, 0, a, "??", 0, 1, nullptr, 0), FormResult::done);
        EXPECT_EQ(form_field(1, 0, b, "??", 0, 1, nullptr, 0), FormResult::done);
        EXPECT_EQ(form_key_filter(nullptr, &last_key), FormResult::done);
        EXPECT_EQ(read(), 0) << script;
        EXPECT_EQ(last_key, std::string(script) == "C-Enter" ? key::ctrl_enter : key::enter);
        EXPECT_EQ(window_form(), nullptr);  // the form is gone
    }
}

// Fields for the Up and Down search:
//   row 0: A at columns 0-4, B at columns 20-24
//   row 1: E at columns 60-64 (the nearest row wins over nearer columns)
//   row 3: C at columns 10-14 (the start field)
//   row 5: D at columns 2-6 and F at columns 18-22
struct GeometryCase {
    const char* keys;
    // The letter of the field that must be current at the end.
    char field;
    int cursor;
};

// The nearest row is chosen first, then within it the field whose span lies nearest to the
// cursor's column. From column 10, D ends at 6 and is 4 away while F begins at 18 and is 8 away.
// From column 12 both are 6 away and F wins as the later one. From column 60, B ends at 24 and A
// at 4, so B is nearer and the cursor lands on its last position.
TEST_F(FieldEngine, UpAndDownFindTheNearestFieldAndPreferTheLaterOnATie) {
    const GeometryCase cases[] = {
        {"Up", 'E', 0},            // row 1 is nearer than row 0
        {"Up Up", 'B', 4},         // column 60: B is nearer than A; its last position
        {"Down", 'D', 4},          // column 10: D (distance 4) before F (8)
        {"Right*2 Down", 'F', 0},  // column 12: 6 and 6, the later defined wins
        {"Right*4 Down", 'F', 0},  // column 14: F is nearer (4 against 8)
        {"Down Up", 'C', 0},       // column 6: C's first position at or right of it
    };
    for (const auto& c : cases) {
        clean();
        // The blank fields let the Tabs pass, so the search begins on C at column 10.
        keys(std::string("Tab*5 ") + c.keys);  // C is the sixth field defined below
        open_screen();
        char bufs[6][6] = {};
        struct Place {
            char name;
            int row, col;
        };
        // D has to come before F, since the tie is decided by the order of definition, and C comes
        // last to keep that order distinct from the order of the rows.
        const Place places[] = {{'A', 0, 0}, {'B', 0, 20}, {'E', 1, 60},
                                {'D', 5, 2}, {'F', 5, 18}, {'C', 3, 10}};
        EXPECT_EQ(form_begin(0x70, 0x0F), FormResult::done);
        // The letter is stored as the help category, which the engine keeps with the field, so the
        // current field can be named afterwards.
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(form_field(places[i].row, places[i].col, bufs[i], "?????", 0, 0, nullptr,
                                 static_cast<HelpCategory>(places[i].name)),
                      FormResult::done);
        EXPECT_EQ(read(), -1);
        EXPECT_EQ(static_cast<char>(form().current->help), c.field) << c.keys;
        EXPECT_EQ(form().buffer_pos, c.cursor) << c.keys;
    }
}

// Although Up finds nothing, the engine goes through a complete leave and re-entry: one
// validation, the after hook, then the before hook again. The cursor returns to position 2.
TEST_F(FieldEngine, NoFieldAboveLeavesAndEntersTheFieldAgain) {
    keys("Right*2 Up");
    open_screen();
    char a[6] = "";
    EXPECT_EQ(form_begin(0x70, 0x0F), FormResult::done);
    EXPECT_EQ(form_field(0, 0, a, "?????", 0, 0, recording_validator, 7), FormResult::done);
    EXPECT_EQ(field_hooks(before_hook, after_hook), FormResult::done);
    EXPECT_EQ(read(), -1);
    EXPECT_EQ(form().buffer_pos, 2);
    EXPECT_EQ(probe.validate_calls, 1);
    const std::vector<std::string> expected = {"before:0", "after:0", "before:0"};
    EXPECT_EQ(probe.events, expected);
}

// --- Hooks, help categories and the key filter ---------------------------------------

TEST_F(FieldEngine, HooksRunWithTheirFieldCurrentAndCannotChangeTheHelpCategory) {
    keys("Tab Enter");
    open_screen();
    char a[3] = "", b[3] = "";
    EXPECT_EQ(form_begin(0x70, 0x0F), FormResult::done);
    EXPECT_EQ(form_field(0, 0, a, "??", 0, 0, nullptr, 300), FormResult::done);
    EXPECT_EQ(field_hooks(before_hook, after_hook), FormResult::done);
    EXPECT_EQ(form_field(1, 0, b, "??", 0, 0, nullptr, 301), FormResult::done);
    EXPECT_EQ(field_hooks(before_hook, after_hook), FormResult::done);
    EXPECT_EQ(read(), 0);
    const std::vector<std::string> expected = {"before:0", "after:0", "before:1", "after:1"};
    EXPECT_EQ(probe.events, expected);
    const std::vector<HelpCategory> help = {300, 301};
    // The hooks saw 300 and 301, so the category is set before the hook runs.
    EXPECT_EQ(probe.hook_help, help);
    // The hook had switched the category to 999, and the engine put the field's own one back after
    // it.
    EXPECT_EQ(current_help_category, 301);
}

void skip_me() {
    // The pushed key is read after the hook returns and acts like a Tab by the user, so the field
    // is left in the normal way, checks included.
    push_key(key::tab);
}

// The script has one Tab, which leads from row 0 to row 1; the hook supplies the second one, which
// leads on to row 2.
TEST_F(FieldEngine, BeforeHookPushingTabPassesOverItsField) {
    keys("Tab");
    open_screen();
    char a[3] = "", b[3] = "", c[3] = "";
    EXPECT_EQ(form_begin(0x70, 0x0F), FormResult::done);
    EXPECT_EQ(form_field(0, 0, a, "??", 0, 0, nullptr, 0), FormResult::done);
    EXPECT_EQ(form_field(1, 0, b, "??", 0, 0, nullptr, 0), FormResult::done);
    EXPECT_EQ(field_hooks(skip_me, nullptr), FormResult::done);
    EXPECT_EQ(form_field(2, 0, c, "??", 0, 0, nullptr, 0), FormResult::done);
    EXPECT_EQ(read(), -1);
    EXPECT_EQ(form().current->row, 2);
}

// As the screens' filter does with PgDn: the form ends with the key.
KeyCode ending_filter(int* done) {
    const KeyCode k = get_key();
    if (k == key::pgdn) *done = 1;
    return k;
}

// The form is accepted from its first field. Row 1 is never entered, and its "zz" has the padding
// it got when it was defined.
TEST_F(FieldEngine, KeyFilterEndsTheFormWithItsKey) {
    keys(R"("ab" PgDn)");
    open_screen();
    char a[4] = "", b[4] = "zz";
    KeyCode last_key = 0;
    EXPECT_EQ(form_begin(0x70, 0x0F), FormResult::done);
    EXPECT_EQ(form_field(0, 0, a, "???", 0, 0, nullptr, 0), FormResult::done);
    EXPECT_EQ(form_field(1, 0, b, "???", 0, 1, nullptr, 0), FormResult::done);
    EXPECT_EQ(form_key_filter(ending_filter, &last_key), FormResult::done);
    EXPECT_EQ(read(), 0);
    EXPECT_STREQ(a, "ab ");
    EXPECT_STREQ(b, "zz ");
    EXPECT_EQ(last_key, key::pgdn);
}

// One digit of three is unfinished, so the request to end is turned down and the form runs on
// until the keys are used up. The typed 1 stays in the edit buffer and the caller's array keeps
// its blanks.
TEST_F(FieldEngine, KeyFilterEndingIsRefusedByTheMaskCheck) {
    keys(R"("1" PgDn)");
    open_screen();
    char a[4] = "";
    KeyCode last_key = 0;
    EXPECT_EQ(form_begin(0x70, 0x0F), FormResult::done);
    EXPECT_EQ(form_field(0, 0, a, "###", 0, 0, nullptr, 0), FormResult::done);
    EXPECT_EQ(form_key_filter(ending_filter, &last_key), FormResult::done);
    EXPECT_EQ(read(), -1);
    EXPECT_EQ(last_key, key::pgdn);  // kept although the form goes on
    EXPECT_EQ(form().buffer_pos, 1);
    EXPECT_STREQ(a, "   ");
}

// --- Cancelling ----------------------------------------------------------------

TEST_F(FieldEngine, EscLeavesEveryAnswerAsItWas) {
    keys(R"("xy" Tab C-U "q" Tab "zzz" Esc)");
    open_screen();
    char a[5] = "abcd", b[5] = "efgh", c[5] = "";
    KeyCode last_key = 0;
    EXPECT_EQ(form_begin(0x70, 0x0F), FormResult::done);
    EXPECT_EQ(form_field(0, 0, a, "????", 0, 1, nullptr, 0), FormResult::done);
    EXPECT_EQ(form_field(1, 0, b, "????", 0, 1, nullptr, 0), FormResult::done);
    EXPECT_EQ(field_hooks(nullptr, after_hook), FormResult::done);
    EXPECT_EQ(form_field(2, 0, c, "????", 0, 1, nullptr, 0), FormResult::done);
    EXPECT_EQ(field_hooks(nullptr, after_hook), FormResult::done);
    EXPECT_EQ(form_key_filter(nullptr, &last_key), FormResult::done);
    EXPECT_EQ(read(), 1);
    EXPECT_STREQ(a, "abcd");
    EXPECT_STREQ(b, "efgh");
    // Four blanks instead of an empty string, because the padding took place on definition and is
    // not undone by cancelling.
    EXPECT_STREQ(c, "    ");
    EXPECT_EQ(last_key, key::esc);
    EXPECT_EQ(screen_text(0, 0, 4), "abcd");
    EXPECT_EQ(screen_text(1, 0, 4), "efgh");
    EXPECT_EQ(screen_text(2, 0, 4), "    ");
    EXPECT_EQ(attr_at(2, 0), 0x70);
    const std::vector<std::string> expected = {"after:1", "after:2"};  // no validation
    EXPECT_EQ(probe.events, expected);
}

// The key is swallowed without effect, so the input ends with the form still open instead of a
// result of 1.
TEST_F(FieldEngine, EscIsIgnoredWhileDisabled) {
    keys("Esc");
    open_screen();
    esc_enabled = false;
    char a[3] = "";
    EXPECT_EQ(form_begin(0x70, 0x0F), FormResult::done);
    EXPECT_EQ(form_field(0, 0, a, "??", 0, 0, nullptr, 0), FormResult::done);
    EXPECT_EQ(read(), -1);
    EXPECT_NE(window_form(), nullptr);
}

// --- Buffers and definitions -------------------------------------------------------

TEST_F(FieldEngine, ModeOneCutsOrPadsTheBufferBeforeDrawing) {
    struct Case {
        const char* start;
        const char* fitted;
    };
    for (const Case c : {Case{"abcdefgh", "abcde"}, Case{"ab", "ab   "}, Case{"", "     "}}) {
        clean();
        open_screen();
        char buf[9];
        std::strcpy(buf, c.start);
        EXPECT_EQ(form_begin(0x70, 0x0F), FormResult::done);
        EXPECT_EQ(form_field(0, 0, buf, "?????", 0, 1, nullptr, 0), FormResult::done);
        EXPECT_STREQ(buf, c.fitted) << c.start;
        // Reads one cell past the field: with "abcdefgh" an f in column 5 would show that the cut
        // came after the drawing.
        EXPECT_EQ(screen_text(0, 0, 6), std::string(c.fitted) + " ") << c.start;
        EXPECT_STREQ(find_field_at(0, 0)->edit_buffer, c.fitted);
    }
}

// Four positions are read and the fifth byte receives the terminator, so the e is overwritten and
// nothing beyond the array is looked at.
TEST_F(FieldEngine, ModeOneBufferWithoutTerminatorIsReadOnlyToItsWidth) {
    open_screen();
    char buf[5] = {'a', 'b', 'c', 'd', 'e'};  // no terminator anywhere
    EXPECT_EQ(form_begin(0x70, 0x0F), FormResult::done);
    EXPECT_EQ(form_field(0, 0, buf, "????", 0, 1, nullptr, 0), FormResult::done);
    // The explicit length makes the comparison include the terminator, which an ordinary string
    // literal would stop at.
    EXPECT_EQ(std::string(buf, 5), std::string("abcd\0", 5));
}

// The border takes one cell on each side, leaving screen rows 6 to 9 and columns 11 to 29. Row 4
// and column 19 are therefore the first ones outside, counted from 0.
TEST_F(FieldEngine, FieldsMustLieInsideTheWindow) {
    open_window(5, 10, 10, 30, border_single, 0x1F, 0x1F);  // inner 4 rows, 19 columns
    char buf[6] = "abc";
    EXPECT_EQ(form_begin(0x70, 0x0F), FormResult::done);
    EXPECT_EQ(form_field(4, 0, buf, "?????", 0, 1, nullptr, 0), FormResult::outside_window);
    EXPECT_EQ(form_field(0, 19, buf, "?????", 0, 1, nullptr, 0), FormResult::outside_window);
    EXPECT_EQ(form_field(-1, 0, buf, "?????", 0, 1, nullptr, 0), FormResult::outside_window);
    EXPECT_STREQ(buf, "abc");  // nothing defined, nothing written
    EXPECT_EQ(form().first_field, nullptr);
    // A field that starts inside but reaches past the edge is defined and cut.
    EXPECT_EQ(form_field(3, 16, buf, "?????", 0, 1, nullptr, 0), FormResult::done);
    // Inner row 3 and column 16 are screen row 9 and column 27. Three cells are left up to column
    // 29, so "abc" shows and the last two positions are cut.
    EXPECT_EQ(screen_text(9, 27, 3), "abc");
    EXPECT_EQ(screen().get(9, 30).ch, 0xB3);  // the border stays
}

// An unknown element, an unclosed quote and a null mask are all refused before anything is
// written; with mode 0 the buffer would otherwise have been blanked.
TEST_F(FieldEngine, InvalidMaskDefinesNoField) {
    open_screen();
    char buf[6] = "abc";
    EXPECT_EQ(form_begin(0x70, 0x0F), FormResult::done);
    EXPECT_EQ(form_field(0, 0, buf, "##B##", 0, 0, nullptr, 0), FormResult::invalid_mask);
    EXPECT_EQ(form_field(0, 0, buf, "'abc", 0, 0, nullptr, 0), FormResult::invalid_mask);
    EXPECT_EQ(form_field(0, 0, buf, nullptr, 0, 0, nullptr, 0), FormResult::invalid_mask);
    EXPECT_STREQ(buf, "abc");
    EXPECT_EQ(find_field_at(0, 0), nullptr);
    // The form exists but has no field to attach hooks to, which is reported differently from a
    // missing form.
    EXPECT_EQ(field_hooks(before_hook, nullptr), FormResult::no_field);
}

// A mask needs one byte per position plus one for the terminator. Five positions fit the six bytes
// exactly and six do not. The last mask shows several literal characters, but its five digit
// positions are what counts.
TEST_F(FieldEngine, MaskWiderThanItsAnswerDefinesNoFieldAndWritesNothing) {
    open_screen();
    struct Case {
        const char* mask;
        FormResult expected;
    } cases[] = {
        {"?????", FormResult::done},                          // five positions, six bytes: fits
        {"??????", FormResult::mask_too_wide},                // one past the terminator
        {"'('###') '###'-'####", FormResult::mask_too_wide},  // ten positions
        {"'(('#####'))'", FormResult::done},                  // literals take no room
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        // Both members are char arrays, so next follows answer without a gap and a write one byte
        // too far would change its first letter.
        struct {
            char answer[6];
            char next[4];
        } record = {"abc", "xyz"};
        EXPECT_EQ(form_begin(0x70, 0x0F), FormResult::done);
        EXPECT_EQ(form_field(0, 0, record.answer, c.mask, 0, 0, nullptr, 0), c.expected);
        EXPECT_STREQ(record.next, "xyz");  // the neighbour is never touched
        if (c.expected != FormResult::done) {
            EXPECT_STREQ(record.answer, "abc");
            EXPECT_EQ(form().first_field, nullptr);
        } else {
            // The field remembers the size of the whole array, 6, and not the five positions of
            // its mask.
            EXPECT_EQ(form().first_field->user_size, sizeof record.answer);
        }
        // The next case needs a window without a form. The last pass leaves one open for the
        // checks after the loop.
        reset_windows();
        reset_field_engine();
        open_screen();
    }
    // The single byte is taken up by the terminator, so not even one position fits. An empty span
    // is reported as an invalid mask instead.
    char none[1] = "";
    EXPECT_EQ(form_begin(0x70, 0x0F), FormResult::done);
    EXPECT_EQ(form_field(0, 0, none, "?", 0, 0, nullptr, 0), FormResult::mask_too_wide);
    EXPECT_EQ(form_field(0, 0, std::span<char>(), "?", 0, 0, nullptr, 0), FormResult::invalid_mask);
}

namespace {
// Filled by a plain function, so it lives outside the test, which has to empty it first.
std::vector<std::pair<FormResult, std::string>> faults;
void record_fault(FormResult result, const char* mask) {
    // A null mask is recorded as an empty string, because a std::string must not be built from a
    // null pointer.
    faults.emplace_back(result, mask != nullptr ? mask : "");
}
}  // namespace

// Four results are handed over and two are recorded: those equal to done pass through without a
// call, and the refusals arrive in order with the mask given alongside.
TEST_F(FieldEngine, RequireDoneHandsEveryRefusalToTheFaultHandler) {
    faults.clear();
    const FormFaultFn before = set_form_fault_handler(record_fault);
    open_screen();
    char answer[3] = "";
    require_done(form_begin(0x70, 0x0F));
    require_done(form_field(0, 0, answer, "??", 0, 0, nullptr, 0), "??");
    require_done(form_field(0, 0, answer, "???", 0, 0, nullptr, 0), "???");
    require_done(form_field(0, 0, answer, "#B", 0, 0, nullptr, 0), "#B");
    // The handler is put back before the comparison, so a failure there cannot leave this test's
    // handler installed for others.
    set_form_fault_handler(before);
    const std::vector<std::pair<FormResult, std::string>> expected = {
        {FormResult::mask_too_wide, "???"}, {FormResult::invalid_mask, "#B"}};
    EXPECT_EQ(faults, expected);
}

// The window is checked before the form: the same call to form_field() reports no_window first
// and, once a window is open, no_form. current_field() answers null instead of failing when there
// is no window.
TEST_F(FieldEngine, OperationsReportWhatIsMissing) {
    char buf[3] = "";
    EXPECT_EQ(form_begin(0x70, 0x0F), FormResult::no_window);
    EXPECT_EQ(form_field(0, 0, buf, "??", 0, 0, nullptr, 0), FormResult::no_window);
    EXPECT_EQ(form_read(), FormResult::no_window);
    EXPECT_EQ(current_field(), nullptr);
    open_screen();
    EXPECT_EQ(form_field(0, 0, buf, "??", 0, 0, nullptr, 0), FormResult::no_form);
    EXPECT_EQ(field_hooks(nullptr, nullptr), FormResult::no_form);
    EXPECT_EQ(form_key_filter(nullptr, nullptr), FormResult::no_form);
    EXPECT_EQ(form_read(), FormResult::no_form);
}

// A form with nothing to edit is removed at once. The Enter is left in the queue, so the engine
// did not wait for a key. The cast is valid because keys() has installed a headless backend.
TEST_F(FieldEngine, FormWithoutFieldsReturnsAtOnce) {
    keys("Enter");
    open_screen();
    EXPECT_EQ(form_begin(0x70, 0x0F), FormResult::done);
    EXPECT_EQ(form_read(), FormResult::no_field);
    EXPECT_EQ(window_form(), nullptr);
    EXPECT_EQ(static_cast<HeadlessBackend&>(backend()).keys_left(), 1u);
}

// The first 200 x fill the field and the other ten go over the last position again. Home and y
// replace the first one, giving y and 199 x. The window shows 80 columns, and the positions beyond
// are cut while their text is still stored.
TEST_F(FieldEngine, TwoHundredPositionsNeitherOverflowNorCrash) {
    keys("\"" + std::string(210, 'x') + "\" Home \"y\" End Enter");
    open_screen();
    char buf[201];
    std::memset(buf, 'q', sizeof buf);  // mode 0: no terminator needed
    EXPECT_EQ(form_begin(0x70, 0x0F), FormResult::done);
    // Stops the test on failure, since running the form and reading the array as a string depend
    // on the field having been defined.
    ASSERT_EQ(form_field(0, 0, buf, std::string(200, '?').c_str(), 0, 0, nullptr, 0),
              FormResult::done);
    EXPECT_EQ(read(), 0);
    EXPECT_EQ(std::string(buf), "y" + std::string(199, 'x'));
    EXPECT_EQ(screen_text(0, 0, 80), "y" + std::string(79, 'x'));
    EXPECT_EQ(screen().get(1, 0).ch, ' ');  // nothing spilled onto the next row
}

// The field on row 2 covers columns 5 to 7, but column 6 finds nothing because it is not where the
// field starts.
TEST_F(FieldEngine, FindFieldAtLooksAtExactStartPositions) {
    open_screen();
    char a[4] = "", b[4] = "";
    EXPECT_EQ(form_begin(0x70, 0x0F), FormResult::done);
    EXPECT_EQ(form_field(2, 5, a, "???", 0, 0, nullptr, 0), FormResult::done);
    EXPECT_EQ(form_field(3, 5, b, "???", 0, 0, nullptr, 0), FormResult::done);
    EXPECT_EQ(find_field_at(3, 5)->user_buffer, b);
    EXPECT_EQ(find_field_at(2, 6), nullptr);
}

// --- Nested forms ---------------------------------------------------------------

char inner_answer[6];
int nested_own_window(const FieldDef&, char*) {
    open_window(10, 10, 14, 40, border_single, 0x2F, 0x2F);
    EXPECT_EQ(form_begin(0x70, 0x0F), FormResult::done);
    EXPECT_EQ(form_field(1, 2, inner_answer, "?????", 'U', 0, nullptr, 78), FormResult::done);
    static_cast<void>(form_read());
    close_window();
    return 0;
}

// Tab on row 0 starts the validator, whose form takes "inner" and Enter. Control then returns to
// the interrupted Tab, the outer form moves to row 1 and the c goes there. This works only if the
// engine's state for the outer form outlives the nested read.
TEST_F(FieldEngine, ValidatorRunsItsOwnFormInItsOwnWindow) {
    keys(R"("ab" Tab "inner" Enter "c")");
    open_screen();
    char a[4] = "", b[4] = "";
    EXPECT_EQ(form_begin(0x70, 0x0F), FormResult::done);
    EXPECT_EQ(form_field(0, 0, a, "???", 0, 0, nested_own_window, 0), FormResult::done);
    EXPECT_EQ(form_field(1, 0, b, "???", 0, 0, nullptr, 0), FormResult::done);
    EXPECT_EQ(read(), -1);
    EXPECT_STREQ(inner_answer, "INNER");
    EXPECT_EQ(form().current->row, 1);
    EXPECT_EQ(edit_text(), "c  ");
    EXPECT_EQ(form().buffer_pos, 1);
    EXPECT_EQ(std::string(form().first_field->edit_buffer), "ab ");
    // Inside the border the window begins at row 11 and column 11, so the nested field at 1, 2 was
    // on screen row 12 from column 13 on.
    EXPECT_EQ(screen_text(12, 13, 5), std::string(5, ' '));  // the window gave back the screen
    EXPECT_EQ(attr_at(12, 13), 0x1F);
}

int nested_same_window(const FieldDef&, char*) {
    EXPECT_EQ(form_begin(0x70, 0x0F), FormResult::done);
    EXPECT_EQ(form_field(10, 0, inner_answer, "?????", 0, 0, nullptr, 0), FormResult::done);
    static_cast<void>(form_read());
    return 0;
}

// The Tab runs the nested form, which uses up "zz" and the first Enter. On row 1 Right moves to
// position 1, c turns "xyz" into "xcz" and the second Enter accepts. Row 0 is not validated again
// at that point, or the nested form would run once more and find no keys.
TEST_F(FieldEngine, NestedFormInTheSameWindowLeavesTheOuterOneAsItWas) {
    keys(R"("ab" Tab "zz" Enter Right "c" Enter)");
    open_screen();
    char a[4] = "", b[4] = "xyz";
    EXPECT_EQ(form_begin(0x70, 0x0F), FormResult::done);
    EXPECT_EQ(form_field(0, 0, a, "???", 0, 0, nested_same_window, 0), FormResult::done);
    EXPECT_EQ(form_field(1, 0, b, "???", 0, 1, nullptr, 0), FormResult::done);
    EXPECT_EQ(read(), 0);
    EXPECT_STREQ(inner_answer, "zz   ");
    EXPECT_STREQ(a, "ab ");
    EXPECT_STREQ(b, "xcz");
    EXPECT_EQ(window_form(), nullptr);
}

// --- Colours ----------------------------------------------------------------------

TEST_F(FieldEngine, FieldsShowTheActiveAndInactiveAttributes) {
    for (const bool mono : {false, true}) {
        clean();
        // An empty script ends the input at the first key request, after the first field has been
        // entered and drawn.
        keys("", mono);
        open_screen();
        char a[3] = "", b[3] = "";
        EXPECT_EQ(form_begin(0x1E, 0x0F), FormResult::done);
        EXPECT_EQ(form_field(0, 0, a, "??", 0, 0, nullptr, 0), FormResult::done);
        EXPECT_EQ(form_field(1, 0, b, "??", 0, 0, nullptr, 0), FormResult::done);
        EXPECT_EQ(read(), -1);
        EXPECT_EQ(attr_at(0, 0), 0x0F) << mono;
        // On a monochrome display the inactive fields show the active colours reversed.
        EXPECT_EQ(attr_at(1, 0), mono ? 0x70 : 0x1E) << mono;
    }
}

}  // namespace
