// SPDX-License-Identifier: MIT
// The key tables: terminal library key codes, escape sequences and control
// characters, each row with the terminals that send it.
#include "platform/key_decoder.h"

#include <curses.h>

#include <string>

#include "platform/typed_char.h"

namespace {

// Sequences taught to the library when the terminal description lacks them, and
// recognised here when the library passes them on byte by byte. PC key codes lie
// above every library key number, so a definition can carry the PC code itself.
constexpr FallbackSequence fallback_table[] = {
    {"\033[1;5D", key::ctrl_left},       // xterm and tmux; screen descriptions have no kLFT5
    {"\033[1;5C", key::ctrl_right},      // xterm and tmux
    {"\033[1;5F", key::ctrl_end},        // xterm and tmux
    {"\033[1;5H", key::ctrl_home},       // xterm and tmux
    {"\033O5D", key::ctrl_left},         // older xterm builds
    {"\033O5C", key::ctrl_right},        // older xterm builds
    {"\033[1~", key::home},              // tmux (whatever TERM says), linux console, screen
    {"\033[H", key::home},               // xterm in normal cursor mode
    {"\033OH", key::home},               // xterm in application cursor mode
    {"\033[7~", key::home},              // rxvt
    {"\033[4~", key::end},               // tmux, linux console, screen
    {"\033[F", key::end},                // xterm in normal cursor mode
    {"\033OF", key::end},                // xterm in application cursor mode
    {"\033[8~", key::end},               // rxvt
    {"\033[A", key::up},                 // arrows sent before keypad mode, or in normal mode
    {"\033[B", key::down},               // ... the same for Down
    {"\033[C", key::right},              // ... Right
    {"\033[D", key::left},               // ... Left
    {"\033OA", key::up},                 // arrows in application mode (xterm, tmux)
    {"\033OB", key::down},               // ... the same for Down
    {"\033OC", key::right},              // ... Right
    {"\033OD", key::left},               // ... Left
    {"\033OP", key::f1},                 // xterm and tmux F1, also under TERM=linux in tmux
    {"\033OQ", key::f2},                 // xterm and tmux F2
    {"\033[[A", key::f1},                // linux console F1
    {"\033[[B", key::f2},                // linux console F2
    {"\033[2~", key::ins},               // xterm, tmux, linux console
    {"\033[3~", key::del},               // xterm, tmux, linux console
    {"\033[5~", key::pgup},              // xterm, tmux, linux console
    {"\033[6~", key::pgdn},              // xterm, tmux, linux console
    {"\033[Z", key::shift_tab},          // xterm, tmux
    {"\033OM", key::enter},              // keypad Enter in application mode (tmux KPEnter)
    {"\033[27;5;13~", key::ctrl_enter},  // xterm with modifyOtherKeys
};

// Extended capabilities: their numbers differ between descriptions (553 under
// tmux-256color, 550 under xterm-256color for kLFT5).
constexpr ExtendedKeyName extended_table[] = {
    {"kLFT5", key::ctrl_left},   // xterm-256color, tmux-256color
    {"kRIT5", key::ctrl_right},  // xterm-256color, tmux-256color
    {"kEND5", key::ctrl_end},    // xterm-256color, tmux-256color
    {"kHOM5", key::ctrl_home},   // xterm-256color, tmux-256color
};

struct LibraryKey {
    int library_code;
    KeyCode code;
};

// The library's own key numbers. Shifted cursor keys act as the plain ones, as
// they do on a PC keyboard. F3 and above are absent on purpose: the program reads
// only F1 and F2, and F7's PC code is the number the screens use for the menu.
const LibraryKey library_keys[] = {
    {KEY_UP, key::up},                // every terminal
    {KEY_DOWN, key::down},            // every terminal
    {KEY_LEFT, key::left},            // every terminal
    {KEY_RIGHT, key::right},          // every terminal
    {KEY_HOME, key::home},            // xterm, tmux-256color
    {KEY_END, key::end},              // xterm, tmux-256color
    {KEY_PPAGE, key::pgup},           // every terminal
    {KEY_NPAGE, key::pgdn},           // every terminal
    {KEY_IC, key::ins},               // every terminal
    {KEY_DC, key::del},               // every terminal
    {KEY_BTAB, key::shift_tab},       // xterm, tmux, screen
    {KEY_BACKSPACE, key::backspace},  // terminals whose Backspace is kbs (0x7F)
    {KEY_ENTER, key::enter},          // keypad Enter
    {KEY_F(1), key::f1},              // every terminal
    {KEY_F(2), key::f2},              // every terminal
    {KEY_A1, key::home},              // keypad Home (vt100-style descriptions)
    {KEY_A3, key::pgup},              // keypad PgUp
    {KEY_C1, key::end},               // keypad End
    {KEY_C3, key::pgdn},              // keypad PgDn
    {KEY_FIND, key::home},            // vt220-style descriptions call ESC [ 1 ~ "find"
    {KEY_SELECT, key::end},           // ... and ESC [ 4 ~ "select"
    {KEY_LL, key::end},               // "home down" of old descriptions
    {KEY_SHOME, key::home},           // Shift-Home (xterm, tmux)
    {KEY_SEND, key::end},             // Shift-End
    {KEY_SLEFT, key::left},           // Shift-Left
    {KEY_SRIGHT, key::right},         // Shift-Right
    {KEY_SR, key::up},                // Shift-Up
    {KEY_SF, key::down},              // Shift-Down
    {KEY_SPREVIOUS, key::pgup},       // Shift-PgUp
    {KEY_SNEXT, key::pgdn},           // Shift-PgDn
    {KEY_SIC, key::ins},              // Shift-Ins
    {KEY_SDC, key::del},              // Shift-Del
};

constexpr char32_t esc_char = 0x1B;
constexpr char32_t suspend_char = 0x1A;  // Ctrl-Z: raw mode delivers it as a character

bool find_sequence(std::u32string_view seq, KeyCode& code) {
    for (const auto& f : fallback_table) {
        if (f.sequence.size() != seq.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < seq.size() && same; ++i)
            same = static_cast<unsigned char>(f.sequence[i]) == seq[i];
        if (same) {
            code = f.code;
            return true;
        }
    }
    return false;
}

}  // namespace

