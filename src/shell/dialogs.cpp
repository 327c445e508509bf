// SPDX-License-Identifier: MIT
// The notices and questions of the save, the menu and the screens.
#include "shell/dialogs.h"

#include <cstdio>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "forms/dialog.h"
#include "forms/help.h"
#include "forms/keyboard.h"
#include "forms/palette.h"
#include "forms/text.h"
#include "forms/windows.h"
#include "platform/printer.h"
#include "print/student_copy.h"
#include "screens/categories.h"
#include "shell/completeness.h"
#include "shell/drives.h"
#include "shell/save_application.h"
#include "storage/application_record.h"
#include "storage/submission_file.h"

namespace {

constexpr TextAttr note_attr = 36;
constexpr TextAttr hint_attr = 46;
// Shared by the four notices that ask before a used diskette or the application saved on it is
// given up. It goes both to Dialog and to each print call, so changing one without the other would
// leave text in other colours than its box.
constexpr TextAttr disk_attr = 52;
constexpr TextAttr notice_attr = 79;
// The ASCII bell character: sent to the console it sounds a beep and prints nothing. Both quit
// warnings send it once their box is open.
constexpr char bell = 7;

// Campus names come from a diskette or the answers: at most what the row holds.
}  // namespace

// Asks whether to quit although a field holds a refused value, and hands back what d.ask returns.
// It only reads invalid_screen and invalid_value; the clearing the text promises is left to the
// caller.
bool invalid_value_notice() {
    Dialog d(7, 10, 18, 70, palette::dialog, 89);
    console_putc(bell);
    print_centered(0, palette::dialog, "The application is not complete.");
    char line[64];
    // invalid_screen is kept one higher than the number shown: 3 is reported as "Screen #2", and
    // screen 0 must be stored as 1.
    std::snprintf(line, sizeof line,
                  "Screen #%d contains an invalid field value:", invalid_screen - 1);
    print_centered(2, palette::dialog, line);
    print_centered(4, palette::dialog, trimmed_view(text_of(invalid_value)));
    print_at(6, 2, palette::dialog, "  If you elect to quit now, the field will be cleared");
    print_at(7, 2, palette::dialog, "  and you will be given the option of saving.");
    print_at(9, 2, palette::dialog, "   Are you sure you want to quit? N");
    // The two numbers are the row and column of the default N in the question above: the text
    // starts in column 2 and its N has index 34, so 2 + 34 = 36. Rewording a question means
    // counting its column again.
    return d.ask(9, 36);
}

// Tests screens 0 to 13 in order and writes the unfinished ones as one line: with 0, 4 and 11 open
// the text is "Screen(s) # 0,4,11". screen_complete cuts trailing blanks in the answers it looks
// at, so building the list also touches the record. A size of zero or less leaves the text as it
// was.
void unfinished_screens_list(char* text, int size) {
    if (size <= 0) return;
    std::string list = "Screen(s) # ";
    for (int n = 0; n <= 13; ++n) {
        if (screen_complete(n)) continue;
        char number[8];
        std::snprintf(number, sizeof number, "%d,", n);
        list += number;
    }
    // Each number brings its own comma, so one is left over at the end. When every screen is
    // complete the last character is the blank after "#", and the heading stays as it is.
    if (list.back() == ',') list.pop_back();
    copy_text(text, static_cast<std::size_t>(size), list);
}

bool unfinished_screens_notice() {
    // Large enough for the longest list: the heading takes 12 characters, and even all fourteen
    // numbers with their commas add only 31.
    char list[64];
    unfinished_screens_list(list, sizeof list);
    Dialog d(7, 10, 17, 70, palette::dialog, 89);
    console_putc(bell);
    print_centered(0, palette::dialog, "The application is not complete.");
    print_centered(1, palette::dialog, "The following screens remain unfinished:");
    print_centered(3, palette::dialog, list);
    print_at(5, 2, palette::dialog, "  If you elect to quit now, you will be given the");
    print_at(6, 2, palette::dialog, "  option of saving your work so far on the application.");
    print_at(8, 2, palette::dialog, "   Are you sure you want to quit? N");
    return d.ask(8, 36);
}

