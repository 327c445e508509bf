// SPDX-License-Identifier: MIT
// vantoly-read as a campus office uses it: private output files, the SSN masked or
// left out, CSV cells no spreadsheet runs, warnings for values that do not read as
// their types and codes the tables lack (rejects with --strict), the code tables
// never taken from a student's diskette unasked, a program diskette read with -r, and
// the SQLite database: its path checked, its runs, rejects, duplicates and code
// tables on record, an old database brought up to date.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "output.h"
#include "reader.h"
#include "storage/submission_file.h"

#if __has_include(<sqlite3.h>)
#include <sqlite3.h>
// The tests that open a database themselves are compiled when this is defined. Without the header,
// everything from the query helpers to the upgrade test drops out, while the century and
// datapackage tests below them still build.
#define HAVE_SQLITE_HEADER 1
#endif

namespace fs = std::filesystem;
using namespace vantoly_read;

namespace {

// A blank submission record of version 2.00 with the given fields set, and its
// checksum.
std::string record_file(std::initializer_list<std::pair<std::size_t, std::string_view>> fields) {
    // Every field starts as blanks and is overwritten in place, so the offsets used by the tests
    // stay right as long as each text ends inside the record. Nothing pads or checks a text
    // against the width of its field.
    std::string record(submission_record_size, ' ');
    record.replace(0, 4, "2.00");
    // The fields go in after the version and in the order given, so a test can replace the version
    // itself: {0, "1.00"} overwrites the "2.00" above.
    for (const auto& [offset, text] : fields) record.replace(offset, text.size(), text);
    char digits[8];
    // The checksum is taken over the finished record and appended as at least five digits, with
    // leading zeros. A test that changes a byte of the returned string afterwards therefore gets a
    // file whose stored checksum no longer fits, which is how the damaged files below are made.
    std::snprintf(digits, sizeof digits, "%05u", submission_checksum(record));
    return record + digits;
}

// The result of one run. In these tests status 0 is a run that read its files, 1 one in which a
// file was judged and rejected, and 2 one that was refused or could not open or write something,
// even if other files were read.
struct Ran {
    int status;
    std::string out, err;
};
// Calls the reader's run() inside the test process with string streams in place of the console, so
// both outputs can be compared as text and no program has to be started.
Ran run_reader(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int status = run(args, out, err);
    return {status, out.str(), err.str()};
}

// The cells of CSV rows (RFC 4180), as a spreadsheet or a program reads them back.
std::vector<std::vector<std::string>> parse_csv(const std::string& text) {
    // Starts with one open row. Cells are added to the last row when a comma or a CR LF ends them,
    // so text after the last CR LF is not returned. That is why a single field is tested with
    // "\r\n" added to it.
    std::vector<std::vector<std::string>> rows(1);
    std::string cell;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // Inside quotes a doubled quote stands for one quote, and the extra step of i skips
            // the second. This has to be tested before the single quote, which closes the quoted
            // part: "a""b" gives a"b.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                cell += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                // Commas, CR and LF inside quotes are plain characters of the cell and do not end
                // it.
                cell += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            rows.back().push_back(cell);
            cell.clear();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            rows.back().push_back(cell);
            cell.clear();
            // Opens the next row at once, before it is known whether more text follows. The CR LF
            // at the end of the file thus leaves an empty row behind, which is removed after the
            // loop.
            rows.emplace_back();
            ++i;
        } else {
            cell += c;
        }
    }
    if (rows.back().empty()) rows.pop_back();
    return rows;
}

// Finds a cell by its column's name in row 0, so the tests do not depend on column positions. A
// missing column or row gives a marker text instead of a failure, and the --omit-ssn test expects
// exactly that marker. The rows must hold at least the header.
std::string cell(const std::vector<std::vector<std::string>>& rows, std::size_t row,
                 const std::string& column) {
    const auto& header = rows[0];
    const auto at = std::find(header.begin(), header.end(), column);
    if (at == header.end() || row >= rows.size()) return "(no such cell)";
    const auto i = static_cast<std::size_t>(at - header.begin());
    return i < rows[row].size() ? rows[row][i] : "(short row)";
}

