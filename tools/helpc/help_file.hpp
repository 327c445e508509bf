// SPDX-License-Identifier: MIT
// The help file: its binary layout (first line, 36-byte index records, category texts)
// and the limits a category's pages must keep to fit the help window.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text_file.hpp"

namespace datatools {

struct Problem {
    int line = 0;
    std::string message;
};

// What the help window can show on one page.
inline constexpr int help_page_lines = 8;
inline constexpr int help_line_width = 48;  // displayed characters; carets of links not counted
inline constexpr int help_page_links = 30;
inline constexpr int help_raw_line = 78;  // bytes before the line feed (read 79 at a time)
inline constexpr int help_name_length = 29;
inline constexpr int help_record_size = 36;
inline constexpr std::uint32_t help_end_offset = 0xFFFFFFFFu;

// Checks the text lines of one category, as they stand in the file (pages separated by
// "*P" lines, no "*E"). `known_name` tells whether a link text names an index entry.
// Problems carry the `number` of the offending line.
void check_help_text(const std::vector<Line>& lines,
                     const std::function<bool(std::string_view)>& known_name,
                     std::vector<Problem>& problems);

struct HelpEntry {
    int number = 0;
    std::string name;
    std::uint32_t offset = 0;
};

struct HelpFile {
    std::string first_line;
    std::vector<HelpEntry> entries;  // without the end record
    std::size_t text_start = 0;      // first byte after the index
};

// Reads the first line and the index. Problems are reported with line 1 for the first
// line and with the record number (from 1) for index records.
std::optional<HelpFile> parse_help_index(std::string_view bytes, std::vector<Problem>& problems);

// The lines of the category starting at `offset`, up to its "*E" line or the end of file.
// Line numbers count lines from the start of the text part, for messages.
std::vector<Line> help_category_lines(std::string_view bytes, std::size_t text_start,
                                      std::size_t offset);

// Writes the file: the first line, the index with its end record, then the texts.
struct HelpBlock {
    std::vector<HelpEntry> entries;  // offsets are filled in
    std::vector<std::string> lines;  // pages separated by "*P"
};
std::string build_help_file(std::string_view first_line, std::vector<HelpBlock>& blocks);

bool equal_ignoring_case(std::string_view a, std::string_view b);

}  // namespace datatools
