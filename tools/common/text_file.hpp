// SPDX-License-Identifier: MIT
// Small file helpers shared by the data tools: whole-file reads and writes and the
// split of a text file into its lines.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace datatools {

struct Line {
    std::string text;  // without its line end
    int number = 0;    // 1-based
    bool has_end = false;
};

std::optional<std::string> read_file(const std::string& path);
bool write_file(const std::string& path, std::string_view bytes);
// Splits at LF. A CR before the LF stays part of the text, so a checker can see it.
std::vector<Line> split_lines(std::string_view bytes);

std::string_view trim_right(std::string_view s);
std::string_view trim(std::string_view s);
bool starts_with(std::string_view s, std::string_view prefix);
std::string upper(std::string_view s);

}  // namespace datatools
