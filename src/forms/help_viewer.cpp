// SPDX-License-Identifier: MIT
// The help viewer bound to the help key: a window over whatever was waiting for a
// key, the pages of the current category, links to other categories, and the
// messages when there is nothing to show.
#include <cstdlib>
#include <string>
#include <vector>

#include "forms/help.h"
#include "forms/help_file.h"
#include "forms/keyboard.h"
#include "forms/windows.h"
#include "platform/backend.h"
#include "platform/screen.h"

namespace {

// Runs help as one blocking call from inside get_key: help_viewer opens the window, run_viewer
// picks the category and loads the file, and show_pages draws pages and waits for keys until Esc.
// Its configuration sits in one shared settings object, filled by help_init and help_window,
// because a hot-key handler takes no arguments. On a page with links, select_link reads the keys
// first and hands back a link to follow or a key for the page loop.
struct ViewerSettings {
    std::string file_name;
    KeyCode help_key = 0;
    TextAttr frame_attr = 0x21;
    TextAttr text_attr = 0x21;
    TextAttr link_attr = 0x12;
    TextAttr selected_attr = 0x12;
    HelpOpened opened = nullptr;
    int top = 6, left = 15, bottom = 16, right = 65;
    int border_type = border_double;
    int title = 1;
};

ViewerSettings settings;

// The page labels; the leading 'D's are filler that becomes the bottom line of the
// window's border (the D of "PgDn" stays a letter).
struct PageLabels {
    std::string both = "PgUp/PgDn";
    std::string last = "DDDDDPgUp";
    std::string first = "DDDDDPgDn";
    std::string only = "DDDDDDDDD";
};
constexpr int label_col = 52;

// Needs the help window open already: the border character is sampled from its bottom row, one
// column right of the corner, so the filler matches the border type in use. All labels are nine
// characters long, so each fully covers the one before it.
PageLabels prepare_labels() {
    PageLabels labels;
    WindowInfo w{};
    if (!active_window(w)) return labels;
    const std::uint8_t line = screen().get(w.bottom, w.left + 1).ch;
    for (std::string* s : {&labels.both, &labels.last, &labels.first, &labels.only})
        for (std::size_t i = 0; i < s->size() && (*s)[i] == 'D'; ++i)
            (*s)[i] = static_cast<char>(line);
    return labels;
}

// A message waits for one key: keys typed before it appeared do not answer it.
void show_message(std::string_view text) {
    set_window_attr(settings.text_attr);
    print_text(text);
    platform_discard_typeahead();
    get_key();
}

// Draws the links of a page, the highlighted one in the selected-link colour.
void draw_links(const std::vector<HelpLink>& links, std::size_t highlighted) {
    for (std::size_t i = 0; i < links.size(); ++i)
        print_at(links[i].row, links[i].col,
                 i == highlighted ? settings.selected_attr : settings.link_attr, links[i].text);
}

int middle(const HelpLink& l) {
    return l.col + static_cast<int>(l.text.size()) / 2;
}

// Up and Down: the nearest row above (below), wrapping to the last (first) row; on
// it the link whose middle is nearest the highlighted link's middle.
std::size_t vertical_move(const std::vector<HelpLink>& links, std::size_t from, bool down) {
    const int row = links[from].row;
    int target = -1;
    for (const HelpLink& l : links) {
        if (down ? l.row > row : l.row < row) {
            if (target < 0 || (down ? l.row < target : l.row > target)) target = l.row;
        }
    }
    // No row lies in that direction, so wrap: with links on rows 2, 5 and 9, Down from 9 takes the
    // smallest row, 2, and Up from 2 takes the largest, 9.
    if (target < 0) {
        target = links.front().row;
        for (const HelpLink& l : links)
            if (down ? l.row < target : l.row > target) target = l.row;
    }
    std::size_t best = from;
    int best_distance = -1;
    for (std::size_t i = 0; i < links.size(); ++i) {
        if (links[i].row != target) continue;
        const int d = std::abs(middle(links[i]) - middle(links[from]));
        // A 5-character link at column 10 has its middle at 12; candidates with middles at 8 and
        // 16 tie at distance 4, and the strict comparison keeps the earlier one.
        if (best_distance < 0 || d < best_distance) {
            best = i;
            best_distance = d;
        }
    }
    return best;
}

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

// What ended a link selection: a link to follow, or a key for the page's key wait.
struct Selection {
    bool follow = false;
    std::size_t link = 0;
    KeyCode key = 0;
};

// The list must not be empty, since positions are taken modulo its size; show_pages checks that
// first. In the switch, continue redraws with the new highlight, while the default case drops out
// to the first-letter search.
Selection select_link(const std::vector<HelpLink>& links, bool first_page, bool last_page) {
    const std::size_t n = links.size();
    std::size_t at = 0;
    for (;;) {
        draw_links(links, at);
        const KeyCode k = get_key();
        switch (k) {
            case key::left:
                // Adding n first keeps the unsigned value from wrapping below zero: with 3 links,
                // Left from 0 gives (0 + 3 - 1) % 3 = 2.
                at = (at + n - 1) % n;
                continue;
            case key::right:
                at = (at + 1) % n;
                continue;
            case key::up:
                at = vertical_move(links, at, false);
                continue;
            case key::down:
                at = vertical_move(links, at, true);
                continue;
            case key::home:
                at = 0;
                continue;
            case key::end:
                at = n - 1;
                continue;
            case key::enter:
                return Selection{true, at, 0};
            case key::esc:
                return Selection{false, 0, k};
            case key::pgup:
                if (!first_page) return Selection{false, 0, k};
                continue;
            case key::pgdn:
                if (!last_page) return Selection{false, 0, k};
                continue;
            default:
                break;
        }
        const char ch = static_cast<char>(key_char(k));
        if (ch == 0) continue;
        // Starts after the highlighted link and reaches it last, so repeating a letter cycles
        // through the links that begin with it.
        for (std::size_t step = 1; step <= n; ++step) {
            const std::size_t i = (at + step) % n;
            if (!links[i].text.empty() && upper(links[i].text[0]) == upper(ch)) {
                at = i;
                break;
            }
        }
    }
}

// Shows the pages of the category starting at `start` until the student leaves
// with Esc.
void show_pages(const HelpFile& file, std::size_t start, const PageLabels& labels) {
    const int rows = window_inner_rows();
    const int cols = window_inner_cols();
    // This stays at the start of the text while pos moves to the current page, because page_start
    // counts page markers from the category's start.
    std::size_t category = start;
    int page = 0;
    std::size_t pos = start;
    bool in_link = false;
    for (;;) {
        const HelpPage p = file.read_page(pos, in_link, rows, cols);
        for (std::size_t r = 0; r < p.lines.size(); ++r)
            print_at(static_cast<int>(r), 0, settings.text_attr, p.lines[r]);
        const bool first = page == 0;
        // A category without page markers is both first and last, and gets the label that is all
        // border line.
        const bool last = !file.page_start(category, page + 1).has_value();
        const std::string& label = first && last ? labels.only
                                   : first       ? labels.first
                                   : last        ? labels.last
                                                 : labels.both;
        print_on_border(label, 1, label_col, settings.frame_attr);

        KeyCode k = 0;
        if (!p.links.empty()) {
            const Selection s = select_link(p.links, first, last);
            if (s.follow) {
                const std::string& name = p.links[s.link].text;
                clear_window(settings.frame_attr);
                // When the name is not found, category is left alone, so after the message the
                // reader is back on page 0 of the text that held the link.
                if (const auto found = file.find(std::string_view(name))) {
                    category = *found;
                } else {
                    show_message("Help category not found:  " + name +
                                 "\nPress a key to continue.");
                    clear_window(settings.frame_attr);
                }
                page = 0;
                pos = category;
                continue;
            }
            k = s.key;
        }
        // The first round uses the key select_link handed back, if there was one; clearing k in
        // the loop step makes later rounds read a fresh key.
        for (;; k = 0) {
            if (k == 0) k = get_key();
            if (k == key::esc) {
                discard_pending_keys();
                return;
            }
            const int to = k == key::pgup ? page - 1 : k == key::pgdn ? page + 1 : -1;
            if (to >= 0) {
                if (const auto found = file.page_start(category, to)) {
                    page = to;
                    pos = *found;
                    // Only the lines a page has are drawn, so a shorter page would leave old text
                    // below it without this.
                    clear_window(settings.frame_attr);
                    break;
                }
            }
            print_on_border(label, 1, label_col, settings.frame_attr);
        }
    }
}

void run_viewer() {
    HelpCategory category = current_help_category;
    if (category == 0) category = nearest_stacked_help_category();
    if (category == 0) {
        show_message("No help category defined.\nPress a key to continue.");
        return;
    }
    HelpFile file;
    if (!file.open(settings.file_name)) {
        show_message("Help file not found:  " + settings.file_name + "\nPress a key to continue.");
        return;
    }
    // The lookup uses the remapped number: category 10020 searches for 500, and a failure message
    // names 500 too.
    const HelpCategory shown = remap_help_category(category);
    const auto start = file.find(shown);
    if (!start) {
        show_message("Help category not found:  " + std::to_string(shown) +
                     "\nPress a key to continue.");
        return;
    }
    const PageLabels labels = prepare_labels();
    show_pages(file, *start, labels);
}

}  // namespace

