// SPDX-License-Identifier: MIT
// helpc: compiles the readable help source into the program's help file.
//
//   helpc [--unchecked] SOURCE OUTPUT
//
// The source is a list of blocks. A block starts with one or more header lines
// "@ NUMBER NAME" (all of them share the block's text) and holds the text lines of the
// category, with "*P" lines between pages. Lines beginning with "#" are comments.
// Every page must fit the help window; any fault is reported as "SOURCE:LINE: message"
// and nothing is written. --unchecked writes the file all the same (to build faulty
// files for testing the checker).
#include <charconv>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "help_file.hpp"
#include "text_file.hpp"

namespace {

using datatools::HelpBlock;
using datatools::HelpEntry;
using datatools::Line;
using datatools::Problem;

// Turns the help source into blocks, checks them and writes the result, in steps that main runs in
// order. parse_source groups lines under their headers and tidies blank lines, check_blocks looks
// for duplicates and then sends the texts through check_help_text, and build_help_file does the
// layout. Parsing and checking add to one problem list, so a run can show many faults before main
// decides whether to write. A SourceBlock keeps its text twice: with source line numbers for
// messages, and bare in block for the output.
struct SourceBlock {
    HelpBlock block;
    std::vector<Line> lines;  // with source line numbers
    int header_line = 0;
};

// The line must start with "@", which substr drops without a look. entry is filled only on
// success; each failure adds one problem and returns false.
bool parse_header(const Line& line, HelpEntry& entry, std::vector<Problem>& problems) {
    std::string_view rest = std::string_view(line.text).substr(1);
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    const std::size_t space = rest.find(' ');
    const std::string_view number = rest.substr(0, space);
    int value = 0;
    // from_chars skips no blanks and takes "-" but not "+", so "+5" fails. end must reach the end
    // of the field, which turns away "12x". The range below is that of the signed 16-bit number in
    // an index record.
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (number.empty() || error != std::errc() || end != number.data() + number.size() ||
        value < -32768 || value > 32767) {
        problems.push_back({line.number, "header needs a category number: \"@ NUMBER NAME\""});
        return false;
    }
    const std::string_view name =
        space == std::string_view::npos ? std::string_view() : datatools::trim(rest.substr(space));
    if (name.empty()) {
        problems.push_back({line.number, "header needs a topic name after the number"});
        return false;
    }
    if (static_cast<int>(name.size()) > datatools::help_name_length) {
        problems.push_back({line.number, "topic name longer than 29 characters"});
        return false;
    }
    entry.number = value;
    entry.name = std::string(name);
    return true;
}

std::vector<SourceBlock> parse_source(const std::string& bytes, std::vector<Problem>& problems) {
    std::vector<SourceBlock> blocks;
    bool in_headers = false;
    for (const auto& line : datatools::split_lines(bytes)) {
        if (!line.text.empty() && line.text[0] == '#') continue;
        if (!line.text.empty() && line.text[0] == '@') {
            // Comment lines leave in_headers alone, but any other line that is not a header clears
            // it, even a blank one. A header after that opens a new block instead of sharing the
            // text.
            if (!in_headers) {
                blocks.emplace_back();
                blocks.back().header_line = line.number;
            }
            in_headers = true;
            HelpEntry entry;
            // A faulty header adds no entry, yet its block stays to take the text below, which
            // would otherwise run on into the previous topic.
            if (parse_header(line, entry, problems)) blocks.back().block.entries.push_back(entry);
            continue;
        }
        in_headers = false;
        if (blocks.empty()) {
            if (!line.text.empty())
                problems.push_back({line.number, "text before the first header"});
            continue;
        }
        if (line.text.size() >= 2 && line.text[0] == '*' &&
            (line.text[1] == 'E' || line.text[1] == 'e')) {
            problems.push_back({line.number, "\"*E\" is written by the compiler; leave it out"});
            continue;
        }
        if (!line.text.empty() && line.text.back() == '\r') {
            problems.push_back({line.number, "carriage return in the source"});
        }
        blocks.back().lines.push_back(line);
    }
    for (auto& b : blocks) {
        while (!b.lines.empty() && b.lines.back().text.empty()) b.lines.pop_back();
        // Blank lines right after "*P" or at the start of a text are authoring slack.
        std::vector<Line> kept;
        // Starts true so that blank lines at the top are dropped like those after "*P". Example:
        // "", "A", "", "*P", "", "B" becomes "A", "*P", "B"; blank lines between two text lines of
        // a page stay.
        bool page_start = true;
        for (auto& line : b.lines) {
            const bool page_break = line.text.size() >= 2 && line.text[0] == '*' &&
                                    (line.text[1] == 'P' || line.text[1] == 'p');
            if (page_start && line.text.empty()) continue;
            if (page_break) {
                while (!kept.empty() && kept.back().text.empty()) kept.pop_back();
            }
            page_start = page_break;
            kept.push_back(line);
        }
        b.lines = std::move(kept);
        // Copied only after the tidying, so that the lines checked and the lines written are the
        // same.
        for (const auto& line : b.lines) b.block.lines.push_back(line.text);
    }
    return blocks;
}

void check_blocks(const std::vector<SourceBlock>& blocks, std::vector<Problem>& problems) {
    std::set<int> numbers;
    std::vector<std::string> names;
    for (const auto& b : blocks) {
        for (const auto& e : b.block.entries) {
            // insert reports in second whether the number was new. The problem carries the line of
            // the block's first header, even if a later header of that block holds the duplicate.
            if (!numbers.insert(e.number).second) {
                problems.push_back(
                    {b.header_line, "category " + std::to_string(e.number) + " given twice"});
            }
            for (const auto& n : names) {
                if (datatools::equal_ignoring_case(n, e.name)) {
                    problems.push_back(
                        {b.header_line, "topic name \"" + e.name + "\" given twice"});
                }
            }
            names.push_back(e.name);
        }
    }
    // Runs only after the loop above has gathered the names of all blocks, so a link may point to
    // a topic further down in the source.
    auto known = [&](std::string_view link) {
        for (const auto& n : names) {
            if (datatools::equal_ignoring_case(n, link)) return true;
        }
        return false;
    };
    for (const auto& b : blocks) {
        // The headers of such a block all failed and were reported by parse_header.
        if (b.block.entries.empty()) continue;
        if (b.lines.empty()) {
            problems.push_back({b.header_line, "topic has no text"});
            continue;
        }
        datatools::check_help_text(b.lines, known, problems);
    }
}

}  // namespace