// Gives each test a folder of its own and helpers to write, read and inspect files in it.
class CampusFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process number and the test's name keep test programs running side by side out of
        // each other's files.
        dir = fs::temp_directory_path() /
              ("vantoly_campus_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run with the same process number may have left. Tests of
        // existing output files need to start from an empty folder.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string write(const std::string& name, const std::string& bytes) {
        // Creates the folders in between, so that a name like "disk/ovkapp.dat" works.
        fs::create_directories((dir / name).parent_path());
        // The stream is a temporary, closed at the end of this statement, so the bytes are in the
        // file before its path is handed to the reader. An existing file of that name is
        // overwritten, which the warning cases rely on when they reuse w.dat.
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return (dir / name).string();
    }
    // A file that cannot be opened reads as an empty string, so a missing output shows up as a
    // failed comparison of its text.
    std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    static unsigned mode(const std::string& path) {
        // Zeroed first because the result of lstat is not looked at: for a missing file the mode
        // comes out as 0 and a comparison with 0600 fails. lstat describes a link itself, not the
        // file it points to.
        struct stat st {};
        ::lstat(path.c_str(), &st);
        return st.st_mode & 07777;
    }
    fs::path dir;
};

}  // namespace

// What counts is the first character: =, +, -, @ or a tab gets an apostrophe in front, while "A=B"
// and "O'NEIL" stay as they are. Each field is read back through parse_csv, so the check holds
// whether or not csv_field puts it in quotes.
TEST(CsvCell, ASpreadsheetRunsNoCellUnlessRaw) {
    struct Case {
        const char* text;
        const char* guarded;
    } cases[] = {
        {"=1+1", "'=1+1"},         {"+1", "'+1"},   {"-2", "'-2"},
        {"@SUM(A1)", "'@SUM(A1)"}, {"\tx", "'\tx"}, {"=cmd|' /C calc'!A0", "'=cmd|' /C calc'!A0"},
        {"O'NEIL", "O'NEIL"},      {"A=B", "A=B"},  {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse_csv(csv_field(c.text, false) + "\r\n")[0][0], c.guarded) << c.text;
        EXPECT_EQ(parse_csv(csv_field(c.text, true) + "\r\n")[0][0], c.text) << c.text;
    }
}

// With --no-descriptions the runs need no code tables, so no --data is given. Offsets 62, 102, 181
// and 117 hold the last name, first name, street and SSN.
TEST_F(CampusFiles, CsvOfFormulaNamesAndSsnMaskedOrOmitted) {
    const std::string f = write(
        "a.dat",
        record_file(
            {{62, "=1+1"}, {102, "@SUM(A1)"}, {181, "=cmd|' /C calc'!A0"}, {117, "123456789"}}));
    Ran r = run_reader({"--csv", "--no-descriptions", f});
    ASSERT_EQ(r.status, 0) << r.err;
    auto rows = parse_csv(r.out);
    ASSERT_EQ(rows.size(), 2u);
    // Header and record must have the same number of cells. The same check after --omit-ssn shows
    // that the column leaves both rows together, so later cells do not slide under a wrong
    // heading.
    EXPECT_EQ(rows[0].size(), rows[1].size());
    EXPECT_EQ(cell(rows, 1, "last_name"), "'=1+1");
    EXPECT_EQ(cell(rows, 1, "first_name"), "'@SUM(A1)");
    EXPECT_EQ(cell(rows, 1, "street"), "'=cmd|' /C calc'!A0");
    EXPECT_EQ(cell(rows, 1, "ssn"), "123456789");

    r = run_reader({"--csv", "--csv-raw", "--mask-ssn", "--no-descriptions", f});
    rows = parse_csv(r.out);
    EXPECT_EQ(cell(rows, 1, "last_name"), "=1+1");
    EXPECT_EQ(cell(rows, 1, "ssn"), "*****6789");

    r = run_reader({"--csv", "--omit-ssn", "--no-descriptions", f});
    rows = parse_csv(r.out);
    EXPECT_EQ(cell(rows, 1, "ssn"), "(no such cell)");
    EXPECT_EQ(rows[0].size(), rows[1].size());

    r = run_reader({"--jsonl", "--mask-ssn", "--no-descriptions", f});
    EXPECT_NE(r.out.find("\"ssn\":\"*****6789\""), std::string::npos) << r.out;
    // Looks for the full number anywhere in the output, not just in the ssn member, so a copy of
    // it in another place would fail too.
    EXPECT_EQ(r.out.find("123456789"), std::string::npos);
    r = run_reader({"--jsonl", "--omit-ssn", "--no-descriptions", f});
    EXPECT_EQ(r.out.find("\"ssn\""), std::string::npos);
}

