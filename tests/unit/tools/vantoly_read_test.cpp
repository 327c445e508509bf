// SPDX-License-Identifier: MIT
// The file reader: files the program writes decode field by field with the real code
// tables; a file with one byte changed, cut short or made longer is refused with its
// first problem; the command line's exit statuses and its JSON.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "../answer_support.h"
#include "forms/text.h"
#include "output.h"
#include "reader.h"
#include "storage/saved_file.h"
#include "storage/submission_file.h"

namespace fs = std::filesystem;
using namespace vantoly_read;

namespace {

// An application whose answers are all found in the program diskette's tables.
ApplicationRecord student() {
    // The braces set every byte to zero, so the questions left out below count as unanswered. The
    // saved file depends on this, because read_saved refuses a byte that is not zero where no
    // answer belongs.
    ApplicationRecord r{};
    answer(r.campus, "BELMARA STATE UNIVERSITY");
    answer(r.term, "FALL SEMESTER 1995");
    // The year is given in full here, but the submission file keeps its last two digits, 95.
    set_text(r.term_year, "1995");
    set_text(r.payment_method, "1");
    answer(r.last_name, "QUILLAN");
    answer(r.first_name, "MARA");
    answer(r.ethnicity, "WHITE");
    answer(r.county, "ALONAVALE");
    answer(r.residence_state, "LORVANE");
    answer(r.residence_country, "UNITED STATES");
    answer(r.citizenship, "U.S. CITIZEN");
    answer(r.citizenship_country, "UNITED STATES");
    answer(r.student_level, "FIRST-TIME FRESHMAN");
    answer(r.major, "ACTUARIAL SCIENCE (BS)");
    answer(r.credential_interest, "NOT INTERESTED IN A CREDENTIAL PROGRAM");
    answer(r.credential, "NO CREDENTIAL SELECTED");
    // This answer decides which income table applies: the income below is found in the dependent
    // student's table and comes out as code 02.
    set_text(r.dependent_student, "Y");
    answer(r.income, "$12,000 - $23,999");
    answer(r.mother_education, "SOME HIGH SCHOOL");
    answer(r.father_education, "NO HIGH SCHOOL");
    answer(r.hs_state, "LORVANE");
    answer(r.hs_name, "ANISTA SPRINGS HIGH SCHOOL");
    answer(r.hs_city, "ANISTA SPRINGS");
    // The first college is one the tables do not have, and its flag is set below. In the
    // submission file it gets the code 999999, and in the saved file its flag reads as Y.
    answer(r.colleges[0].institution_checked, "Y");
    answer(r.colleges[0].name, "A COLLEGE NOT IN THE LIST");
    answer(r.colleges[0].degree, "A.S.");
    r.institution_not_listed[first_college_grid_row] = 1;
    answer(r.signature, "MARA QUILLAN");
    return r;
}

// The program's submission file for the student, built with the diskette's tables.
std::string submission_bytes() {
    // make_submission is given no folder, so the process works in the diskette's folder during the
    // call and goes back afterwards. If it stayed there, relative paths in later tests would point
    // somewhere else.
    const fs::path previous = fs::current_path();
    fs::current_path(VANTOLY_DISKETTE);
    Submission s = make_submission(student());
    fs::current_path(previous);
    // The record is copied by its size, since it is a block of characters and not a terminated
    // string. With the five checksum digits after it, the file is 3231 bytes long.
    return std::string(s.record.data(), s.record.size()) + s.checksum;
}

std::string saved_bytes() {
    SavedApplication image = saved_image(student());
    // The image contains zero bytes, so its length has to be given: a plain C string would end at
    // the first of them.
    return std::string(image.data(), image.size());
}

// Returns a reference into the result, which must therefore outlive it. For an unknown name the
// test is marked as failed and an empty field is returned, so the caller's other checks still run.
const ReadField& field(const ReadResult& r, std::string_view name) {
    for (const ReadField& f : r.fields)
        if (f.name == name) return f;
    // Static, because a reference to it leaves the function.
    static const ReadField none{"(none)", 0, 0, {}, {}, FieldType::plain, Lookup::none, {}};
    // ADD_FAILURE records the failure without returning. An ASSERT cannot be used in a function
    // that returns a value.
    ADD_FAILURE() << "no field " << name;
    return none;
}

}  // namespace

