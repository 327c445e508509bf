// SPDX-License-Identifier: MIT
// The typed values, JSON lines, CSV rows and summary lines of vantoly-read, the
// escaping of everything that comes from a file or a path, SHA-256, and inputs that
// are not files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "output.h"
#include "reader.h"
#include "sha256.h"
#include "storage/submission_file.h"
#include "typed.h"

namespace fs = std::filesystem;
using namespace vantoly_read;

namespace {

// Builds a field by hand, so that typed_value can be tested without a file behind it. The offset
// is 0 and the width is the length of the value.
ReadField field(std::string value, std::string description = {}, bool coded = false) {
    // The parts of a braced initializer are evaluated from left to right, so value.size() is read
    // before value is moved from. With the two the other way round, the width could be that of an
    // emptied string.
    ReadField f{
        "x",          0, value.size(), std::move(value), std::move(description), FieldType::plain,
        Lookup::none, {}};
    if (coded) f.type = FieldType::coded;
    return f;
}

// A blank submission record with the given fields set, and its checksum.
std::string submission_bytes(
    std::initializer_list<std::pair<std::size_t, std::string_view>> fields) {
    // The record starts as blanks at its full size, and each text overwrites as many characters as
    // it has. The length and the other offsets stay as they are, so long as a text ends within the
    // record.
    std::string record(submission_record_size, ' ');
    for (const auto& [offset, text] : fields) record.replace(offset, text.size(), text);
    char digits[8];
    // The checksum is written as five digits with leading zeros, so 1234 becomes 01234. A shorter
    // number would change the file's length, and the reader would refuse it for that instead.
    std::snprintf(digits, sizeof digits, "%05u", submission_checksum(record));
    return record + digits;
}

}  // namespace

// Each row pairs a field's characters with the kind and text expected of them. Characters that do
// not fit their type come back as text, trimmed of blanks, so that nothing in the file is lost. A
// decimal2 has its point after the first digit: 340 gives 3.40, and 34 with a blank after it gives
// 3.4.
TEST(TypedValue, EachTypeFromTheFieldsCharacters) {
    using K = Value::Kind;
    struct Case {
        ValueType type;
        const char* raw;
        K kind;
        const char* text;
    } cases[] = {
        {ValueType::text, "SMITH    ", K::text, "SMITH"},
        {ValueType::text, "     ", K::null, ""},
        {ValueType::number, "045", K::number, "45"},
        {ValueType::number, "00", K::number, "0"},
        {ValueType::number, "4 ", K::number, "4"},
        {ValueType::number, "1A", K::text, "1A"},  // kept as it is written
        {ValueType::decimal2, "340", K::number, "3.40"},
        // A point typed after the first digit leaves blanks after the digits.
        {ValueType::decimal2, "34 ", K::number, "3.4"},
        {ValueType::decimal2, "4  ", K::number, "4.0"},
        {ValueType::decimal2, " 35", K::text, "35"},  // not a grade point average
        {ValueType::decimal2, "3X ", K::text, "3X"},
        {ValueType::date6, "040777", K::text, "1977-04-07"},
        {ValueType::date6, "123199", K::text, "1999-12-31"},
        {ValueType::date6, "022977", K::text, "022977"},  // no 29 February in 1977
        {ValueType::date6, "022976", K::text, "1976-02-29"},
        {ValueType::date6, "130177", K::text, "130177"},
        {ValueType::date4, "0694", K::text, "1994-06"},
        {ValueType::date4, "1394", K::text, "1394"},
        {ValueType::year2, "95", K::number, "1995"},
        {ValueType::year2, "1995", K::number, "1995"},
        {ValueType::mark, "Y", K::boolean, "true"},
        {ValueType::mark, "N", K::boolean, "false"},
        {ValueType::mark, "X", K::text, "X"},
        {ValueType::mark, " ", K::null, ""},
    };
    for (const Case& c : cases) {
        const Value v = typed_value(field(c.raw), c.type);
        EXPECT_EQ(v.kind, c.kind) << c.raw;
        EXPECT_EQ(v.text, c.text) << c.raw;
        // Text in a field of another type is marked, so that no database takes it.
        // (A date read is text too, but not the text it was written as.)
        std::string_view raw = c.raw;
        while (!raw.empty() && raw.front() == ' ') raw.remove_prefix(1);
        while (!raw.empty() && raw.back() == ' ') raw.remove_suffix(1);
        // A value is mistyped when a field of another type falls back to its own trimmed
        // characters. The date 022977 comes back unchanged and is marked; 040777 becomes
        // 1977-04-07, which differs from what was written, and is not.
        EXPECT_EQ(v.mistyped, c.type != ValueType::text && c.kind == K::text && c.text == raw)
            << c.raw;
    }
}

