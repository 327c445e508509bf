// SPDX-License-Identifier: MIT
// What the characters of an answer in a stored file mean, for whoever reads the file
// back as values: a column of both layout tables, so that a new answer says what it
// is where it is placed.
#pragma once

#include <cstdint>

enum class FieldType : std::uint8_t {
    plain,         // the characters, trailing blanks cut
    whole_number,  // digits: a size, an income, a score, units
    gpa,           // a grade point average, the point implied after the first digit
    mmddyy,        // a day: month, day, two-digit year
    birthday,      // a date of birth: month, day, two-digit year of the 1900s
    mmyy,          // a month: month, two-digit year
    yy,            // a two-digit year
    yes_no,        // "Y" or "N"
    coded,         // a code of a table (or a mark the reader explains)
};
