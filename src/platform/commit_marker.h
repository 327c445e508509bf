// SPDX-License-Identifier: MIT
// The names of the temporary files the program's writes make (".NAME.vantoly-XXXXXX") and
// the text of the commit marker of a set of files replaced together: a heading
// line, then one line "TEMP NAME SIZE" for each file. Every host's file layer
// writes and reads them alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

constexpr std::string_view marker_heading = "vantoly commit 1";
// A marker longer than this was not written by the program.
constexpr std::size_t largest_marker = 4096;
constexpr std::size_t temp_suffix_length = 6;  // six letters or digits
// A temporary file is ".NAME" + this + six letters or digits: a name nobody types,
// so that a student's own copy ("saved.backup", ".saved.orig01") is never taken for one.
constexpr std::string_view temp_infix = ".vantoly-";

// True when `entry` is a temporary file the program's writes of `name` make:
// ".NAME.vantoly-XXXXXX". Nothing else is ever taken for one.
bool is_temporary_of(std::string_view entry, std::string_view name);

// The same, or a temporary file of older versions (".NAME.XXXXXX"), which is still
// taken from a marker that names it, so a save such a version had under way is
// finished; those are never tidied away on sight.
bool is_marker_temporary_of(std::string_view entry, std::string_view name);

struct MarkerEntry {
    std::string_view temp, name;
    std::uint64_t size = 0;
};

// The entries of a marker, each a temporary file of one of `names` renamed onto it;
// false for a marker the program did not write.
bool parse_marker(std::string_view text, std::span<const std::string_view> names,
                  std::vector<MarkerEntry>& entries);

// The marker's line for a temporary file renamed onto `name`.
std::string marker_line(std::string_view temp, std::string_view name, std::size_t size);