bool additional_campus_notice() {
    Dialog d(5, 10, 16, 70, palette::dialog, 83);
    show_cursor();
    // The loop below prints these on rows 0 to 5 and has the count 6 written into it. A line added
    // here needs that count raised and the question on rows 7 and 8, with its ask position, moved
    // down.
    static constexpr const char* lines[] = {
        "For each additional campus you will need a blank,",
        "formatted 3.5\" diskette.  You cannot apply to more than",
        "one campus on the same diskette.  You will also need to",
        "provide a $55 check or money order for each additional",
        "campus (unless you have successfully completed the fee",
        "waiver request).",
    };
    for (int i = 0; i < 6; ++i) print_at(i, 2, note_attr, lines[i]);
    print_at(7, 2, palette::dialog, "Would you like to apply to another campus using the same");
    print_at(8, 2, palette::dialog, "information you've provided so far? N");
    return d.ask(8, 38);
}

void label_disks_notice() {
    Dialog d(5, 10, 17, 70, palette::dialog, 0);
    hide_cursor();
    print_at(0, 2, note_attr, "Please label the disk you have removed from the  disk");
    print_at(1, 2, note_attr, "drive as:");
    print_centered(3, note_attr, trimmed_view(text_of(first_campus)));
    print_at(5, 2, note_attr, "When the save is complete, don't forget to label the");
    print_at(6, 2, note_attr, "disk currently in the disk drive as:");
    print_centered(8, note_attr, trimmed_view(text_of(app.campus)));
    print_centered(10, palette::dialog, "(press any key)");
    d.wait();
    show_cursor();
}

// Tells but does not ask: it waits for a key and returns nothing, so the caller gets no answer by
// which to stop the save.
void earlier_submission_notice(int drive) {
    Dialog d(7, 10, 15, 70, palette::dialog, 0);
    hide_cursor();
    char line[64];
    std::snprintf(line, sizeof line,
                  "The submission file on the diskette in drive %c:", letter_of_drive(drive));
    print_centered(0, note_attr, line);
    print_centered(1, note_attr, "still holds the answers of an earlier application.");
    print_centered(3, note_attr, "It is replaced when this application is complete");
    print_centered(4, note_attr, "and saved.");
    print_centered(6, palette::dialog, "(press any key)");
    d.wait();
    show_cursor();
}

bool disk_used_notice(int drive, const char* campus) {
    Dialog d(7, 15, 12, 65, disk_attr, 87);
    char line[64];
    std::snprintf(line, sizeof line, "The disk in drive \"%c\" has already been",
                  letter_of_drive(drive));
    print_centered(0, disk_attr, line);
    // A null campus prints as an empty name, since passing null to %s is undefined. A name too
    // long for the buffer is cut by snprintf, not written past its end.
    std::snprintf(line, sizeof line, "used for %s", campus != nullptr ? campus : "");
    print_centered(1, disk_attr, line);
    print_at(3, 2, disk_attr, "Would you like to proceed with the save? N");
    return d.ask(3, 43);
}

bool overwrite_notice(int drive) {
    Dialog d(7, 15, 14, 65, disk_attr, category::use_diskette);
    print_centered(0, disk_attr, "If you are the user who saved an application");
    char line[64];
    std::snprintf(line, sizeof line, "To the disk in drive %c, you can erase the",
                  letter_of_drive(drive));
    print_centered(1, disk_attr, line);
    print_centered(2, disk_attr, "old application and overwrite it with a");
    print_centered(3, disk_attr, "new one, or you can use a different diskette");
    print_at(5, 2, disk_attr, "Would you still like to use this diskette? N");
    return d.ask(5, 45);
}

bool new_application_notice() {
    Dialog d(8, 10, 13, 70, disk_attr, 96);
    print_centered(0, disk_attr, "Starting a new application deletes the application");
    print_centered(1, disk_attr, "saved on this diskette.");
    print_at(3, 2, disk_attr, "Continue? N");
    return d.ask(3, 12);
}

// The box is wider than the other diskette notices because its first line has 71 characters. The
// same line is why the buffer holds 80: one of 64 would cut the sentence short.
bool unreadable_saved_notice(int drive) {
    Dialog d(7, 3, 11, 77, disk_attr, category::use_diskette);
    char line[80];
    std::snprintf(line, sizeof line,
                  "The diskette in drive %c: holds a saved application that cannot be read.",
                  letter_of_drive(drive));
    print_centered(0, disk_attr, line);
    print_at(2, 2, disk_attr, "Overwrite it? N");
    return d.ask(2, 16);
}

