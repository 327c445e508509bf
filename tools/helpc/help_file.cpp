// SPDX-License-Identifier: MIT
// The help file's binary layout and the limits of a help page.
#include "help_file.hpp"

#include <cctype>

namespace datatools {

namespace {

// Checks the text of help pages and converts help files between raw bytes and entries.
// build_help_file lays out a first line, an index of fixed-size records and the texts;
// parse_help_index reads that index back, and help_category_lines cuts out one category's text
// from the text_start and offset found there. check_help_text works on lines alone and adds to the
// caller's problem list instead of stopping. The little-endian helpers fix the byte order that
// writer and reader share.
bool is_marker(std::string_view text, char letter) {
    return text.size() >= 2 && text[0] == '*' &&
           std::toupper(static_cast<unsigned char>(text[1])) == letter;
}

// The low byte comes first, so 10 27 00 00 gives 0x2710, or 10000. Without the unsigned char casts
// a negative char would spread its sign bits over the result. The caller must make sure that at +
// 3 is inside bytes.
std::uint32_t read_u32(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
}

// The two bytes form a signed number: FE FF is 0xFFFE, which int16_t turns into -2.
// build_help_file writes negative category numbers through the matching uint16_t cast.
int read_i16(std::string_view bytes, std::size_t at) {
    const auto value = static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                                  static_cast<unsigned char>(bytes[at + 1]) << 8);
    return static_cast<std::int16_t>(value);
}

void put_u16(std::string& out, std::uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}

void put_u32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

}  // namespace

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

void check_help_text(const std::vector<Line>& lines,
                     const std::function<bool(std::string_view)>& known_name,
                     std::vector<Problem>& problems) {
    auto report = [&](const Line& line, std::string message) {
        problems.push_back({line.number, std::move(message)});
    };
    int page = 1;
    int page_lines = 0;
    int page_links = 0;
    bool page_mentions_next = false;
    const Line* page_first = nullptr;
    // Closes a page and resets the per-page state; at is the "*P" line or the category's last
    // line. An empty page has no page_first, so it gets one report and not a second one about
    // PgDn.
    auto end_page = [&](const Line& at, bool another_follows) {
        if (page_lines == 0) report(at, "page " + std::to_string(page) + " is empty");
        if (another_follows && !page_mentions_next && page_first != nullptr) {
            report(*page_first,
                   "page " + std::to_string(page) + " has a next page but does not say \"PgDn\"");
        }
        ++page;
        page_lines = 0;
        page_links = 0;
        page_mentions_next = false;
        page_first = nullptr;
    };
    // lines.back() at the end of this function needs at least one line.
    if (lines.empty()) {
        problems.push_back({0, "category has no text"});
        return;
    }
    for (const auto& line : lines) {
        const std::string_view text = line.text;
        if (is_marker(text, 'P')) {
            end_page(line, true);
            continue;
        }
        if (page_first == nullptr) page_first = &line;
        ++page_lines;
        // Equality instead of greater-than gives one report per page: at the ninth line, and not
        // again at the tenth.
        if (page_lines == help_page_lines + 1) {
            report(line, "page " + std::to_string(page) + " has more than " +
                             std::to_string(help_page_lines) + " lines");
        }
        if (!text.empty() && text[0] == '*') report(line, "text line begins with '*'");
        if (static_cast<int>(text.size()) > help_raw_line) {
            report(line, "line longer than " + std::to_string(help_raw_line) + " bytes");
        }
        int shown = 0;
        bool in_link = false;
        std::string link;
        bool bad_character = false;
        // Example: "See ^Find^ 2^^3" is 15 bytes but shows 12 characters, since the two link
        // carets do not show and the doubled caret shows as one.
        for (std::size_t i = 0; i < text.size(); ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            if (c < 0x20 || c > 0x7E) bad_character = true;
            if (c == '^') {
                // The pair is tested before the single caret, so "^a^^b^" is one link to "a^b",
                // not two links side by side.
                if (i + 1 < text.size() && text[i + 1] == '^') {
                    ++shown;
                    ++i;
                    if (in_link) link += '^';
                    continue;
                }
                if (in_link) {
                    ++page_links;
                    if (page_links == help_page_links + 1) {
                        report(line, "page " + std::to_string(page) + " has more than " +
                                         std::to_string(help_page_links) + " links");
                    }
                    if (!known_name(link)) report(line, "link to unknown topic \"" + link + "\"");
                    link.clear();
                }
                in_link = !in_link;
                continue;
            }
            if (in_link) link += static_cast<char>(c);
            ++shown;
        }
        if (in_link) report(line, "odd number of carets: a link runs past the end of the line");
        if (bad_character) report(line, "tab or other character outside printable ASCII");
        if (shown > help_line_width) {
            report(line, "line shows " + std::to_string(shown) + " characters, more than " +
                             std::to_string(help_line_width));
        }
        std::string upper_text = upper(text);
        if (upper_text.find("PGDN") != std::string::npos) page_mentions_next = true;
    }
    // The last page closes without a marker. If the category ends in "*P", the page after it is
    // empty and gets reported here.
    end_page(lines.back(), false);
}