TEST_F(CampusFiles, OutputFileIsPrivateAndNeverReplacedUnasked) {
    const std::string f = write("a.dat", record_file({{62, "QUILLAN"}}));
    const std::string out = (dir / "out.jsonl").string();
    Ran r = run_reader({"--jsonl", "--no-descriptions", "--output=" + out, f});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(mode(out), 0600u);
    const std::string first = read(out);
    // The file must hold byte for byte what a run without --output prints, so nothing that differs
    // from run to run may appear in these lines.
    EXPECT_EQ(first, run_reader({"--jsonl", "--no-descriptions", f}).out);

    // Refused when it exists, and left as it was; replaced with --force, made private.
    r = run_reader({"--csv", "--no-descriptions", "--output", out, f});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("exists (--force replaces it)"), std::string::npos) << r.err;
    EXPECT_EQ(read(out), first);
    ::chmod(out.c_str(), 0644);
    // The mode was opened to 0644 just before, so the 0600 expected below shows that replacing a
    // file also resets its permissions and does not keep the old ones.
    r = run_reader({"--csv", "--no-descriptions", "--force", "--output", out, f});
    EXPECT_EQ(r.status, 0) << r.err;
    // rfind with position 0 can match only at the start, so this asks whether the file now begins
    // with the CSV header in place of the JSON lines.
    EXPECT_EQ(read(out).rfind("file,checksum,sha256,", 0), 0u);
    EXPECT_EQ(mode(out), 0600u);

    // A link is not followed, even with --force.
    const std::string target = write("target", "keep");
    fs::create_symlink(target, dir / "link");
    r = run_reader(
        {"--jsonl", "--no-descriptions", "--force", "--output", (dir / "link").string(), f});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(read(target), "keep");

    // A full device is said, not taken for success.
    if (fs::exists("/dev/full")) {
        // On Linux every write to this device fails for lack of space, so the run reaches the
        // error without filling a disk. Systems without the device skip the check.
        r = run_reader({"--jsonl", "--no-descriptions", "--force", "--output=/dev/full", f});
        EXPECT_EQ(r.status, 2);
    }
}

