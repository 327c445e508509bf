// SPDX-License-Identifier: MIT
// Code tables: the descriptions of one table file, in file order, in a fixed number
// of slots; the loader, the two lookups and the error box.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

struct CodeTable {
    explicit CodeTable(std::size_t slot_count) : capacity(slot_count), slots(new char*[slot_count]()) {}
    ~CodeTable();
    CodeTable(const CodeTable&) = delete;
    CodeTable& operator=(const CodeTable&) = delete;

    // Rows occupy slots 0 to n - 1; slot n is empty and ends the table.
    std::size_t capacity;
    std::unique_ptr<char*[]> slots;

    std::size_t rows() const;
    const char* row(std::size_t i) const { return i < capacity ? slots[i] : nullptr; }
};

void clear_code_table(CodeTable& table, std::size_t capacity);
void load_code_table(CodeTable& table, const char* file_name);
bool not_in_table(char* text, CodeTable& table);
bool not_in_table_prefix(const char* text, const CodeTable& table, std::size_t n);
void table_error_box(const char* file_name);
