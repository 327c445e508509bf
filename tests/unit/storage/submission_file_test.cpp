// SPDX-License-Identifier: MIT
// The submission record: code lookups in small table files of the test's own, the
// verification of every code in order, each field and row at its offset, and the
// checksum and file.
#include "storage/submission_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>

#include "../answer_support.h"
#include "forms/text.h"
#include "platform/dos.h"
#include "storage/saved_layout.h"
#include "storage/submission_layout.h"
#include "storage_test_support.h"
#include "tables/campus.h"

using namespace storage_test;

namespace {

using R = ApplicationRecord;

// The fixture tables in a scratch folder that is the current directory. The campus
// table and the majors files follow the built-in campus rows, whatever they are.
class Tables {
  public:
    // By the time this body runs, the members declared below have created the scratch folder,
    // switched into it and installed the recording services. The lookups open their tables by bare
    // name, so they read the copies made here, and a test can delete a table without touching the
    // fixtures.
    Tables() {
        for (const auto& e : fs::directory_iterator(fs::path(VANTOLY_FIXTURES) / "storage")) {
            fs::copy_file(e.path(), dir.path() / e.path().filename());
        }
        std::string campuses;
        // Campus codes are made up from the row number, so row 0 becomes "50" and row 1 becomes
        // "51". The campus fields expected by the record tests rest on this, and the codes stay
        // two digits wide for up to fifty rows.
        for (std::size_t i = 0; i < campus_row_count; ++i) {
            campuses += std::to_string(50 + i) + ":" + campus_rows[i].name + "\n";
        }
        write_bytes(dir.file("CAMPUS.TXT"), campuses);
        // The codes have three, four and seven digits on purpose: the first two must be padded on
        // the left to fill the six characters of the major field, the third must be cut to fit.
        // The last line gives the lookup something it cannot split.
        write_bytes(dir.file(std::string(campus_rows[0].code) + ".TXT"),
                    "123:BIOLOGY (BS)\n4567:ENGLISH (BA)\n9876543:ART\nthis line has no colon\n");
        // The last row's majors serve the tests of a campus that no row names. write_bytes
        // truncates, so the first and last rows need different codes or this would replace the
        // file written above.
        write_bytes(dir.file(std::string(campus_rows[campus_row_count - 1].code) + ".TXT"),
                    "42:UNDECLARED\n");
    }
    void remove(const std::string& name) { fs::remove(dir.file(name)); }

    // The order of these three members matters. cwd takes its path from dir, and destruction runs
    // backwards: the services are reset, the old working folder comes back, and the scratch folder
    // is removed once it is no longer the current directory.
    ScratchFolder dir;
    WorkingFolder cwd{dir.path()};
    RecordedServices services;
    // Counts by prefix, whatever file the event names. A result of zero tells a test that a blank
    // code came from the answer itself and not from a table that could not be opened.
    int table_errors() const {
        int n = 0;
        for (const auto& e : services.recorder.events) n += e.starts_with("table error");
        return n;
    }
};

// The code each term table gives "FALL 1995".
char fall_code(const char* term_table) {
    // A term table missing from this map makes at() throw, so a campus row that names a new table
    // stops the test instead of being compared with a wrong code.
    std::map<std::string, char> codes{{"TERM_SEM", 'S'}, {"TERM_QUA", 'Q'}, {"TERM_414", 'F'}};
    return codes.at(term_table);
}

// An application whose every code can be found in the fixture tables.
R valid_application() {
    // Value-initialised, so the answers not set below start out empty. The record tests count on
    // this when they expect blanks in the remaining fields.
    R r{};
    answer(r.campus, campus_rows[0].name);
    answer(r.alt_campus, campus_rows[1].name);
    answer(r.term, "FALL 1995");
    set_text(r.term_year, "1995");
    set_text(r.payment_method, "0");
    answer(r.last_name, "SMITH");
    answer(r.first_name, "JANE");
    answer(r.ethnicity, "WHITE");
    answer(r.county, "ALDER");
    answer(r.residence_state, "LORVANE");
    answer(r.residence_country, "UNITED STATES");
    answer(r.citizenship, "U.S. CITIZEN");
    answer(r.citizenship_country, "UNITED STATES");
    answer(r.student_level, "FIRST-TIME FRESHMAN");
    answer(r.major, "BIOLOGY (BS)");
    answer(r.alt_major, "ENGLISH (BA)");
    answer(r.credential_interest, "NOT INTERESTED IN A CREDENTIAL PROGRAM");
    answer(r.credential, "NONE");
    answer(r.prev_app_term, "FALL");
    answer(r.last_term_attended, "SPRING");
    answer(r.eop_prev_campus, "BELMARA EOP");
    answer(r.eops_prev_college, "ALDER VALLEY CC EOPS");
    // This answer picks the table in which the income is looked up, so the income below has to be
    // a description from the dependent table. Changing one without the other leaves the income
    // code blank.
    set_text(r.dependent_student, "Y");
    answer(r.income, "UNDER $24,000");
    answer(r.mother_education, "COLLEGE");
    answer(r.father_education, "HIGH SCHOOL");
    answer(r.hs_state, "LORVANE");
    answer(r.hs_city, "ALDER");
    answer(r.hs_name, "WEST ALDER HIGH");
    // A level needs a title and at least one grade beside it. The failing cases further down drop
    // the title, the grades or both, and verify_codes rejects the row each time.
    answer(r.prep_courses[0].level, "09");
    answer(r.prep_courses[0].title, "ENGLISH 9");
    answer(r.prep_courses[0].sem1_grade, "A");
    answer(r.prep_courses[0].sem2_grade, "B");
    // Without this mark the college name is not looked up, neither by verify_codes nor for the
    // record, and the code field of the row stays blank.
    answer(r.colleges[0].institution_checked, "Y");
    answer(r.colleges[0].name, "ALDER VALLEY COLLEGE");
    answer(r.colleges[0].degree, "AA");
    answer(r.current_courses[0].institution_checked, "Y");
    answer(r.current_courses[0].college, "ALDER VALLEY COLLEGE");
    answer(r.current_courses[0].term, "FALL");
    // The fourth row is filled and the three before it stay blank, so the row arithmetic is tested
    // too: the row starts at 2833 + 3 * 61 = 3016, and a wrong row width would move it.
    answer(r.planned_courses[3].institution_checked, "Y");
    answer(r.planned_courses[3].college, "BRACKEN COMMUNITY COLLEGE");
    answer(r.planned_courses[3].term, "WINTER");
    return r;
}

// The width is passed explicitly because the record is a plain run of bytes and not a terminated
// string. The caller must keep offset + width within submission_record_size.
std::string field(const Submission& s, std::size_t offset, std::size_t width) {
    return std::string(s.record.data() + offset, width);
}

std::string blanks(std::size_t n) {
    return std::string(n, ' ');
}

}  // namespace

TEST(Checksum, FoldsTheSumOfSignedBytes) {
    // 3226 blanks add up to 3226 * 32 = 103232. Folding adds the part above 16 bits to the part
    // below: 103232 is 1 * 65536 + 37696, which gives 37697.
    EXPECT_EQ(submission_checksum(std::string(3226, ' ')), 37697u);
    std::string high(3225, ' ');
    high += '\xe9';  // a byte of 128 or more adds 65280 + b
    // 3225 blanks give 103200 and the byte 0xE9 adds 65280 + 233 = 65513, together 168713. That is
    // 2 * 65536 + 37641, and so 37643.
    EXPECT_EQ(submission_checksum(high), 37643u);
    // Each 0xFF adds 65535, so the sum is 3226 * 65535 = 3225 * 65536 + 62310, and the fold gives
    // 3225 + 62310 = 65535. This is also the largest five-digit value the checksum field has to
    // hold.
    EXPECT_EQ(submission_checksum(std::string(3226, '\xff')), 65535u);
}

