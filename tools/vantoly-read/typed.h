// SPDX-License-Identifier: MIT
// The typed view of a decoded file: every field as a value of its own kind (text, a
// number, a date, a yes/no mark, a code with its description), and the shape of the
// record's repeated rows, for the JSON lines, the CSV and the database.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "reader.h"

namespace vantoly_read {

enum class ValueType {
    text,      // the characters, trailing blanks cut
    number,    // digits: a whole number
    decimal2,  // three digits with two decimals implied: "340" is 3.40
    date6,     // MMDDYY: "1977-04-07"
    date4,     // MMYY: "1994-06"
    year2,     // YY: 1994
    mark,      // "Y" or "N": true or false
    code,      // a code and what its table says
};

// The value of one field. A value that does not read as its type (a number field with
// letters) is kept as text and marked, so nothing in a file is lost: the listings keep
// its text, a typed database column gets no value, and the run warns of it.
struct Value {
    enum class Kind { null, text, number, boolean, code };
    Kind kind = Kind::null;
    std::string text;              // the text, the number as written ("3.40"), the code
    std::string description;       // for a code: what the table says; empty when nothing
    bool not_listed = false;       // for a code: the nines of an answer not in the table
    bool mistyped = false;         // the characters do not read as the field's type
    Lookup lookup = Lookup::none;  // for a code: what its table said
};

// The value type of a field of the given layout type.
ValueType value_type(FieldType type);
Value typed_value(const ReadField& field, ValueType type);
// Two-digit years below `pivot` (0 to 100) are read as 20YY, the others as 19YY; a
// date of birth is always 19YY. The pivot is 0 unless a run sets it.
void set_century_pivot(int pivot);
// What a value of the type is, for a message ("a grade point average").
const char* type_description(ValueType type);

// Where a field sits in the typed record: a plain field, or a key of one row of a group
// ("prep_courses[3].title": group "prep_courses", row 3, key "title").
struct FieldPlace {
    std::string group;    // empty for a plain field
    std::size_t row = 0;  // 1-based; 0 for a group of one row ("ge_oral.course")
    std::string key;      // the field's own name within its group, or its whole name
};
FieldPlace place_of(std::string_view name);

// The record's fields in output order: plain fields and groups, each group once, at
// the place of its first field; a group lists its rows and each row its field indexes.
struct Group {
    std::string name;
    bool repeated = false;  // an array of rows, or one row
    std::vector<std::string> keys;
    std::vector<std::vector<std::size_t>> rows;  // field indexes of each row's keys
};
struct Entry {
    std::size_t field = 0;  // for a plain field
    int group = -1;         // or the index of a group
};
struct Shape {
    std::vector<Entry> entries;
    std::vector<Group> groups;
    std::vector<ValueType> types;  // of every field, by index
    std::vector<std::string> names;
};
Shape shape_of(const ReadResult& result);

}  // namespace vantoly_read