// Follows the student's answers through writing and reading back. The program turned the texts
// into codes, and here each code must lead back to the text it came from.
TEST(ReadSubmission, DecodesTheCodesOfAFileTheProgramWrote) {
    ReadResult r = read_submission(submission_bytes(), VANTOLY_DISKETTE);
    ASSERT_TRUE(r.valid) << r.problem;
    struct Case {
        const char* name;
        const char* value;
        const char* description;
    } cases[] = {
        {"version", "2.00", ""},
        {"campus", "01", "BELMARA STATE UNIVERSITY"},
        {"term", "4", "FALL SEMESTER 1995"},  // the campus's own term table
        {"term_year", "95", ""},
        {"last_name", "QUILLAN                  ", ""},
        {"ethnicity", "P", "WHITE"},
        {"residence_state", "0190", "LORVANE"},
        {"major", "401030", "ACTUARIAL SCIENCE (BS)"},  // the campus's majors file
        {"major_degree", "3", "bachelor of science (BS)"},
        {"alt_major", "      ", ""},
        {"income", "02", "$12,000 - $23,999"},  // the dependent student's table
        {"hs_code", "050003", "ANISTA SPRINGS HIGH SCHOOL, ANISTA SPRINGS"},
        {"colleges[1].institution_code", "999999", "(not listed)"},
        {"colleges[1].degree", "2", "A.S."},
        {"colleges[2].institution_code", "      ", ""},
    };
    for (const Case& c : cases) {
        const ReadField& f = field(r, c.name);
        // The value is compared at its full width, with the blanks after it. Trimming belongs to
        // typed_value, not to the reading.
        EXPECT_EQ(f.value, c.value) << c.name;
        EXPECT_EQ(f.description, c.description) << c.name;
    }
    // Every byte of the record is listed once, in order.
    std::size_t next = 0;
    for (const ReadField& f : r.fields) {
        // Each field must start where the one before it ended, so a gap or an overlap in the
        // layout fails at the first field out of place.
        EXPECT_EQ(f.offset, next) << f.name;
        next = f.offset + f.width;
    }
    // The fields end with the record. The five checksum digits after it are not listed as a field.
    EXPECT_EQ(next, submission_record_size);
}

TEST(ReadSubmission, NamesTheFirstProblemOfADamagedFile) {
    const std::string good = submission_bytes();
    struct Case {
        const char* what;
        // Each damage changes one thing in a fresh copy of the good file. A last digit of 9 turns
        // into 0, so that it stays a digit and the mismatch is what gets reported.
        std::function<void(std::string&)> damage;
        const char* problem;
    } cases[] = {
        {"a letter of the name changed", [](std::string& b) { b[62] = 'R'; },
         "does not match the record"},
        {"a checksum digit changed",
         [](std::string& b) { b[3230] = b[3230] == '9' ? '0' : static_cast<char>(b[3230] + 1); },
         "does not match the record"},
        {"a checksum digit not a digit", [](std::string& b) { b[3227] = 'x'; }, "not five digits"},
        {"one byte short", [](std::string& b) { b.pop_back(); }, "3230 bytes long"},
        {"one byte more", [](std::string& b) { b += '\n'; }, "3232 bytes long"},
        {"a control character with a checksum made for it",
         [](std::string& b) {
             // Byte 70 is in the blanks after the name, which takes up bytes 62 to 68.
             b[70] = '\t';
             char digits[8];
             // The checksum is made again for the changed record. Without that the reader would
             // stop at the mismatch, and the check for control characters would not be reached.
             std::snprintf(digits, sizeof digits, "%05u",
                           submission_checksum(std::span(b.data(), submission_record_size)));
             b.replace(submission_record_size, 5, digits);
         },
         "byte 70 (last_name) is the control character 0x09"},
    };
    for (const Case& c : cases) {
        std::string bytes = good;
        c.damage(bytes);
        ReadResult r = read_submission(bytes, VANTOLY_DISKETTE);
        EXPECT_FALSE(r.valid) << c.what;
        EXPECT_NE(r.problem.find(c.problem), std::string::npos) << c.what << ": " << r.problem;
    }
}

