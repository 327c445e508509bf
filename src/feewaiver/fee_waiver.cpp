// SPDX-License-Identifier: MIT
// The fee waiver questionnaire, its income test, the fee tables and the mark that
// remembers a refusal on the program diskette.
#include "feewaiver/fee_waiver.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "forms/field_engine.h"
#include "forms/keyboard.h"
#include "forms/palette.h"
#include "forms/text.h"
#include "forms/windows.h"
#include "platform/dos.h"
#include "platform/host_files.h"
#include "screens/answer_flags.h"
#include "screens/frame.h"
#include "screens/run_state.h"
#include "screens/screen_fields.h"
#include "screens/validators.h"
#include "storage/application_record.h"
#include "tables/code_table.h"

FeeTable fee1_table{};
FeeTable fee2_table{};

namespace {

constexpr TextAttr page_attr = 63;
constexpr TextAttr heading_attr = 62;
constexpr TextAttr notice_attr = 79;
constexpr const char* mark_file_name = "FWMARK";
// Households past the tables' last row add this much to the limit per person.
constexpr std::int32_t per_person = 2600;

template <std::size_t N>
bool first_is(const char (&buf)[N], char c) {
    return buf[0] == c;
}

// Only Y and y of the main keyboard confirm; every other key, Esc and N included,
// sends the student back to the section's form.
bool confirmed() {
    open_window(17, 2, 23, 55, border_single, notice_attr, notice_attr);
    add_shadow();
    print_texts({ScreenText{0, 2, "Is the information you've entered correct?:"},
                 {2, 2, "(NOTE: you will not have a chance to correct"},
                 {3, 2, "this information later, so hit 'N' now unless"},
                 {4, 2, "you're sure this information is correct.)"}},
                notice_attr);
    goto_rc(0, 46);
    const KeyCode k = get_key();
    close_window();
    return k == 0x1559 || k == 0x1579;
}

void run_form() {
    require_done(form_key_filter(screen_key_filter, &last_key));
    static_cast<void>(form_read());  // last_key says how the page was left
    // Ctrl-K has no grid row to delete here; a request left standing would be
    // taken up by the next grid screen.
    row_delete_request = false;
}

// A page of the questionnaire: its heading and texts, then its form, again until
// the student confirms the answers.
void ask_section(const char* heading, std::span<const ScreenText> texts,
                 std::span<const ScreenField> fields) {
    clear_window(page_attr);
    print_at(0, 4, heading_attr, heading);
    print_texts(texts, page_attr);
    do {
        require_done(form_begin(palette::field_inactive, palette::field_active));
        define_fields(fields, page_attr);
        run_form();
    } while (!confirmed());
}

void section_a() {
    const ScreenText questions[] = {
        {2, 4, "Were you born BEFORE January 1, 1972?"},
        {4, 4, "Are you a veteran of the U.S. Armed Forces?"},
        {6, 4, "Are you an orphan or ward of the court?"},
        {8, 4, "Do you have legal dependents other than a spouse?"},
        {10, 4, "Are you a graduate student?"},
        {12, 4, "Are you married?"},
    };
    const ScreenField fields[] = {
        {2, 0, nullptr, 55, app.fw_born_before_1972, "<YNyn>", 'U', check_required, 10},
        {4, 0, nullptr, 55, app.fw_veteran, "<YNyn>", 'U', check_required, 11},
        {6, 0, nullptr, 55, app.fw_orphan_or_ward, "<YNyn>", 'U', check_required, 12},
        {8, 0, nullptr, 55, app.fw_has_dependents, "<YNyn>", 'U', check_required, 13},
        {10, 0, nullptr, 55, app.fw_graduate_student, "<YNyn>", 'U', check_required, 20},
        {12, 0, nullptr, 55, app.fw_married, "<YNyn>", 'U', check_required, 21},
    };
    ask_section("SECTION A", questions, fields);
}

bool independent_student() {
    return first_is(app.fw_born_before_1972, 'Y') || first_is(app.fw_veteran, 'Y') ||
           first_is(app.fw_orphan_or_ward, 'Y') || first_is(app.fw_has_dependents, 'Y') ||
           first_is(app.fw_graduate_student, 'Y') || first_is(app.fw_married, 'Y');
}

void section_b() {
    const ScreenText texts[] = {
        {2, 4, "Total size of your household in 1995-96 (include"},
        {3, 4, "yourself, your spouse if you are married, and"},
        {4, 4, "dependent children living with you)"},
        {6, 4, "Applicant's (and, if married, spouse's) total 1994"},
        {7, 4, "income from all sources other than financial aid"},
        {8, 4, "(include earnings from work and benefits such as"},
        {9, 4, "AFDC, veterans' benefits, etc.)"},
    };
    const ScreenField fields[] = {
        {4, 0, nullptr, 58, app.fw_household_size, "??", 0, check_amount, 14},
        {9, 0, nullptr, 55, app.fw_applicant_income, "?????", 0, check_amount, 15},
    };
    ask_section("SECTION B", texts, fields);
}

void section_c() {
    const ScreenText texts[] = {
        {2, 4, "Total size of family's household in 1995-96"},
        {3, 4, "(include applicant, parents, other dependent"},
        {4, 4, "children, and other dependents)"},
        {6, 4, "Parents' Adjusted Gross income (AGI) for 1994"},
        {8, 4, "Parents' untaxed income and benefits for 1994"},
    };
    const ScreenField fields[] = {
        {4, 0, nullptr, 58, app.fw_family_household_size, "??", 0, check_amount, 16},
        {6, 0, nullptr, 55, app.fw_parents_agi, "?????", 0, check_amount, 17},
        {8, 0, nullptr, 55, app.fw_parents_untaxed, "?????", 0, check_amount, 18},
    };
    ask_section("SECTION C", texts, fields);
}

// The certification. The page comes back until it is left with a signature: Esc
// shows it again, and so do PgUp and PgDn, which would otherwise let a blank
// signature through.
void section_d() {
    clear_window(page_attr);
    do {
        print_at(0, 4, heading_attr, "SECTION D");
        print_at(2, 4, page_attr, "You have qualified for a fee waiver.");
        print_at(4, 4, page_attr, "\"I certify that all information reported on this application");
        print_at(5, 4, page_attr, "is true, complete, and accurate to the best of my knowledge.\"");
        print_at(7, 4, page_attr, "Applicant Signature:");
        require_done(form_begin(palette::field_inactive, palette::field_active));
        constexpr const char* signature_mask = "?????????????????????????";
        require_done(
            form_field(7, 26, app.fw_signature, signature_mask, 'M', 1, check_required, 19),
            signature_mask);
        run_form();
    } while (last_key == key::menu || all_blank(text_of(app.fw_signature)));
}

void refusal_page() {
    clear_window(page_attr);
    console_putc(7);
    print_texts({ScreenText{1, 4, "We're sorry, but you do not qualify for a fee waiver."},
                 {2, 4, "Please include the $55 dollar fee in either a check"},
                 {3, 4, "or money order."},
                 {5, 4, "If you wish to appeal for a fee waiver, please include a"},
                 {6, 4, "letter stating any information in support of your request "},
                 {7, 4, "along with the diskette."},
                 {10, 4, "(press any key)"}},
                page_attr);
    hide_cursor();
    get_key();
    show_cursor();
}

}  // namespace

