// SPDX-License-Identifier: MIT
// Typing of the decoded fields by the type column of their layout, and the grouping of
// the repeated rows.
#include "typed.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <map>

namespace vantoly_read {

namespace {

// Strips spaces only, not tabs or other white space. The result is a view into the caller's text
// and must not outlive it.
std::string_view trim(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// False for empty text, and for a sign, a point or an inner space.
bool digits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Reads the first two characters whatever the length of the view, so the caller must have checked
// that two digits are there: "0315" gives 3.
int two_digits(std::string_view text) {
    int n = 0;
    std::from_chars(text.data(), text.data() + 2, n);
    return n;
}

// A day of a month of a year (1900 was no leap year, 2000 was).
bool real_date(int month, int day, int year) {
    constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is checked before it serves as an index into days.
    if (month < 1 || month > 12 || day < 1) return false;
    const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    return day <= days[month - 1] + (month == 2 && leap ? 1 : 0);
}

// Shared by all calls of typed_value. At 0 no two-digit year lies below it, so each one falls in
// the 1900s.
int the_pivot = 0;

// The century of a two-digit year: 19YY, or 20YY below the pivot; a date of birth is
// always of the 1900s.
int century(std::string_view yy, const ReadField& field) {
    // With a pivot of 30, "29" gives 20 and "30" gives 19.
    return field.type != FieldType::birthday && two_digits(yy) < the_pivot ? 20 : 19;
}

}  // namespace

// Splits a name of the form group[row].key at its first dot: "jobs[2].title" gives group "jobs",
// row 2 and key "title". A name without a dot is all key and leaves the group empty, which is how
// shape_of tells single fields from grouped ones.
FieldPlace place_of(std::string_view name) {
    FieldPlace p;
    const auto dot = name.find('.');
    if (dot == std::string_view::npos) {
        p.key = std::string(name);
        return p;
    }
    std::string_view group = name.substr(0, dot);
    p.key = std::string(name.substr(dot + 1));
    if (const auto open = group.find('['); open != std::string_view::npos) {
        // The end of the range leaves out the last character of the group, taken to be the closing
        // bracket. If no number can be read, p.row keeps its initial value.
        std::from_chars(group.data() + open + 1, group.data() + group.size() - 1, p.row);
        group = group.substr(0, open);
    }
    p.group = std::string(group);
    return p;
}

// The switch has no default, so a compiler can warn when a new FieldType is not handled; such a
// type would come out as text.
ValueType value_type(FieldType type) {
    switch (type) {
        case FieldType::plain:
            break;
        case FieldType::whole_number:
            return ValueType::number;
        case FieldType::gpa:
            return ValueType::decimal2;
        case FieldType::mmddyy:
        case FieldType::birthday:
            return ValueType::date6;
        case FieldType::mmyy:
            return ValueType::date4;
        case FieldType::yy:
            return ValueType::year2;
        case FieldType::yes_no:
            return ValueType::mark;
        case FieldType::coded:
            return ValueType::code;
    }
    return ValueType::text;
}

// Starts from the trimmed text and replaces it only when it reads as the given type. Text that
// does not is kept as typed, with kind text and mistyped set, so nothing entered is lost. A blank
// field returns an untouched Value and is not mistyped.
Value typed_value(const ReadField& field, ValueType type) {
    Value v;
    const std::string_view text = trim(field.value);
    if (text.empty()) return v;
    v.kind = Value::Kind::text;
    v.text = std::string(text);
    bool read = true;
    switch (type) {
        case ValueType::text:
            break;
        case ValueType::number:
            read = digits(text);
            if (read) {
                // Leading zeros go, but one digit stays: "007" becomes "7" and "000" becomes "0".
                // The number remains a string, so a long one cannot overflow.
                const auto first = text.find_first_not_of('0');
                v.kind = Value::Kind::number;
                v.text = first == std::string_view::npos ? "0" : std::string(text.substr(first));
            }
            break;
        case ValueType::decimal2: {
            // The point sits after the first digit whatever the student typed after it:
            // "340" is 3.40, "35 " 3.5 and "4  " 4.0.
            std::string_view typed = field.value;
            while (!typed.empty() && typed.back() == ' ') typed.remove_suffix(1);
            // Only trailing spaces were removed, because the position of the first digit carries
            // the meaning: " 34" fails here instead of being read as 3.4.
            read = digits(typed) && typed.size() <= 3;
            if (read) {
                v.kind = Value::Kind::number;
                v.text = std::string(1, typed[0]) + "." +
                         (typed.size() == 1 ? std::string("0") : std::string(typed.substr(1)));
            }
            break;
        }
        case ValueType::date6:
            // The length test must come before the rest, which reads pairs at fixed places. The
            // century decides leap days: with a pivot above 0, "022900" is a day in 2000, but as a
            // birthday it falls in 1900 and is refused.
            read = digits(text) && text.size() == 6 &&
                   real_date(two_digits(text), two_digits(text.substr(2)),
                             century(text.substr(4), field) * 100 + two_digits(text.substr(4)));
            // Rearranged to year, month, day, so that "031599" with a pivot of 30 becomes
            // "1999-03-15". The kind stays text.
            if (read)
                v.text = std::to_string(century(text.substr(4), field)) +
                         std::string(text.substr(4, 2)) + "-" + std::string(text.substr(0, 2)) +
                         "-" + std::string(text.substr(2, 2));
            break;
        case ValueType::date4:
            // Only the month can be out of range here, since any two digits make a year: "0998"
            // becomes "1998-09" when the pivot is 98 or less.
            read =
                digits(text) && text.size() == 4 && two_digits(text) >= 1 && two_digits(text) <= 12;
            if (read)
                v.text = std::to_string(century(text.substr(2), field)) +
                         std::string(text.substr(2, 2)) + "-" + std::string(text.substr(0, 2));
            break;
        case ValueType::year2:
            // Four digits are taken as the full year and kept unchanged; only two digits go
            // through the century rule.
            read = digits(text) && (text.size() == 2 || text.size() == 4);
            if (read) {
                v.kind = Value::Kind::number;
                v.text = text.size() == 2 ? std::to_string(century(text, field)) + std::string(text)
                                          : std::string(text);
            }
            break;
        case ValueType::mark:
            // Capitals only: a lower-case "y" is kept as mistyped text.
            read = text == "Y" || text == "N";
            if (read) {
                v.kind = Value::Kind::boolean;
                v.text = text == "Y" ? "true" : "false";
            }
            break;
        case ValueType::code:
            // read is never cleared in this case, so a code is not reported as mistyped, even when
            // it has no description.
            v.kind = Value::Kind::code;
            v.lookup = field.lookup;
            // A saved answer is the text the student chose: its description.
            if (field.lookup == Lookup::chosen_text) {
                // The text moves to the description and no code remains. The clear() is needed
                // because a moved-from string has unspecified contents.
                v.description = std::move(v.text);
                v.text.clear();
                break;
            }
            // A description in parentheses says why there is none, or that the answer
            // was typed in as not listed.
            if (field.description == "(not listed)")
                v.not_listed = true;
            else if (!field.description.starts_with("("))
                v.description = field.description;
            break;
    }
    v.mistyped = !read;
    return v;
}

// Takes effect for values typed after the call; those already typed keep their century.
void set_century_pivot(int pivot) {
    the_pivot = pivot;
}

const char* type_description(ValueType type) {
    switch (type) {
        case ValueType::number:
            return "a whole number";
        case ValueType::decimal2:
            return "a grade point average";
        case ValueType::date6:
            return "a date (MMDDYY)";
        case ValueType::date4:
            return "a month (MMYY)";
        case ValueType::year2:
            return "a year";
        case ValueType::mark:
            return "a Y or an N";
        case ValueType::text:
        case ValueType::code:
            break;
    }
    return "text";
}

// Lays the flat field list out as single fields and groups, in order of first appearance. Groups
// hold indexes into result.fields, not copies, so the shape fits only results with the same fields
// in the same order.
Shape shape_of(const ReadResult& result) {
    Shape shape;
    std::map<std::string, int> group_index;
    for (std::size_t i = 0; i < result.fields.size(); ++i) {
        const ReadField& f = result.fields[i];
        shape.names.push_back(f.name);
        shape.types.push_back(value_type(f.type));
        FieldPlace p = place_of(f.name);
        if (p.group.empty()) {
            // A second number of -1 marks a single field, and the first is then its index.
            shape.entries.push_back({i, -1});
            continue;
        }
        // The size of shape.groups before the push is the index the new group will get.
        auto [it, added] = group_index.try_emplace(p.group, static_cast<int>(shape.groups.size()));
        if (added) {
            // Whether the group counts as repeated is settled by its first field: a row number
            // above 0 makes it so.
            shape.groups.push_back({p.group, p.row > 0, {}, {}});
            shape.entries.push_back({0, it->second});
        }
        // Taken only after the push_back above, which may move the groups in memory.
        Group& g = shape.groups[static_cast<std::size_t>(it->second)];
        // Row numbers in names start at 1 and the vector at 0; a group without a row number uses
        // row 0. If row 3 comes first, rows 1 and 2 are created empty.
        const std::size_t row = p.row == 0 ? 0 : p.row - 1;
        if (g.rows.size() <= row) g.rows.resize(row + 1);
        // Keys are shared by all rows of the group and keep the order in which they were first
        // seen.
        auto key = std::find(g.keys.begin(), g.keys.end(), p.key);
        if (key == g.keys.end()) {
            g.keys.push_back(p.key);
            // push_back may invalidate the iterator, so it is taken afresh.
            key = g.keys.end() - 1;
        }
        const auto k = static_cast<std::size_t>(key - g.keys.begin());
        // A cell of size_t(-1) means the row has no such field: a row whose first field has the
        // third key gets two of them before it. A row may also stay shorter than the key list, so
        // its length must be checked before indexing by key.
        if (g.rows[row].size() <= k) g.rows[row].resize(k + 1, static_cast<std::size_t>(-1));
        g.rows[row][k] = i;
    }
    return shape;
}

}  // namespace vantoly_read
