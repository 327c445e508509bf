// SPDX-License-Identifier: MIT
// The size notice's text and keys.
#include "platform/size_notice.h"

namespace {

// Builds the notice's text and turns keys into actions; the caller holds `asking` between calls,
// so a key that flips it returns redraw to bring up the other prompt.
constexpr KeyCode ctrl_c = 0x2E03;

char lower(KeyCode key) {
    // Only the low byte counts, so q matches whatever the higher bits hold.
    const char c = static_cast<char>(key & 0xFF);
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::vector<std::string> size_notice_lines(int cols, int lines, int need_cols, int need_rows,
                                           bool asking) {
    const std::string size = std::to_string(cols) + " x " + std::to_string(lines);
    const std::string need = "VANTOLY needs a terminal of at least " + std::to_string(need_cols) +
                             " x " + std::to_string(need_rows);
    std::vector<std::string> out;
    // 14 is the length of "; this one is ": needing 80 x 25, a 60 x 24 terminal gives 44 + 7 + 14
    // = 65, so two lines.
    if (static_cast<int>(need.size() + size.size()) + 14 <= cols)
        out = {need + "; this one is " + size};
    else
        out = {need + ";", "this one is " + size};
    out.emplace_back();
    out.emplace_back(asking ? "Leave without saving? N" : "Press q to leave the program.");
    return out;
}

NoticeAction size_notice_key(KeyCode key, bool& asking, bool loses_answers) {
    const char c = lower(key);
    if (!asking) {
        if (key != ctrl_c && c != 'q') return NoticeAction::none;
        if (!loses_answers) return NoticeAction::leave;
        asking = true;
        return NoticeAction::redraw;
    }
    if (c == 'y') return NoticeAction::leave;
    // Enter takes the N shown in the prompt; q and Ctrl-C do nothing here.
    if (c == 'n' || key == key::enter || key == key::esc) {
        asking = false;
        return NoticeAction::redraw;
    }
    return NoticeAction::none;
}
