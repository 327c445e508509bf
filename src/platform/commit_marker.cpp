// SPDX-License-Identifier: MIT
// Temporary file names and the commit marker's text.
#include "platform/commit_marker.h"

#include <charconv>

#include "platform/host_files.h"

namespace {

// Compares against explicit ASCII ranges, so neither the locale nor a byte above 0x7F can let
// another character through.
bool is_temp_suffix(std::string_view s) {
    if (s.size() != temp_suffix_length) return false;
    for (char c : s) {
        const bool alnum =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alnum) return false;
    }
    return true;
}

}  // namespace

bool is_temporary_of(std::string_view entry, std::string_view name) {
    // The exact length is checked first, which keeps every substr below in range. For the name
    // "saved" an entry must have 1 + 5 + 9 + 6 = 21 characters.
    if (entry.size() != 1 + name.size() + temp_infix.size() + temp_suffix_length) return false;
    if (entry.front() != '.' || entry.substr(1, name.size()) != name) return false;
    if (entry.substr(1 + name.size(), temp_infix.size()) != temp_infix) return false;
    return is_temp_suffix(entry.substr(1 + name.size() + temp_infix.size()));
}

bool is_marker_temporary_of(std::string_view entry, std::string_view name) {
    if (is_temporary_of(entry, name)) return true;
    // Without the infix, "saved" needs 1 + 5 + 1 + 6 = 13 characters; this test must stay ahead of
    // the indexing that follows.
    return entry.size() == 1 + name.size() + 1 + temp_suffix_length && entry.front() == '.' &&
           entry.substr(1, name.size()) == name && entry[1 + name.size()] == '.' &&
           is_temp_suffix(entry.substr(2 + name.size()));
}

namespace {

// Splits "TEMP NAME SIZE"; false for anything else.
bool parse_marker_line(std::string_view line, MarkerEntry& e) {
    const auto first = line.find(' ');
    if (first == std::string_view::npos) return false;
    const auto second = line.find(' ', first + 1);
    if (second == std::string_view::npos) return false;
    e.temp = line.substr(0, first);
    e.name = line.substr(first + 1, second - first - 1);
    // The size is everything after the second space, so a third space ends up in it and fails the
    // number check.
    const std::string_view size = line.substr(second + 1);
    auto [p, ec] = std::from_chars(size.data(), size.data() + size.size(), e.size);
    // Both tests are needed: ec catches an empty, signed or overflowing number, p catches trailing
    // text such as "12x".
    return ec == std::errc{} && p == size.data() + size.size();
}

}  // namespace

// The entries are views into `text`, which must outlive them. Pass `entries` empty: lines are
// appended as they pass, so a false result can leave earlier ones behind.
bool parse_marker(std::string_view text, std::span<const std::string_view> names,
                  std::vector<MarkerEntry>& entries) {
    if (!text.starts_with(marker_heading) || text.size() <= marker_heading.size() ||
        text[marker_heading.size()] != '\n')
        return false;
    text.remove_prefix(marker_heading.size() + 1);
    while (!text.empty()) {
        const auto nl = text.find('\n');
        if (nl == std::string_view::npos) return false;  // cut short: not ours
        MarkerEntry e;
        if (!parse_marker_line(text.substr(0, nl), e)) return false;
        bool owned = false;
        for (std::string_view n : names) owned = owned || n == e.name;
        if (!owned || !is_marker_temporary_of(e.temp, e.name)) return false;
        entries.push_back(e);
        text.remove_prefix(nl + 1);
    }
    // A heading with no lines after it is refused too.
    return !entries.empty();
}

// Neither name may contain a space or newline, since parse_marker splits on them; the final
// newline is what marks the line as complete.
std::string marker_line(std::string_view temp, std::string_view name, std::size_t size) {
    std::string line(temp);
    line += ' ';
    line += name;
    line += ' ';
    line += std::to_string(size);
    line += '\n';
    return line;
}

bool is_program_temporary(std::string_view entry, std::span<const std::string_view> names) {
    if (is_temporary_of(entry, commit_marker_name)) return true;
    for (std::string_view n : names)
        if (is_marker_temporary_of(entry, n)) return true;
    return false;
}
