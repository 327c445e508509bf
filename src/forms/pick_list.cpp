// SPDX-License-Identifier: MIT
// The scrolling pick list: one item per row of a window, a highlight bar moved
// with the cursor keys, the page keys and first letters.
#include "forms/pick_list.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "forms/keyboard.h"
#include "forms/windows.h"
#include "platform/announce.h"
#include "platform/backend.h"

namespace {
// Pick lists open now (a list may open another's explanation, never another list).
int lists_showing = 0;
}  // namespace

namespace {

constexpr std::uint8_t char_enter = 13;
constexpr std::uint8_t char_esc = 27;

std::uint8_t lower(std::uint8_t ch) {
    return ch >= 'A' && ch <= 'Z' ? static_cast<std::uint8_t>(ch + 32) : ch;
}

// Foreground and background colours exchanged, intensity and blink kept.
TextAttr reversed(TextAttr attr) {
    return static_cast<TextAttr>((attr & 0x88) | ((attr & 0x07) << 4) | ((attr >> 4) & 0x07));
}

// Blanks that pad an item to the width of the list.
constexpr std::string_view blanks =
    "                                                                                ";

struct PickList {
    // The items as the caller gives them: only the rows drawn are read, so that a
    // list opens as fast on 682 items as on 10.
    const char* const* rows = nullptr;
    int width = 0;  // the longest item
    int count = 0;
    int page = 0;   // visible rows
    int first = 0;  // the item on the top row
    int current = 0;
    TextAttr text_attr = 0;
    TextAttr bar_attr = 0;

    void draw() const {
        for (int r = 0; r < page && first + r < count; ++r) {
            const TextAttr attr = first + r == current ? bar_attr : text_attr;
            const std::string_view item = rows[first + r];
            print_at(r, 0, attr, item);
            if (static_cast<int>(item.size()) < width)
                print_at(r, static_cast<int>(item.size()), attr,
                         blanks.substr(0, static_cast<std::size_t>(width) - item.size()));
        }
        goto_rc(current - first, 0);
        if (WindowInfo w{}; active_window(w))
            announce_row(w.top + w.border + current - first, w.left + w.border,
                         w.left + w.border + width - 1);
    }
    void show_current() {
        if (current < first) first = current;
        if (current >= first + page) first = current - page + 1;
    }
    void up() {
        if (current == 0) return;
        --current;
        show_current();
    }
    void down() {
        if (current == count - 1) return;
        ++current;
        show_current();
    }
    void page_up() {
        if (first == 0) return;
        const int by = std::min(page, first);
        first -= by;
        current -= by;
    }
    void page_down() {
        if (first + page >= count) return;
        const int by = std::min(page, count - page - first);
        first += by;
        current += by;
    }
    void home() {
        current = 0;
        first = 0;
    }
    void end() {
        current = count - 1;
        first = std::max(0, count - page);
    }
    // The next item after the highlighted one that begins with the letter,
    // searching on from the top.
    void find_letter(std::uint8_t ch) {
        for (int step = 1; step < count; ++step) {
            const int i = (current + step) % count;
            if (rows[i][0] != 0 && lower(static_cast<std::uint8_t>(rows[i][0])) == lower(ch)) {
                current = i;
                show_current();
                return;
            }
        }
    }
};

const char* const* items_end(const char* const* items) {
    while (*items != nullptr) ++items;
    return items;
}

int run_pick_list(PickList& list) {
    for (;;) {
        list.draw();
        const KeyCode k = get_key();
        switch (k) {
            case key::up:
            case key::left:
                list.up();
                continue;
            case key::down:
            case key::right:
                list.down();
                continue;
            case key::pgup:
                list.page_up();
                continue;
            case key::pgdn:
                list.page_down();
                continue;
            case key::home:
                list.home();
                continue;
            case key::end:
                list.end();
                continue;
            default:
                break;
        }
        const std::uint8_t ch = key_char(k);
        if (ch == char_enter) return list.current;
        if (ch == char_esc) {
            if (esc_enabled) return -1;
            continue;
        }
        if (ch != 0) list.find_letter(ch);
    }
}

}  // namespace

int pick_list(int top, int left, int bottom, int right, int border_type, TextAttr border_attr,
              TextAttr text_attr, TextAttr bar_attr, const char* const* items, int initial,
              PickListOpened opened) {
    if (items == nullptr || items[0] == nullptr) return -1;  // nothing to choose from
    // The window's width needs the longest item: its length is all that is read
    // of the rows not drawn.
    std::size_t longest = 0;
    for (const char* const* p = items; *p != nullptr; ++p)
        longest = std::max(longest, std::strlen(*p));
    return pick_list(top, left, bottom, right, border_type, border_attr, text_attr, bar_attr, items,
                     static_cast<int>(std::size_t(items_end(items) - items)), longest, initial,
                     opened);
}

int pick_list(int top, int left, int bottom, int right, int border_type, TextAttr border_attr,
              TextAttr text_attr, TextAttr bar_attr, const char* const* items, int count,
              std::size_t longest, int initial, PickListOpened opened) {
    if (items == nullptr || count <= 0 || items[0] == nullptr) return -1;  // nothing to choose from
    PickList list;
    list.rows = items;
    list.count = count;
    list.width = static_cast<int>(std::min(longest, blanks.size()));

    const int border = border_type != border_none ? 1 : 0;
    if (right == -1) right = left + static_cast<int>(longest) - 1 + 2 * border;
    if (right - left + 1 - 2 * border < static_cast<int>(longest)) return -1;
    list.page = bottom - top + 1 - 2 * border;
    if (list.page < 1) return -1;

    const std::uint16_t handle =
        open_window(top, left, bottom, right, border_type, border_attr, text_attr);
    if (handle == 0) return -1;
    // A list is read out a row at a time as its bar moves, not as a box.
    announce_box_closed(handle);
    if (opened != nullptr) opened();

    list.text_attr = display_attr(text_attr);
    list.bar_attr =
        platform_monochrome() ? display_attr(reversed(list.text_attr)) : display_attr(bar_attr);
    list.current = initial >= 0 && initial < list.count ? initial : 0;
    list.first =
        std::min(list.current / list.page * list.page, std::max(0, list.count - list.page));

    ++lists_showing;
    const int chosen = run_pick_list(list);
    --lists_showing;
    close_window();
    return chosen;
}

bool pick_list_showing() {
    return lists_showing > 0;
}