TEST(CodeIsBlank, LooksAtTheFirstTenCharactersOnly) {
    EXPECT_TRUE(code_is_blank(""));
    EXPECT_TRUE(code_is_blank("          "));
    // The length is given because a plain literal would end at the zero byte. With it the X is
    // part of the view, and the result shows that the scan stops at the terminator.
    EXPECT_TRUE(code_is_blank(std::string_view("   \0X", 5)));
    // Ten blanks fill the part that is looked at, so the X in the eleventh place does not count.
    // With nine blanks, as in the next line, the X is the tenth character and does.
    EXPECT_TRUE(code_is_blank("          X"));
    EXPECT_FALSE(code_is_blank("         X"));
    EXPECT_FALSE(code_is_blank("01        "));
}

TEST(LookupCode, FindsTheCodeOfTheFirstDescriptionBeginningWithTheAnswer) {
    // The fixture object has to live through the whole test, because the lookups read their tables
    // from the current directory it has set.
    Tables t;
    struct Case {
        const char* answer;
        const char* file;
        const char* code;
    };
    const Case cases[] = {
        {"WHITE", "ETHNIC.TXT", "W"},
        {"WHITE          ", "ETHNIC.TXT", "W"},  // trailing blanks of the answer
        {"AMERICAN", "ETHNIC.TXT", "A"},         // the description may be longer
        {"WHITEX", "ETHNIC.TXT", ""},            // the answer may not
        {"white", "ETHNIC.TXT", ""},             // exact case
        {"BRACKENRIDGE", "COUNTY.TXT", "02"},    // CR LF line ends
        {"WYOMING", "STATE.TXT", "0490"},        // after a line without a colon
        {"N/A", "COUNTY.TXT", ""},               // not looked up, though listed
        {"N/A     ", "COUNTY.TXT", ""},
        {"", "ETHNIC.TXT", ""},
        {"      ", "ETHNIC.TXT", ""},
        {"LONG CODE COLLEGE", "CC.TXT", "0123456789"},  // cut to the result
    };
    for (const Case& c : cases) {
        std::string expected = c.code;
        // A lookup returns ten characters whatever it finds: "W" comes back followed by nine
        // blanks, and a failed lookup comes back as ten blanks.
        expected.resize(10, ' ');
        EXPECT_EQ(lookup_code(c.answer, c.file), expected) << c.answer << " in " << c.file;
    }
    // Without this check a blank result expected above could also come from a file that failed to
    // open.
    EXPECT_EQ(t.table_errors(), 0);
}

TEST(LookupCode, MissingFileShowsTheTableErrorOncePerLookup) {
    Tables t;
    t.remove("ETHNIC.TXT");
    EXPECT_EQ(lookup_code("WHITE", "ETHNIC.TXT"), blanks(10));
    // The second call must open the file again and report it again, so a failure is not remembered
    // between lookups.
    EXPECT_EQ(lookup_code("WHITE", "ETHNIC.TXT"), blanks(10));
    EXPECT_EQ(t.services.recorder.count("table error ETHNIC.TXT"), 2);
    // An answer that is not looked up does not need the file.
    EXPECT_EQ(lookup_code("N/A", "ETHNIC.TXT"), blanks(10));
    // The count is still two, which shows that N/A is turned away before the file is opened.
    EXPECT_EQ(t.table_errors(), 2);
}

TEST(LookupMajorCode, RightAlignsTheCodeOfAnEqualDescription) {
    Tables t;
    // The lookup without a record argument takes the campus from the global app, so that is
    // cleared and given a campus before the calls.
    reset_application_record();
    answer(app.campus, campus_rows[0].name);
    // The code is aligned to the right within six characters and then filled to ten: three blanks,
    // 123 and four blanks. The trailing blanks of the answer do not hinder the match.
    EXPECT_EQ(lookup_major_code("BIOLOGY (BS)     ", true), "   123    ");
    EXPECT_EQ(lookup_major_code("ENGLISH (BA)", false), "  4567    ");
    // A longer code is kept whole here; the record takes its first six characters.
    EXPECT_EQ(lookup_major_code("ART", true), "9876543   ");
    EXPECT_EQ(lookup_major_code("BIOLOGY", true), blanks(10));  // equality, not a prefix
    EXPECT_EQ(lookup_major_code("", false), blanks(10));
    EXPECT_EQ(t.table_errors(), 0);
    // A campus no row names takes the last row's majors.
    answer(app.campus, "NO SUCH CAMPUS");
    // The last row's file holds 42, which becomes four blanks, 42 and the four blanks that fill
    // the result to ten.
    EXPECT_EQ(lookup_major_code("UNDECLARED", true), "    42    ");
    // app outlives the test, so the made-up campus must not stay behind for the tests that run
    // after this one.
    reset_application_record();
}

TEST(LookupMajorCode, OpensTheMajorsFileOnlyWhenItMust) {
    Tables t;
    R r{};
    answer(r.campus, campus_rows[0].name);
    // With the file gone, a table error in the recorder shows exactly when a lookup tried to open
    // it.
    t.remove(std::string(campus_rows[0].code) + ".TXT");
    EXPECT_EQ(lookup_major_code(r, "   ", false), blanks(10));
    EXPECT_EQ(t.table_errors(), 0);
    // The last argument marks the major that must be given. A blank answer is then still looked up
    // and the missing file is reported, whereas the same blank answer as an alternate major
    // returns before that.
    EXPECT_EQ(lookup_major_code(r, "   ", true), blanks(10));
    EXPECT_EQ(t.services.recorder.count("table error " + std::string(campus_rows[0].code) + ".TXT"),
              1);
}

TEST(LookupHighSchoolCode, MatchesTheNameExactlyAndTheCityByItsBeginning) {
    Tables t;
    struct Case {
        const char* name;
        const char* city;
        const char* code;
    };
    // The fixture has WEST ALDER HIGH in two cities with different codes, so the name alone does
    // not settle the school and the city has to choose between 123456 and 654321.
    const Case cases[] = {
        {"WEST ALDER HIGH       ", "ALDER      ", "123456"},
        {"WEST ALDER HIGH", "BRACKENRIDGE", "654321"},
        {"WEST ALDER HIGH", "BRACK", "654321"},  // the city only has to begin with it
        {"WEST ALDER", "ALDER", ""},             // the name must be whole
        {"WEST ALDER HIGH", "CORVEN", ""},
        {"A:B HIGH", "CORVEN", "888888"},  // the name runs to the last colon
        {"NO SECOND COLON", "", ""},       // a line of two parts is no school
    };
    for (const Case& c : cases) {
        std::string expected = c.code;
        expected.resize(10, ' ');
        EXPECT_EQ(lookup_high_school_code(c.name, c.city), expected) << c.name << "/" << c.city;
    }
    t.remove("HS.TXT");
    EXPECT_EQ(lookup_high_school_code("WEST ALDER HIGH", "ALDER"), blanks(10));
    // The seven lookups above found their file, so the single error belongs to the call made after
    // its removal.
    EXPECT_EQ(t.services.recorder.count("table error HS.TXT"), 1);
}