// The reader puts its own remarks about a lookup in the description, in parentheses. These must
// not pass for a table's text, so typed_value empties the description when it finds one.
TEST(TypedValue, CodesCarryTheirDescriptionOrTheirAbsence) {
    // The blanks before the digits are dropped: a code field six characters wide holding 123 gives
    // the text 123.
    Value v = typed_value(field("   123", "BIOLOGY (BS)", true), ValueType::code);
    EXPECT_EQ(v.kind, Value::Kind::code);
    EXPECT_EQ(v.text, "123");
    EXPECT_EQ(v.description, "BIOLOGY (BS)");
    // The remark for a code that stands for an unlisted answer becomes the not_listed flag.
    v = typed_value(field("999999", "(not listed)", true), ValueType::code);
    EXPECT_TRUE(v.not_listed);
    EXPECT_EQ(v.description, "");
    // A code missing from its table is another matter than an unlisted answer: the description is
    // empty here too, but not_listed stays false.
    v = typed_value(field("~", "(not in ETHNIC.TXT)", true), ValueType::code);
    EXPECT_FALSE(v.not_listed);
    EXPECT_EQ(v.description, "");
}

// The layouts' type column types each field, in both kinds of file.
TEST(TypedValue, FieldsAreTypedByWhatTheyHold) {
    // The kind defaults to submission, so a row names it just for a saved application. Both
    // layouts have some of the same field names, such as campus and hs_gpa, and each is looked up
    // in its own shape.
    struct Case {
        const char* name;
        ValueType type;
        FileKind kind = FileKind::submission;
    } cases[] = {
        {"last_name", ValueType::text},
        {"ssn", ValueType::text},
        {"zip", ValueType::text},
        {"birth_date", ValueType::date6},
        {"stay_began", ValueType::date6},
        {"prior1_from", ValueType::date4},
        {"prior1_to", ValueType::date4},
        {"vote_last_voted", ValueType::date4},
        {"hs_grad_date", ValueType::date4},
        {"colleges[2].from_date", ValueType::date4},
        {"tax1_year", ValueType::year2},
        {"ge_oral.year", ValueType::year2},
        {"hs_gpa", ValueType::decimal2},
        {"college_gpa", ValueType::decimal2},
        {"sat_math", ValueType::number},
        {"fw_parents_agi", ValueType::number},
        {"colleges[1].units", ValueType::number},
        {"dependent_student", ValueType::mark},
        {"fw_veteran", ValueType::mark},
        {"prep_courses[3].title", ValueType::text},
        {"campus", ValueType::code},
        {"major_degree", ValueType::code},
        {"term_year", ValueType::year2},
        {"version", ValueType::text},
        {"campus", ValueType::code, FileKind::saved},  // the text chosen from its table
        {"birth_date", ValueType::date6, FileKind::saved},
        {"hs_gpa", ValueType::decimal2, FileKind::saved},
        {"colleges[6].degree_date", ValueType::date4, FileKind::saved},
        {"planned_courses[1].units", ValueType::number, FileKind::saved},
        {"hs_name_not_listed", ValueType::text, FileKind::saved},
        {"financial_aid", ValueType::mark, FileKind::saved},
    };
    for (const Case& c : cases) {
        // A shape keeps names and types as parallel lists: the position of a name in the first is
        // the position of its type in the second.
        const Shape& shape = shape_for(c.kind);
        const auto at = std::find(shape.names.begin(), shape.names.end(), c.name);
        // This has to be an ASSERT: for a name that is not found, the index below would lie past
        // the end of the types.
        ASSERT_NE(at, shape.names.end()) << c.name;
        EXPECT_EQ(shape.types[static_cast<std::size_t>(at - shape.names.begin())], c.type)
            << c.name;
    }
}

