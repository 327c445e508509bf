// SPDX-License-Identifier: MIT
// The --printer value, read alike on every host.
#include "platform/printer.h"

// Sorts the value by an exact "lp" or a leading bar: "|lpr -P x" becomes the words lpr, -P and x,
// while "lp -d x" without the bar is a file path.
PrinterDestination parse_printer_destination(std::string_view text) {
    PrinterDestination d;
    if (text.empty()) return d;
    if (text == "lp" || text.front() == '|') {
        if (text.front() == '|') text.remove_prefix(1);
        std::size_t i = 0;
        while (i < text.size()) {
            while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
            std::size_t j = i;
            while (j < text.size() && text[j] != ' ' && text[j] != '\t') ++j;
            if (j > i) d.argv.emplace_back(text.substr(i, j - i));
            i = j;
        }
        // A bar with only blanks after it gives no words, so the kind stays none.
        if (!d.argv.empty()) d.kind = PrinterDestination::Kind::command;
        return d;
    }
    d.kind = PrinterDestination::Kind::file;
    d.path = std::string(text);
    return d;
}