TEST(VerifyCodes, ValidApplicationPasses) {
    Tables t;
    R r = valid_application();
    // A value that is no screen number is put in first, so the 0 checked below must have been
    // written by verify_codes and cannot be left over.
    invalid_screen = 99;
    EXPECT_TRUE(verify_codes(r));
    EXPECT_EQ(invalid_screen, 0);
    EXPECT_TRUE(invalid_field.empty());
    // The whole event list is compared, so a box left open, a second status or a table error would
    // each fail here.
    EXPECT_EQ(t.services.recorder.events,
              (std::vector<std::string>{"status Verifying..", "close status"}));
}

TEST(VerifyCodes, EachCheckReportsItsLabelScreenAndAnswer) {
    struct Case {
        // Makes the change that one check must catch. It is applied to a fresh valid application,
        // so the checks before that one still pass.
        std::function<void(R&)> spoil;
        const char* label;
        int screen;
        // Gives the buffer that the check should point at. It is null for the preparatory courses,
        // whose failure concerns a whole row and reports no single field.
        std::function<std::span<char>(R&)> field;
    };
    const Case cases[] = {
        {[](R& r) { answer(r.campus, "NOWHERE"); }, "Campus of Application", 1,
         [](R& r) { return std::span<char>(r.campus); }},
        {[](R& r) { answer(r.alt_campus, "NOWHERE"); }, "Alternate Campus of Application", 1,
         [](R& r) { return std::span<char>(r.alt_campus); }},
        {[](R& r) { answer(r.term, "SUMMER 1995"); }, "Term of Application", 1,
         [](R& r) { return std::span<char>(r.term); }},
        {[](R& r) { answer(r.ethnicity, "MARTIAN"); }, "Ethnicity", 2,
         [](R& r) { return std::span<char>(r.ethnicity); }},
        {[](R& r) { answer(r.county, "ZED"); }, "Lorvane County of Residence", 3,
         [](R& r) { return std::span<char>(r.county); }},
        {[](R& r) { answer(r.residence_state, "ATLANTIS"); }, "U.S. State of Residence", 3,
         [](R& r) { return std::span<char>(r.residence_state); }},
        {[](R& r) { answer(r.residence_country, "ATLANTIS"); }, "Country of Residence", 3,
         [](R& r) { return std::span<char>(r.residence_country); }},
        {[](R& r) { answer(r.citizenship, "ALIEN"); }, "Citizenship Status", 3,
         [](R& r) { return std::span<char>(r.citizenship); }},
        {[](R& r) { answer(r.citizenship_country, "ATLANTIS"); }, "Country of Citizenship", 3,
         [](R& r) { return std::span<char>(r.citizenship_country); }},
        {[](R& r) { answer(r.student_level, "SOPHOMORE"); }, "Student Level", 1,
         [](R& r) { return std::span<char>(r.student_level); }},
        {[](R& r) { answer(r.major, ""); }, "Major", 1,
         [](R& r) { return std::span<char>(r.major); }},
        {[](R& r) { answer(r.alt_major, "ASTROLOGY"); }, "Alternate Major", 1,
         [](R& r) { return std::span<char>(r.alt_major); }},
        {[](R& r) { answer(r.credential_interest, "MAYBE"); }, "Teaching Credential Interest", 1,
         [](R& r) { return std::span<char>(r.credential_interest); }},
        {[](R& r) { answer(r.credential, "SOME"); }, "Teaching Credential Selected", 1,
         [](R& r) { return std::span<char>(r.credential); }},
        {[](R& r) { answer(r.prev_app_term, "AUTUMN"); }, "Term of Previous Application", 5,
         [](R& r) { return std::span<char>(r.prev_app_term); }},
        {[](R& r) { answer(r.last_term_attended, "AUTUMN"); }, "Last Term Attended", 5,
         [](R& r) { return std::span<char>(r.last_term_attended); }},
        {[](R& r) { answer(r.eop_prev_campus, "NOWHERE EOP"); }, "OVK of Previous EOP Enrollment",
         5, [](R& r) { return std::span<char>(r.eop_prev_campus); }},
        {[](R& r) { answer(r.eops_prev_college, "NOWHERE"); }, "OVK of Previous EOPS Enrollment", 5,
         [](R& r) { return std::span<char>(r.eops_prev_college); }},
        {[](R& r) { answer(r.hs_state, "ATLANTIS"); }, "High School State", 7,
         [](R& r) { return std::span<char>(r.hs_state); }},
        {[](R& r) { answer(r.hs_city, "CORVEN"); }, "High School City", 7,
         [](R& r) { return std::span<char>(r.hs_city); }},
        {[](R& r) { answer(r.prep_courses[3].level, "12"); }, "College Prep Course Taken", 7,
         nullptr},
        {[](R& r) {
             // The preparatory rows are spread over several screens: the cases here expect index 3
             // on screen 7, 6 on 8, 29 on 9 and 30 on 10. This row has a level and a grade but
             // lacks its title.
             answer(r.prep_courses[6].level, "10");
             answer(r.prep_courses[6].sem1_grade, "A");
         },
         "College Prep Course Taken", 8, nullptr},
        {[](R& r) {
             // Level and title are present here and both grades are missing, which also fails.
             // Index 29 and index 30 in the next case lie on either side of a screen change.
             answer(r.prep_courses[29].level, "11");
             answer(r.prep_courses[29].title, "FRENCH 2");
         },
         "College Prep Course Taken", 9, nullptr},
        {[](R& r) {
             answer(r.prep_courses[30].level, "11");
             answer(r.prep_courses[30].title, "ART");
         },
         "College Prep Course Taken", 10, nullptr},
        {[](R& r) {
             // The row must be marked, or its unlisted name would pass. The label counts rows from
             // one, so index 1 is reported as #2.
             answer(r.colleges[1].institution_checked, "Y");
             answer(r.colleges[1].name, "NOWHERE COLLEGE");
             answer(r.colleges[1].degree, "AA");
         },
         "College Attended #2", 12, [](R& r) { return std::span<char>(r.colleges[1].name); }},
        {[](R& r) { answer(r.colleges[0].degree, "PHD"); }, "Degree Received #1", 12,
         [](R& r) { return std::span<char>(r.colleges[0].degree); }},
        {[](R& r) {
             answer(r.current_courses[2].institution_checked, "Y");
             answer(r.current_courses[2].college, "NOWHERE COLLEGE");
         },
         "College Attending #3", 13,
         [](R& r) { return std::span<char>(r.current_courses[2].college); }},
        {[](R& r) { answer(r.current_courses[0].term, "AUTUMN"); }, "Term Attending #1", 13,
         [](R& r) { return std::span<char>(r.current_courses[0].term); }},
        {[](R& r) { answer(r.planned_courses[3].college, "NOWHERE COLLEGE"); },
         "College Planning to Attend #4", 13,
         [](R& r) { return std::span<char>(r.planned_courses[3].college); }},
        {[](R& r) { answer(r.planned_courses[3].term, "AUTUMN"); }, "Term Planning to Attend #4",
         13, [](R& r) { return std::span<char>(r.planned_courses[3].term); }},
    };
    Tables t;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new record is built for each case, since a spoiled answer would carry over and the
        // earliest failure would hide the later ones. Verifying also cuts blanks in the record it
        // is given.
        R r = valid_application();
        c.spoil(r);
        EXPECT_FALSE(verify_codes(r));
        EXPECT_STREQ(invalid_value, c.label);
        EXPECT_EQ(invalid_screen, c.screen);
        if (c.field) {
            std::span<char> expected = c.field(r);
            // The address is compared and not the text: invalid_field must be a view into the very
            // record that was verified. It can therefore be used only while that record exists.
            EXPECT_EQ(invalid_field.data(), expected.data());
            EXPECT_EQ(invalid_field.size(), expected.size());
        } else {
            EXPECT_TRUE(invalid_field.empty());
        }
    }
    // Shows that the failures above came from the answers and not from tables that could not be
    // opened.
    EXPECT_EQ(t.table_errors(), 0);
}

