// SPDX-License-Identifier: MIT
// The once-only fee waiver questionnaire: whether the student counts as
// independent, household size and income, the income test against the two fee
// tables, the certification, and the refusal remembered in the application and on
// the program diskette.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "forms/field_engine.h"

// A fee table in memory: rows of 9 bytes, bytes 0 to 2 the key (the household
// size, kept but not used), bytes 3 to 8 the income limit text with its
// terminator. A row with an empty key ends the table. Room for 7 rows and the row
// that ends them; a file with more lines gives only its first 7.
constexpr std::size_t fee_row_size = 9;
constexpr std::size_t fee_table_rows = 8;
using FeeRow = std::array<char, fee_row_size>;
using FeeTable = std::array<FeeRow, fee_table_rows>;

// --- Run-wide values (both empty at start; read once at start-up) ---

// "FEE1.TBL": the limits of an independent student's household of 1 to 6.
extern FeeTable fee1_table;
// "FEE2.TBL": the limits of a dependent student's family household of 2 to 8.
extern FeeTable fee2_table;

// Empties both tables.
void reset_fee_waiver();

// Reads a fee table file (one "size:limit" line per row) into `table`, emptied
// first. A file that cannot be opened shows the table error box and leaves the
// table empty, so nobody qualifies.
void load_fee_table(FeeTable& table, const char* file_name);
// What load_fee_table does with the text of the file (line ends already folded).
void read_fee_table(FeeTable& table, std::string_view text);
// Start-up: "FEE1.TBL" into fee1_table and "FEE2.TBL" into fee2_table.
void load_fee_tables();

// The value of a size, an amount or a limit: leading blanks skipped, decimal
// digits up to the first other character; an empty text is 0.
std::int32_t decimal_value(std::string_view text);
// The limit text of row k as a value; 0 for a row at or past the end of the table.
std::int32_t fee_limit(const FeeTable& table, int k);

// The income test, in 32-bit arithmetic, on the questionnaire's answers.
// Independent: the household size and the student's income against fee1_table
// (past 6 persons, 2600 more for each). Dependent: the family household size and
// the parents' AGI plus untaxed income against fee2_table (past 8, 2600 more for
// each). An income of 0 never qualifies; neither does a household smaller than
// the table's first row, nor one whose table row is missing.
bool qualifies(bool independent);

// Validation of the size and amount fields: trailing blanks cut (in place); an
// empty answer or any character other than a digit puts the cursor on the first
// position. Passing over the field (moving up, leaving the screen) accepts it.
int check_amount(const FieldDef& field, char* text);

// Runs the questionnaire. 1 when the student qualified and signed; 0 when the
// student did not qualify or left at the first page. Writes the fw_ answers and
// fee_waiver_denied ("0" qualified, "1" refused).
int fee_waiver_questionnaire();

// True when the fee-waiver mark "FWMARK" is on the program diskette; always false
// when the program runs from a hard disk.
bool fee_waiver_marked();
// Leaves the mark "FWMARK" (empty, hidden) when the program runs from drive A: or
// B:. A diskette that cannot take it is not reported: the refusal is still in the
// application.
void mark_fee_waiver();
// The notice shown when a second attempt is refused.
void once_only_notice();