// Each case is run twice on the same file: a plain run accepts the record with status 0 and warns,
// and --strict turns the same finding into a rejection with status 1 and "valid":false. "023177"
// has the form of a date, but February has no 31st.
TEST_F(CampusFiles, WarningsForValuesAndCodesAndRejectsWithStrict) {
    struct Case {
        std::initializer_list<std::pair<std::size_t, std::string_view>> fields;
        const char* warning;
    } cases[] = {
        {{{624, "2X"}}, "act_english: \"2X\" is not a whole number"},
        {{{143, "023177"}}, "birth_date: \"023177\" is not a date (MMDDYY)"},
        {{{539, "Q"}}, "dependent_student: \"Q\" is not a Y or an N"},
        {{{55, "77"}}, "campus: the code \"77\" is not in its table (CAMPUS.TXT)"},
        {{{0, "1.00"}}, "the record's version is \"1.00\", not 2.00"},
    };
    for (const Case& c : cases) {
        const std::string f = write("w.dat", record_file(c.fields));
        Ran r = run_reader({"--jsonl", "--data", VANTOLY_DISKETTE, f});
        EXPECT_EQ(r.status, 0) << c.warning;
        EXPECT_NE(r.err.find(": warning: " + std::string(c.warning)), std::string::npos) << r.err;
        r = run_reader({"--jsonl", "--strict", "--data", VANTOLY_DISKETTE, f});
        EXPECT_EQ(r.status, 1) << c.warning;
        EXPECT_NE(r.out.find("\"valid\":false"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("(--strict)"), std::string::npos) << r.out;
    }
    // The codes not found are counted per table at the end.
    const std::string a = write("a.dat", record_file({{55, "77"}, {57, "78"}}));
    Ran r = run_reader({"--summary", "--data", VANTOLY_DISKETTE, a});
    EXPECT_NE(r.err.find("vantoly-read: CAMPUS.TXT: 2 codes not found\n"), std::string::npos)
        << r.err;
    // A code of a missing table, one its table lacks, and one found stay apart.
    fs::create_directories(dir / "tables");
    // The folder gets this one table. Campus 01 is then found, alternate campus 77 is missing from
    // a table that is there, and ethnicity 1 has no table at all. The output marks the last two
    // differently, as not_in_table and table_missing.
    fs::copy_file(fs::path(VANTOLY_DISKETTE) / "CAMPUS.TXT", dir / "tables" / "CAMPUS.TXT");
    const std::string b = write("b.dat", record_file({{55, "01"}, {57, "77"}, {127, "1"}}));
    r = run_reader({"--jsonl", "--data", (dir / "tables").string(), b});
    EXPECT_NE(
        r.out.find("\"campus\":{\"code\":\"01\",\"description\":\"BELMARA STATE UNIVERSITY\"}"),
        std::string::npos)
        << r.out;
    EXPECT_NE(
        r.out.find("\"alt_campus\":{\"code\":\"77\",\"description\":null,\"not_in_table\":true}"),
        std::string::npos);
    EXPECT_NE(
        r.out.find("\"ethnicity\":{\"code\":\"1\",\"description\":null,\"table_missing\":true}"),
        std::string::npos);
}

TEST_F(CampusFiles, CodeTablesComeFromTheInstallationOrTheOptionNeverTheDiskette) {
    // A student's diskette with a campus table of its own.
    const std::string f = write("disk/ovkapp.dat", record_file({{55, "01"}}));
    // Gives code 01 a description that differs from the installed table's, so the output tells
    // which table was used. It is a formula, which also shows the kind of text a foreign table
    // could bring in.
    write("disk/CAMPUS.TXT", "01:=HYPERLINK(\"x\")\n");
    Ran r = run_reader({"--jsonl", "--data", VANTOLY_DISKETTE, f});
    EXPECT_NE(r.out.find("BELMARA STATE UNIVERSITY"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("HYPERLINK"), std::string::npos);
    r = run_reader({"--jsonl", "--data", VANTOLY_DISKETTE, "--tables-beside-files", f});
    EXPECT_NE(r.out.find("HYPERLINK"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("come from the code tables beside them"), std::string::npos) << r.err;

    // No tables where they should be: refused, unless read without descriptions.
    fs::create_directories(dir / "empty");
    r = run_reader({"--jsonl", "--data", (dir / "empty").string(), f});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("no code tables found in"), std::string::npos) << r.err;
    // The refusal comes before any record is written, so a caller never gets lines that lack their
    // descriptions without having asked for that.
    EXPECT_EQ(r.out, "");
    r = run_reader({"--jsonl", "--no-descriptions", f});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"campus\":{\"code\":\"01\",\"description\":null}"), std::string::npos)
        << r.out;
}

