// SPDX-License-Identifier: MIT
// The answer flags of the controlling questions, the hook that fills in and passes
// over the fields that do not apply, and the bookkeeping of the grid rows.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/keycodes.h"

// A fixed array of 16-bit flags that never reads or writes outside itself: an index
// below `first` or past the end reads 0 and a write to it is thrown away.
template <std::size_t N, int first = 0>
class GuardedFlags {
  public:
    std::uint16_t& operator[](int i) {
        if (i >= first && i < static_cast<int>(N)) return flags_[static_cast<std::size_t>(i)];
        spill_ = 0;
        return spill_;
    }
    std::uint16_t operator[](int i) const {
        return i >= first && i < static_cast<int>(N) ? flags_[static_cast<std::size_t>(i)] : 0;
    }
    void clear() { flags_.fill(0); }
    static constexpr std::size_t size() { return N; }

  private:
    std::array<std::uint16_t, N> flags_{};
    std::uint16_t spill_ = 0;
};

// Grid row numbers: college-preparatory courses 0-44, colleges attended 45-50,
// current courses 51-56, planned courses 57-62.
constexpr int grid_rows = 63;

// --- Run-wide values (all start at 0; not part of the saved application) ---

// One flag per HelpCategory 0 to 10000. Entry 0 always reads 0: a field whose
// category names no controlling question is always passed over.
extern GuardedFlags<10001, 1> answers;
// 1 when the key field of the grid row is filled.
extern GuardedFlags<grid_rows> row_filled;
// Rows 45 to 50 only: 1 when the row's degree is "NONE".
extern GuardedFlags<grid_rows> no_degree;
// The grid row being entered or validated, and the bounds of its section.
extern std::int16_t current_row;
extern std::int16_t section_first_row;
extern std::int16_t section_last_row;

// Puts every value above back to its start value.
void reset_answer_flags();

// --- Grid rows ---

// The grid row of a key field's category (10000-10044, 8000-8005, 9000-9011), or -1.
int grid_row_of_category(HelpCategory h);
// The key field's category of a grid row (10000 + r, 7955 + r, 8949 + r), 0 for none.
HelpCategory grid_key_category(int row);
// The category under which a grid's key field is looked up while its hook runs:
// 500, 8000, 9000 or 9006 (0 for no row).
HelpCategory grid_base_category(int row);
// The entry of `answers` that holds the flag of the last key recorded in the grid:
// 10000, 8000, 9000 or 9006 (0 for no row).
HelpCategory grid_answer_category(int row);
// Sets section_first_row and section_last_row to the section holding the row
// (both -1 for a row outside every grid).
void set_section_bounds(int row);

// --- Hooks and operations of the screens ---

// Records the answer flag of the current field from the text being validated and
// sets application_changed. Always 0.
int record_answer(const char* text);

// Before-entry hook of every field that depends on a controlling question: a field
// that does not apply is filled in and passed over (or passed over upwards when the
// student arrived moving up); one that applies shows its help line.
void skip_hook();

// Before-entry hook of the key field of every grid row: a row is offered only when
// it is its section's first or the row above it is filled.
void grid_row_hook();