TEST(ReadSubmission, CodesMissingFromTheTablesAreSaidSo) {
    std::string bytes = submission_bytes();
    // The changed byte is a printable character, so nothing but the table lookup can object to it.
    bytes[127] = '~';  // an ethnicity code no table line has
    char digits[8];
    // A new checksum keeps the file valid. A code that no table has is remarked on in its
    // description and does not make the file damaged.
    std::snprintf(digits, sizeof digits, "%05u",
                  submission_checksum(std::span(bytes.data(), submission_record_size)));
    bytes.replace(submission_record_size, 5, digits);
    ReadResult r = read_submission(bytes, VANTOLY_DISKETTE);
    ASSERT_TRUE(r.valid) << r.problem;
    EXPECT_EQ(field(r, "ethnicity").description, "(not in ETHNIC.TXT)");
    // A missing table gives a different remark from a missing line: it names the table and the
    // folder searched.
    ReadResult without_tables = read_submission(bytes, "/nonexistent");
    EXPECT_EQ(field(without_tables, "campus").description, "(no CAMPUS.TXT in /nonexistent)");
}

TEST(ReadSaved, ListsTheAnswersOfASavedApplication) {
    ReadResult r = read_saved(saved_bytes());
    ASSERT_TRUE(r.valid) << r.problem;
    // A saved application keeps the text the student chose, not a code, so no tables are needed to
    // read it.
    EXPECT_EQ(field(r, "campus").value, "BELMARA STATE UNIVERSITY                ");
    // The flag is stored as the number 1 and listed as Y. An unset flag in a college row is listed
    // as one blank, but hs_name_not_listed comes back empty.
    EXPECT_EQ(field(r, "colleges[1].institution_not_listed").value, "Y");
    EXPECT_EQ(field(r, "colleges[2].institution_not_listed").value, " ");
    EXPECT_EQ(field(r, "hs_name_not_listed").value, "");
    // Offsets here count into the saved image, whose layout is not that of the submission record.
    // Pinning one in the middle catches a field added or resized before it.
    EXPECT_EQ(field(r, "ge_oral.institution").offset, 882u);
}

// No checksum is made again here, unlike in the submission cases: each expected problem names the
// damaged byte itself. A text must be followed by zeros up to the end of its space, and a flag
// must be set or clear, so the letter N is refused.
TEST(ReadSaved, NamesTheFirstProblemOfADamagedFile) {
    struct Case {
        std::size_t offset;
        char byte;
        const char* problem;
    } cases[] = {
        {602, 'x', "byte 602: a byte that belongs to no answer is not zero"},
        {494, 'N', "byte 494: residence_state_not_listed is neither set"},
        {205, 'Z', "byte 205: middle_name has characters after its end"},
        {180, '\x1a', "byte 180: last_name holds the control character 0x1a"},
        {3696, 'n', "byte 3696: colleges[1].institution_not_listed is neither"},
    };
    for (const Case& c : cases) {
        std::string bytes = saved_bytes();
        bytes[c.offset] = c.byte;
        ReadResult r = read_saved(bytes);
        EXPECT_FALSE(r.valid) << c.offset;
        // The problem has to begin with the expected words; what follows them is left open.
        EXPECT_EQ(r.problem.substr(0, std::string_view(c.problem).size()), c.problem);
    }
    // The whole file is 4691 bytes long. One more byte is refused even though it is zero, a value
    // that is allowed between answers.
    EXPECT_NE(read_saved(saved_bytes() + '\0').problem.find("4692 bytes long"), std::string::npos);
}

namespace {

struct ReaderRun {
    int status;
    std::string out;
    std::string err;
};

// Runs the command line inside the test and keeps its two outputs apart, since valid and damaged
// files are reported on different streams.
ReaderRun run_reader(std::vector<std::string> args) {
    std::ostringstream out, err;
    int status = run(args, out, err);
    return {status, out.str(), err.str()};
}

// Gives each test an empty folder of its own and removes it afterwards, also when an assertion has
// failed. The name depends just on the process, so tests in one process use the same path one
// after another.
class ReaderFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("vantoly_read_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string write(const std::string& name, const std::string& bytes) {
        // The unnamed stream closes with this statement, so the file is complete when its path is
        // returned. Binary mode keeps the bytes exact, which the checksum and the length checks
        // need.
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return (dir / name).string();
    }
    fs::path dir;
};

}  // namespace