// A full field name is split at its dot and its brackets. The row is the number as written, so
// prep_courses[12] gives 12 and not a position counted from zero.
TEST(PlaceOf, SplitsGroupRowAndKey) {
    FieldPlace p = place_of("prep_courses[12].title");
    EXPECT_EQ(p.group, "prep_courses");
    EXPECT_EQ(p.row, 12u);
    EXPECT_EQ(p.key, "title");
    // A group without brackets has row 0, which tells it from the numbered rows, whose names in
    // these layouts begin at 1.
    p = place_of("ge_oral.course");
    EXPECT_EQ(p.group, "ge_oral");
    EXPECT_EQ(p.row, 0u);
    // Without a dot there is no group, and the whole name is the key.
    p = place_of("last_name");
    EXPECT_EQ(p.group, "");
    EXPECT_EQ(p.key, "last_name");
}

// Both implementations are held to the same known digests, so a fault they had in common would
// still show. The 64-byte text fills one block exactly, which pushes the padding into a second
// one.
TEST(Sha256, KnownDigests) {
    struct Case {
        std::string in;
        const char* hex;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",  // 56 bytes: two blocks
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
        {std::string(64, 'x'), "7ce100971f64e7001e8fe5a51973ecdfe1ced42befe7ee8d5fd6219506b5393c"},
    };
    for (const Case& c : cases) {
        // The message gives the length of the input and not its characters, since one input is a
        // million bytes long.
        EXPECT_EQ(sha256_hex(c.in), c.hex) << c.in.size();
        EXPECT_EQ(sha256_hex_portable(c.in), c.hex) << c.in.size();
    }
    // Every length around the block and padding edges, both ways.
    std::string text;
    // The text grows by one letter after each comparison, so it is n characters long in round n.
    // Lengths 0 to 199 cross the edges where the padding needs one more block, 55 to 56 and 119 to
    // 120, and the block ends at 64, 128 and 192.
    for (std::size_t n = 0; n < 200; ++n, text += static_cast<char>('a' + n % 26))
        EXPECT_EQ(sha256_hex(text), sha256_hex_portable(text)) << n;
}

TEST(Escaping, NothingRawFromAFileOrAPath) {
    // A record's bytes are code page 437: control characters become their glyphs.
    EXPECT_EQ(shown("A\x1b[2J\x82"), "A\xe2\x86\x90[2J\xc3\xa9");
    EXPECT_EQ(json_string("say \"hi\"\\\n\x01"), "\"say \\\"hi\\\"\\\\\\u000a\\u0001\"");
    // A path keeps its UTF-8; control characters, backslashes and stray bytes are shown.
    EXPECT_EQ(safe_name("caf\xc3\xa9/a\nb\\c\xff.dat"), "caf\xc3\xa9/a\\x0ab\\\\c\\xff.dat");
    // With true as the second argument, line breaks pass through, but a stray byte is still shown
    // as its number.
    EXPECT_EQ(safe_name("a\nb\xff", true), "a\nb\\xff");
    // A field with nothing special in it is left without quotes.
    EXPECT_EQ(csv_field("plain"), "plain");
    // The comma makes the field need quotes, and a quote inside it is doubled.
    EXPECT_EQ(csv_field("O\"Neil, Jr"), "\"O\"\"Neil, Jr\"");
    // Line breaks stay as they are inside the quotes, so one CSV row can span several lines of
    // text. Counting lines does not count rows.
    EXPECT_EQ(csv_field("two\r\nlines"), "\"two\r\nlines\"");
}

