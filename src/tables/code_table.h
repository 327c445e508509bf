// SPDX-License-Identifier: MIT
// Code tables: the descriptions of one table file, in file order, in a fixed number
// of slots; the loader, the two lookups and the error box.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

struct CodeTable {
    explicit CodeTable(std::size_t slot_count)
        : capacity(slot_count), slots(new char*[slot_count]()) {}
    ~CodeTable();
    CodeTable(const CodeTable&) = delete;
    CodeTable& operator=(const CodeTable&) = delete;

    // Rows occupy slots 0 to n - 1; slot n is empty and ends the table.
    std::size_t capacity;
    std::unique_ptr<char*[]> slots;

    std::size_t rows() const;
    const char* row(std::size_t i) const { return i < capacity ? slots[i] : nullptr; }

    // What a pick list of the table needs, kept with the rows so that opening one
    // costs the same on 10 rows as on 682: the rows ended by a null pointer, their
    // number and the longest row's length. The loader builds it; whoever else
    // changes the slots (or a row's text) calls rows_changed(), and it is built
    // again once, on its next use.
    const char* const* pick_items() const { return view().data(); }
    std::size_t pick_count() const { return view().size() - 1; }
    std::size_t longest_row() const {
        view();
        return longest_;
    }
    void rows_changed() { view_valid_ = false; }
    void build_view() const;

  private:
    const std::vector<const char*>& view() const {
        if (!view_valid_) build_view();
        return items_;
    }
    mutable std::vector<const char*> items_;
    mutable std::size_t longest_ = 0;
    mutable bool view_valid_ = false;
};

void clear_code_table(CodeTable& table, std::size_t capacity);
void load_code_table(CodeTable& table, const char* file_name);
bool not_in_table(char* text, CodeTable& table);
bool not_in_table_prefix(const char* text, const CodeTable& table, std::size_t n);
void table_error_box(const char* file_name);
