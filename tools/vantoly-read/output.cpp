// SPDX-License-Identifier: MIT
// Every output of the reader: the listing as text or one JSON object, JSON lines, CSV
// rows and summary lines, each written as soon as its file is read.
#include "output.h"

#include <array>
#include <cstdio>
#include <unordered_map>

#include "platform/cp437.h"
#include "storage/saved_file.h"
#include "storage/submission_file.h"

namespace vantoly_read {

namespace {

// A file of each kind that is valid and blank: its field list gives the shape.
ReadResult blank_file(FileKind kind) {
    if (kind == FileKind::submission) {
        // The checksum is taken over the blank record alone and then appended, zero-padded to five
        // digits (42 becomes 00042), so the reader gets a record that agrees with its own
        // checksum.
        std::string bytes(submission_record_size, ' ');
        char digits[8];
        std::snprintf(digits, sizeof digits, "%05u", submission_checksum(bytes));
        Tables none("");
        return read_submission(bytes + digits, none);
    }
    std::string bytes(saved_application_size, '\0');
    ReadResult r = read_saved(bytes);
    if (!r.valid) {
        // An empty saved application has blanks in its not-listed characters.
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            // Each pass reads the bytes again and turns the one byte named in the problem into a
            // space, so the loop needs as many passes as there are such bytes, and the file's size
            // bounds it. This reads the position out of the message: stoul takes the digits after
            // "byte " and stops at the first other character. If the wording of that message
            // changes, this search has to change with it.
            r = read_saved(bytes);
            if (r.valid) break;
            const auto at = r.problem.find("byte ");
            if (at == std::string::npos) break;
            bytes[std::stoul(r.problem.substr(at + 5))] = ' ';
        }
    }
    return r;
}

// The vectors run parallel to the shape: field_keys[i] belongs to shape.names[i], group_keys[g] to
// shape.groups[g], and row_keys[g][k] to key k of that group. The writers index them with the
// numbers found in the shape's entries, so these orders must stay equal.
struct KindShape {
    Shape shape;
    std::unordered_map<std::string, std::size_t> index;
    // The JSON keys, with their colons, made once: of each field, of each group and of
    // each group's keys.
    std::vector<std::string> field_keys, group_keys;
    std::vector<std::vector<std::string>> row_keys;
};

const KindShape& kind_shape(FileKind kind) {
    // Both shapes are built on the first call and kept until the program ends, so references into
    // them stay valid. The building must not call kind_shape itself, directly or through shape_for
    // or value_named, because entering a static's initialization again is undefined.
    static const std::array<KindShape, 2> shapes = [] {
        std::array<KindShape, 2> s;
        for (FileKind k : {FileKind::submission, FileKind::saved}) {
            // The comparison serves as the index: false is 0 for a submission, true is 1 for a
            // saved application. The return below picks the shape by the same rule.
            KindShape& ks = s[k == FileKind::saved];
            ks.shape = shape_of(blank_file(k));
            for (std::size_t i = 0; i < ks.shape.names.size(); ++i) {
                // emplace keeps the entry that is already there, so if a name came twice the
                // lookup would give its first field.
                ks.index.emplace(ks.shape.names[i], i);
                ks.field_keys.push_back(json_string(ks.shape.names[i]) + ":");
            }
            for (const Group& g : ks.shape.groups) {
                ks.group_keys.push_back(json_string(g.name) + ":");
                ks.row_keys.emplace_back();
                for (const std::string& key : g.keys)
                    ks.row_keys.back().push_back(json_string(key) + ":");
            }
        }
        return s;
    }();
    return shapes[kind == FileKind::saved];
}

// A record's characters as a JSON string, code page 437 to UTF-8 and escaped, in one
// pass.
void append_json_text(std::string& out, std::string_view raw) {
    out += '"';
    for (char c : raw) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7F) {
            if (c == '"' || c == '\\') out += '\\';
            out += c;
        } else {
            // Three bytes hold any character of code page 437, since all of them lie in Unicode's
            // Basic Multilingual Plane. The conversion returns how many it wrote: byte 0x82, an e
            // with an acute accent, becomes the two bytes C3 A9.
            char glyph[3];
            out.append(glyph, cp437_to_utf8(u, glyph));
        }
    }
    out += '"';
}