void help_init(char* file_name, KeyCode help_key, TextAttr frame_attr, TextAttr text_attr,
               TextAttr link_attr, TextAttr selected_attr, HelpOpened opened) {
    // Upper-cases the caller's buffer in place, so file_name must be writable and null-terminated;
    // the settings then keep their own copy.
    for (char* p = file_name; *p != 0; ++p)
        if (*p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 32);
    settings.file_name = file_name;
    settings.help_key = help_key;
    settings.frame_attr = frame_attr;
    settings.text_attr = text_attr;
    settings.link_attr = link_attr;
    settings.selected_attr = selected_attr;
    settings.opened = opened;
    // reset_help_categories also clears the current category, so it is saved and put back; only
    // the stack is lost.
    const HelpCategory current = current_help_category;
    reset_help_categories();  // the stack starts empty
    make_help_category_current(current);
    // For a new binding, pass key 0 makes get_key go on waiting after the viewer closes, so its
    // caller does not see the help key.
    set_hot_key(help_key, help_viewer, 0);
}

void help_window(int top, int left, int bottom, int right, int border_type, int title) {
    settings.top = top;
    settings.left = left;
    settings.bottom = bottom;
    settings.right = right;
    settings.border_type = border_type;
    settings.title = title;
}

void help_viewer() {
    const HelpCategory saved_category = current_help_category;
    const bool saved_esc = esc_enabled;
    esc_enabled = true;
    // With the bindings moved out, the help key pressed inside the viewer is an ordinary key and
    // cannot open a second viewer; the destructor puts them back.
    const HotKeysSetAside no_hot_keys;  // until the viewer returns

    if (open_window(settings.top, settings.left, settings.bottom, settings.right,
                    settings.border_type, settings.frame_attr, settings.frame_attr) != 0) {
        if (settings.title != 0)
            print_on_border("[ Help ]", 0, 1 + window_inner_cols() / 2 - 4, settings.frame_attr);
        if (settings.opened != nullptr) settings.opened();
        hide_cursor();
        run_viewer();
        close_window();
        show_cursor();
    }

    esc_enabled = saved_esc;
    // Comes after close_window, so a change made to the current category while the window opened
    // or closed does not outlast the viewer.
    make_help_category_current(saved_category);
}

// Leaves the help key's hot-key binding in place; reset_keyboard is what clears that.
void reset_help() {
    reset_help_categories();
    settings = ViewerSettings{};
}
