// SPDX-License-Identifier: MIT
// Writes the screen model's cells to the terminal. One writer is chosen when the
// terminal is taken over and draws every update of the run: the backend's own
// escape sequences where the terminal's description allows them, else the
// library's drawing. Both take each cell's look from look_of().
#pragma once

#include <memory>

#include "platform/cell_look.h"
#include "platform/changed_spans.h"
#include "platform/row_fold.h"
#include "platform/screen.h"

class CellWriter {
  public:
    virtual ~CellWriter() = default;

    // The terminal's width, after a resize.
    virtual void set_columns(int width) = 0;
    // Every cell of `screen` (its rows where `fold` puts them), the rest of the
    // terminal blank, whatever the terminal showed before.
    virtual void draw_all(const Screen& screen, const RowFold& fold) = 0;
    // The cells of `spans` where `now` differs from `shown` (what the terminal
    // shows), which then holds them.
    virtual void draw_changes(const Screen& now, Screen& shown, const ChangedSpans& spans,
                              const RowFold& fold) = 0;
    // The cursor to (row, col) of the terminal, or left where it is (row < 0),
    // and everything written sent.
    virtual void finish(int row, int col) = 0;
    // Hides the cursor (0), shows it (1) or very visibly (2); false when the
    // terminal cannot.
    virtual bool set_visibility(int visibility) = 0;
    // A sequence that moves nothing and sets no look (the cursor's shape), sent.
    virtual void send(const char* sequence) = 0;
    // Before the library writes to the terminal itself (the size notice, a stop,
    // the end): the terminal is put as the library believes it is.
    virtual void suspend() = 0;
    // After the library wrote to the terminal, leaving its cursor at (row, col).
    virtual void resume(int row, int col) = 0;
};

// The backend's own sequences on `fd` (standard output but in tests); null when the terminal's
// description lacks what they need (the library writer is then used).
std::unique_ptr<CellWriter> make_escape_writer(const LookRules& rules, int width, int fd = 1);
// The library's drawing, for any terminal it can drive.
std::unique_ptr<CellWriter> make_library_writer(const LookRules& rules);