// campus_screen shows this when screen_complete(0) fails and then draws the screen again, so it
// only has to wait for a key.
void mandatory_fields_notice() {
    Dialog d(10, 9, 17, 55, notice_attr, 80);
    print_at(1, 2, notice_attr, "This screen contains mandatory fields.");
    print_at(2, 2, notice_attr, "You may not advance to the next screen");
    print_at(3, 2, notice_attr, "until these fields are filled.");
    print_at(4, 2, notice_attr, "(press any key)");
    hide_cursor();
    d.wait();
    show_cursor();
}

namespace {

// The longest row of text for the boxes from column 10 to column 70. Those span 61 columns, which
// leaves four for the edges; a narrower box needs a smaller width.
constexpr std::size_t notice_width = 57;

// A printer's message as rows of the notice, broken at blanks: at most `rows`, the
// last one ending in "..." when the text goes on.
std::vector<std::string> notice_rows(std::string_view text, std::size_t rows) {
    std::vector<std::string> out;
    while (!text.empty() && out.size() < rows) {
        if (text.size() <= notice_width) {
            out.emplace_back(text);
            break;
        }
        // Only one row is left and the text does not fit it: 54 characters and the three dots fill
        // the 57 exactly. This row is cut wherever it is full, even inside a word.
        if (out.size() + 1 == rows) {
            out.push_back(std::string(text.substr(0, notice_width - 3)) + "...");
            break;
        }
        // The search starts at index 57, one past the row, so a word that ends exactly at the edge
        // still fits. Without a usable blank the row is cut at 57 characters; a cut at 0 would add
        // an empty row.
        std::size_t cut = text.rfind(' ', notice_width);
        if (cut == std::string_view::npos || cut == 0) cut = notice_width;
        out.emplace_back(text.substr(0, cut));
        text.remove_prefix(cut);
        while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    }
    return out;
}

}  // namespace

void printer_offline_notice() {
    // What the print command said, on one or two rows below the notice (the whole
    // text reaches the console when the program ends).
    const std::vector<std::string> said = notice_rows(printer_message(), 2);
    // A second message row makes the box one row taller and moves the key prompt from row 3 to row
    // 4. With no message or a single row the layout stays the same.
    const int extra = said.size() > 1 ? 1 : 0;
    Dialog d(9, 10, 14 + extra, 70, palette::dialog, 0);
    show_cursor();
    print_centered(1, palette::dialog, "The printer is off-line, out of paper, or disconnected.");
    for (std::size_t i = 0; i < said.size(); ++i)
        print_centered(2 + static_cast<int>(i), palette::dialog, said[i]);
    print_centered(3 + extra, note_attr, "(press any key)");
    d.wait();
}

void saved_in_notice(const std::string& folder, bool complete) {
    // A path has no blanks to break at: it is cut where a row is full, and a path
    // too long for the box keeps its end, the part that tells folders apart.
    constexpr std::size_t most_rows = 4;
    std::string line = "Saved in " + folder;
    // Four rows hold 57 * 4 = 228 characters. "Saved in ..." takes 12 of them, so the last 216
    // characters of the path are kept and the result fills the four rows exactly.
    if (line.size() > notice_width * most_rows)
        line = "Saved in ..." + line.substr(line.size() - (notice_width * most_rows - 12));
    std::vector<std::string> rows;
    for (std::size_t at = 0; at < line.size(); at += notice_width)
        rows.push_back(line.substr(at, notice_width));
    // Between 1 and 4, as the line is never empty. The bottom edge and the two closing rows are
    // counted from it, so they move down together.
    const int n = static_cast<int>(rows.size());
    Dialog d(8, 10, 13 + n, 70, palette::dialog, 0);
    hide_cursor();
    print_centered(1, palette::dialog, "The application was saved.");
    for (int i = 0; i < n; ++i)
        print_centered(2 + i, palette::dialog, rows[static_cast<std::size_t>(i)]);
    print_centered(2 + n, palette::dialog,
                   complete ? "Files: saved and ovkapp.dat"
                            : "File: saved (ovkapp.dat once the application is complete)");
    print_centered(3 + n, note_attr, "(press any key)");
    d.wait();
    show_cursor();
}

