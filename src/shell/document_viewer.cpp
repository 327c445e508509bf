// SPDX-License-Identifier: MIT
// The document pager: a window of eleven lines, page markers in the file, the
// continue and end prompts, and PgUp walking back through the pages read.
#include "shell/document_viewer.h"

#include <optional>
#include <string>

#include "forms/help.h"
#include "forms/keyboard.h"
#include "forms/palette.h"
#include "forms/windows.h"
#include "platform/dos.h"
#include "storage/storage_services.h"

namespace {

constexpr HelpCategory document_help = 97;
constexpr TextAttr document_attr = palette::dialog;
constexpr TextAttr prompt_attr = 46;
constexpr int lines_per_screen = 11;
constexpr int prompt_row = 11;
constexpr std::size_t piece_length = 79;
constexpr char form_feed = 12;

constexpr std::string_view more_prompt =
    "(press RETURN/ENTER now for more, or PgUp for previous screen)";
constexpr std::string_view end_prompt =
    "(press RETURN/ENTER now to start, or PgUp for previous screen)";

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto up = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
        if (up(a[i]) != up(b[i])) return false;
    }
    return true;
}

bool is_page_marker(std::string_view line) {
    return line.substr(0, 4) == "  <<" || (!line.empty() && line[0] == form_feed);
}

class Pager {
  public:
    explicit Pager(std::string text) : text_(std::move(text)) {
        WindowInfo w{};
        if (active_window(w))
            width_ = static_cast<std::size_t>(w.right - w.left - 2 * w.border + 1);
        if (width_ == 0 || width_ > piece_length) width_ = piece_length;
    }

    void run() {
        for (;;) {
            const std::size_t line_start = pos_;
            std::string line;
            if (!read_piece(line)) {
                if (!at_end()) return;
                continue;
            }
            const bool marker = is_page_marker(line);
            if (marker && shown_ != 0) {
                const Next next = more();
                if (next == Next::leave) return;
                if (next == Next::went_back) continue;
            }
            if (marker) {
                pages_.push(line_start);
                clear();
            }
            show(line);
            if (shown_ == lines_per_screen) {
                const Next next = more();
                if (next == Next::leave) return;
                if (next == Next::went_back) continue;
                clear();
            }
        }
    }

  private:
    // One piece of a line: up to its line end or as much as the window's row holds
    // (79 characters at most); the line end is taken with the last piece.
    bool read_piece(std::string& piece) {
        if (pos_ >= text_.size()) return false;
        std::size_t end = text_.find('\n', pos_);
        if (end == std::string::npos) end = text_.size();
        const std::size_t n = end - pos_ < width_ ? end - pos_ : width_;
        piece.assign(text_, pos_, n);
        pos_ += n;
        if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
        return true;
    }

    // The end prompt: PgUp goes back when there is a page to go back to (and is
    // ignored on the first page); any other key ends the viewer. False: end.
    bool at_end() {
        for (;;) {
            const KeyCode k = prompt(end_prompt);
            if (k != key::pgup) return false;
            if (go_back()) return true;
        }
    }

    enum class Next { go_on, went_back, leave };

    // The continue prompt: Esc leaves, PgUp goes back a page. PgUp on the first
    // page has no page to go back to and is ignored: the prompt waits on.
    Next more() {
        for (;;) {
            const KeyCode k = prompt(more_prompt);
            if (k == key::esc) return Next::leave;
            if (k != key::pgup) return Next::go_on;
            if (go_back()) return Next::went_back;
        }
    }

    KeyCode prompt(std::string_view text) {
        print_at(prompt_row, 2, prompt_attr, text);
        return get_key();
    }

    void clear() {
        clear_window(window_text_attr());
        shown_ = 0;
        row_ = 0;
    }

    // A form-feed line starts a page without being shown, but it counts as a line.
    // Tabs stop every eight columns; what passes the right edge is cut.
    void show(std::string_view line) {
        if (line.empty() || line[0] != form_feed) {
            std::string text;
            for (char c : line) {
                if (c == '\t')
                    text.append(8 - text.size() % 8, ' ');
                else
                    text += c;
            }
            print_at(row_++, 0, document_attr, text);
        }
        ++shown_;
    }

    bool go_back() {
        std::size_t previous = 0;
        if (!pages_.back(previous)) return false;
        pos_ = previous;
        clear();
        std::string marker;
        if (read_piece(marker)) show(marker);
        return true;
    }

    std::string text_;
    std::size_t width_ = piece_length;
    std::size_t pos_ = 0;
    int shown_ = 0;  // lines since the window was last cleared
    int row_ = 0;    // rows written since then
    PageStarts pages_;
};

}  // namespace

void PageStarts::push(std::size_t pos) {
    if (starts_.size() == capacity) starts_.pop_front();
    starts_.push_back(pos);
}

bool PageStarts::back(std::size_t& previous) {
    if (starts_.size() < 2) return false;
    starts_.pop_back();
    previous = starts_.back();
    return true;
}

void show_document(const char* file_name) {
    if (file_name == nullptr) return;
    std::optional<std::string> text = read_text_file(file_name);
    if (!text) {
        storage_error("cannot open instructions");
        return;
    }
    const bool college_prep = equal_ignoring_case(file_name, "collprep.txt");
    if (open_window(college_prep ? 1 : 5, 3, college_prep ? 14 : 18, 76, border_double,
                    document_attr, document_attr) == 0)
        return;
    // Set once the window is open, the category is remembered by the document's own
    // window and leaves with it: the window below keeps the category it had.
    set_help_category(document_help);
    add_shadow();
    hide_cursor();
    Pager(std::move(*text)).run();
    restore_help_category();
    show_cursor();
    close_window();
}
