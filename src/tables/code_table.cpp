// SPDX-License-Identifier: MIT
// Code tables: loading a table file into its slots, the two lookups the validators
// use, and the box that reports a table file that cannot be read.
#include "tables/code_table.h"

#include <algorithm>
#include <cstring>

#include "forms/keyboard.h"
#include "forms/message_box.h"
#include "forms/text.h"
#include "forms/windows.h"
#include "platform/dos.h"

namespace {

// One read of a table file: at most 511 characters, the line end included when it
// fits. A longer line comes in pieces, each handled as a line of its own.
constexpr std::size_t line_buffer_size = 512;

void empty_slot(CodeTable& table, std::size_t i) {
    delete[] table.slots[i];
    table.slots[i] = nullptr;
}

char* new_text(const char* begin, std::size_t length) {
    char* text = new char[length + 1];
    std::memcpy(text, begin, length);
    text[length] = 0;
    return text;
}

}  // namespace

CodeTable::~CodeTable() {
    for (std::size_t i = 0; i < capacity; ++i) delete[] slots[i];
}

std::size_t CodeTable::rows() const {
    std::size_t n = 0;
    while (n < capacity && slots[n] != nullptr) ++n;
    return n;
}

void CodeTable::build_view() const {
    items_.clear();
    items_.reserve(capacity + 1);
    longest_ = 0;
    for (std::size_t i = 0; i < capacity && slots[i] != nullptr; ++i) {
        items_.push_back(slots[i]);
        longest_ = std::max(longest_, std::strlen(slots[i]));
    }
    items_.push_back(nullptr);
    view_valid_ = true;
}

void clear_code_table(CodeTable& table, std::size_t capacity) {
    if (capacity > table.capacity) capacity = table.capacity;
    for (std::size_t i = 0; i < capacity; ++i) empty_slot(table, i);
    table.build_view();
}

void load_code_table(CodeTable& table, const char* file_name) {
    TextFile file;
    if (!file.open(file_name)) {
        table_error_box(file_name);
        return;
    }
    // The last slot always stays empty: it ends a full table.
    const std::size_t limit = table.capacity == 0 ? 0 : table.capacity - 1;
    std::size_t row = 0;
    char line[line_buffer_size];
    while (row < limit && file.read_line(line, sizeof line)) {
        const char* colon = std::strchr(line, ':');
        if (colon == nullptr) continue;  // not a row: there is no code
        const char* description = colon + 1;
        std::size_t length = std::strlen(description);
        // Only the line end is dropped, so a last line without one keeps every
        // character of its description.
        if (length > 0 && description[length - 1] == '\n') --length;
        char* text = new_text(description, length);
        empty_slot(table, row);
        table.slots[row] = text;
        ++row;
    }
    // Rows a previous load left behind are released with the slot that ends the
    // table, so only the rows of this file are ever seen.
    for (std::size_t i = row; i < table.capacity; ++i) empty_slot(table, i);
    table.build_view();
}

bool not_in_table(char* text, CodeTable& table) {
    trim_right(text);
    bool shortened = false;
    bool found = false;
    for (std::size_t i = 0; i < table.capacity && table.slots[i] != nullptr && !found; ++i) {
        char* row = table.slots[i];
        // The rows are trimmed as they are compared; a row that loses its trailing
        // blanks changes what a pick list of the table measures.
        const std::size_t before = std::strlen(row);
        found = std::strcmp(trim_right(row), text) == 0;
        if (std::strlen(row) != before) shortened = true;
    }
    if (shortened) table.rows_changed();
    return !found;
}

bool not_in_table_prefix(const char* text, const CodeTable& table, std::size_t n) {
    for (std::size_t i = 0; i < table.capacity && table.slots[i] != nullptr; ++i) {
        const char* row = table.slots[i];
        const std::size_t row_length = std::strlen(row);
        // A row without a description stands for no institution: it would otherwise
        // match every text.
        if (row_length == 0 && text[0] != 0) continue;
        const std::size_t length = row_length < n ? row_length : n;
        if (std::strncmp(text, row, length) == 0) return false;
    }
    return true;
}

void table_error_box(const char* file_name) {
    message_box(10, 24, 14, 58, 52, {"Error reading data table.", file_name, "(Press any key)"});
}