TEST(JsonLine, TypedFieldsRowsAndBlanks) {
    // The offsets count from the start of the record. The text at 667 fills two fields at once,
    // the level 09 and the title ALGEBRA. 2145 + 6 steps over the first six characters of a
    // college row, so that row has a name and nothing before it.
    const std::string bytes = submission_bytes({{62, "O\"NEIL\\"},
                                                {143, "040777"},
                                                {539, "Y"},
                                                {617, "340"},
                                                {667, "09ALGEBRA"},
                                                {2145 + 6, "X"}});
    // The folder does not exist, so no code can be described. The file still reads as valid,
    // because validity does not depend on the tables.
    Tables none("/nonexistent");
    const ReadResult r = read_submission(bytes, none);
    ASSERT_TRUE(r.valid) << r.problem;
    std::ostringstream out;
    write_jsonl(out, "dir/a\nb.dat", &r, {});
    const std::string line = out.str();
    // The first newline found must be the last character. The one in the path would come earlier
    // if it were not escaped.
    EXPECT_EQ(line.find('\n'), line.size() - 1) << "one line";
    // Searching backwards from position 0 can match at the start and nowhere else, so this tests
    // how the line begins.
    EXPECT_EQ(line.rfind("{\"file\":\"dir/a\\u000ab.dat\",\"kind\":\"submission\",\"valid\":true,"
                         "\"problem\":null,\"checksum\":\"",
                         0),
              0u)
        << line.substr(0, 200);
    // The grade point average is a bare number that keeps its last zero, 3.40. The mark Y becomes
    // true, and blank fields are null whether they stand alone or in a group.
    for (const char* part :
         {"\"last_name\":\"O\\\"NEIL\\\\\"", "\"birth_date\":\"1977-04-07\"",
          "\"dependent_student\":true", "\"hs_gpa\":3.40", "\"middle_name\":null",
          "\"term_year\":null", "\"prep_courses\":[{\"level\":\"09\",\"title\":\"ALGEBRA\"",
          "\"ge_oral\":{\"institution\":null,"}) {
        EXPECT_NE(line.find(part), std::string::npos) << part;
    }

    std::ostringstream compact;
    write_jsonl(compact, "a.dat", &r, {}, WriteOptions{.no_blank = true});
    // In a valid file the problem key is itself null and comes before the checksum, so the search
    // for null has to start after it.
    const std::string c = compact.str();
    // Past the file's own keys, no field is null: the blank ones are left out.
    EXPECT_EQ(c.find("null", c.find("\"checksum\":")), std::string::npos) << c;
    EXPECT_EQ(c.find("\"version\""), std::string::npos);
    // The first preparatory row is kept; the 44 blank rows after it are left out.
    EXPECT_NE(c.find("\"prep_courses\":[{\"level\":\"09\",\"title\":\"ALGEBRA\"}]"),
              std::string::npos);
    // The row is kept for its one filled field, and the blank keys beside the name are gone.
    EXPECT_NE(c.find("\"colleges\":[{\"name\":\"X\"}]"), std::string::npos);
    // A group whose fields are all blank loses its key too; it is not written as an empty object.
    EXPECT_EQ(c.find("ge_oral"), std::string::npos);

    std::ostringstream unreadable;
    // A null result stands for an input that could not be read. The reason then comes from the
    // last argument, and the line ends after the checksum, with no fields.
    write_jsonl(unreadable, "f", nullptr, "is a FIFO, not a file");
    EXPECT_EQ(unreadable.str(),
              "{\"file\":\"f\",\"kind\":null,\"valid\":false,\"problem\":\"is a FIFO, not a "
              "file\",\"checksum\":null}\n");
}