TEST_F(CampusFiles, AProgramDisketteReadWithRJudgesOnlyTheApplications) {
    fs::create_directories(dir / "A");
    // Without the recursive option, copy takes the files directly inside the folder and leaves out
    // subfolders.
    fs::copy(VANTOLY_DISKETTE, dir / "A");
    write("A/DISKETTE.MRK", "42");
    write("A/FWMARK", "Y");
    write("A/ALTCAMP.TXT", "01:X\n");
    write("A/.ovkapp.dat.Ab12Cd", "half a save");
    write("A/ovkapp.dat", record_file({{62, "QUILLAN"}}));
    // A file of the program's own name with an application's length is read.
    write("A/OLD.TXT", record_file({{62, "OLDER"}}));
    // The number of entries on the shipped diskette plus the four written above: DISKETTE.MRK,
    // FWMARK, ALTCAMP.TXT and the temporary file. ovkapp.dat and OLD.TXT are not counted, since
    // they are read as applications. A new file on the shipped diskette raises the count by
    // itself, but another mark written here needs the 4 changed.
    const std::size_t own =
        static_cast<std::size_t>(
            std::distance(fs::directory_iterator(VANTOLY_DISKETTE), fs::directory_iterator())) +
        4;
    Ran r = run_reader({"--summary", "-r", "--data", VANTOLY_DISKETTE, (dir / "A").string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 2) << r.out;
    // Compares the whole error text, so a warning about either application would fail the test as
    // well.
    EXPECT_EQ(r.err, "vantoly-read: " + std::to_string(own) +
                         " files of the program's own (code tables, help, marks, temporary "
                         "files) skipped\n");
    // Named on the command line, such a file is judged.
    r = run_reader({"--summary", "--data", VANTOLY_DISKETTE, (dir / "A" / "FWMARK").string()});
    EXPECT_EQ(r.status, 1);
}

TEST_F(CampusFiles, RejectsFileNamesEveryFileNotRead) {
    const std::string good = write("good.dat", record_file({{62, "A"}}));
    std::string bad = record_file({{62, "B"}});
    // Changed after record_file computed the checksum, so the length stays right and the checksum
    // alone gives the damage away.
    bad[70] = 'X';
    const std::string damaged = write("bad.dat", bad);
    const std::string rejects = (dir / "rejects.jsonl").string();
    Ran r = run_reader({"--csv", "--no-descriptions", "--rejects=" + rejects, good, damaged,
                        (dir / "missing").string()});
    // The missing file decides the status: 2, not the 1 that a damaged file gives by itself. The
    // good file is read all the same and has no line among the rejects.
    EXPECT_EQ(r.status, 2);
    const std::string text = read(rejects);
    EXPECT_EQ(mode(rejects), 0600u);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << text;
    EXPECT_NE(text.find("{\"file\":\"" + damaged + "\",\"size\":3231,\"sha256\":\""),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\"reason\":\"damaged submission file: the checksum"), std::string::npos);
    EXPECT_NE(
        text.find("missing\",\"size\":null,\"sha256\":null,\"reason\":\"cannot open: No such"),
        std::string::npos)
        << text;
}

#ifdef HAVE_SQLITE_HEADER