void printer_queue_paused_notice() {
    Dialog d(9, 10, 14, 70, palette::dialog, 0);
    show_cursor();
    const std::vector<std::string> said = notice_rows(printer_message(), 1);
    // An empty printer message gives no rows, and front() on an empty vector is undefined. A blank
    // row is printed instead, so the rows below keep their places.
    print_centered(1, palette::dialog, said.empty() ? std::string() : said.front());
    print_centered(2, palette::dialog, "The copy waits there until the queue is resumed.");
    print_centered(3, note_attr, "(press any key)");
    d.wait();
}

bool print_saved_question() {
    Dialog d(9, 12, 14, 68, palette::dialog, 0);
    print_centered(1, palette::dialog, "There are no answers on the screens.");
    print_at(3, 3, palette::dialog, "Print the application saved on this diskette? Y");
    goto_rc(3, 50);
    show_cursor();
    // Keys typed before the question appeared are thrown away, or one of them could answer it
    // unseen.
    discard_pending_keys();
    return get_choice("YN", 'Y') == 'Y';
}

void nothing_to_print_notice() {
    Dialog d(9, 15, 13, 65, palette::dialog, 0);
    hide_cursor();
    print_centered(1, palette::dialog, "There is no application to print yet.");
    print_centered(2, note_attr, "(press any key)");
    d.wait();
    show_cursor();
}

void printed_notice() {
    // The sentence always has text, so there are one to three rows and the box grows with them. A
    // long destination loses its end, full stop included, to "...".
    const std::vector<std::string> where =
        notice_rows("It went to " + printer_delivered() + ".", 3);
    const int n = static_cast<int>(where.size());
    Dialog d(9, 10, 13 + n, 70, palette::dialog, 0);
    hide_cursor();
    print_centered(1, palette::dialog, "The application was printed.");
    for (int i = 0; i < n; ++i)
        print_centered(2 + i, palette::dialog, where[static_cast<std::size_t>(i)]);
    print_centered(2 + n, note_attr, "(press any key)");
    d.wait();
    show_cursor();
}

// Keeps the "Printing..." box up while the copy is made and reports no outcome itself. The result
// is held in a variable so that the cursor is back on before the caller learns of it.
bool print_saved_application() {
    Dialog d(9, 20, 13, 60, palette::dialog, 0);
    hide_cursor();
    print_centered(1, palette::dialog, "Printing...");
    const bool printed = print_student_copy();
    show_cursor();
    return printed;
}

void closing_message() {
    hide_cursor();
    const bool complete = application_complete();
    // text_col is the column of the body lines, r1 the row of the thanks and r2 the row of the key
    // prompt. Body lines start at row 2, so r2 must lie below the last: seven lines fill rows 2 to
    // 8 and r2 is 9.
    struct Layout {
        int top, left, bottom, right, text_col, r1, r2;
    };
    static constexpr const char* complete_lines[] = {
        "Please mail your completed application diskette(s)",
        "to the Lorvane State University to which you",
        "wish to apply.  Remember, you must mail a separate",
        "diskette to each university to which you are applying,",
        "along with a separate $55 check or money order (unless",
        "you qualified to waive the fee via the fee waiver)",
        "along with each diskette.",
    };
    static constexpr const char* incomplete_lines[] = {
        "When you run this program again, please choose",
        "option '3' \"Review/Edit a saved application\" to",
        "load the application in progress.  You will then",
        "be able to complete the application.  Do not send",
        "an incomplete application to any OVK as it will",
        "be rejected.",
    };
    // The layout for an application that was not saved: a small box with the thanks and the key
    // prompt. lines stays empty then, so the loop below prints nothing, whether or not the answers
    // are complete.
    Layout l{8, 20, 13, 60, 0, 1, 2};
    std::span<const char* const> lines;
    if (application_saved && complete) {
        l = {6, 10, 17, 70, 2, 0, 9};
        lines = complete_lines;
    } else if (application_saved) {
        l = {6, 10, 16, 65, 3, 0, 8};
        lines = incomplete_lines;
    }
    Dialog d(l.top, l.left, l.bottom, l.right, palette::dialog, 0);
    for (std::size_t i = 0; i < lines.size(); ++i)
        print_at(2 + static_cast<int>(i), l.text_col, palette::dialog, lines[i]);
    print_centered(l.r1, palette::dialog, "Thank you for using VANTOLY.");
    print_centered(l.r2, hint_attr, "(press any key)");
    d.wait();
    show_cursor();
}