// The statuses are 0 for valid files, 1 for a damaged one and 2 for an input or a command line
// that cannot be used. With several files the highest one is returned.
TEST_F(ReaderFiles, ExitStatusSaysValidDamagedOrUnusable) {
    std::string good = write("ovkapp.dat", submission_bytes());
    std::string bad_bytes = submission_bytes();
    // Flipping the lowest bit changes the byte whatever it holds, so the record no longer fits its
    // checksum.
    bad_bytes[100] ^= 1;
    std::string bad = write("damaged.dat", bad_bytes);
    std::string saved = write("saved", saved_bytes());

    ReaderRun ok = run_reader({"--data", VANTOLY_DISKETTE, good});
    EXPECT_EQ(ok.status, 0) << ok.err;
    EXPECT_NE(ok.out.find("valid submission file"), std::string::npos);
    EXPECT_NE(ok.out.find("BELMARA STATE UNIVERSITY"), std::string::npos);

    ReaderRun damaged = run_reader({"--data=" VANTOLY_DISKETTE, bad});
    EXPECT_EQ(damaged.status, 1);
    // In the summary form the report of a damaged file goes to the error stream, and the normal
    // output stays empty.
    EXPECT_EQ(damaged.out, "");
    EXPECT_NE(damaged.err.find("damaged submission file: the checksum"), std::string::npos)
        << damaged.err;

    // No --data is given: a saved application already holds its texts.
    EXPECT_EQ(run_reader({saved}).status, 0);
    EXPECT_EQ(run_reader({(dir / "missing").string()}).status, 2);
    EXPECT_EQ(run_reader({dir.string()}).status, 2);
    EXPECT_EQ(run_reader({}).status, 2);
    EXPECT_EQ(run_reader({"--bogus", good}).status, 2);
    // Many files in one run: each is reported; the worst decides the status.
    ReaderRun both = run_reader({"--data", VANTOLY_DISKETTE, good, saved});
    EXPECT_EQ(both.status, 0) << both.err;
    EXPECT_NE(both.out.find(good + ": valid submission file"), std::string::npos);
    EXPECT_NE(both.out.find(saved + ": valid saved application"), std::string::npos);
    // The damaged file in the middle does not stop the run, and its 1 outweighs the valid files
    // around it.
    EXPECT_EQ(run_reader({"--data", VANTOLY_DISKETTE, good, bad, saved}).status, 1);
    // A missing file outweighs a damaged one, so the status is 2, but the damaged file is still
    // reported.
    ReaderRun missing = run_reader({"--data", VANTOLY_DISKETTE, bad, (dir / "missing").string()});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("missing: cannot open: No such file or directory"),
              std::string::npos)
        << missing.err;
    EXPECT_NE(missing.err.find("damaged.dat: damaged submission file"), std::string::npos);
    EXPECT_EQ(run_reader({"--data"}).status, 2);
    // A --data folder that does not exist ends the command with status 2. Calling read_submission
    // directly with such a folder just leaves its remark in the descriptions.
    ReaderRun no_tables = run_reader({"--data", (dir / "none").string(), good});
    EXPECT_EQ(no_tables.status, 2);
    EXPECT_NE(no_tables.err.find("is not a folder"), std::string::npos);
}

TEST_F(ReaderFiles, JsonCarriesEveryFieldAndTheProblem) {
    std::string good = write("ovkapp.dat", submission_bytes());
    ReaderRun ok = run_reader({"--json", "--data", VANTOLY_DISKETTE, good});
    EXPECT_EQ(ok.status, 0);
    EXPECT_EQ(ok.out.rfind("{\"file\": ", 0), 0u);
    EXPECT_NE(ok.out.find("\"valid\": true"), std::string::npos);
    // The offset and width place the two characters 01 at bytes 55 and 56 of the record. The
    // search covers the exact spacing and order of the keys.
    EXPECT_NE(ok.out.find("{\"name\": \"campus\", \"offset\": 55, \"width\": 2, \"value\": \"01\", "
                          "\"description\": \"BELMARA STATE UNIVERSITY\"}"),
              std::string::npos);
    EXPECT_NE(ok.out.find("\"description\": \"$12,000 - $23,999\""), std::string::npos);

    std::string shortened = write("short.dat", submission_bytes().substr(0, 100));
    ReaderRun bad = run_reader({"--json", shortened});
    EXPECT_EQ(bad.status, 1);
    // With --json the problem of a damaged file is part of the object on the normal output. The
    // length is the first problem of a file cut to 100 bytes.
    EXPECT_NE(bad.out.find("\"valid\": false, \"problem\": \"the file is 100 bytes long"),
              std::string::npos)
        << bad.out;
}