namespace {

// The rows of a query, each as its columns joined by |.
std::vector<std::string> query(const std::string& db, const std::string& sql) {
    // Opened read-only, so a query can neither create a missing database nor change the one under
    // test. Failures come back as a row of text, which then appears in the failed comparison.
    sqlite3* c = nullptr;
    std::vector<std::string> rows;
    if (sqlite3_open_v2(db.c_str(), &c, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite can hand out a connection even when opening fails, and it has to be closed in
        // that case too.
        sqlite3_close(c);
        return {"(cannot open)"};
    }
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(c, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
        rows.push_back(std::string("(error) ") + sqlite3_errmsg(c));
    } else {
        while (sqlite3_step(s) == SQLITE_ROW) {
            std::string row;
            for (int i = 0; i < sqlite3_column_count(s); ++i) {
                if (i > 0) row += "|";
                const auto* t = sqlite3_column_text(s, i);
                // An SQL NULL is written as the word NULL, since a null pointer cannot be appended
                // to a string. An empty text stays empty, so the two can be told apart.
                row += t == nullptr ? "NULL" : reinterpret_cast<const char*>(t);
            }
            rows.push_back(row);
        }
    }
    // The statement goes before its connection, because sqlite3_close refuses to close while a
    // statement is still open. After a failed prepare the pointer is null, and finalizing that
    // does nothing.
    sqlite3_finalize(s);
    sqlite3_close(c);
    return rows;
}

std::string one(const std::string& db, const std::string& sql) {
    const auto rows = query(db, sql);
    return rows.empty() ? "(no row)" : rows[0];
}

}  // namespace

// The values show the typing: "35 " becomes the number 3.5, "4  " becomes 4.0, "0694" becomes
// 1994-06-01, and "2X", which is no whole number, is stored as NULL.
TEST_F(CampusFiles, SqliteKeepsRunsRejectsDuplicatesAndTypedValues) {
    const std::string record =
        record_file({{62, "QUILLAN"}, {617, "35 "}, {2464, "4  "}, {624, "2X"}, {613, "0694"}});
    // The same record under two names, in the order that reads the later name first.
    const std::string b = write("b.dat", record);
    const std::string a = write("a.dat", record);
    std::string bad = record_file({});
    bad[100] = 'Z';
    const std::string damaged = write("bad.dat", bad);
    const std::string db = (dir / "apps.db").string();
    Ran r = run_reader({"--sqlite=" + db, "--data", VANTOLY_DISKETTE, b, a, damaged});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.out.find("1 applications loaded, 0 already there, 1 duplicate files, 1 rejected"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(one(db, "PRAGMA user_version"), "2");
    // b.dat comes first on the command line, yet a.dat holds the application and b.dat is the
    // duplicate. Which name is kept does not follow the order of the arguments.
    EXPECT_EQ(one(db, "SELECT path FROM applications"), a);
    EXPECT_EQ(one(db, "SELECT path FROM duplicates"), b);
    EXPECT_EQ(one(db, "SELECT path, size, reason LIKE 'the checksum%' FROM rejects"),
              damaged + "|3231|1");
    EXPECT_EQ(one(db,
                  "SELECT typeof(hs_gpa), hs_gpa, college_gpa, act_english, hs_grad_date "
                  "FROM applications"),
              "real|3.5|4.0|NULL|1994-06-01");
    EXPECT_EQ(one(db,
                  "SELECT count(*), sum(loaded), sum(duplicates), sum(rejected) FROM "
                  "load_runs WHERE ended_at IS NOT NULL"),
              "1|1|1|1");
    EXPECT_EQ(one(db, "SELECT file_size, run_id FROM applications"), "3231|1");
    EXPECT_EQ(one(db,
                  "SELECT description FROM code_tables WHERE table_name = 'CAMPUS.TXT' AND "
                  "code = '01'"),
              "BELMARA STATE UNIVERSITY");
    EXPECT_EQ(one(db,
                  "SELECT description FROM code_tables WHERE table_name = 'payment_method' "
                  "AND code = '2'"),
              "fee waiver");
    // In LIKE the underscore stands for any one character. Indexes SQLite makes for its own
    // constraints begin with sqlite_, so they are not among the 3.
    EXPECT_EQ(one(db,
                  "SELECT count(*) FROM sqlite_schema WHERE type = 'index' AND name LIKE "
                  "'applications_%'"),
              "3");
    // STRICT: no text lands in a number column by affinity.
    EXPECT_NE(one(db, "SELECT sql FROM sqlite_schema WHERE name = 'applications'").find("STRICT"),
              std::string::npos);

    // Again: nothing new, the copy is still the same duplicate; a dry run changes nothing.
    r = run_reader({"--sqlite=" + db, "--data", VANTOLY_DISKETTE, a, b});
    EXPECT_NE(r.out.find("0 applications loaded, 1 already there, 1 duplicate files"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(one(db, "SELECT count(*) FROM duplicates"), "1");
    const std::string c = write("c.dat", record_file({{62, "OTHER"}}));
    r = run_reader({"--sqlite=" + db, "--dry-run", "--data", VANTOLY_DISKETTE, c});
    EXPECT_NE(r.out.find("1 applications would be loaded"), std::string::npos) << r.out;
    EXPECT_EQ(one(db, "SELECT count(*) FROM applications"), "1");
    // The two real runs are on record and the dry run is not.
    EXPECT_EQ(one(db, "SELECT count(*) FROM load_runs"), "2");
}

TEST_F(CampusFiles, SqlitePathMustBeTheUsersOwnPrivateFile) {
    const std::string f = write("a.dat", record_file({{62, "A"}}));
    const std::string other = (dir / "other.db").string();
    // This run creates the database that the rest of the test links to, opens up and gives away,
    // so nothing after it makes sense if it fails.
    ASSERT_EQ(run_reader({"--sqlite=" + other, "--no-descriptions", f}).status, 0);
    fs::create_symlink(other, dir / "link.db");
    Ran r = run_reader({"--sqlite=" + (dir / "link.db").string(), "--no-descriptions", f});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("is a symbolic link"), std::string::npos) << r.err;

    ::chmod(other.c_str(), 0666);
    r = run_reader({"--sqlite=" + other, "--no-descriptions", f});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("others may read or change it (mode 0666)"), std::string::npos) << r.err;
    // A refused run must not repair the permissions on its own. Only the run with --force below
    // brings them back to 0600.
    EXPECT_EQ(mode(other), 0666u);
    r = run_reader({"--sqlite=" + other, "--force", "--no-descriptions", f});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(mode(other), 0600u);

    // Only root can give a file to another user, so other users skip this part. The mode is 0600
    // again by now, which leaves the owner as the one reason to refuse.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(other.c_str(), 65534, 65534), 0);
        r = run_reader({"--sqlite=" + other, "--no-descriptions", f});
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("belongs to another user"), std::string::npos) << r.err;
    }
}

