// SPDX-License-Identifier: MIT
// Whole-file reads and writes and the split of a text into lines.
#include "text_file.hpp"

#include <cctype>
#include <fstream>
#include <iterator>

namespace datatools {

// Gives nullopt when the file cannot be opened or a read fails; an empty file gives an empty
// string.
std::optional<std::string> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reaching the end does not set bad(), so only a real read error is turned away.
    if (in.bad()) return std::nullopt;
    return bytes;
}

bool write_file(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffered bytes, so the state returned also covers a write that fails
    // late, as on a full disk.
    out.close();
    return static_cast<bool>(out);
}

std::vector<Line> split_lines(std::string_view bytes) {
    std::vector<Line> lines;
    std::size_t start = 0;
    int number = 1;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find('\n', start);
        Line line;
        line.number = number++;
        if (end == std::string_view::npos) {
            line.text = std::string(bytes.substr(start));
            line.has_end = false;
            lines.push_back(std::move(line));
            break;
        }
        line.text = std::string(bytes.substr(start, end - start));
        line.has_end = true;
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// Drops spaces only, not tabs or a CR; the result still points into the caller's text.
std::string_view trim_right(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

std::string_view trim(std::string_view s) {
    s = trim_right(s);
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    return s;
}

bool starts_with(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && s.substr(0, prefix.size()) == prefix;
}

std::string upper(std::string_view s) {
    std::string out(s);
    // toupper is undefined for negative values other than EOF, hence the cast to unsigned char.
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace datatools