TEST(VerifyCodes, GuardsPassOverAnswersThatNeedNoCode) {
    // Several of these changes use an answer that fails in the test before, now together with the
    // flag or the blank that excuses it. Passing therefore shows that the guard works.
    const std::pair<const char*, std::function<void(R&)>> cases[] = {
        {"county N/A", [](R& r) { answer(r.county, "N/A"); }},
        {"state N/A", [](R& r) { answer(r.residence_state, "N/A"); }},
        {"state not listed",
         [](R& r) {
             answer(r.residence_state, "ATLANTIS");
             // ATLANTIS is the state that fails without this flag. With it, the answer is accepted
             // without a code.
             r.residence_state_not_listed = 1;
         }},
        {"countries N/A",
         [](R& r) {
             answer(r.residence_country, "N/A");
             answer(r.citizenship_country, "N/A");
         }},
        {"no alternates",
         [](R& r) {
             answer(r.alt_campus, "");
             // A blank alternate major is accepted, while a blank first major is an error.
             set_text(r.alt_major, "");
         }},
        {"no previous terms",
         [](R& r) {
             answer(r.prev_app_term, "");
             answer(r.last_term_attended, "");
             answer(r.eop_prev_campus, "");
             answer(r.eops_prev_college, "");
         }},
        {"EOPS college not listed",
         [](R& r) {
             answer(r.eops_prev_college, "NOWHERE");
             r.eops_college_not_listed = 1;
         }},
        {"high school state not listed",
         [](R& r) {
             answer(r.hs_state, "ATLANTIS");
             r.hs_state_not_listed = 1;
             // No school is listed in this city, yet it passes: once the state is marked as not
             // listed, the school lookup is left out too.
             answer(r.hs_city, "NOWHERE");
         }},
        {"high school in another state",
         [](R& r) {
             answer(r.hs_state, "WYOMING");
             // WYOMING is in the state table, so the state check passes. The school is looked up
             // only when the state is LORVANE, so this unknown city is not questioned.
             answer(r.hs_city, "NOWHERE");
         }},
        {"high school not listed",
         [](R& r) {
             answer(r.hs_name, "NOWHERE HIGH");
             r.hs_name_not_listed = 1;
         }},
        {"prep course with a second semester grade only",
         [](R& r) {
             answer(r.prep_courses[44].level, "12");
             answer(r.prep_courses[44].title, "DRAMA");
             answer(r.prep_courses[44].sem2_grade, "B");
         }},
        {"college not checked",
         [](R& r) {
             answer(r.colleges[2].institution_checked, "");
             // This name has no code in the table. It passes because the mark in the line above is
             // blank, so the row's college is not looked up.
             answer(r.colleges[2].name, "OUT OF STATE COLLEGE");
             answer(r.colleges[2].degree, "NONE");
         }},
        {"college not listed",
         [](R& r) {
             answer(r.colleges[5].institution_checked, "Y");
             answer(r.colleges[5].name, "NOWHERE COLLEGE");
             answer(r.colleges[5].degree, "BA");
             // The flags for institutions follow the grid rows: 45 is the first college attended,
             // so row index 5 uses 45 + 5 = 50.
             r.institution_not_listed[50] = 1;
         }},
        {"course college blank, term blank",
         [](R& r) {
             answer(r.current_courses[4].institution_checked, "Y");
             // A marked row with neither a college nor a term is accepted, so blank row answers
             // need no code even when the mark is set.
             answer(r.current_courses[4].college, "");
             answer(r.current_courses[4].term, "");
         }},
        {"planned course not listed",
         [](R& r) {
             answer(r.planned_courses[5].institution_checked, "Y");
             answer(r.planned_courses[5].college, "NOWHERE COLLEGE");
             // The planned courses have their flags from 57 on, after six colleges (45 to 50) and
             // six current courses (51 to 56). Row index 5 is 57 + 5 = 62.
             r.institution_not_listed[62] = 1;
         }},
    };
    Tables t;
    for (const auto& [name, change] : cases) {
        SCOPED_TRACE(name);
        R r = valid_application();
        change(r);
        // On failure the message adds the label that verify_codes left behind, which names the
        // check that rejected the answer.
        EXPECT_TRUE(verify_codes(r)) << invalid_value;
    }
}

TEST(VerifyCodes, ReportsTheFirstFailureInOrder) {
    Tables t;
    // Two checks are broken in each case, and the label that comes back tells which of them runs
    // first. The answers are spoiled in the opposite order, so the order of the assignments cannot
    // explain the result.
    const std::pair<std::function<void(R&)>, const char*> cases[] = {
        {[](R& r) {
             answer(r.county, "ZED");
             answer(r.ethnicity, "MARTIAN");
         },
         "Ethnicity"},
        // Student level (screen 1) is checked after the residence answers (screen 3).
        {[](R& r) {
             answer(r.student_level, "SOPHOMORE");
             answer(r.citizenship, "ALIEN");
         },
         "Citizenship Status"},
        // Both checks of college row 1 come before those of row 2.
        {[](R& r) {
             answer(r.colleges[0].degree, "PHD");
             answer(r.colleges[1].institution_checked, "Y");
             answer(r.colleges[1].name, "NOWHERE");
         },
         "Degree Received #1"},
        // Every college row comes before the current courses.
        {[](R& r) {
             answer(r.current_courses[0].term, "AUTUMN");
             // The row is not marked, so this unlisted name passes. The degree below is checked
             // all the same and is what gets reported.
             answer(r.colleges[5].name, "SOMEWHERE");
             answer(r.colleges[5].degree, "PHD");
         },
         "Degree Received #6"},
    };
    for (const auto& [spoil, label] : cases) {
        R r = valid_application();
        spoil(r);
        EXPECT_FALSE(verify_codes(r));
        EXPECT_STREQ(invalid_value, label);
    }
}

TEST(VerifyCodes, MissingTableFailsItsCheck) {
    Tables t;
    t.remove("ETHNIC.TXT");
    R r = valid_application();
    // The lookup returns a blank code when its table is missing, and verify_codes treats that like
    // an answer without a match. An application that is otherwise valid is therefore rejected.
    EXPECT_FALSE(verify_codes(r));
    EXPECT_STREQ(invalid_value, "Ethnicity");
    // The order shows that the table error comes up while the status box is open, and that the box
    // is closed on the failing path too.
    EXPECT_EQ(
        t.services.recorder.events,
        (std::vector<std::string>{"status Verifying..", "table error ETHNIC.TXT", "close status"}));
}

