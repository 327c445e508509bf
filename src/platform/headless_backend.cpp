// SPDX-License-Identifier: MIT
// The headless backend and the screen file format.
#include "platform/headless_backend.h"

#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/cp437.h"

// Feeds a fixed list of keys to the program and writes its final screen as text. The constructor
// stores the keys and reads the kill hook from the environment, and read_key walks the list
// through next_. Presented changes gather in last_, which shutdown passes to dump_screen, so only
// what was presented before shutdown reaches the file.
std::string dump_screen(const Screen& s) {
    std::string out;
    for (int r = 0; r < s.rows; ++r) {
        for (int c = 0; c < screen_cols; ++c) {
            std::uint8_t ch = s.cells[r][c].ch;
            // 0xFF, the no-break space, is written as a plain space.
            out += ch == 0xFF ? std::string(" ") : cp437_to_utf8(ch);
        }
        out += '\n';
    }
    out += "attributes\n";
    static const char hex[] = "0123456789abcdef";
    for (int r = 0; r < s.rows; ++r) {
        for (int c = 0; c < screen_cols; ++c) {
            TextAttr a = s.cells[r][c].attr;
            // High nibble first: attribute 0x1F gives "1f".
            out += hex[a >> 4];
            out += hex[a & 15];
        }
        out += '\n';
    }
    const char* shape = s.cursor_shape == CursorShape::block    ? "block"
                        : s.cursor_shape == CursorShape::hidden ? "hidden"
                                                                : "underline";
    out += "cursor " + std::to_string(s.cursor_row) + " " + std::to_string(s.cursor_col) + " " +
           shape + "\n";
    return out;
}

HeadlessBackend::HeadlessBackend(std::vector<KeyCode> keys, std::string screen_file,
                                 bool monochrome)
    : keys_(std::move(keys)), screen_file_(std::move(screen_file)), monochrome_(monochrome) {
    const char* hook = std::getenv("VANTOLY_TEST_KILL_AT_KEY");
    if (hook == nullptr) return;
    const char* end = hook + std::strlen(hook);
    std::size_t at = 0;
    auto [p, ec] = std::from_chars(hook, end, at);
    if (ec != std::errc() || at == 0) return;
    // SIGKILL's number, which every POSIX host shares (Windows has no such signal:
    // its runs are never killed by this hook).
    int sig = 9;
    if (p != end) {
        // "5:15" gives key 5 and signal 15, while "5x" leaves the hook off, since kill_at_ is set
        // only after parsing succeeds.
        if (*p != ':' || std::from_chars(p + 1, end, sig).ec != std::errc()) return;
    }
    kill_at_ = at;
    kill_signal_ = sig;
}

std::optional<KeyCode> HeadlessBackend::read_key() {
    if (next_ >= keys_.size()) return std::nullopt;
    if (kill_at_ != 0 && next_ + 1 == kill_at_) {
        // SIGKILL ends the process without flushing stdio, so buffered output is written out
        // first.
        std::fflush(nullptr);
        std::raise(kill_signal_);
    }
    // An untypable key is used up with a bell and not returned; the list may end in such keys, so
    // the end is tested again afterwards.
    while (next_ < keys_.size() && keys_[next_] == key::untypable) {
        ++next_;
        platform_bell();
    }
    if (next_ >= keys_.size()) return std::nullopt;
    return keys_[next_++];
}

void HeadlessBackend::shutdown() {
    if (screen_file_.empty()) return;
    // Binary mode keeps each '\n' a single byte on Windows too.
    std::FILE* f = std::fopen(screen_file_.c_str(), "wb");
    if (f == nullptr) {
        std::fprintf(stderr, "vantoly: cannot write the screen file %s\n", screen_file_.c_str());
        return;
    }
    std::string text = dump_screen(last_);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}