std::span<const FallbackSequence> fallback_sequences() {
    return fallback_table;
}
std::span<const ExtendedKeyName> extended_key_names() {
    return extended_table;
}

void KeyDecoder::add_extended_key(int library_code, KeyCode code) {
    extended_.push_back({library_code, code});
}

bool KeyDecoder::knows(int library_code) const {
    DecodedKey d;
    return library_key(static_cast<std::uint32_t>(library_code), d);
}

bool KeyDecoder::library_key(std::uint32_t value, DecodedKey& out) const {
    const int v = static_cast<int>(value);
    if (v == KEY_RESIZE) {
        out = {KeyAction::resize, 0};
        return true;
    }
    for (const auto& k : library_keys) {
        if (k.library_code == v) {
            out = {KeyAction::key, k.code};
            return true;
        }
    }
    for (const auto& e : extended_) {
        if (e.library_code == v) {
            out = {KeyAction::key, e.code};
            return true;
        }
    }
    // A fallback sequence the library matched arrives as its PC code.
    for (const auto& f : fallback_table) {
        if (f.code == value) {
            out = {KeyAction::key, f.code};
            return true;
        }
    }
    return false;
}

std::vector<DecodedKey> KeyDecoder::decode(std::span<const InputEvent> burst) const {
    std::vector<DecodedKey> out;
    decode(burst, out);
    return out;
}

void KeyDecoder::decode(std::span<const InputEvent> burst, std::vector<DecodedKey>& out) const {
    out.clear();
    auto emit = [&](KeyCode code) {
        // The menu's number is never a key: the screens make it from Esc.
        if (code != 0 && code != key::menu) out.push_back({KeyAction::key, code});
    };
    for (std::size_t i = 0; i < burst.size(); ++i) {
        const InputEvent& e = burst[i];
        if (e.is_key) {
            DecodedKey d;
            if (library_key(e.value, d)) {
                if (d.action == KeyAction::key)
                    emit(d.code);
                else
                    out.push_back(d);
            }
            continue;
        }
        if (e.value == suspend_char) {
            out.push_back({KeyAction::suspend, 0});
            continue;
        }
        auto next_is = [&](std::size_t j, char32_t c) {
            return j < burst.size() && !burst[j].is_key && burst[j].value == c;
        };
        if (e.value == esc_char && (next_is(i + 1, '[') || next_is(i + 1, 'O'))) {
            // An escape sequence the library did not know: CSI (ESC [, parameter
            // and intermediate bytes, a final byte) or SS3 (ESC O, a final byte;
            // older xterm builds put parameters there too, as in ESC O 5 D).
            std::u32string seq = {esc_char, burst[i + 1].value};
            std::size_t j = i + 2;
            // The linux console's F1 to F5 are ESC [ [ A to E.
            if (seq[1] == '[' && next_is(j, '[')) seq += burst[j++].value;
            bool complete = false;
            while (j < burst.size() && !burst[j].is_key) {
                const char32_t c = burst[j].value;
                if (c < 0x20 || c > 0x7E) break;
                seq += c;
                ++j;
                if (c >= 0x40) {
                    complete = true;
                    break;
                }
            }
            KeyCode code = 0;
            if (complete && find_sequence(seq, code)) emit(code);
            // An unknown or cut-off sequence is dropped whole.
            i = j - 1;
            continue;
        }
        char32_t typed = e.value;
        if (typed >= 0x80 && typed <= 0xFF) {
            // Bytes above ASCII are read one by one, whatever the locale: those that
            // make a UTF-8 character are that character; any other byte is taken as
            // the Latin-1 character of its value, and what follows it is read on.
            char bytes[4];
            std::size_t have = 0;
            for (std::size_t j = i; j < burst.size() && have < sizeof bytes; ++j) {
                if (burst[j].is_key || burst[j].value < 0x80 || burst[j].value > 0xFF) break;
                bytes[have++] = static_cast<char>(burst[j].value);
            }
            char32_t cp = 0;
            if (const std::size_t n = decode_utf8({bytes, have}, cp); n > 1) {
                typed = cp;
                i += n - 1;
            }
        }
        const TypedKeys k = keys_for_typed_char(typed);
        if (k.count == 0) out.push_back({KeyAction::refused, 0});
        for (std::size_t n = 0; n < k.count; ++n) emit(k.keys[n]);
    }
}
