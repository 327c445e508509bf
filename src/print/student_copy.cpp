// SPDX-License-Identifier: MIT
// The student copy report, item by item in the order of the paper application.
#include "print/student_copy.h"

#include <cstddef>
#include <string>
#include <string_view>

#include "forms/printer_output.h"
#include "forms/text.h"
#include "shell/dialogs.h"
#include "storage/application_record.h"
#include "storage/field_type.h"

namespace {

// An answer as stored, trailing blanks and all.
template <std::size_t N>
std::string as_stored(const char (&buf)[N]) {
    // The result is a copy, so it stays valid whatever later happens to the record's buffer.
    return std::string(text_of(buf));
}

// An answer with its trailing blanks cut, leaving the record as it is.
template <std::size_t N>
std::string trimmed(const char (&buf)[N]) {
    // Only the copy is cut. trim_blanks(), used in trim_reported_answers, is the one that shortens
    // the answer in the record itself.
    return std::string(trimmed_view(text_of(buf)));
}

// A date or grade point average as its screen shows it: the separators of its mask
// put back (040777 is 04/07/77, 0477 is 04/77, 340 is 3.40). An answer that does not
// fill its mask is printed as stored.
std::string shown(std::string_view stored, FieldType type) {
    const std::string_view t = trimmed_view(stored);
    // True only for exactly n characters that are all digits: "0477" passes digits(4), while "04
    // 7" and "477" do not. The substr calls below rely on this length check.
    auto digits = [&](std::size_t n) {
        if (t.size() != n) return false;
        for (char c : t)
            if (c < '0' || c > '9') return false;
        return true;
    };
    // Starts from the trimmed text, so a date or average that fails its digit check comes back
    // without separators and without its trailing blanks.
    std::string out(t);
    switch (type) {
        case FieldType::mmddyy:
            // 123175 is split after two and four digits and becomes 12/31/75.
            if (digits(6)) out = out.substr(0, 2) + "/" + out.substr(2, 2) + "/" + out.substr(4);
            break;
        case FieldType::mmyy:
            // 0995 becomes 09/95.
            if (digits(4)) out = out.substr(0, 2) + "/" + out.substr(2);
            break;
        case FieldType::gpa:
            // The first digit is the whole part: 385 becomes 3.85.
            if (digits(3)) out = out.substr(0, 1) + "." + out.substr(1);
            break;
        default:
            // A type without a mask here keeps its trailing blanks, unlike the three cases above.
            return std::string(stored);
    }
    return out;
}

// Lets the report pass a record's buffer directly; the string_view overload above does the
// formatting.
template <std::size_t N>
std::string shown(const char (&buf)[N], FieldType type) {
    return shown(text_of(buf), type);
}

// Carries its own blank line after the dashes. It is printed through "%s", so its text is never
// read as a format.
const char* rule =
    "----------------------------------------------------------------------------\n\n";

// Only the first character is looked at. Whatever is neither '0' nor '1', a blank answer included,
// reads as a fee waiver request.
const char* payment_text(const char* method) {
    if (method[0] == '0') return "Check";
    if (method[0] == '1') return "Money Order";
    return "Fee Waiver Request";
}

// One row of the general education table. The widths are minimums: a longer answer is not cut but
// pushes the columns after it to the right. The heading in print_report uses the same widths, so
// the two must be changed together.
void print_ge_row(ReportWriter& out, const GeCourse& c, bool last) {
    const std::string a = as_stored(c.institution), b = as_stored(c.term), y = as_stored(c.year),
                      n = as_stored(c.course), u = as_stored(c.units), g = as_stored(c.grade);
    // The two formats differ only in the second newline, which sets the last row off from the rule
    // that follows.
    if (last)
        out.print("%-26s  %-8s  %-3s  %-21s  %-3s  %-3s\n\n", a.c_str(), b.c_str(), y.c_str(),
                  n.c_str(), u.c_str(), g.c_str());
    else
        out.print("%-26s  %-8s  %-3s  %-21s  %-3s  %-3s\n", a.c_str(), b.c_str(), y.c_str(),
                  n.c_str(), u.c_str(), g.c_str());
}

// Shared by the courses in progress and the planned ones, which have the same record layout. The
// column heading is printed even when no row is filled.
void print_course_rows(ReportWriter& out, const CollegeCourse (&rows)[course_rows]) {
    out.print("College Name              Year  Term      Course Title          Units\n");
    for (const CollegeCourse& c : rows) {
        // Stops at the first printer failure rather than formatting the remaining rows;
        // print_report learns of the failure from the same writer.
        if (!out.ok()) break;
        const std::string college = trimmed(c.college);
        // The college name decides whether a row counts. A row without one is left out even if its
        // other columns are filled, and the rows after it are still looked at, so a gap does not
        // end the list.
        if (college.empty()) continue;
        out.print(" %-25s %-4s %-6s  %-25s %-2s\n", college.c_str(), as_stored(c.year).c_str(),
                  as_stored(c.term).c_str(), as_stored(c.title).c_str(),
                  as_stored(c.units).c_str());
    }
}

// The answers the report shows trimmed lose their trailing blanks in the record too,
// so that a copy printed before a save leaves the same bytes as one printed after it.
// No answer changes its meaning.
void trim_reported_answers(ApplicationRecord& a) {
    // This list has to agree with the answers print_report prints through trimmed(). An answer
    // printed that way but missing here would keep its blanks in the record. born_in_state is not
    // listed because it is trimmed only for a comparison and printed as stored.
    trim_blanks(a.alt_campus);
    trim_blanks(a.last_name);
    trim_blanks(a.first_name);
    trim_blanks(a.ssn);
    trim_blanks(a.zip4);
    // These loops take each row by reference; by value, the blanks would be cut from a copy and
    // the record would stay as it was.
    for (PrepCourse& c : a.prep_courses) trim_blanks(c.level);
    for (CollegeAttended& c : a.colleges) trim_blanks(c.name);
    for (CollegeCourse& c : a.current_courses) trim_blanks(c.college);
    for (CollegeCourse& c : a.planned_courses) trim_blanks(c.college);
}

// Every item of the report; false as soon as the printer fails.
bool print_report(ApplicationRecord& a) {
    // Changes the record, which is why `a` is not const. It runs before anything is printed, so
    // the record is trimmed even if the printer then fails.
    trim_reported_answers(a);
    // These three are kept in named strings because each is both tested for being empty and
    // printed.
    const std::string alt_campus = trimmed(a.alt_campus);
    const std::string ssn = trimmed(a.ssn);
    const std::string zip4 = trimmed(a.zip4);
    // Needs a capital Y alone. A blank or any other answer counts as born elsewhere, and the state
    // of birth is then printed.
    const bool born_here = trimmed(a.born_in_state) == "Y";
    // The string returned by s() lives until the end of the statement that calls it, so its
    // c_str() can be handed to print but must not be kept for a later line.
    auto s = [](const auto& buf) { return as_stored(buf); };

    // The single items below are sent without testing each one. Failure is read from ok() in the
    // loops over rows and once more at the end, so one writer has to serve the whole report.
    ReportWriter out;
    out.print("\nThe Lorvane State University Application for Admission 1995-96\n");
    out.print("** Student Copy (do not mail this copy in place of an actual application)\n");
    out.print("============================================================================\n\n");
    out.print("Method of fee payment: %s\n\n", payment_text(a.payment_method));
    out.print("%s", rule);
    out.print("University of Application: %s\n\n", s(a.campus).c_str());
    // An unanswered alternate campus or social security number prints as "(none)"; most other
    // blank answers just leave their place empty.
    out.print("Alternate: %s\n\n", alt_campus.empty() ? "(none)" : alt_campus.c_str());
    out.print("Term: %s   Year: %s\n\n", s(a.term).c_str(), s(a.term_year).c_str());
    out.print("%s", rule);
    out.print("Student name: %s, %s %s\n\n", trimmed(a.last_name).c_str(),
              trimmed(a.first_name).c_str(), s(a.middle_name).c_str());
    out.print("Other names that may appear on academic records: %s\n\n", s(a.other_names).c_str());
    out.print("Social Security Number: %s   Sex: %s   Date of Birth: %s\n\n",
              ssn.empty() ? "(none)" : ssn.c_str(), s(a.sex).c_str(),
              shown(a.birth_date, FieldType::mmddyy).c_str());
    out.print("%s", rule);
    // The hyphen appears only with a four-digit extension: 90000 and 1234 print as 90000-1234, and
    // 90000 alone prints as 90000.
    out.print("Student Address: %s / %s / %s, %s%s%s\n\n", s(a.street).c_str(), s(a.city).c_str(),
              s(a.state).c_str(), s(a.zip).c_str(), zip4.empty() ? "" : "-", zip4.c_str());
    out.print("Home Phone: %s      Msg. Phone: %s\n\n", s(a.home_phone).c_str(),
              s(a.message_phone).c_str());
    out.print("%s", rule);
    // For a student born in the state the label and the place are each replaced by one blank, so
    // the format keeps its three arguments either way.
    out.print("Born in LV? %s  %s %s\n\n", s(a.born_in_state).c_str(),
              born_here ? " " : "State of Birth: ", born_here ? " " : s(a.birth_place).c_str());
    // The stay is stored as a full date, so 090188 prints as 09/01/88 although the label speaks of
    // a year.
    out.print("LV Resident? %s    Year stay began: %s   LV County: %s\n\n",
              s(a.state_resident).c_str(), shown(a.stay_began, FieldType::mmddyy).c_str(),
              s(a.county).c_str());
    out.print("US Resident? %s    US State: %s    Country of Residency: %s\n\n",
              s(a.us_resident).c_str(), s(a.residence_state).c_str(),
              s(a.residence_country).c_str());
    out.print("Citizenship Status: %s   Country of citizenship: %s\n\n", s(a.citizenship).c_str(),
              s(a.citizenship_country).c_str());
    out.print("Places lived before present stay in LV began:\n");
    // Both prior residences are printed even when blank; only the second line ends with a blank
    // line, which keeps the pair together.
    out.print("From: %s  To: %s  Where: %s  With: %s\n",
              shown(a.prior1_from, FieldType::mmyy).c_str(),
              shown(a.prior1_to, FieldType::mmyy).c_str(), s(a.prior1_where).c_str(),
              s(a.prior1_with).c_str());
    out.print("From: %s  To: %s  Where: %s  With: %s\n\n",
              shown(a.prior2_from, FieldType::mmyy).c_str(),
              shown(a.prior2_to, FieldType::mmyy).c_str(), s(a.prior2_where).c_str(),
              s(a.prior2_with).c_str());
    out.print("Driver's license:\n");
    out.print("\t\tState: %s  Date: %s  Number: %s\n\n", s(a.license_state).c_str(),
              shown(a.license_date, FieldType::mmyy).c_str(), s(a.license_number).c_str());
    out.print("Vote Status:\n");
    out.print("\t\tState: %s  Date Registered: %s  Date Last Voted: %s\n\n",
              s(a.vote_state).c_str(), shown(a.vote_registered, FieldType::mmyy).c_str(),
              shown(a.vote_last_voted, FieldType::mmyy).c_str());
    out.print("Military Status:\n");
    out.print("\t\tDate Entered: %s  State: %s  Date Separated: %s\n\n",
              shown(a.military_joined, FieldType::mmyy).c_str(), s(a.military_state).c_str(),
              shown(a.military_separated, FieldType::mmyy).c_str());
    out.print("Vehicles Registered:\n");
    out.print("State: %s  Date: %s  State: %s  Date: %s\n\n", s(a.vehicle1_state).c_str(),
              shown(a.vehicle1_date, FieldType::mmyy).c_str(), s(a.vehicle2_state).c_str(),
              shown(a.vehicle2_date, FieldType::mmyy).c_str());
    out.print("Taxes Filed:\n");
    out.print("State: %s  Year: %s  State: %s  Year: %s  State: %s  Year: %s\n\n",
              s(a.tax1_state).c_str(), s(a.tax1_year).c_str(), s(a.tax2_state).c_str(),
              s(a.tax2_year).c_str(), s(a.tax3_state).c_str(), s(a.tax3_year).c_str());
    out.print("%s", rule);
    out.print("Student level: %s\n\n", s(a.student_level).c_str());
    out.print("Major: %s\n\n", s(a.major).c_str());
    out.print("Alternate major: %s\n\n", s(a.alt_major).c_str());
    out.print("Teaching/Service credential programs: %s\n\n", s(a.credential_interest).c_str());
    out.print("Credential code: %s\n\n", s(a.credential).c_str());
    out.print("%s", rule);
    out.print("Term of previous application: %s     Year: %s\n\n", s(a.prev_app_term).c_str(),
              s(a.prev_app_year).c_str());
    out.print("Term of last attendance: %s     Year: %s\n\n", s(a.last_term_attended).c_str(),
              s(a.last_term_year).c_str());
    out.print("Attended or plan to attend other colleges or universities? %s\n\n",
              s(a.attended_other_college).c_str());
    out.print("Interest or ability to participate in NCAA athletics? %s\n\n",
              s(a.ncaa_interest).c_str());
    out.print("In need of special services? %s\n\n", s(a.special_services).c_str());
    out.print("%s", rule);
    out.print("EOP application? %s\n\n", s(a.eop_apply).c_str());
    out.print("1994 Estimated Family Income: %s\n\n", s(a.eop_family_income).c_str());
    out.print("1994 Family size: %s\n\n", s(a.eop_family_size).c_str());
    out.print("Single parent? %s\n\n", s(a.single_parent).c_str());
    out.print("OVK of previous EOP enrollment: %s\n\n", s(a.eop_prev_campus).c_str());
    out.print("College of previous EOPS enrollment: %s\n\n", s(a.eops_prev_college).c_str());
    out.print("Dependent Student: %s\n\n", s(a.dependent_student).c_str());
    out.print("Income: %s  Family Size: %s\n\n", s(a.income).c_str(), s(a.family_size).c_str());
    out.print("Mother's Education: %s  Father's Education: %s\n\n", s(a.mother_education).c_str(),
              s(a.father_education).c_str());
    out.print("%s", rule);
    out.print("High school state: %s    City: %s\n\n", s(a.hs_state).c_str(), s(a.hs_city).c_str());
    out.print("High school name: %s\n\n", s(a.hs_name).c_str());
    // The two masks differ: a date of 0695 prints as 06/95 and an average of 385 as 3.85.
    out.print("Graduation date: %s    GPA: %s\n\n", shown(a.hs_grad_date, FieldType::mmyy).c_str(),
              shown(a.hs_gpa, FieldType::gpa).c_str());
    out.print("%s", rule);
    out.print("ACT date: %s  SAT date: %s  TOEFL date: %s  TOEFL w/Essay date: %s\n\n",
              shown(a.act_date, FieldType::mmyy).c_str(),
              shown(a.sat_date, FieldType::mmyy).c_str(),
              shown(a.toefl_date, FieldType::mmyy).c_str(),
              shown(a.toefl_essay_date, FieldType::mmyy).c_str());
    out.print(" ACT--English: %s  Math: %s  Reading: %s  Science: %s  Comp: %s\n\n",
              s(a.act_english).c_str(), s(a.act_math).c_str(), s(a.act_reading).c_str(),
              s(a.act_science).c_str(), s(a.act_composite).c_str());
    out.print(" SAT--Verbal: %s  Math: %s  TSWE: %s\n\n", s(a.sat_verbal).c_str(),
              s(a.sat_math).c_str(), s(a.sat_tswe).c_str());
    out.print(" TOEFL: %s\n\n", s(a.toefl_score).c_str());
    out.print(" TOEFL w/Essay--Sec1: %s  Sec2: %s  Sec3: %s  Total: %s TWE: %s\n\n",
              s(a.toefl_section1).c_str(), s(a.toefl_section2).c_str(), s(a.toefl_section3).c_str(),
              s(a.toefl_total).c_str(), s(a.toefl_twe).c_str());
    out.print("%s", rule);

    out.print("College Prep Information:\n\n");
    out.print("Grade                                   Grades (A-F)\n");
    out.print("Level           Course Title            Sem1 Sem2  Hon\n\n");
    // Rows are chosen by grade level as the course tables are by college name: no level, no line.
    // Gaps between filled rows close up on paper.
    for (const PrepCourse& c : a.prep_courses) {
        if (!out.ok()) break;
        const std::string level = trimmed(c.level);
        if (level.empty()) continue;
        out.print(" %-2s      %-25s       %s    %s     %s\n", level.c_str(), s(c.title).c_str(),
                  s(c.sem1_grade).c_str(), s(c.sem2_grade).c_str(), s(c.honors).c_str());
    }
    out.print("%s", rule);

    out.print("General Education Courses:\n\n");
    // The heading goes through the format of print_ge_row, so its columns follow the same widths.
    out.print("%-26s  %-8s  %-3s  %-21s  %-3s  %-3s\n\n", "Institute", "Term", "Year", "Course",
              "Unit", "Grd");
    // All four rows are printed even when blank, unlike the other tables, since each stands for a
    // fixed requirement. Only the last one passes true, for the blank line that closes the table.
    print_ge_row(out, a.ge_oral, false);
    print_ge_row(out, a.ge_written, false);
    print_ge_row(out, a.ge_critical, false);
    print_ge_row(out, a.ge_quantitative, true);
    out.print("%s", rule);

    out.print("Colleges/Universities previously attended:\n\n");
    out.print("          Colleges and          FROM   TO      UNITS    SEM./  DEGREE    DATE\n");
    out.print("     Universities Attended      mo/yr mo/yr  COMPLETED  QUAR.   RCVD     RCVD\n");
    for (const CollegeAttended& c : a.colleges) {
        if (!out.ok()) break;
        const std::string name = trimmed(c.name);
        if (name.empty()) continue;
        // Units are set to the right of their three places and the other columns to the left. The
        // three dates pass through shown(), so a stored 0993 takes the five places of 09/93.
        out.print("  %-30s%-5s %-5s    %3s        %s     %-4s     %-5s\n", name.c_str(),
                  shown(c.from_date, FieldType::mmyy).c_str(),
                  shown(c.to_date, FieldType::mmyy).c_str(), s(c.units).c_str(),
                  s(c.term_system).c_str(), s(c.degree).c_str(),
                  shown(c.degree_date, FieldType::mmyy).c_str());
    }
    out.print("\n\n");
    out.print("Eligible to reenroll? %s\n\n", s(a.eligible_to_reenroll).c_str());
    out.print("Transferable college work GPA: %s\n\n",
              shown(a.college_gpa, FieldType::gpa).c_str());
    out.print("%s", rule);

    out.print("College courses currently in progress:\n\n");
    print_course_rows(out, a.current_courses);
    out.print("%s", rule);
    out.print("College courses planned:\n\n");
    print_course_rows(out, a.planned_courses);
    out.print("%s", rule);

    out.print("Interested in on campus housing? %s\n\n", s(a.housing_interest).c_str());
    out.print("Applied for financial aid? %s\n\n", s(a.financial_aid).c_str());
    out.print("Applicant \"signature\": %s\n\n", s(a.signature).c_str());
    out.print("%s", rule);
    // Ends the page, so the next job starts on a fresh sheet. It must stay the last thing printed.
    out.print("\f");
    // Covers every print above, the form feed included.
    return out.ok();
}

// With both names blank the title is just "VANTOLY application"; with only a last name it is
// "VANTOLY application - LAST". The names are trimmed copies, so the title does not depend on
// print_report having trimmed the record yet.
std::string job_title(const ApplicationRecord& a) {
    const std::string last = trimmed(a.last_name), first = trimmed(a.first_name);
    std::string title = "VANTOLY application";
    if (!last.empty() || !first.empty()) title += " - " + last;
    if (!first.empty()) title += ", " + first;
    return title;
}

}  // namespace

bool print_student_copy() {
    // The queue shows whose copy it is: "VANTOLY application - LAST, FIRST".
    set_printer_job_title(job_title(app));
    // Tested before print_report, so with the printer not ready no report text is produced and the
    // answers keep their trailing blanks.
    if (!printer_ready()) {
        printer_offline_notice();
        return false;
    }
    // The result is kept instead of returned at once, because the job has to be ended below in
    // either case.
    const bool sent = print_report(app);
    // A job cut short is still handed over, so that whatever reached the printer
    // is not left waiting.
    const bool handed_over = printer_end_job();
    // A failure while sending and one while handing over lead to the same single notice.
    if (!sent || !handed_over) {
        printer_offline_notice();
        return false;
    }
    // A held job has been handed over whole, so the user is told about the queue but the copy
    // still counts as printed.
    if (printer_job_held()) printer_queue_paused_notice();
    return true;
}