void json_value(std::string& out, const Value& v) {
    // Every kind needs a case here. The callers have already written the key and its colon, so a
    // kind that wrote nothing would leave the JSON broken.
    switch (v.kind) {
        case Value::Kind::null:
            out += "null";
            break;
        case Value::Kind::text:
            append_json_text(out, v.text);
            break;
        case Value::Kind::number:
        case Value::Kind::boolean:
            // The text goes out without quotes, so it must already be a valid JSON literal when
            // typed_value returns it. A number with a leading zero, such as 007, would make the
            // whole line unreadable to a JSON parser.
            out += v.text;
            break;
        case Value::Kind::code:
            out += "{\"code\":";
            // A value chosen as text has no code, so its code is null and the description carries
            // what was chosen.
            if (v.lookup == Lookup::chosen_text)
                out += "null";
            else
                append_json_text(out, v.text);
            out += ",\"description\":";
            // No table, a code the table lacks, and a blank description stay apart.
            if (v.lookup == Lookup::found || !v.description.empty())
                append_json_text(out, v.description);
            else
                out += "null";
            // These marks appear only when they are true, so a reader of the output takes a
            // missing one as false.
            if (v.not_listed) out += ",\"not_listed\":true";
            if (v.lookup == Lookup::table_missing) out += ",\"table_missing\":true";
            if (v.lookup == Lookup::not_in_table) out += ",\"not_in_table\":true";
            out += "}";
            break;
    }
}

bool fields_match(const ReadResult& r, const Shape& shape) {
    // The writers address a record's fields by the shape's indexes, so an equal count is what
    // keeps r.fields[e.field] within range.
    return r.fields.size() == shape.names.size();
}

void json_row(std::string& out, const ReadResult& r, const Shape& shape, const Group& g,
              const std::vector<std::string>& keys, const std::vector<std::size_t>& row,
              bool no_blank) {
    out += "{";
    // Keys can be skipped, so the position k cannot tell whether a comma is due; the flag can.
    // When every key is skipped the row is still a valid object, {}.
    bool first = true;
    for (std::size_t k = 0; k < g.keys.size() && k < row.size(); ++k) {
        // An index of -1 says that this row has no field for the key; it must be passed over
        // before it is used as an index.
        if (row[k] == static_cast<std::size_t>(-1)) continue;
        const Value v = typed_value(r.fields[row[k]], shape.types[row[k]]);
        if (no_blank && v.kind == Value::Kind::null) continue;
        if (!first) out += ",";
        out += keys[k];
        json_value(out, v);
        first = false;
    }
    out += "}";
}

// A row with nothing in it; a saved row's unconfirmed institution ("0") is nothing too.
bool row_blank(const ReadResult& r, const std::vector<std::size_t>& row) {
    // The test is on characters, not on whole values: in a saved row "0", "00" and "0  " all count
    // as nothing, while in a submission a single "0" makes the row count as filled. Missing fields
    // (-1) are passed over.
    const char* nothing = r.kind == FileKind::saved ? " 0" : " ";
    for (std::size_t i : row)
        if (i != static_cast<std::size_t>(-1) &&
            r.fields[i].value.find_first_not_of(nothing) != std::string::npos)
            return false;
    return true;
}

// The index of the SSN among a kind's fields.
std::size_t ks_ssn(FileKind kind) {
    const KindShape& ks = kind_shape(kind);
    auto it = ks.index.find("ssn");
    // The -1 equals no real field index, so callers can compare a field with the result directly
    // and need no separate test for a kind without an SSN.
    return it == ks.index.end() ? static_cast<std::size_t>(-1) : it->second;
}

}  // namespace