namespace {

// The answer buffer of the record with this name, through the saved layout's names.
std::string buffer_text(R& r, std::string_view name) {
    // Only answers that stand once in the record can be reached by name here. Those in grid rows,
    // such as the colleges, are compared directly by the tests.
    for (const auto& slot : saved_layout::scalar_slots)
        if (slot.name == name) {
            // strnlen is limited to the size of the buffer, so an answer that fills it without a
            // terminator is still read within its bounds.
            const auto b = slot.buffer(r);
            return std::string(b.data(), strnlen(b.data(), b.size()));
        }
    // A misspelt name is recorded as a failure. Without this, two empty strings would be compared
    // and the test would pass without checking anything.
    ADD_FAILURE() << "no answer named " << name;
    return {};
}

// Works on a copy and cuts at the end only: "WEST ALDER HIGH  " becomes "WEST ALDER HIGH" with its
// inner blanks kept, and a text of nothing but blanks becomes empty.
std::string without_trailing_blanks(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

}  // namespace

// The lookups of the verification cut the trailing blanks of the answers they look up,
// in place; nothing else changes, and no answer changes its meaning.
TEST(VerifyCodes, CutsTheTrailingBlanksOfTheAnswersItLooksUp) {
    Tables t;
    R r = valid_application();
    // The copy has to be taken before the call, because verify_codes changes the buffers of r.
    R before = r;
    // This must stop the test when it fails: verification ends at the first bad answer, and the
    // answers after it would not have been looked up or cut.
    ASSERT_TRUE(verify_codes(r));
    for (std::string_view name :
         {"campus", "alt_campus", "term", "ethnicity", "county", "residence_state",
          "residence_country", "citizenship", "citizenship_country", "student_level",
          "credential_interest", "credential", "prev_app_term", "last_term_attended",
          "eop_prev_campus", "eops_prev_college", "hs_state"}) {
        EXPECT_EQ(buffer_text(r, name), without_trailing_blanks(buffer_text(before, name))) << name;
    }
    // Looked-up answers in the grid rows are cut as well. EXPECT_STREQ compares up to the
    // terminator, so a trailing blank would show.
    EXPECT_STREQ(r.colleges[0].name, "ALDER VALLEY COLLEGE");
    EXPECT_STREQ(r.colleges[0].degree, "AA");
    EXPECT_STREQ(r.current_courses[0].college, "ALDER VALLEY COLLEGE");
    EXPECT_STREQ(r.planned_courses[3].term, "WINTER");
    // Answers compared without a lookup of their own keep their blanks: the majors,
    // the school and its city, and every typed answer.
    for (std::string_view name : {"major", "alt_major", "hs_name", "hs_city", "last_name",
                                  "first_name", "income", "mother_education"}) {
        EXPECT_EQ(buffer_text(r, name), buffer_text(before, name)) << name;
    }
    EXPECT_EQ(std::string(r.prep_courses[0].level), std::string(before.prep_courses[0].level));
}

// Building the record looks up every coded answer and so leaves each of them without
// trailing blanks; the typed answers are written as they stand and keep theirs. The
// record built from a const application leaves it as it was.
TEST(SubmissionRecord, BuildingItCutsTheTrailingBlanksOfEveryCodedAnswer) {
    Tables t;
    R r = valid_application();
    const R before = r;
    // A const record cannot be cut in place, so this call has to work without altering its
    // argument. The next call gets the writable record and does cut it.
    const Submission from_copy = make_submission(before);
    const Submission s = make_submission(r);
    // Both ways give the same bytes, so the cutting affects the caller's buffers and not what is
    // written.
    EXPECT_EQ(field(s, 0, submission_record_size), field(from_copy, 0, submission_record_size));
    const R fresh = valid_application();
    // fresh is a second build of the same answers. Comparing it byte for byte with before shows
    // that the const call left nothing changed.
    EXPECT_EQ(0, std::memcmp(&before, &fresh, sizeof before));
    // buffer_text takes a record it may write to, so the untouched answers are read from a copy
    // that is not const.
    R b = before;
    int coded = 0;
    for (const auto& f : submission_layout::record_fields) {
        using submission_layout::FieldSource;
        // Keeps the fields that copy or encode one named answer. For other sources the field name
        // need not be the name of an answer, and the lookup by name would report a failure.
        if (f.source != FieldSource::code && f.source != FieldSource::listed_code &&
            f.source != FieldSource::term_code && f.source != FieldSource::income_code &&
            f.source != FieldSource::typed)
            continue;
        // The text as it stood before building. A typed answer must still equal it, and a coded
        // one must equal it less its trailing blanks.
        const std::string was = buffer_text(b, f.name);
        if (f.source == FieldSource::typed) {
            EXPECT_EQ(buffer_text(r, f.name), was) << f.name;
        } else {
            ++coded;
            EXPECT_EQ(buffer_text(r, f.name), without_trailing_blanks(was)) << f.name;
        }
    }
    // Guards against a loop that quietly skips fields. When a coded field is added to the layout
    // or taken out of it, this number has to change with it.
    EXPECT_EQ(coded, 20);
    EXPECT_STREQ(r.colleges[0].name, "ALDER VALLEY COLLEGE");
    EXPECT_STREQ(r.colleges[0].degree, "AA");
    EXPECT_STREQ(r.current_courses[0].college, "ALDER VALLEY COLLEGE");
    EXPECT_STREQ(r.current_courses[0].term, "FALL");
    EXPECT_STREQ(r.planned_courses[3].college, "BRACKEN COMMUNITY COLLEGE");
}

TEST(SubmissionRecord, FieldsOfAValidApplicationAtTheirOffsets) {
    Tables t;
    R r = valid_application();
    set_text(r.ssn, "123456789");
    set_text(r.fw_signature, "JANE Q SMITH");
    // The blanks after the name make no difference to the field, which is filled to its 25
    // characters with blanks anyway.
    set_text(r.signature, "JANE SMITH               ");
    Submission s = make_submission(r);
    EXPECT_EQ(field(s, 0, 4), "2.00");
    EXPECT_EQ(field(s, 4, 1), "0");
    EXPECT_EQ(field(s, 30, 25), "JANE Q SMITH" + blanks(13));
    EXPECT_EQ(field(s, 55, 2), "50");
    EXPECT_EQ(field(s, 57, 2), "51");
    // The year is typed as "1995" and the field is two wide, so the record carries its last two
    // digits.
    EXPECT_EQ(field(s, 59, 2), "95");
    // The term code depends on the campus: FALL is looked up in the term table that the campus row
    // names, so the expected letter comes from that row.
    EXPECT_EQ(field(s, 61, 1), std::string(1, fall_code(campus_rows[0].term_table)));
    EXPECT_EQ(field(s, 62, 25), "SMITH" + blanks(20));
    EXPECT_EQ(field(s, 102, 15), "JANE" + blanks(11));
    EXPECT_EQ(field(s, 117, 9), "123456789");
    EXPECT_EQ(field(s, 127, 1), "W");
    EXPECT_EQ(field(s, 295, 2), "01");
    EXPECT_EQ(field(s, 298, 4), "0420");
    EXPECT_EQ(field(s, 302, 4), "0200");
    EXPECT_EQ(field(s, 306, 1), "1");
    EXPECT_EQ(field(s, 307, 4), "0200");
    EXPECT_EQ(field(s, 490, 1), "1");
    // Six characters of right-aligned code and the degree marker are read together: "   123" for
    // BIOLOGY, then 3 for the (BS) in its description.
    EXPECT_EQ(field(s, 491, 7), "   1233");
    // The alternate major uses markers of its own: a (BA) gives 1 here, where the first major
    // would have 2.
    EXPECT_EQ(field(s, 498, 7), "  45671");
    EXPECT_EQ(field(s, 505, 1), "0");
    EXPECT_EQ(field(s, 506, 3), "000");
    EXPECT_EQ(field(s, 511, 1), "4");
    EXPECT_EQ(field(s, 514, 1), "2");
    EXPECT_EQ(field(s, 527, 6), "000101");
    EXPECT_EQ(field(s, 533, 6), "000201");
    // The dependency answer and the income code stand side by side: Y, then 01 from the dependent
    // table.
    EXPECT_EQ(field(s, 539, 3), "Y01");
    // Two one-character fields: 2 for the mother's COLLEGE and 1 for the father's HIGH SCHOOL.
    EXPECT_EQ(field(s, 544, 2), "21");
    EXPECT_EQ(field(s, 546, 4), "0420");
    EXPECT_EQ(field(s, 550, 6), "123456");
    EXPECT_EQ(field(s, 556, 32), "WEST ALDER HIGH" + blanks(17));
    EXPECT_EQ(field(s, 588, 25), "ALDER" + blanks(20));
    EXPECT_EQ(field(s, 3201, 25), "JANE SMITH" + blanks(15));
    // The checksum is worked out again from the finished record. Its largest value is 65535, so
    // five digits and the terminator fit the buffer of six.
    EXPECT_EQ(std::string(s.checksum), [&] {
        char digits[6];
        std::snprintf(digits, sizeof digits, "%05u", submission_checksum(s.record));
        return std::string(digits);
    }());
    EXPECT_EQ(t.table_errors(), 0);
}

TEST(SubmissionRecord, EmptyApplicationIsBlanksButTheVersionAndMajorMarker) {
    Tables t;
    R r{};
    Submission s = make_submission(r);
    std::string expected = "2.00" + blanks(submission_record_size - 4);
    // The marker of the first major is written even when there is no major, as 0 for a description
    // with no degree in it. The alternate major's marker stays blank.
    expected[497] = '0';
    EXPECT_EQ(std::string(s.record.data(), s.record.size()), expected);
    // This record sums to 103312 and folds to 37777. That already has five digits, so to_string
    // gives the same text as the zero-padded format.
    EXPECT_EQ(std::string(s.checksum), std::to_string(submission_checksum(expected)));
    // The required major is looked up even though it is blank; nothing else opens a file.
    EXPECT_EQ(t.table_errors(), 0);
}

TEST(SubmissionRecord, AllBlankRecordCarriesChecksum37697) {
    Tables t;
    // The file exists before the write, so the test also covers replacing an old file.
    write_bytes(t.dir.file("out.dat"), "");
    Submission s{};
    // The record is filled by hand because make_submission would put in the version and the major
    // marker, and the sum would no longer be that of blanks alone.
    s.record.fill(' ');
    std::snprintf(s.checksum, sizeof s.checksum, "%05u", submission_checksum(s.record));
    ASSERT_TRUE(write_submission_file(t.dir.file("out.dat"), s));
    std::string bytes = read_bytes(t.dir.file("out.dat"));
    // The file is the record of 3226 bytes followed by the five digits of the checksum, 3231 in
    // all, with no terminator or line end after them.
    ASSERT_EQ(bytes.size(), submission_file_size);
    EXPECT_EQ(bytes.substr(0, 3226), blanks(3226));
    EXPECT_EQ(bytes.substr(3226), "37697");
}

TEST(SubmissionRecord, ChecksumHasFiveDigitsWithLeadingZeros) {
    Tables t;
    R r{};
    // 175 bytes of 0x80 bring the folded sum of an otherwise empty record to 9952.
    for (std::size_t i = 0; i < 7; ++i) {
        // Seven titles of 25 bytes, each the full width of the title field, make up the 175 bytes.
        // The terminator below goes in the place after them.
        std::memset(r.prep_courses[i].title, '\x80', 25);
        r.prep_courses[i].title[25] = 0;
    }
    Submission s = make_submission(r);
    // The empty record sums to 103312. Replacing 175 blanks by bytes that add 65408 each gives
    // 11544112, which is 176 * 65536 + 9776 and folds to 9952.
    EXPECT_EQ(submission_checksum(s.record), 9952u);
    EXPECT_STREQ(s.checksum, "09952");
}

TEST(SubmissionRecord, MajorDegreeMarkers) {
    Tables t;
    struct Case {
        const char* major;
        const char* marker;
        const char* alt_marker;
    };
    // The cases show that the search for the degree ignores case and that (BS) wins when both are
    // named. With no degree the first major gets 0 and the alternate a blank.
    const Case cases[] = {
        {"BIOLOGY (BS)", "3", "0"},       {"biology (bs)", "3", "0"}, {"ENGLISH (BA)", "2", "1"},
        {"MUSIC (BA) OR (BS)", "3", "0"}, {"UNDECLARED", "0", " "},   {"", "0", " "},
    };
    for (const Case& c : cases) {
        R r = valid_application();
        answer(r.major, c.major);
        // The same description goes into both answers, so the two sets of markers can be compared
        // case by case: (BA) gives 2 for the first major and 1 for the alternate.
        answer(r.alt_major, c.major);
        Submission s = make_submission(r);
        EXPECT_EQ(field(s, 497, 1), c.marker) << c.major;
        EXPECT_EQ(field(s, 504, 1), c.alt_marker) << c.major;
    }
    // A code longer than the field is cut to its six characters.
    R r = valid_application();
    answer(r.major, "ART");
    // The code 9876543 loses its last digit to the field width. The final 0 is the marker, since
    // ART names no degree.
    EXPECT_EQ(field(make_submission(r), 491, 7), "9876540");
}

TEST(SubmissionRecord, NotListedAnswersGetNines) {
    Tables t;
    R r = valid_application();
    r.eops_college_not_listed = 1;
    r.hs_name_not_listed = 1;
    // This college has a code in the table, 000301. The flag set below must win over it and put
    // nines in the field.
    answer(r.colleges[0].name, "ALDER VALLEY COLLEGE");
    // 45 belongs to the first college attended and 51 to the first current course. Their code
    // fields are at 2145 and 2467, the start of each grid.
    r.institution_not_listed[45] = 1;
    r.institution_not_listed[51] = 1;
    r.institution_not_listed[60] = 1;  // planned row 4
    Submission s = make_submission(r);
    EXPECT_EQ(field(s, 533, 6), "999999");
    EXPECT_EQ(field(s, 550, 6), "999999");
    EXPECT_EQ(field(s, 2145, 6), "999999");
    EXPECT_EQ(field(s, 2467, 6), "999999");
    EXPECT_EQ(field(s, 2833 + 3 * 61, 6), "999999");
}

TEST(SubmissionRecord, HighSchoolCodeOnlyForHomeStateSchools) {
    Tables t;
    R r = valid_application();
    answer(r.hs_state, "WYOMING");
    r.hs_name_not_listed = 1;  // no nines outside the home state either
    Submission s = make_submission(r);
    EXPECT_EQ(field(s, 546, 4), "0490");
    // The state still gets its code, while the school code stays blank although the school is
    // marked as not listed.
    EXPECT_EQ(field(s, 550, 6), blanks(6));
    answer(r.hs_state, "LORVANE");
    r.hs_name_not_listed = 0;
    answer(r.hs_city, "BRACKENRIDGE");
    // The name is unchanged, so the new code comes from the city alone.
    EXPECT_EQ(field(make_submission(r), 550, 6), "654321");
}

TEST(SubmissionRecord, IncomeCodeFromTheTableOfTheStudentsDependency) {
    Tables t;
    R r = valid_application();
    set_text(r.dependent_student, "N");
    answer(r.income, "UNDER $6,000");
    // With N the income is looked up in the other table, where this description has the code 05.
    EXPECT_EQ(field(make_submission(r), 539, 3), "N05");
    set_text(r.dependent_student, "Y");
    // The income answer is the same as before. Only the dependency has changed, and an income
    // without a match leaves its two characters blank.
    EXPECT_EQ(field(make_submission(r), 539, 3), "Y  ");  // not in the dependent table
}

TEST(SubmissionRecord, UncheckedInstitutionGetsNoCode) {
    Tables t;
    R r = valid_application();
    answer(r.colleges[0].institution_checked, "");
    answer(r.current_courses[0].institution_checked, "");
    Submission s = make_submission(r);
    // The college name is still in the answer and could be found in the table, so the blank code
    // is due to the missing mark.
    EXPECT_EQ(field(s, 2145, 6), blanks(6));
    EXPECT_EQ(field(s, 2467, 6), blanks(6));
}

TEST(SubmissionRecord, RowLayouts) {
    Tables t;
    R r = valid_application();
    // Index 44 is the last of 45 rows of 30 bytes. The grid runs from 667 to 667 + 45 * 30 = 2017,
    // where the general education rows begin.
    PrepCourse& prep = r.prep_courses[44];
    answer(prep.level, "12");
    answer(prep.title, "ORCHESTRA");
    set_text(prep.sem1_grade, "A");
    set_text(prep.sem2_grade, "B");
    set_text(prep.honors, "H");

    // This answer is written as the fourth row of its grid, at 2017 + 3 * 32 = 2113. That row ends
    // at 2145, where the colleges start.
    GeCourse& ge = r.ge_quantitative;
    answer(ge.institution, "ALDER VALLEY COLLEGE");
    answer(ge.term, "SPRING");
    set_text(ge.year, "94");
    answer(ge.course, "STATISTICS");
    set_text(ge.units, "3");
    answer(ge.grade, "A-");

    CollegeAttended& college = r.colleges[5];
    answer(college.institution_checked, "Y");
    answer(college.name, "BRACKEN COMMUNITY COLLEGE");
    set_text(college.from_date, "0993");
    set_text(college.to_date, "0695");
    answer(college.units, "45");
    set_text(college.term_system, "S");
    answer(college.degree, "BA");
    set_text(college.degree_date, "0695");

    CollegeCourse& course = r.planned_courses[5];
    answer(course.institution_checked, "Y");
    answer(course.college, "LONG CODE COLLEGE");
    answer(course.term, "SUMMER");
    set_text(course.year, "96");
    answer(course.title, "CALCULUS");
    answer(course.units, "4");

    Submission s = make_submission(r);
    // A row is two characters of level, 25 of title, one for each semester grade and one for
    // honours, 30 in all.
    EXPECT_EQ(field(s, 667 + 44 * 30, 30), "12ORCHESTRA" + blanks(16) + "ABH");
    // The row is six characters of college code, one of term, two of year, 20 of course, one of
    // units and two of grade. The first literal holds the code 000301 and the term 2.
    EXPECT_EQ(field(s, 2017 + 3 * 32, 32),
              "0003012"
              "94"
              "STATISTICS" +
                  blanks(10) +
                  "3"
                  "A-");
    // The 53 bytes are a six-character code, 30 of name, two dates of four, three of units, the
    // term system, the degree code and a degree date of four.
    EXPECT_EQ(field(s, 2145 + 5 * 53, 53),
              "000302"
              "BRACKEN COMMUNITY COLLEGE" +
                  blanks(5) +
                  "0993"
                  "0695"
                  "45 "
                  "S"
                  "2"
                  "0695");
    // The table code of this college is longer than the field and is cut to 012345. The rest is 25
    // of name, one of term, two of year, 25 of title and two of units, which makes 61.
    EXPECT_EQ(field(s, 2833 + 5 * 61, 61),
              "012345"
              "LONG CODE COLLEGE" +
                  blanks(8) +
                  "3"
                  "96" +
                  "CALCULUS" + blanks(17) + "4 ");
    // The first rows of each grid, from the valid application.
    EXPECT_EQ(field(s, 667, 30), "09ENGLISH 9" + blanks(16) + "AB ");
    EXPECT_EQ(field(s, 2145, 53),
              "000301"
              "ALDER VALLEY COLLEGE" +
                  blanks(10) + blanks(12) + "1" + blanks(4));
    // The year, title and units were not answered, so they are blank after the term code 4. The
    // row keeps its full width.
    EXPECT_EQ(field(s, 2467, 61),
              "000301"
              "ALDER VALLEY COLLEGE" +
                  blanks(5) + "4" + blanks(2) + blanks(25) + blanks(2));
}

TEST(SubmissionRecord, RowCodesNeedTheirAnswers) {
    Tables t;
    R r = valid_application();
    answer(r.colleges[0].name, "");         // no name: no degree code
    answer(r.current_courses[0].term, "");  // no term: no term code
    Submission s = make_submission(r);
    // 48 bytes come before the degree: 6 + 30 + 4 + 4 + 3 + 1. The answer AA is still in the row,
    // yet no code is written for it.
    EXPECT_EQ(field(s, 2145 + 48, 1), " ");
    EXPECT_EQ(field(s, 2467 + 31, 1), " ");
}

TEST(SubmissionRecord, OnlyTheTextOfABufferIsCopied) {
    Tables t;
    R r = valid_application();
    set_text(r.last_name, "SMITHSONIAN");
    set_text(r.last_name, "SMITH");  // leaves "ONIAN" after the terminator
    EXPECT_EQ(field(make_submission(r), 62, 25), "SMITH" + blanks(20));
}

TEST(SubmissionRecord, CampusNamedByNoRowTakesTheLastRow) {
    Tables t;
    R r = valid_application();
    answer(r.campus, "NO SUCH CAMPUS");
    answer(r.major, "UNDECLARED");
    Submission s = make_submission(r);
    // The unknown campus has no line in the campus table, so its own code is blank, while the term
    // and major below still get theirs from the last row.
    EXPECT_EQ(field(s, 55, 2), "  ");
    EXPECT_EQ(field(s, 61, 1),
              std::string(1, fall_code(campus_rows[campus_row_count - 1].term_table)));
    EXPECT_EQ(field(s, 491, 6), "    42");
}

TEST(SubmissionFile, BuildAndWriteTheRunsApplication) {
    Tables t;
    // Sends the drive to the scratch folder. It is declared after the fixture, so the old mapping
    // comes back before the folder is removed.
    DriveFolder b(drive_b, t.dir.path().string());
    reset_application_record();
    app = valid_application();
    EXPECT_TRUE(build_submission_record());
    // Built straight from the same application for comparison. This call shows no status box, as
    // the event list below confirms.
    Submission expected = make_submission(app);
    // build_submission_record leaves its result in the global submission, and the write by drive
    // below takes it from there. The build has to come first.
    EXPECT_EQ(submission.record, expected.record);
    ASSERT_TRUE(write_submission_file(drive_b));
    std::string bytes = read_bytes(t.dir.file("ovkapp.dat"));
    EXPECT_EQ(bytes, std::string(expected.record.data(), 3226) + expected.checksum);
    EXPECT_EQ(t.services.recorder.events,
              (std::vector<std::string>{"status Reading...", "close status", "status Writing..",
                                        "close status"}));
    // Clears the global application so that later tests do not start with these answers.
    reset_application_record();
}

TEST(SubmissionFile, FailedWriteKeepsTheOldFileAndReportsIt) {
    Tables t;
    DriveFolder a(drive_a, t.dir.path().string());
    write_bytes(t.dir.file("ovkapp.dat"), "the previous submission");
    // The fault strikes when the new file is to be renamed into place, and the old file must still
    // be whole at that point. The fixture clears the fault when the test ends.
    set_write_fault(WriteFault::rename);
    EXPECT_FALSE(write_submission_file(drive_a));
    // The status box is closed before the error is shown, so the two are not open together.
    EXPECT_EQ(t.services.recorder.events,
              (std::vector<std::string>{"status Writing..", "close status",
                                        "error Cannot create save file"}));
    EXPECT_EQ(read_bytes(t.dir.file("ovkapp.dat")), "the previous submission");
}

// The whole record of a small application, written out by hand field by field at the
// offsets the campus reads: a field written to the wrong place, or a wrong answer
// written to a field, shows here as the offset of the first differing byte.
TEST(SubmissionRecord, HandWrittenRecordOfASmallApplication) {
    Tables t;
    R r = valid_application();
    set_text(r.fw_veteran, "N");
    set_text(r.fw_signature, "JANE Q SMITH");
    set_text(r.middle_name, "QUINN");
    set_text(r.ssn, "123456789");
    set_text(r.sex, "F");
    set_text(r.birth_date, "040777");
    set_text(r.street, "12 ELM STREET");
    set_text(r.city, "ALDER");
    set_text(r.state, "LV");
    set_text(r.zip, "90210");
    set_text(r.home_phone, "5551234567");
    set_text(r.hs_gpa, "340");
    set_text(r.sat_verbal, "550");
    set_text(r.toefl_twe, "5");
    set_text(r.prep_courses[44].level, "12");
    set_text(r.prep_courses[44].title, "ORCHESTRA");
    // This row has no grade, which verify_codes would reject. make_submission does not verify, so
    // the row is written as it stands.
    set_text(r.prep_courses[44].honors, "H");
    set_text(r.eligible_to_reenroll, "Y");
    set_text(r.college_gpa, "310");
    set_text(r.housing_interest, "Y");
    set_text(r.financial_aid, "N");
    set_text(r.signature, "JANE SMITH");
    const std::string term(1, fall_code(campus_rows[0].term_table));

    // Starts as blanks, so a field not named below is expected to be blank, and a stray byte
    // between the fields shows up as well.
    std::string expected(submission_record_size, ' ');
    auto at = [&](std::size_t offset, std::string_view text) {
        // As many characters are replaced as are put in, so the length stays the same and the
        // later offsets remain valid.
        expected.replace(offset, text.size(), text);
    };
    at(0, "2.00");                                         // version
    at(4, "0");                                            // payment method
    at(6, "N");                                            // fee waiver: veteran
    at(30, "JANE Q SMITH");                                // fee waiver signature
    at(55, "50");                                          // campus
    at(57, "51");                                          // alternate campus
    at(59, "95");                                          // term year
    at(61, term);                                          // term
    at(62, "SMITH");                                       // last name
    at(87, "QUINN");                                       // middle name
    at(102, "JANE");                                       // first name
    at(117, "123456789");                                  // social security number
    at(126, "F");                                          // sex
    at(127, "W");                                          // ethnicity
    at(143, "040777");                                     // date of birth
    at(181, "12 ELM STREET");                              // street
    at(206, "ALDER");                                      // city
    at(231, "LV");                                         // state
    at(233, "90210");                                      // zip
    at(242, "5551234567");                                 // home phone
    at(295, "01");                                         // county
    at(298, "0420");                                       // state of residence
    at(302, "0200");                                       // country of residence
    at(306, "1");                                          // citizenship
    at(307, "0200");                                       // country of citizenship
    at(490, "1");                                          // student level
    at(491, "   123");                                     // major, right-aligned
    at(497, "3");                                          // major is a (BS)
    at(498, "  4567");                                     // alternate major
    at(504, "1");                                          // alternate major is a (BA)
    at(505, "0");                                          // credential interest
    at(506, "000");                                        // credential
    at(511, "4");                                          // term of the previous application
    at(514, "2");                                          // last term attended
    at(527, "000101");                                     // EOP campus
    at(533, "000201");                                     // EOPS college
    at(539, "Y");                                          // dependent student
    at(540, "01");                                         // income, from the dependent table
    at(544, "2");                                          // mother's education
    at(545, "1");                                          // father's education
    at(546, "0420");                                       // high-school state
    at(550, "123456");                                     // high-school code
    at(556, "WEST ALDER HIGH");                            // high-school name
    at(588, "ALDER");                                      // high-school city
    at(617, "340");                                        // high-school GPA
    at(638, "550");                                        // SAT verbal
    at(666, "5");                                          // TOEFL TWE
    at(667, "09ENGLISH 9");                                // first preparatory course...
    // The grades follow two characters of level and 25 of title, hence 27. Honours comes after
    // both grades, at 29.
    at(667 + 27, "AB");                                    // ...and its grades
    at(667 + 44 * 30, "12ORCHESTRA");                      // the last preparatory course...
    at(667 + 44 * 30 + 29, "H");                           // ...with honours
    at(2145, "000301ALDER VALLEY COLLEGE");                // first college attended
    at(2145 + 48, "1");                                    // its degree
    at(2463, "Y");                                         // eligible to re-enrol
    at(2464, "310");                                       // college GPA
    at(2467, "000301ALDER VALLEY COLLEGE");                // first current course's college
    at(2467 + 31, "4");                                    // its term
    at(2833 + 3 * 61, "000302BRACKEN COMMUNITY COLLEGE");  // fourth planned course
    at(2833 + 3 * 61 + 31, "1");                           // its term
    at(3199, "Y");                                         // housing
    at(3200, "N");                                         // financial aid
    at(3201, "JANE SMITH");                                // signature

    const Submission s = make_submission(r);
    const std::string got(s.record.data(), s.record.size());
    // Both strings have the length of the record, so the comparison stays within them. With no
    // difference, first is the end and the offset equals the record size.
    const auto first = std::mismatch(expected.begin(), expected.end(), got.begin()).first;
    const std::size_t offset = static_cast<std::size_t>(first - expected.begin());
    EXPECT_EQ(offset, submission_record_size)
        << "first difference at offset " << offset << ": expected \"" << expected.substr(offset, 12)
        << "\", written \"" << got.substr(offset, 12) << "\"";
    // Compares everything once more, so the test log also holds both records in full when they
    // differ.
    EXPECT_EQ(got, expected);
}