void reset_fee_waiver() {
    fee1_table = FeeTable{};
    fee2_table = FeeTable{};
}

void read_fee_table(FeeTable& table, std::string_view text) {
    table = FeeTable{};
    // The last row always stays empty: it ends the table.
    for (std::size_t k = 0; k + 1 < fee_table_rows && !text.empty(); ++k) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const std::size_t colon = line.find(':');
        std::string_view key = line.substr(0, colon);
        std::string_view limit =
            colon == std::string_view::npos ? std::string_view() : line.substr(colon + 1);
        FeeRow& row = table[k];
        // The key fills at most bytes 0 to 2; the limit at most 5 characters and
        // its terminator in bytes 3 to 8.
        for (std::size_t i = 0; i < key.size() && i < 3; ++i) row[i] = key[i];
        for (std::size_t i = 0; i < limit.size() && i < 5; ++i) row[3 + i] = limit[i];
    }
}

void load_fee_table(FeeTable& table, const char* file_name) {
    auto text = read_text_file(file_name);
    if (!text) {
        table = FeeTable{};
        table_error_box(file_name);
        return;
    }
    read_fee_table(table, *text);
}

void load_fee_tables() {
    load_fee_table(fee1_table, "FEE1.TBL");
    load_fee_table(fee2_table, "FEE2.TBL");
}

std::int32_t decimal_value(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    std::int32_t v = 0;
    // No text the program reads has more than 5 digits; a longer one stops
    // growing rather than overflow.
    for (; i < text.size() && is_digit(text[i]); ++i)
        if (v < 100000000) v = v * 10 + (text[i] - '0');
    return v;
}