const Shape& shape_for(FileKind kind) {
    return kind_shape(kind).shape;
}

Value value_named(const ReadResult& result, std::string_view name) {
    const KindShape& ks = kind_shape(result.kind);
    auto it = ks.index.find(std::string(name));
    // An unknown name, a damaged file and a field list shorter than the shape all end in the same
    // default value, so callers can ask for a name without first checking that the kind has it.
    if (!result.valid || it == ks.index.end() || it->second >= result.fields.size()) return {};
    return typed_value(result.fields[it->second], ks.shape.types[it->second]);
}

void write_jsonl(std::ostream& stream, const std::string& file, const ReadResult* r,
                 const std::string& problem, const WriteOptions& options) {
    const bool no_blank = options.no_blank;
    // The line is made whole, then written at once.
    static std::string out;
    // The buffer is shared by all calls so that its memory can be used again for the next line. It
    // must be emptied first, and two calls must not run at the same time.
    out.clear();
    out += "{\"file\":" + json_string(safe_name(file, true)) + ",\"kind\":";
    if (r == nullptr) {
        out += "null,\"valid\":false,\"problem\":" + json_string(shown(problem)) +
               ",\"checksum\":null}\n";
        stream << out;
        return;
    }
    out += r->kind == FileKind::saved ? "\"saved\"" : "\"submission\"";
    out += ",\"valid\":";
    out += r->valid ? "true" : "false";
    out += ",\"problem\":";
    if (r->valid)
        out += "null";
    else
        append_json_text(out, r->problem);
    out += ",\"checksum\":";
    if (r->checksum.empty())
        out += "null";
    else
        append_json_text(out, r->checksum);
    const KindShape& ks = kind_shape(r->kind);
    const Shape& shape = ks.shape;
    const std::size_t ssn = ks_ssn(r->kind);
    // A damaged file's line ends after its checksum: none of its fields are written, but the line
    // is still a complete object.
    if (r->valid && fields_match(*r, shape)) {
        for (const Entry& e : shape.entries) {
            // A negative group marks a field that stands alone; otherwise the entry is a whole
            // group, written at this place in the record's order.
            if (e.group < 0) {
                Value v = typed_value(r->fields[e.field], shape.types[e.field]);
                if (e.field == ssn && v.kind != Value::Kind::null) {
                    if (options.ssn == SsnShown::omitted) continue;
                    // Masking changes the local value before it is written, so the full number
                    // does not enter the line.
                    if (options.ssn == SsnShown::masked) v.text = masked_ssn(v.text);
                }
                // Every skip comes before the comma is written. The line always has its file and
                // checksum keys by now, so a comma can go before each further key without a
                // first-one flag.
                if (no_blank && v.kind == Value::Kind::null) continue;
                out += ",";
                out += ks.field_keys[e.field];
                json_value(out, v);
                continue;
            }
            const Group& g = shape.groups[static_cast<std::size_t>(e.group)];
            if (!g.repeated) {
                if (no_blank && row_blank(*r, g.rows[0])) continue;
                out += ",";
                out += ks.group_keys[static_cast<std::size_t>(e.group)];
                json_row(out, *r, shape, g, ks.row_keys[static_cast<std::size_t>(e.group)],
                         g.rows[0], no_blank);
                continue;
            }
            // Without blanks, the blank rows at the end are left out; the rows before
            // them keep their places.
            std::size_t rows = g.rows.size();
            // With five rows of which only 1 and 3 are filled, the count drops from 5 to 3. Row 2
            // is still written, so row 3 stays the third element of the array.
            if (no_blank)
                while (rows > 0 && row_blank(*r, g.rows[rows - 1])) --rows;
            if (no_blank && rows == 0) continue;
            out += ",";
            out += ks.group_keys[static_cast<std::size_t>(e.group)];
            out += "[";
            for (std::size_t i = 0; i < rows; ++i) {
                if (i > 0) out += ",";
                json_row(out, *r, shape, g, ks.row_keys[static_cast<std::size_t>(e.group)],
                         g.rows[i], no_blank);
            }
            out += "]";
        }
    }
    out += "}\n";
    stream << out;
}