TEST_F(CampusFiles, AnOlderDatabaseIsBroughtUpToDate) {
    const std::string db = (dir / "old.db").string();
    {
        // Builds a database with the old schema and one row each in applications and ge_oral. The
        // block closes the connection before the reader opens the file.
        sqlite3* c = nullptr;
        ASSERT_EQ(sqlite3_open(db.c_str(), &c), SQLITE_OK);
        const std::string schema =
            read(std::string(VANTOLY_FIXTURES) + "/vantoly-read/schema-v1.sql");
        ASSERT_EQ(sqlite3_exec(c, schema.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(c);
        ASSERT_EQ(sqlite3_exec(c,
                               "INSERT INTO applications (sha256, checksum, path, loaded_at, "
                               "hs_grad_date) VALUES ('x', '0', 'old.dat', 'then', '1994-06');"
                               "INSERT INTO ge_oral (application_id, row_no, institution) "
                               "VALUES (1, 1, '000123')",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK)
            << sqlite3_errmsg(c);
        sqlite3_close(c);
    }
    ::chmod(db.c_str(), 0600);
    const std::string f = write("a.dat", record_file({{62, "A"}}));
    Ran r = run_reader({"--sqlite=" + db, "--no-descriptions", f});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(one(db, "PRAGMA user_version"), "2");
    // The old row and the one just loaded.
    EXPECT_EQ(one(db, "SELECT count(*) FROM applications"), "2");
    // The upgrade rewrites stored values too: the month 1994-06 becomes the full date 1994-06-01.
    // A row from before runs were recorded has no run, hence the NULL.
    EXPECT_EQ(one(db, "SELECT hs_grad_date, run_id FROM applications WHERE path = 'old.dat'"),
              "1994-06-01|NULL");
    // The separate ge_oral table is folded into ge_courses, with its old name kept as the area
    // "oral". The code keeps its leading zeros, so it must have stayed text on the way.
    EXPECT_EQ(one(db, "SELECT area, row_no, institution_code FROM ge_courses"), "oral|1|000123");
    EXPECT_EQ(one(db, "SELECT count(*) FROM sqlite_schema WHERE name = 'ge_oral'"), "0");
    EXPECT_EQ(one(db, "SELECT count(*) FROM load_runs"), "1");
}

#endif

TEST_F(CampusFiles, CenturyPivotMovesYearsPast1999ButNotDatesOfBirth) {
    // Term year 05, a stay since 29 February 2000, a licence of June 2005, born 1 January
    // 1905.
    const std::string f =
        write("a.dat", record_file({{59, "05"}, {289, "022900"}, {430, "0605"}, {143, "010105"}}));
    // With the pivot at 10 the two-digit years 05 and 00 fall below it and become 2005 and 2000.
    // The birth year 05 stays 1905, as the pivot leaves dates of birth alone.
    Ran r = run_reader({"--jsonl", "--no-descriptions", "--century-pivot=10", f});
    EXPECT_EQ(r.status, 0) << r.err;
    for (const char* part : {"\"term_year\":2005", "\"stay_began\":\"2000-02-29\"",
                             "\"license_date\":\"2005-06\"", "\"birth_date\":\"1905-01-01\""})
        EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n" << r.out;
    // Without it every year is of the 1900s, and 29 February 1900 was no day.
    r = run_reader({"--jsonl", "--no-descriptions", f});
    EXPECT_NE(r.out.find("\"term_year\":1905"), std::string::npos) << r.out;
    // A value that is no date is not dropped or moved to a near day: it stays in the output as
    // typed, next to the warning. The year 2000 has a 29 February because it divides by 400, which
    // 1900 does not.
    EXPECT_NE(r.out.find("\"stay_began\":\"022900\""), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("stay_began: \"022900\" is not a date"), std::string::npos) << r.err;
    // The pivot is a two-digit year, and a full year is refused as a wrong argument.
    EXPECT_EQ(run_reader({"--century-pivot=1999", f}).status, 2);
}

// The sidecar names the CSV's columns in order with their types: SSNs, ZIP codes and
// codes stay text for a generic reader that would drop their leading zeros.
TEST_F(CampusFiles, DatapackageDescribesEveryCsvColumn) {
    const std::string f = write("a.dat", record_file({{117, "012345678"}, {233, "01234"}}));
    const std::string csv = (dir / "apps.csv").string();
    const std::string package = (dir / "datapackage.json").string();
    Ran r = run_reader(
        {"--csv", "--no-descriptions", "--output=" + csv, "--datapackage=" + package, f});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(mode(package), 0600u);
    const std::string text = read(package);
    const auto rows = parse_csv(read(csv));
    std::size_t at = text.find("\"fields\": [");
    ASSERT_NE(at, std::string::npos);
    EXPECT_NE(text.find("\"path\": \"apps.csv\""), std::string::npos);
    // Each search starts behind the previous match, so the columns have to appear in the
    // descriptor in the CSV's own order. A name that occurs only earlier is not found and ends the
    // test.
    for (const std::string& name : rows[0]) {
        const std::string key = "{\"name\": \"" + name + "\", \"type\": ";
        const std::size_t next = text.find(key, at);
        ASSERT_NE(next, std::string::npos) << name << " is not next in the descriptor";
        at = next + key.size();
    }
    struct Case {
        const char* column;
        const char* type;
    } cases[] = {{"ssn", "string"},       {"zip", "string"},
                 {"campus", "string"},    {"hs_gpa", "number"},
                 {"birth_date", "date"},  {"hs_grad_date", "yearmonth"},
                 {"act_math", "integer"}, {"dependent_student", "boolean"}};
    // The text searched for stops after the type, so a field's entry may carry further members
    // behind it.
    for (const Case& c : cases)
        EXPECT_NE(
            text.find("{\"name\": \"" + std::string(c.column) + "\", \"type\": \"" + c.type + "\""),
            std::string::npos)
            << c.column;
    EXPECT_EQ(cell(rows, 1, "ssn"), "012345678");
    EXPECT_EQ(cell(rows, 1, "zip"), "01234");
    // The descriptor describes CSV columns, so asking for one with JSON lines is refused.
    EXPECT_EQ(run_reader({"--jsonl", "--datapackage=" + package, f}).status, 2);
}