// Returns 0 when the file was written, 1 when faults in the source stopped it, and 2 for wrong
// arguments or a file that cannot be read or written.
int main(int argc, char** argv) {
    bool unchecked = false;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--unchecked") {
            unchecked = true;
        } else {
            args.push_back(arg);
        }
    }
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: helpc [--unchecked] SOURCE OUTPUT\n");
        return 2;
    }
    const auto bytes = datatools::read_file(args[0]);
    if (!bytes) {
        std::fprintf(stderr, "helpc: cannot read %s\n", args[0].c_str());
        return 2;
    }
    std::vector<Problem> problems;
    auto blocks = parse_source(*bytes, problems);
    check_blocks(blocks, problems);
    // Problems are printed with --unchecked too; the option only decides whether they stop the
    // run.
    for (const auto& p : problems) {
        std::fprintf(stderr, "%s:%d: %s\n", args[0].c_str(), p.line, p.message.c_str());
    }
    if (!problems.empty() && !unchecked) return 1;
    std::vector<HelpBlock> help;
    for (auto& b : blocks) {
        // Without an entry, no index record would point to the block's text.
        if (!b.block.entries.empty()) help.push_back(b.block);
    }
    const std::string file = datatools::build_help_file("*I VANTOLY help texts 2.00", help);
    if (!datatools::write_file(args[1], file)) {
        std::fprintf(stderr, "helpc: cannot write %s\n", args[1].c_str());
        return 2;
    }
    return 0;
}