// The committed file the command-line tests read is the one the program writes today.
TEST(ReadFixture, CommittedSubmissionFileIsTheProgramsOwn) {
    const fs::path fixture = fs::path(VANTOLY_FIXTURES) / "vantoly-read" / "ovkapp.dat";
    // With VANTOLY_UPDATE set, the file is written anew before it is compared, so the test then
    // passes whatever the program writes. Set it when a change to the format is meant, and look at
    // the difference before committing it.
    if (std::getenv("VANTOLY_UPDATE") != nullptr) {
        fs::create_directories(fixture.parent_path());
        std::ofstream(fixture, std::ios::binary) << submission_bytes();
    }
    std::ifstream in(fixture, std::ios::binary);
    // The extra parentheses keep this from being read as the declaration of a function. A missing
    // file gives an empty string here and fails the comparison below.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, submission_bytes());
}

// A code has one shape in both files, so that one query reads a folder of both: the
// saved application keeps the table's text, the submission file the code and its text.
TEST(ReadSaved, ACodeIsTheSameObjectAsInASubmissionFile) {
    std::ostringstream saved, sent;
    const ReadResult s = read_saved(saved_bytes());
    write_jsonl(saved, "saved", &s, {});
    Tables tables(VANTOLY_DISKETTE);
    const ReadResult r = read_submission(submission_bytes(), tables);
    write_jsonl(sent, "ovkapp.dat", &r, {});
    // The code is null because the saved file does not have it, but the key is still written, so a
    // query can read the description in the same place for both kinds.
    EXPECT_NE(saved.str().find("\"campus\":{\"code\":null,\"description\":\"BELMARA STATE "
                               "UNIVERSITY\"}"),
              std::string::npos)
        << saved.str().substr(0, 300);
    EXPECT_NE(sent.str().find("\"campus\":{\"code\":\"01\",\"description\":\"BELMARA STATE "
                              "UNIVERSITY\"}"),
              std::string::npos);
    // The same shape holds for a code inside a numbered row.
    EXPECT_NE(saved.str().find("\"degree\":{\"code\":null,\"description\":\"A.S.\"}"),
              std::string::npos);
}

// A diskette whose save was cut short between its renames reads as the one
// application the program makes of it when it next runs, never two; the program's
// other temporary files are passed over.
TEST_F(ReaderFiles, ACutShortSaveReadsAsOneApplication) {
    const std::string old_record = submission_bytes();
    // The new record has the same bytes as the old one, so the file name in the report is what
    // shows which of the two was read.
    std::string new_record = old_record;
    write("saved", saved_bytes());  // already renamed: the new one
    write("ovkapp.dat", old_record);
    write(".ovkapp.dat.vantoly-Ab12Cd", new_record);
    write(".saved.vantoly-Zz99Zz", saved_bytes());  // a leftover of an earlier run
    // The commit file has a heading and then a line for each file of the save: its temporary name,
    // its final name and its size in bytes. The temporary file of the first line is gone because
    // it was already renamed; that of the second is still waiting.
    write(".vantoly-commit",
          "vantoly commit 1\n.saved.vantoly-Qq11Qq saved 4691\n"
          ".ovkapp.dat.vantoly-Ab12Cd ovkapp.dat " +
              std::to_string(new_record.size()) + "\n");
    ReaderRun r = run_reader({"-r", "--data", VANTOLY_DISKETTE, dir.string()});
    // An unfinished save is mentioned on the error stream but does not change the status, since
    // the application can be read in full.
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("a save that did not finish"), std::string::npos) << r.err;
    std::size_t submissions = 0;
    // Each search starts one character past the last match, so every report is counted once.
    for (std::size_t at = r.out.find("valid submission file"); at != std::string::npos;
         at = r.out.find("valid submission file", at + 1))
        ++submissions;
    EXPECT_EQ(submissions, 1u) << r.out;
    // The waiting temporary file is reported under its own name, and the older ovkapp.dat that it
    // is due to replace is left out.
    EXPECT_NE(r.out.find(".ovkapp.dat.vantoly-Ab12Cd: valid submission file"), std::string::npos)
        << r.out;
    // This leftover is a complete saved application, but the commit file does not name it, so it
    // is not reported.
    EXPECT_EQ(r.out.find(".saved.vantoly-Zz99Zz"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find(".vantoly-commit"), std::string::npos) << r.out;
}