TEST(CsvRow, ColumnsMatchTheHeaderAndCodesHaveTwo) {
    std::ostringstream header;
    write_csv_header(header);
    const std::string h = header.str();
    EXPECT_EQ(h.rfind("file,checksum,sha256,version,payment_method,", 0), 0u);
    // A coded field takes two columns, the code and then its description, so the header and the
    // rows must widen together.
    EXPECT_NE(h.find(",campus,campus_description,alt_campus,"), std::string::npos);
    // Each of the 45 preparatory rows has its own columns even when it is blank, which gives every
    // file the same number of columns.
    EXPECT_NE(h.find(",prep_courses_45_honors,"), std::string::npos);
    EXPECT_NE(h.find(",ge_oral_institution,ge_oral_institution_description,"), std::string::npos);
    const std::string bytes = submission_bytes({{62, "O\"NEIL, JR"}, {667, "09"}});
    Tables none("/nonexistent");
    const ReadResult r = read_submission(bytes, none);
    std::ostringstream row;
    write_csv_row(row, "a,b.dat", r, sha256_hex(bytes));
    const std::string line = row.str();
    EXPECT_EQ(line.rfind("\"a,b.dat\",", 0), 0u);
    EXPECT_NE(line.find(",\"O\"\"NEIL, JR\","), std::string::npos);
    // As many separators outside quotes as the header has.
    auto commas = [](const std::string& s) {
        std::size_t n = 0;
        bool quoted = false;
        for (char ch : s) {
            // A doubled quote flips the state twice and leaves it as it was, so O""NEIL, JR stays
            // inside its quotes and its comma is not counted.
            if (ch == '"') quoted = !quoted;
            // The condition counts as 1 or 0, so the total grows at commas outside quotes.
            n += !quoted && ch == ',';
        }
        return n;
    };
    // Equal counts mean equal numbers of columns. This record is almost blank, so it also shows
    // that blank fields still write their separators.
    EXPECT_EQ(commas(line), commas(h));
    EXPECT_EQ(line.substr(line.size() - 2), "\r\n");
}

TEST(SummaryLine, ShowsTheLastFourDigitsOfTheSsnUnlessAsked) {
    // The term and the major are left blank on purpose: the summary prints a dash for each. The
    // campus appears as its code, 01, because there are no tables to name it.
    const std::string bytes = submission_bytes({{62, "QUILLAN"},
                                                {102, "MARA"},
                                                {117, "123456789"},
                                                {143, "040777"},
                                                {4, "2"},
                                                {55, "01"},
                                                {59, "95"}});
    Tables none("/nonexistent");
    const ReadResult r = read_submission(bytes, none);
    std::ostringstream out, shown_ssn;
    // The last argument decides whether the number is shown in full. With false, 123456789 becomes
    // ***-**-6789.
    write_summary(out, "ovkapp.dat", &r, {}, false);
    write_summary(shown_ssn, "ovkapp.dat", &r, {}, true);
    EXPECT_EQ(out.str(),
              "ovkapp.dat: valid submission file; campus 01; term 1995 -; QUILLAN, MARA; born "
              "1977-04-07; major -; payment fee waiver; SSN ***-**-6789\n");
    EXPECT_NE(shown_ssn.str().find("SSN 123456789\n"), std::string::npos);
    // A default ReadResult counts as an invalid submission file, so setting the problem is enough
    // to get the damaged wording.
    ReadResult damaged;
    damaged.problem = "the checksum \x1b[31m";
    std::ostringstream bad;
    write_summary(bad, "x\n.dat", &damaged, {}, false);
    // The two parts are escaped in different ways. The newline in the path is shown as \x0a, while
    // the escape character in the problem becomes its code page 437 glyph, an arrow.
    EXPECT_EQ(bad.str(), "x\\x0a.dat: damaged submission file: the checksum \xe2\x86\x90[31m\n");
}

namespace {

struct Ran {
    int status;
    std::string out, err;
};
// Calls the reader's run in this process with string streams in place of the standard ones. The
// arguments begin with the first option, without a program name.
Ran run_reader(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int status = run(args, out, err);
    return {status, out.str(), err.str()};
}

}  // namespace