// Returns nothing when the first line is unusable or the end record is missing, as the start of
// the texts is then unknown. Faults in single records are reported but the file still comes back,
// so a caller has to look at problems as well.
std::optional<HelpFile> parse_help_index(std::string_view bytes, std::vector<Problem>& problems) {
    HelpFile file;
    const std::size_t end_of_first = bytes.find('\n');
    if (end_of_first == std::string_view::npos || end_of_first + 1 > 79) {
        problems.push_back({1, "first line missing or longer than 79 bytes"});
        return std::nullopt;
    }
    file.first_line = std::string(bytes.substr(0, end_of_first));
    if (!is_marker(file.first_line, 'I')) {
        problems.push_back({1, "first line does not begin with \"*I\""});
        return std::nullopt;
    }
    std::size_t at = end_of_first + 1;
    int record = 1;
    bool ended = false;
    // A record is read only when all 36 bytes are there: number at 0, name at 2, offset at 32. A
    // cut-off record ends the loop with ended still false.
    while (at + help_record_size <= bytes.size()) {
        const std::uint32_t offset = read_u32(bytes, at + 32);
        if (offset == help_end_offset) {
            ended = true;
            at += help_record_size;
            break;
        }
        HelpEntry entry;
        entry.number = read_i16(bytes, at);
        const std::string_view name_field = bytes.substr(at + 2, 30);
        const std::size_t nul = name_field.find('\0');
        if (nul == std::string_view::npos) {
            problems.push_back({record, "index record " + std::to_string(record) +
                                            ": name has no terminator in 30 bytes"});
            entry.name = std::string(name_field);
        } else {
            entry.name = std::string(name_field.substr(0, nul));
        }
        entry.offset = offset;
        file.entries.push_back(entry);
        at += help_record_size;
        ++record;
    }
    if (!ended) {
        problems.push_back({record, "index has no end record (offset 0xFFFFFFFF)"});
        return std::nullopt;
    }
    file.text_start = at;
    for (std::size_t i = 0; i < file.entries.size(); ++i) {
        const auto& e = file.entries[i];
        const int n = static_cast<int>(i + 1);
        // These checks wait until the end record has fixed text_start. An offset equal to it needs
        // no line feed before it; a greater one does, and e.offset - 1 is then still inside bytes.
        if (e.offset < file.text_start || e.offset >= bytes.size()) {
            problems.push_back({n, "index record " + std::to_string(n) + " (category " +
                                       std::to_string(e.number) + "): offset outside the texts"});
        } else if (e.offset != file.text_start && bytes[e.offset - 1] != '\n') {
            problems.push_back({n, "index record " + std::to_string(n) + " (category " +
                                       std::to_string(e.number) +
                                       "): offset is not the start of a line"});
        }
    }
    return file;
}

std::vector<Line> help_category_lines(std::string_view bytes, std::size_t text_start,
                                      std::size_t offset) {
    std::vector<Line> lines;
    if (offset < text_start || offset >= bytes.size()) return lines;
    int number = 1;
    for (std::size_t i = text_start; i < offset; ++i) {
        if (bytes[i] == '\n') ++number;
    }
    for (auto& line : split_lines(bytes.substr(offset))) {
        if (is_marker(line.text, 'E')) break;
        if (!line.text.empty() && line.text.back() == '\r') line.text.pop_back();
        line.number += number - 1;
        lines.push_back(std::move(line));
    }
    return lines;
}

// Offsets are known before the index is written, since its size depends only on the first line and
// the number of entries. With a 20-byte first line and two blocks of one entry each, texts start
// at 20 + 1 + 3 * 36 = 129. If the first block holds just "Hi", its text with "*E" takes 6 bytes
// and the second starts at 135.
std::string build_help_file(std::string_view first_line, std::vector<HelpBlock>& blocks) {
    std::size_t entry_count = 0;
    for (const auto& block : blocks) entry_count += block.entries.size();
    const std::size_t text_start =
        first_line.size() + 1 + (entry_count + 1) * static_cast<std::size_t>(help_record_size);
    std::string texts;
    for (auto& block : blocks) {
        const auto offset = static_cast<std::uint32_t>(text_start + texts.size());
        for (auto& entry : block.entries) entry.offset = offset;
        for (const auto& line : block.lines) texts += line + "\n";
        texts += "*E\n";
    }
    std::string out(first_line);
    out += '\n';
    for (const auto& block : blocks) {
        for (const auto& entry : block.entries) {
            put_u16(out, static_cast<std::uint16_t>(entry.number));
            std::string name = entry.name;
            // Pads with NULs to the fixed field. A name of up to 29 bytes keeps a terminator; a
            // longer one would lose it, and parse_help_index would report that.
            name.resize(30, '\0');
            out += name;
            put_u32(out, entry.offset);
        }
    }
    put_u16(out, 0);
    out += std::string(30, '\0');
    put_u32(out, help_end_offset);
    return out + texts;
}

}  // namespace datatools
