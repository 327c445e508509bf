// SPDX-License-Identifier: MIT
// The help file reader: the first line and the index of 36-byte records, category
// lookups, line pieces of at most 79 characters, pages and the caret links in them.
#include "forms/help_file.h"

#include "platform/dos.h"
#include "platform/host_files.h"

namespace {

// A help file larger than this is read only this far: what lies beyond is treated
// as absent.
constexpr std::size_t largest_help_file = 16u << 20;

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upper(a[i]) != upper(b[i])) return false;
    return true;
}

std::uint32_t read_u32(std::string_view b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

std::uint16_t read_u16(std::string_view b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      static_cast<unsigned char>(b[at + 1]) << 8);
}

// Control bytes would ring the bell, move the cursor or switch colours when
// written; a help text shows them as blanks.
char shown_char(char c) {
    return static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
}

}  // namespace

bool is_help_marker(std::string_view line, char letter) {
    return line.size() >= 2 && line[0] == '*' && upper(line[1]) == upper(letter);
}

bool HelpFile::open(const std::string& path) {
    close();
    std::string bytes;
    const FileRead read = read_whole_file(data_file_path(path), largest_help_file, bytes);
    if (read != FileRead::ok && read != FileRead::too_large) return false;
    bytes_ = std::move(bytes);
    open_ = true;
    read_index();
    return true;
}

void HelpFile::close() {
    bytes_.clear();
    index_.clear();
    open_ = false;
}

// The first line (at most 79 bytes with its line feed) must begin with "*I";
// otherwise the file has no categories. The records follow it up to the end record
// or the end of the file; a record cut off by the end of the file is not one.
void HelpFile::read_index() {
    const std::string_view b = bytes_;
    const std::size_t first_end = b.find('\n');
    if (first_end == std::string_view::npos || first_end + 1 > help_line_read) return;
    if (!is_help_marker(b.substr(0, first_end), 'I')) return;
    for (std::size_t at = first_end + 1; at + help_record_size <= b.size();
         at += help_record_size) {
        const std::uint32_t offset = read_u32(b, at + 32);
        if (offset == help_index_end) break;
        HelpIndexEntry e;
        e.number = read_u16(b, at);
        const std::string_view field = b.substr(at + 2, help_name_field);
        e.name = std::string(field.substr(0, field.find('\0')));
        e.offset = offset;
        index_.push_back(std::move(e));
    }
}

std::optional<std::size_t> HelpFile::find(HelpCategory number) const {
    for (const HelpIndexEntry& e : index_) {
        if (e.number != number) continue;
        if (e.offset >= bytes_.size()) return std::nullopt;
        return e.offset;
    }
    return std::nullopt;
}

std::optional<std::size_t> HelpFile::find(std::string_view name) const {
    for (const HelpIndexEntry& e : index_) {
        if (!equal_ignoring_case(e.name, name)) continue;
        if (e.offset >= bytes_.size()) return std::nullopt;
        return e.offset;
    }
    return std::nullopt;
}

bool HelpFile::read_line(std::size_t& pos, std::string& line) const {
    line.clear();
    if (pos >= bytes_.size()) return false;
    const std::size_t limit =
        bytes_.size() - pos < help_line_read ? bytes_.size() - pos : help_line_read;
    std::size_t n = 0;
    bool ended = false;
    while (n < limit) {
        if (bytes_[pos + n++] == '\n') {
            ended = true;
            break;
        }
    }
    line.assign(bytes_, pos, ended ? n - 1 : n);
    pos += n;
    if (ended && !line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

std::optional<std::size_t> HelpFile::page_start(std::size_t start, int k) const {
    std::size_t pos = start;
    std::string line;
    for (int passed = 0; passed < k;) {
        if (!read_line(pos, line) || is_help_marker(line, 'E')) return std::nullopt;
        if (is_help_marker(line, 'P')) ++passed;
    }
    return pos;
}

HelpPage HelpFile::read_page(std::size_t pos, bool& in_link, int rows, int cols) const {
    HelpPage page;
    std::string line;
    const std::size_t width = cols > 0 ? static_cast<std::size_t>(cols) : 0;
    for (int row = 0;; ++row) {
        if (!read_line(pos, line) || is_help_marker(line, 'E')) {
            page.end = HelpPageEnd::category_end;
            return page;
        }
        if (is_help_marker(line, 'P')) {
            page.end = HelpPageEnd::page_marker;
            return page;
        }
        std::string shown;
        std::string link;
        std::size_t link_col = 0;
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '^' && i + 1 < line.size() && line[i + 1] == '^') {
                ++i;
                shown += '^';
                if (in_link) link += '^';
                continue;
            }
            if (line[i] == '^') {
                if (in_link && !link.empty() && row < rows && link_col + link.size() <= width &&
                    page.links.size() < help_page_links)
                    page.links.push_back(HelpLink{row, static_cast<int>(link_col), link});
                in_link = !in_link;
                link.clear();
                link_col = shown.size();
                continue;
            }
            shown += shown_char(line[i]);
            if (in_link) link += shown_char(line[i]);
        }
        if (row < rows) {
            if (shown.size() > width) shown.resize(width);
            page.lines.push_back(std::move(shown));
        }
    }
}