TEST(ReaderInputs, AFifoADeviceAndAFolderAreNamedNeverRead) {
    // The process id in the name keeps test runs going on at the same time out of each other's
    // folders.
    const fs::path dir =
        fs::temp_directory_path() / ("vantoly_read_in_" + std::to_string(getpid()));
    fs::create_directories(dir / "sub");
    const std::string fifo = (dir / "fifo").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The unnamed stream is closed at the end of this statement, so the whole file is on disk
    // before the reader looks for it.
    std::ofstream(dir / "sub" / "ovkapp.dat", std::ios::binary) << submission_bytes({{62, "A"}});
    // No writer ever opens the FIFO: a reader that waited for one would hang here.
    Ran r = run_reader({"--jsonl", fifo, "/dev/null", (dir / "sub").string()});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(fifo + ": is a FIFO, not a file"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("/dev/null: is a character device, not a file"), std::string::npos);
    EXPECT_NE(r.err.find("sub: is a folder (-r reads the files in it)"), std::string::npos);
    // Each of the three refused inputs still gives one line of JSON, so the output has as many
    // lines as there were inputs.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 3);

    // With -r the folder's files are read, and the FIFO inside it is named too.
    // --json's one file that cannot be read is an object of the listing's shape.
    r = run_reader({"--json", fifo});
    // The listing has a space after each colon and a fields list, unlike a line of --jsonl. The
    // exact text is compared, so a change of spacing fails here.
    EXPECT_EQ(r.out, "{\"file\": \"" + fifo +
                         "\", \"kind\": null, \"valid\": false, \"problem\": \"is a FIFO, not a "
                         "file\", \"fields\": []}\n");

    fs::rename(fifo, dir / "sub" / "fifo");
    r = run_reader({"--summary", "-r", "--no-descriptions", dir.string()});
    // One input that cannot be read sets the status to 2, even though the submission file beside
    // it is valid and is reported.
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find("ovkapp.dat: valid submission file"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("fifo: unreadable: is a FIFO, not a file"), std::string::npos) << r.out;

    chmod((dir / "sub" / "ovkapp.dat").c_str(), 0);
    // Root can open a file whatever its mode, so the refusal can be tested just for other users.
    if (geteuid() != 0) {
        r = run_reader({(dir / "sub" / "ovkapp.dat").string()});
        EXPECT_NE(r.err.find("cannot open: Permission denied"), std::string::npos) << r.err;
    }
    fs::remove_all(dir);
}

// Each row must give status 2 and a message containing the given words. An option with an empty
// value, as in --sqlite=, is refused in the same words as one with no value at all.
TEST(ReaderInputs, UsageErrors) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{}, "no file given"},
        {{"--jsonl", "--csv", "a"},
         "choose one of --json, --jsonl, --csv, --summary, --sqlite and --postgresql"},
        {{"--mask-ssn", "--omit-ssn", "a"}, "choose one of --mask-ssn and --omit-ssn"},
        {{"--dry-run", "a"}, "--dry-run and --wait go with --sqlite or --postgresql"},
        {{"--sqlite=x.db", "--wait=soon", "a"}, "--wait: give the seconds"},
        {{"--no-descriptions", "--data=/", "a"}, "--no-descriptions reads no tables"},
        {{"--output"}, "option '--output' needs a value"},
        {{"--sqlite=", "a"}, "option '--sqlite' needs a value"},
        {{"--json", "a", "b"}, "--json lists one file"},
        {{"--json", "-r", "a"}, "--json lists one file"},
        {{"--sqlite"}, "option '--sqlite' needs a value"},
        {{"--schema=oracle"}, "the dialect is sqlite or postgresql"},
        {{"--frobnicate", "a"}, "unknown option '--frobnicate'"},
    };
    for (const Case& c : cases) {
        const Ran r = run_reader(c.args);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}
