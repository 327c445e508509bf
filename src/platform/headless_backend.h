// SPDX-License-Identifier: MIT
// The headless backend: keys from a key script, no terminal, and the final
// screen written to a file when the run ends. The end-to-end tests use it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/backend.h"

class HeadlessBackend final : public Backend {
  public:
    // A test hook: with VANTOLY_TEST_KILL_AT_KEY=K (or K:SIGNAL, a signal number) the
    // run is ended by that signal, SIGKILL unless given, a real signal and no exit,
    // when it is about to read key K of the script (counted from 1).
    HeadlessBackend(std::vector<KeyCode> keys, std::string screen_file, bool monochrome = false);

    // Keeps what changed since the last present, as a terminal would show it.
    void present(const Screen& s) override { s.copy_changes_to(last_); }
    std::optional<KeyCode> read_key() override;
    // Script keys count as typed one at a time when the program waits, so there is
    // never anything typed ahead to discard.
    void discard_typeahead() override {}
    void bell() override { ++bells_; }
    bool monochrome() const override { return monochrome_; }
    void shutdown() override;

    int bells() const { return bells_; }
    std::size_t keys_left() const { return keys_.size() - next_; }

  private:
    std::vector<KeyCode> keys_;
    std::size_t next_ = 0;
    std::string screen_file_;
    bool monochrome_;
    int bells_ = 0;
    std::size_t kill_at_ = 0;  // key number of the test hook; 0: none
    int kill_signal_ = 0;
    Screen last_;
};

// The screen as text: the characters as UTF-8 glyphs (one line per row), a line
// "attributes", the attribute bytes as two hex digits per cell, and a last line
// with the cursor: "cursor ROW COL underline|block|hidden".
std::string dump_screen(const Screen& s);