const std::vector<Column>& submission_columns() {
    // The CSV header, the CSV rows and the data package all walk this one list, so their columns
    // agree in number and order. A change here changes all three.
    static const std::vector<Column> columns = [] {
        std::vector<Column> all;
        const Shape& shape = shape_for(FileKind::submission);
        auto add = [&](const std::string& name, std::size_t i) {
            all.push_back({name, shape.types[i], i});
            // A code makes two neighbouring columns with the same field index; the second is told
            // apart by its description flag.
            if (shape.types[i] == ValueType::code)
                all.push_back({name + "_description", ValueType::text, i, true});
        };
        for (const Entry& e : shape.entries) {
            if (e.group < 0) {
                add(shape.names[e.field], e.field);
                continue;
            }
            const Group& g = shape.groups[static_cast<std::size_t>(e.group)];
            // Rows are numbered from 1, so key k in the second row of a repeated group g becomes
            // g_2_k, and in a group that is not repeated g_k. Every row gets its columns whether
            // or not a file fills it, which keeps the table's width fixed.
            for (std::size_t r = 0; r < g.rows.size(); ++r)
                for (std::size_t k = 0; k < g.keys.size(); ++k)
                    add(g.name + (g.repeated ? "_" + std::to_string(r + 1) : "") + "_" + g.keys[k],
                        g.rows[r][k]);
        }
        return all;
    }();
    return columns;
}

void write_datapackage(std::ostream& out, const std::string& csv_path,
                       const WriteOptions& options) {
    const std::size_t ssn = ks_ssn(FileKind::submission);
    out << "{\n  \"profile\": \"tabular-data-package\",\n  \"name\": \"vantoly-applications\",\n"
           "  \"resources\": [{\n    \"name\": \"applications\",\n    \"path\": "
        << json_string(safe_name(csv_path, true))
        << ",\n    \"profile\": \"tabular-data-resource\",\n    \"format\": \"csv\",\n"
           "    \"encoding\": \"utf-8\",\n    \"dialect\": {\"delimiter\": \",\", "
           "\"lineTerminator\": \"\\r\\n\", \"header\": true},\n"
           "    \"schema\": {\"fields\": [\n"
           "      {\"name\": \"file\", \"type\": \"string\"},\n"
           "      {\"name\": \"checksum\", \"type\": \"string\"},\n"
           "      {\"name\": \"sha256\", \"type\": \"string\"}";
    for (const Column& c : submission_columns()) {
        // The test must match the one in write_csv_header and write_csv_row; otherwise the schema
        // would list a column the CSV lacks.
        if (c.field == ssn && options.ssn == SsnShown::omitted) continue;
        out << ",\n      {\"name\": " << json_string(c.name) << ", \"type\": ";
        switch (c.description ? ValueType::text : c.type) {
            case ValueType::number:
            case ValueType::year2:
                out << "\"integer\"";
                break;
            case ValueType::decimal2:
                out << "\"number\"";
                break;
            case ValueType::date6:
                out << "\"date\"";
                break;
            case ValueType::date4:
                out << "\"yearmonth\"";
                break;
            case ValueType::mark:
                out << "\"boolean\", \"trueValues\": [\"true\"], \"falseValues\": [\"false\"]";
                break;
            case ValueType::text:
            case ValueType::code:
                out << "\"string\"";
                break;
        }
        out << "}";
    }
    out << "\n    ]}\n  }]\n}\n";
}

std::string masked_ssn(std::string_view ssn) {
    // Four characters or fewer are starred completely, because showing the last four would show
    // them all. Nine digits, 123456789, become *****6789.
    if (ssn.size() <= 4) return std::string(ssn.size(), '*');
    return std::string(ssn.size() - 4, '*') + std::string(ssn.substr(ssn.size() - 4));
}

