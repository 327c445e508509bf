// SPDX-License-Identifier: MIT
// In-process figures (Google Benchmark): saving a complete application and the
// high-school directory search, on the assembled program diskette. Besides the
// timings it prints the counts the file layer saw, as "figure NAME VALUE" lines.
//
//   bench_inproc DISKETTE_FOLDER [benchmark options]
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "forms/text.h"
#include "platform/backend.h"
#include "platform/dos.h"
#include "storage/application_record.h"
#include "storage/saved_file.h"
#include "storage/submission_file.h"
#include "tables/campus.h"
#include "tables/code_table.h"
#include "tables/hs_directory.h"

namespace {

namespace fs = std::filesystem;

// Answers every box with Enter, should a table be missing.
class EnterBackend final : public Backend {
  public:
    // Drawing is dropped, so no terminal output enters the timings.
    void present(const Screen&) override {}
    // It answers at once and never returns an empty key, so a prompt cannot hold up an unattended
    // run.
    std::optional<KeyCode> read_key() override { return key::enter; }
    void bell() override {}
};

// Strips spaces and carriage returns from the end only. The callers split at the newline, so a row
// ending in CR LF still carries its CR here.
std::string trimmed(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\r')) s.remove_suffix(1);
    return std::string(s);
}

// The description of a table's last row (the lookups read the file up to the row
// they find, so the last row is the one that costs most).
std::string last_row(const std::string& file, std::size_t field = 1) {
    // A file that cannot be read gives an empty string, the same as a file without a usable row.
    auto text = read_text_file(file);
    std::string found;
    if (!text) return found;
    std::string_view rest = *text;
    while (!rest.empty()) {
        const auto nl = rest.find('\n');
        std::string_view line = rest.substr(0, nl);
        rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
        std::string_view part = line;
        bool ok = true;
        // Steps past `field` colons, leaving `part` at the start of the wanted field. In
        // "07:ALPHA:X" field 1 gives "ALPHA" and field 2 gives "X".
        for (std::size_t i = 0; i < field && ok; ++i) {
            const auto colon = part.find(':');
            ok = colon != std::string_view::npos;
            if (ok) part = part.substr(colon + 1);
        }
        // A line with too few colons, such as an empty one at the end, is passed over, so the find
        // from the row before it stands.
        if (!ok) continue;
        found = trimmed(part.substr(0, part.find(':')));
    }
    return found;
}

template <std::size_t N>
void answer(char (&buf)[N], std::string_view text) {
    // The text is fitted to the N - 1 characters before the terminator: shorter text is filled
    // with spaces, longer text is cut. For a char[6], "A" becomes "A" and four spaces.
    std::string padded(text);
    padded.resize(N - 1, ' ');
    set_text(buf, padded);
}

// A complete application whose coded answers are the last rows of their tables.
void fill_application() {
    ApplicationRecord& r = app;
    // Starts from an empty record, so nothing a search or an earlier fill left in `app` reaches
    // the saved files.
    r = ApplicationRecord{};
    // The campus row also picks the files for the term and the majors below, so these answers have
    // to come from the same row.
    const CampusRow& campus = campus_rows[campus_row_count - 1];
    answer(r.campus, campus.name);
    answer(r.alt_campus, campus_rows[0].name);
    answer(r.term, last_row(std::string(campus.term_table) + ".TXT"));
    set_text(r.term_year, "1995");
    set_text(r.payment_method, "0");
    answer(r.last_name, "SMITH");
    answer(r.first_name, "JANE");
    answer(r.ethnicity, last_row("ETHNIC.TXT"));
    answer(r.county, last_row("COUNTY.TXT"));
    answer(r.residence_state, "LORVANE");
    answer(r.residence_country, last_row("COUNTRY.TXT"));
    answer(r.citizenship, last_row("CITIZEN.TXT"));
    answer(r.citizenship_country, last_row("COUNTRY.TXT"));
    answer(r.student_level, last_row("STULEVEL.TXT"));
    answer(r.major, last_row(std::string(campus.code) + ".TXT"));
    answer(r.alt_major, last_row(std::string(campus.code) + ".TXT"));
    answer(r.credential_interest, last_row("CRED.TXT"));
    answer(r.credential, last_row("CRED_CD.TXT"));
    answer(r.prev_app_term, last_row("TRM_QUA.TXT"));
    answer(r.last_term_attended, last_row("TRM_QUA.TXT"));
    answer(r.eop_prev_campus, last_row("EOP_OVK.TXT"));
    answer(r.eops_prev_college, last_row("EOP_CC.TXT"));
    set_text(r.dependent_student, "Y");
    answer(r.income, last_row("INCOMED.TXT"));
    answer(r.mother_education, last_row("PARENTS.TXT"));
    answer(r.father_education, last_row("PARENTS.TXT"));
    answer(r.hs_state, "LORVANE");
    // Name and city are fields 1 and 2 of the same table.
    answer(r.hs_name, last_row("HS.TXT", 1));
    answer(r.hs_city, last_row("HS.TXT", 2));
    answer(r.prep_courses[0].level, "09");
    answer(r.prep_courses[0].title, "ENGLISH 9");
    answer(r.prep_courses[0].sem1_grade, "A");
    answer(r.prep_courses[0].sem2_grade, "B");
    for (auto& c : r.colleges) {
        answer(c.institution_checked, "Y");
        answer(c.name, last_row("CC.TXT"));
        answer(c.degree, last_row("SDEGREE.TXT"));
    }
    for (auto* rows : {&r.current_courses, &r.planned_courses}) {
        for (auto& c : *rows) {
            answer(c.institution_checked, "Y");
            answer(c.college, last_row("CC.TXT"));
            answer(c.term, last_row("TRM_QUA.TXT"));
        }
    }
}

std::string scratch;  // where the two files are written

// Runs the whole save on the global record: the code check, building the submission record, then
// the two files. Each result is kept in a variable and combined only at the end, so a failed step
// does not skip the later ones and shorten the timing.
bool save_once() {
    const bool valid = verify_codes();
    // Must come before write_submission_file, which is handed the `submission` record.
    build_submission_record();
    const bool saved = write_saved_file(scratch + "/saved", app);
    const bool written = write_submission_file(scratch + "/ovkapp.dat", submission);
    return valid && saved && written;
}

void BM_Save(benchmark::State& state) {
    // Done outside the timed loop, because filling the record reads many tables itself.
    fill_application();
    for (auto _ : state) benchmark::DoNotOptimize(save_once());
}
BENCHMARK(BM_Save)->Unit(benchmark::kMicrosecond);

// Takes everything after the first colon of each CITY.TXT line, unlike last_row, which stops at
// the next colon. Lines without a colon are left out, and the order of the file is kept.
std::vector<std::string> cities() {
    std::vector<std::string> out;
    auto text = read_text_file("CITY.TXT");
    if (!text) return out;
    std::string_view rest = *text;
    while (!rest.empty()) {
        const auto nl = rest.find('\n');
        std::string_view line = rest.substr(0, nl);
        rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
        const auto colon = line.find(':');
        if (colon != std::string_view::npos) out.push_back(trimmed(line.substr(colon + 1)));
    }
    return out;
}

// What one search cost in file reads, and how many schools it listed.
struct SearchCount {
    std::uint64_t reads = 0;
    std::size_t schools = 0;
};

SearchCount search(CodeTable& results, const std::string& city) {
    // Called before each search, so that every city is measured from a reset directory.
    reset_hs_directory();
    answer(app.hs_city, city);
    // The file counters run on for the whole process, so a search is measured as a difference. The
    // snapshot is taken after the reset and counts only what find_high_school reads.
    const std::uint64_t before = file_stats().reads;
    find_high_school(results, app.hs_city, app.hs_city_not_listed != 0);
    SearchCount c;
    c.reads = file_stats().reads - before;
    // Counts rows up to the first null or empty one. The capacity test comes first, so a full
    // table is never asked for a row past its end.
    while (c.schools < results.capacity && results.row(c.schools) != nullptr &&
           results.row(c.schools)[0] != 0)
        ++c.schools;
    return c;
}

void BM_HighSchoolSearch(benchmark::State& state) {
    // Static because Google Benchmark may call this function several times while it settles the
    // number of iterations; the table is built once.
    static CodeTable results(400);
    const auto all = cities();
    std::size_t i = 0;
    // Goes round the cities in turn, so the time is a mean over them: with three cities the
    // indexes run 0, 1, 2, 0. The timed part includes the reset and the counting of rows.
    for (auto _ : state) benchmark::DoNotOptimize(search(results, all[i++ % all.size()]).reads);
}
BENCHMARK(BM_HighSchoolSearch)->Unit(benchmark::kMicrosecond);

// The counts, which do not depend on the machine.
void print_counts() {
    // Comes before the first snapshot, since the table reads made here would otherwise count as
    // part of the save.
    fill_application();
    const auto before = file_stats();
    const bool ok = save_once();
    const auto after = file_stats();
    std::printf("figure save_valid %d\n", ok ? 1 : 0);
    std::printf("figure save_bytes_read %llu\n",
                static_cast<unsigned long long>(after.bytes_read - before.bytes_read));
    std::printf("figure save_opens %llu\n",
                static_cast<unsigned long long>(after.opens - before.opens));
    // The size of all the .TXT files in the diskette folder, opened by the save or not, to set
    // beside the bytes it read.
    std::uint64_t table_bytes = 0;
    for (const auto& e : fs::directory_iterator("."))
        if (e.path().extension() == ".TXT") table_bytes += fs::file_size(e.path());
    std::printf("figure table_files_bytes %llu\n", static_cast<unsigned long long>(table_bytes));

    CodeTable results(400);
    std::uint64_t worst_index = 0, total = 0;
    std::size_t searches = 0, most_schools = 0;
    for (const auto& city : cities()) {
        const SearchCount c = search(results, city);
        // Takes one read per listed school off the total and counts the rest as index reads: 12
        // reads with 5 schools leave 7. The test keeps the unsigned subtraction from wrapping
        // round when there are fewer reads than schools.
        const std::uint64_t index_reads = c.reads >= c.schools ? c.reads - c.schools : 0;
        worst_index = std::max(worst_index, index_reads);
        most_schools = std::max(most_schools, c.schools);
        total += c.reads;
        ++searches;
    }
    std::printf("figure hs_searches %zu\n", searches);
    std::printf("figure hs_index_records_max %llu\n", static_cast<unsigned long long>(worst_index));
    // The mean is over all reads, those of the schools included, and is 0.0 when there was no city
    // to search.
    std::printf("figure hs_records_mean %.1f\n",
                searches ? static_cast<double>(total) / static_cast<double>(searches) : 0.0);
    std::printf("figure hs_schools_max %zu\n", most_schools);
    // Sends the figures out before the benchmark library starts its own report.
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    // The tables are opened by bare name, so the diskette folder has to be the current directory
    // before anything is read.
    if (argc < 2 || ::chdir(argv[1]) != 0) {
        std::fputs("usage: bench_inproc DISKETTE_FOLDER [benchmark options]\n", stderr);
        return 2;
    }
    // mkdtemp writes the final name into this array, so it cannot be a string constant. The path
    // is absolute and unaffected by the chdir above.
    char tmpl[] = "/tmp/vantoly-bench-XXXXXX";
    if (::mkdtemp(tmpl) == nullptr) return 1;
    scratch = tmpl;
    install_backend(std::make_unique<EnterBackend>());
    print_counts();
    // Puts the program name over the folder argument, so that the library sees an ordinary
    // argument list from argv + 1. With a folder and one option argc is 3, and n is 2: the name
    // and the option.
    argv[1] = argv[0];
    int n = argc - 1;
    benchmark::Initialize(&n, argv + 1);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(scratch);
    return 0;
}
