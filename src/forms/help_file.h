// SPDX-License-Identifier: MIT
// The help file: its index of categories (by number and by name) and the pages of
// their texts with the links they hold. Every read stays inside the file's bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keycodes.h"

// One record of the index.
struct HelpIndexEntry {
    HelpCategory number = 0;
    std::string name;
    std::uint32_t offset = 0;
};

// A link of a page: its text and where it stands (row from the page's first line,
// column from the line's first character).
struct HelpLink {
    int row = 0;
    int col = 0;
    std::string text;
};

// How reading a page ended.
enum class HelpPageEnd { page_marker, category_end };

// One page as it is shown: carets taken out, every control byte shown as a blank.
struct HelpPage {
    std::vector<std::string> lines;
    std::vector<HelpLink> links;
    HelpPageEnd end = HelpPageEnd::category_end;
};

constexpr std::size_t help_line_read = 79;  // characters per read of a text line
constexpr std::size_t help_record_size = 36;
constexpr std::size_t help_name_field = 30;
constexpr std::uint32_t help_index_end = 0xFFFFFFFFu;
constexpr std::size_t help_page_links = 30;

class HelpFile {
  public:
    // Reads the file (binary). False when it cannot be opened.
    bool open(const std::string& path);
    void close();
    bool is_open() const { return open_; }

    // The start of a category's text: the first index record with the number, or
    // whose name equals the text ignoring case. Nothing when the index has none, or
    // when the record points outside the file.
    std::optional<std::size_t> find(HelpCategory number) const;
    std::optional<std::size_t> find(std::string_view name) const;
    const std::vector<HelpIndexEntry>& index() const { return index_; }

    // Reads one piece of a line from pos: up to the line feed (which ends it and is
    // not part of it; a carriage return before it is dropped too), at most 79
    // characters. False at the end of the file.
    bool read_line(std::size_t& pos, std::string& line) const;

    // Where page k of the category starting at `start` begins: past k lines that
    // begin with "*P". Nothing when the category ends first.
    std::optional<std::size_t> page_start(std::size_t start, int k) const;

    // Reads the page that begins at pos. `in_link` is the caret switch, carried from
    // line to line and page to page. Only what fits `rows` by `cols` is kept: longer
    // lines are cut, later lines dropped, and a link is kept only when it is wholly
    // on the page (and among its first 30).
    HelpPage read_page(std::size_t pos, bool& in_link, int rows, int cols) const;

  private:
    void read_index();

    std::string bytes_;
    std::vector<HelpIndexEntry> index_;
    bool open_ = false;
};

// True when the line begins with '*' and the letter, in either case.
bool is_help_marker(std::string_view line, char letter);