std::string csv_field(std::string_view cell, bool raw) {
    std::string guarded;
    std::string_view text = cell;
    // The guard is added before the quoting test, so a cell that needs both gets the ' inside its
    // quotes: =A,1 becomes "'=A,1". A plain negative number is guarded too: -5 becomes '-5.
    if (!raw && !cell.empty() &&
        std::string_view("=+-@\t\r").find(cell[0]) != std::string_view::npos) {
        guarded = "'" + std::string(cell);
        text = guarded;
    }
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string out = "\"";
    for (char c : text) {
        // A quote inside a quoted field is doubled, so a"b is written as "a""b".
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

void write_csv_header(std::ostream& out, const WriteOptions& options) {
    out << "file,checksum,sha256";
    const std::size_t ssn = ks_ssn(FileKind::submission);
    for (const Column& c : submission_columns())
        if (c.field != ssn || options.ssn != SsnShown::omitted) out << "," << c.name;
    out << "\r\n";
}

void write_csv_row(std::ostream& out, const std::string& file, const ReadResult& r,
                   const std::string& sha256, const WriteOptions& options) {
    const bool raw = options.csv_raw;
    out << csv_field(safe_name(file, true), raw) << "," << csv_field(r.checksum, raw) << ","
        << sha256;
    const Shape& shape = shape_for(FileKind::submission);
    const std::size_t ssn = ks_ssn(FileKind::submission);
    for (const Column& c : submission_columns()) {
        if (c.field == ssn && options.ssn == SsnShown::omitted) continue;
        // The comma comes before the tests for a missing or null field, so such a field leaves an
        // empty cell and the later cells stay under their headers. Only an omitted SSN skips its
        // comma, as its header is left out too.
        out << ",";
        if (c.field >= r.fields.size()) continue;
        // The type comes from the shape and not from c.type, which is text for a description
        // column. Read as text, the field would not be looked up as a code and the column would
        // have no description to write.
        const Value v = typed_value(r.fields[c.field], shape.types[c.field]);
        if (v.kind == Value::Kind::null) continue;
        if (c.description) {
            if (!v.description.empty()) out << csv_field(shown(v.description), raw);
        } else if (c.field == ssn && options.ssn == SsnShown::masked) {
            out << csv_field(masked_ssn(shown(v.text)), raw);
        } else {
            out << csv_field(shown(v.text), raw);
        }
    }
    out << "\r\n";
}

namespace {

std::string shown_value(const Value& v) {
    if (v.kind == Value::Kind::null) return "-";
    // A code kind with no code text is known only by its description, so that stands alone. With
    // both, they are joined by a space; with no description, the code alone is shown.
    if (v.kind == Value::Kind::code && v.text.empty()) return shown(v.description);
    if (v.kind == Value::Kind::code && !v.description.empty())
        return shown(v.text) + " " + shown(v.description);
    return shown(v.text);
}

std::string payment(const Value& v) {
    if (v.text == "0") return "check";
    if (v.text == "1") return "money order";
    if (v.text == "2") return "fee waiver";
    // A blank or any other code falls through to the general form, so an unexpected code stays
    // visible in the summary.
    return shown_value(v);
}

}  // namespace

void write_summary(std::ostream& out, const std::string& file, const ReadResult* r,
                   const std::string& problem, bool show_ssn) {
    out << safe_name(file) << ": ";
    if (r == nullptr) {
        out << "unreadable: " << shown(problem) << "\n";
        return;
    }
    if (!r->valid) {
        out << "damaged " << kind_name(r->kind) << ": " << shown(r->problem) << "\n";
        return;
    }
    const bool saved = r->kind == FileKind::saved;
    std::string ssn = value_named(*r, "ssn").text;
    // The blank case is settled before masking, so a missing number shows as "-" and not as stars.
    // A masked 123456789 shows as ***-**-6789, whatever punctuation the field itself had.
    if (ssn.empty())
        ssn = "-";
    else if (!show_ssn)
        ssn = "***-**-" + (ssn.size() >= 4 ? ssn.substr(ssn.size() - 4) : ssn);
    // A submission keeps the year and the term in two fields, which are joined here; for a saved
    // application the term field alone is shown.
    const std::string term = saved ? shown_value(value_named(*r, "term"))
                                   : shown_value(value_named(*r, "term_year")) + " " +
                                         shown_value(value_named(*r, "term"));
    out << "valid " << kind_name(r->kind) << "; campus " << shown_value(value_named(*r, "campus"))
        << "; term " << term << "; " << shown_value(value_named(*r, "last_name")) << ", "
        << shown_value(value_named(*r, "first_name")) << "; born "
        << shown_value(value_named(*r, "birth_date")) << "; major "
        << shown_value(value_named(*r, "major")) << "; payment "
        << payment(value_named(*r, "payment_method")) << "; SSN " << shown(ssn) << "\n";
}

void print_text(std::ostream& out, const std::string& file, const ReadResult& r, bool no_blank) {
    out << safe_name(file) << ": " << (r.valid ? "valid " : "damaged ") << kind_name(r.kind);
    if (r.kind == FileKind::submission && r.valid) out << ", checksum " << r.checksum;
    out << "\n";
    if (!r.valid) return;
    char line[96];
    std::snprintf(line, sizeof line, "%6s %5s  %-40s %s\n", "OFFSET", "WIDTH", "NAME", "VALUE");
    out << line;
    for (const ReadField& f : r.fields) {
        // This looks at the raw characters, not the typed value: only spaces, or nothing at all,
        // count as blank, so a field holding "0" is listed.
        if (no_blank && f.value.find_first_not_of(' ') == std::string::npos) continue;
        // The fixed columns take 55 characters when the numbers and the name fit their widths, and
        // snprintf cuts anything past 95. The value, which has no such limit, is therefore written
        // to the stream and not through this buffer.
        std::snprintf(line, sizeof line, "%6zu %5zu  %-40s ", f.offset, f.width, f.name.c_str());
        out << line << '"' << shown(f.value) << '"';
        if (!f.description.empty()) out << "  " << shown(f.description);
        out << "\n";
    }
}

void print_json(std::ostream& out, const std::string& file, const ReadResult* result,
                const std::string& problem) {
    out << "{\"file\": " << json_string(safe_name(file, true)) << ", \"kind\": ";
    if (result == nullptr) {
        // A file that could not be read has no listing: its object says why.
        out << "null, \"valid\": false, \"problem\": " << json_string(shown(problem))
            << ", \"fields\": []}\n";
        return;
    }
    const ReadResult& r = *result;
    out << (r.kind == FileKind::saved ? "\"saved\"" : "\"submission\"")
        << ", \"valid\": " << (r.valid ? "true" : "false");
    if (!r.valid) out << ", \"problem\": " << json_string(shown(r.problem));
    if (r.kind == FileKind::submission && !r.checksum.empty())
        out << ", \"checksum\": " << json_string(shown(r.checksum));
    out << ", \"fields\": [";
    // Fields are listed for a damaged file as well, as far as its result has them, unlike in
    // print_text. Values are the record's text as strings, with no typed numbers or dates.
    for (std::size_t i = 0; i < r.fields.size(); ++i) {
        const ReadField& f = r.fields[i];
        out << (i == 0 ? "\n" : ",\n") << "  {\"name\": " << json_string(shown(f.name))
            << ", \"offset\": " << f.offset << ", \"width\": " << f.width
            << ", \"value\": " << json_string(shown(f.value));
        if (!f.description.empty())
            out << ", \"description\": " << json_string(shown(f.description));
        out << "}";
    }
    out << (r.fields.empty() ? "]}\n" : "\n]}\n");
}

}  // namespace vantoly_read
