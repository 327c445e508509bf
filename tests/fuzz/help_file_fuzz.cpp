// SPDX-License-Identifier: MIT
// Fuzz target of the help file reader: any file, every category of its index
// looked up by number and by name, and the first pages of each read.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "forms/help_file.h"
#include "fuzz_support.h"

namespace {

void read_category(const HelpFile& help, std::size_t start) {
    bool in_link = false;
    for (int k = 0; k < 4; ++k) {
        const auto pos = help.page_start(start, k);
        if (!pos) break;
        const HelpPage page = help.read_page(*pos, in_link, 18, 60);
        if (page.lines.size() > 18 || page.links.size() > help_page_links) std::abort();
        for (const std::string& line : page.lines) {
            if (line.size() > 60) std::abort();
            for (unsigned char c : line)
                if (c < 0x20) std::abort();  // no control byte is ever shown
        }
        for (const HelpLink& link : page.links)
            if (link.row < 0 || link.row >= 18 || link.col < 0 ||
                link.col + static_cast<int>(link.text.size()) > 60)
                std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = write_scratch("OVKHELP.HLP", data, size);
    HelpFile help;
    if (!help.open(path)) std::abort();
    std::size_t looked = 0;
    for (const HelpIndexEntry& e : help.index()) {
        if (++looked > 64) break;
        if (const auto at = help.find(e.number)) {
            if (*at >= size) std::abort();
            read_category(help, *at);
        }
        if (const auto at = help.find(e.name)) {
            if (*at >= size) std::abort();
            read_category(help, *at);
        }
    }
    help.find(HelpCategory{0});
    help.find(std::string_view{});
    // Reading line pieces from anywhere stays inside the file.
    std::size_t pos = size / 2;
    std::string line;
    while (help.read_line(pos, line))
        if (line.size() > help_line_read || pos > size) std::abort();
    return 0;
}