std::int32_t fee_limit(const FeeTable& table, int k) {
    if (k < 0 || k >= static_cast<int>(fee_table_rows)) return 0;
    for (int i = 0; i <= k; ++i)
        if (table[static_cast<std::size_t>(i)][0] == 0) return 0;
    const FeeRow& row = table[static_cast<std::size_t>(k)];
    const std::string_view limit(row.data() + 3, strnlen(row.data() + 3, fee_row_size - 3));
    return decimal_value(limit);
}

bool qualifies(bool independent) {
    std::int32_t size, income;
    // The household size of the table's first row and of its last row.
    int first_size, last_size;
    const FeeTable* table;
    if (independent) {
        size = decimal_value(text_of(app.fw_household_size));
        income = decimal_value(text_of(app.fw_applicant_income));
        table = &fee1_table;
        first_size = 1;
        last_size = 6;
    } else {
        size = decimal_value(text_of(app.fw_family_household_size));
        income = decimal_value(text_of(app.fw_parents_agi)) +
                 decimal_value(text_of(app.fw_parents_untaxed));
        table = &fee2_table;
        first_size = 2;
        last_size = 8;
    }
    // No table row holds a limit for a household smaller than the first size.
    if (size < first_size) return false;
    const int row = size <= last_size ? size - first_size : last_size - first_size;
    std::int32_t limit = fee_limit(*table, row);
    if (limit == 0) return false;  // a row the table does not have
    if (size > last_size) limit += (size - last_size) * per_person;
    return income != 0 && income <= limit;
}

int check_amount(const FieldDef&, char* text) {
    if (navigating()) return 0;
    trim_right(text);
    if (text[0] == 0) return 1;
    for (const char* p = text; *p != 0; ++p)
        if (!is_digit(*p)) return 1;
    record_answer(text);
    return 0;
}

int fee_waiver_questionnaire() {
    open_window(5, 6, 20, 76, border_double, page_attr, page_attr);
    add_shadow();
    print_texts({ScreenText{1, 2, "In order to qualify for a fee waiver, you must answer several"},
                 {2, 2, "questions.  You will need to know your family's Adjusted Gross"},
                 {3, 2, "Income, and untaxed income for last year.  You may also need to"},
                 {4, 2, "provide your income for last year."},
                 {6, 2, "You will only be able to attempt qualification once, so answer"},
                 {7, 2, "carefully."},
                 {10, 2, "(press any key to start, or ESC to abort)"}},
                page_attr);
    hide_cursor();
    const KeyCode k = get_key();
    show_cursor();
    if (k == key::esc) {
        close_window();
        return 0;
    }

    section_a();
    const bool independent = independent_student();
    // An earlier attempt may have gone the other way: its household and income do
    // not belong to this one and must not reach the submission record.
    if (independent) {
        set_text(app.fw_family_household_size, "");
        set_text(app.fw_parents_agi, "");
        set_text(app.fw_parents_untaxed, "");
        section_b();
    } else {
        set_text(app.fw_household_size, "");
        set_text(app.fw_applicant_income, "");
        section_c();
    }

    if (qualifies(independent)) {
        set_text(app.fee_waiver_denied, "0");
        section_d();
        close_window();
        return 1;
    }
    set_text(app.fee_waiver_denied, "1");
    // A signature of an earlier, qualified attempt certifies nothing now.
    set_text(app.fw_signature, "");
    mark_fee_waiver();
    refusal_page();
    close_window();
    return 0;
}

bool fee_waiver_marked() {
    if (current_drive() >= drive_c) return false;
    // The mark is a file's presence, and its bytes are never read. Something else of
    // that name (a folder, a FIFO) is never opened for reading, but still counts:
    // nothing the program writes could have put it there in place of the mark.
    const int fd = open_regular_for_reading(mark_file_name);
    if (fd < 0) return errno != ENOENT && errno != ENOTDIR;
    ::close(fd);
    return true;
}

void mark_fee_waiver() {
    if (current_drive() >= drive_c) return;
    // Written as every file of the program is: a link in its place is replaced, never
    // followed out of the diskette's folder.
    if (safe_write_file(mark_file_name, {})) set_hidden(mark_file_name);
}

void once_only_notice() {
    open_window(10, 9, 16, 62, border_single, notice_attr, notice_attr);
    add_shadow();
    print_texts({ScreenText{1, 2, "You are only allowed to attempt to waive"},
                 {2, 2, "the fee once.  Last time you attempted to"},
                 {3, 2, "waive the fee your request was denied."}},
                notice_attr);
    hide_cursor();
    get_key();
    show_cursor();
    close_window();
}
