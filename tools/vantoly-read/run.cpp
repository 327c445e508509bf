// SPDX-License-Identifier: MIT
// The command line: every input (files, folders with -r, standard input) opened
// safely, classified by its content, checked, and written in the chosen form as it
// is read, so that memory stays the same whatever the number of files.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <streambuf>

#include "database.h"
#include "output.h"
#include "platform/folders.h"
#include "platform/host_files.h"
#include "platform/install_paths.h"
#include "platform/options.h"
#include "reader.h"
#include "sha256.h"
#include "storage/saved_file.h"
#include "storage/submission_file.h"
#include "typed.h"

namespace vantoly_read {

namespace {

namespace fs = std::filesystem;

// The two failing exit statuses. Run::status lets 2 win over 1, so a run that met both a damaged
// file and an unreadable path ends with 2.
constexpr int status_damaged = 1;
constexpr int status_usage = 2;

// The lengths 4691 and 3231 are plain text here, while check compares against
// saved_application_size and submission_file_size. The exit statuses are repeated in words as
// well, so a change to either has to be made in both places.
const char* usage =
    "Usage: vantoly-read [OPTION]... FILE|DIR|-...\n"
    "Check submission files (ovkapp.dat) and saved applications (saved) and list\n"
    "them field by field, as JSON lines, as CSV, as a summary, or load them into a\n"
    "database. A - reads standard input.\n"
    "\n"
    "      --data=DIR     the folder with the code tables (default: the installed\n"
    "                     program diskette)\n"
    "      --tables-beside-files  take the code tables from the folder of each file\n"
    "                     when it holds them (said on standard error)\n"
    "      --no-descriptions  read without code tables: codes have no descriptions\n"
    "  -r, --recursive    read the files in the folders named, and in their folders;\n"
    "                     the program's own data files there are skipped\n"
    "      --json         write the listing of one file as one JSON object\n"
    "      --jsonl        write one JSON object per file, one per line, with typed values\n"
    "      --csv          write one CSV row per valid submission file, after a header\n"
    "      --datapackage=FILE  with --csv: write a datapackage.json that gives each\n"
    "                     column's type, for generic readers (created like --output)\n"
    "      --csv-raw      write CSV cells as they are (no ' before a cell that begins\n"
    "                     with =, +, -, @, a tab or a carriage return)\n"
    "      --summary      write one line per file: campus, term, name, date of birth,\n"
    "                     major, payment and the last four digits of the SSN\n"
    "      --show-ssn     show the whole social security number in the summary\n"
    "      --mask-ssn     write only the last four digits of the SSN (JSON lines, CSV)\n"
    "      --omit-ssn     leave the SSN out (JSON lines, CSV)\n"
    "      --no-blank     leave out blank fields (listing and JSON lines)\n"
    "      --output=FILE  write to FILE, created with mode 0600; an existing FILE is\n"
    "                     refused unless --force\n"
    "      --rejects=FILE  write one JSON line for each file not read or not valid\n"
    "                     (created like --output)\n"
    "      --strict       treat a warning (a value that does not read as its type, a\n"
    "                     code not in its table, another record version) as damage\n"
    "      --sqlite=DB    load every valid submission file into the SQLite database DB\n"
    "                     (created with mode 0600), all in one transaction\n"
    "      --postgresql=CONNINFO  load them into PostgreSQL (a conninfo string or URL;\n"
    "                     empty for the PG* environment variables), in one transaction\n"
    "      --dry-run      with a database: say what would be loaded, load nothing\n"
    "      --wait=SECONDS  with --sqlite: wait so long for another load to finish\n"
    "                     (default 0: fail at once, saying so)\n"
    "      --force        replace an existing --output file; tighten a database file\n"
    "                     others may read\n"
    "      --progress     show the files read, files per second and rejects so far\n"
    "                     (on a terminal)\n"
    "      --century-pivot=YY  read a two-digit year below YY as 20YY, others as 19YY\n"
    "                     (default 0: every year 19YY); a date of birth is always 19YY\n"
    "      --schema=DIALECT  write the database schema (sqlite or postgresql) and exit\n"
    "  -h, --help         show this help and exit\n"
    "  -V, --version      show the version, copyright and license, and exit\n"
    "\n"
    "A file of 4691 bytes is read as a saved application, one of 3231 bytes as a\n"
    "submission file; any other length is damaged.\n"
    "\n"
    "Exit status: 0 when every file was valid, 1 when any was damaged (each is named\n"
    "with its first problem), 2 for a wrong command line, a path that cannot be read,\n"
    "code tables that cannot be found, or a database that fails.\n";

// Returns the status as well as writing the message, so that a caller can leave run with a single
// return statement.
int refuse(std::ostream& err, const std::string& message) {
    err << "vantoly-read: " << message << "\nTry 'vantoly-read --help' for more information.\n";
    return status_usage;
}

// Declared ahead because Options points to a Format, while the hooks of a Format take a Run, which
// in turn holds Options.
struct Format;

// What the command line asked for. It is filled by run, and Run keeps a reference to it, so it has
// to outlive the Run.
struct Options {
    // Points into the formats table and is not owned. It must be set before a Run starts, since
    // start, check and finish follow it without testing for null; run begins with the first row.
    const Format* format = nullptr;
    bool recursive = false;
    bool show_ssn = false;
    bool strict = false;
    bool force = false;
    bool dry_run = false;
    bool no_descriptions = false;
    bool tables_beside_files = false;
    bool progress = false;  // asked for, and standard error is a terminal
    int wait_seconds = 0;
    WriteOptions write;
    std::string data;
    std::string database;
    std::string output;
    std::string rejects;
    std::string datapackage;
    std::vector<std::string> inputs;
};

// At most this many bytes are read: anything longer is not one of the two files.
constexpr std::size_t read_limit = 65536;

// Takes the error number as an argument, so a caller can save errno before another call changes
// it. The text is copied out of the storage that strerror owns.
std::string reason(int error) {
    return std::strerror(error);
}

// Reads all of an open file, at most read_limit + 1 bytes, into `buffer` (kept from
// file to file); `bytes` is what was read.
bool read_all(int fd, std::vector<char>& buffer, std::string_view& bytes, std::string& problem) {
    // One byte more than the limit, so that a file of exactly 65536 bytes can be told from a
    // longer one: the longer one yields 65537 bytes, which check finds above read_limit.
    buffer.resize(read_limit + 1);
    std::size_t got = 0;
    // A read may return less than was asked for, as a pipe on standard input often does, so
    // reading goes on until the buffer is full or the input ends.
    while (got < buffer.size()) {
        // The buffer is far below the host's largest read (an unsigned int on Windows).
        const auto n = ::read(fd, buffer.data() + got, static_cast<unsigned>(buffer.size() - got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            problem = "cannot read: " + reason(errno);
            return false;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    // The view points into `buffer`, so it holds only until the next call with the same buffer.
    // The buffer is longer than the file, so its own size says nothing about what was read.
    bytes = std::string_view(buffer.data(), got);
    return true;
}

std::string lower(std::string_view name) {
    std::string n(name);
    // The characters are taken as unsigned because tolower is undefined for negative values, which
    // a plain char above 127 can have.
    std::transform(n.begin(), n.end(), n.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return n;
}

// A file of the program's own on a program diskette: a table, the help, the hints,
// the instructions, a mark file, or a temporary file of a save.
bool program_data_file(std::string_view name) {
    // Names are compared in lower case, so CAMPUS.TXT and campus.txt are both taken for a table.
    const std::string n = lower(name);
    // These are beginnings of names: ".saved.x" matches, while a file called just "saved" does not
    // and stays an application.
    for (std::string_view own : {".ovkapp.dat.", ".saved.", ".vantoly-commit"})
        if (n.starts_with(own)) return true;
    for (std::string_view own : {"hsnames.dat", "diskette.mrk", "fwmark", "recover.sav"})
        if (n == own) return true;
    // A name has to be longer than the ending, so a file named only ".txt" is not counted as one
    // of the program's own.
    for (std::string_view ext : {".txt", ".tbl", ".hlp", ".inx"})
        if (n.size() > ext.size() && n.ends_with(ext)) return true;
    return false;
}

// A file opened for an output: created with mode 0600, never through a link, an
// existing one refused unless it may be replaced. Its writes go through a buffer; a
// failed write is kept so that the run can say so.
class FileOutput : public std::streambuf {
  public:
    // Closes without flushing: characters still in the buffer are lost unless close(error) ran
    // first. An output that is to be kept must therefore go through close.
    ~FileOutput() override {
        if (fd_ >= 0) ::close(fd_);
    }
    bool open(const std::string& path, bool replace, std::string& error) {
        // Made readable by the user alone, never through a link; a file replaced keeps
        // no wider mode than a new one.
        fd_ = create_private_file(path, replace);
        if (fd_ < 0) {
            error = errno == EEXIST   ? "exists (--force replaces it)"
                    : errno == ENODEV ? "is not a regular file"
                                      : "cannot create: " + reason(errno);
            return false;
        }
        buffer_.resize(1 << 16);
        // Before this the put area is empty, so a character written to an unopened file would go
        // straight to overflow. The file must be open before its stream is used.
        setp(buffer_.data(), buffer_.data() + buffer_.size());
        return true;
    }
    // The one place where a failed write comes to light for certain. It joins the failure of any
    // earlier flush with that of closing the descriptor, and the first error number is the one
    // reported.
    bool close(std::string& error) {
        const bool flushed = flush();
        // Closing can fail too, for example when the host reports a delayed write error only then.
        // An earlier failure is not overwritten, since it names the first cause.
        if (fd_ >= 0 && ::close(fd_) != 0 && failure_ == 0) failure_ = errno;
        // Keeps the destructor from closing the same descriptor a second time, when its number may
        // already belong to another file.
        fd_ = -1;
        if (!flushed || failure_ != 0) {
            error = "cannot write: " + reason(failure_ != 0 ? failure_ : EIO);
            return false;
        }
        return true;
    }

  protected:
    // Called when the buffer is full. Once it has been written out there is room again, so the
    // character that did not fit goes in at the start; an end-of-file argument asks only for the
    // flush.
    int_type overflow(int_type c) override {
        if (!flush()) return traits_type::eof();
        if (c != traits_type::eof()) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override { return flush() ? 0 : -1; }

  private:
    // Writes out the whole put area and empties it, also on failure. failure_ is never reset, so
    // after one failed write every later flush returns false, even if its own writes succeed.
    bool flush() {
        const char* p = pbase();
        while (p < pptr()) {
            // A write may take only a part: of 65536 characters it may take 40000, and the loop
            // then offers the remaining 25536 from where it stopped.
            const auto n = ::write(fd_, p, static_cast<unsigned>(pptr() - p));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                failure_ = errno;
                // The characters that could not be written are dropped, so that the buffer has
                // room again; failure_ remembers that the output is incomplete.
                setp(buffer_.data(), buffer_.data() + buffer_.size());
                return false;
            }
            p += n;
        }
        setp(buffer_.data(), buffer_.data() + buffer_.size());
        return failure_ == 0;
    }
    int fd_ = -1;
    int failure_ = 0;
    std::vector<char> buffer_;
};

// The state of one run over all inputs. The order is start, then input for each path, then finish,
// then status. If start returns false, none of the others may be called. Files are handled one
// after another and share buffer_, bytes_, facts_ and result_, each of which holds only the file
// at hand.
class Run {
  public:
    Run(const Options& o, std::ostream& out, std::ostream& err) : o_(o), out_(out), err_(err) {}

    bool start();
    void input(const std::string& path);
    void finish();

    // Asked after finish, because committing the database and closing the rejects file can still
    // turn a good run into a failed one.
    int status() const {
        if (usage_ || db_failed_) return status_usage;
        return damaged_ ? status_damaged : 0;
    }

    // What the formats' hooks use.
    const Options& o_;
    std::ostream& out_;
    std::ostream& err_;
    // Null unless --rejects was given; it then points to rejects_stream_, which owns the stream.
    std::ostream* rejects_ = nullptr;
    // The bytes of the file at hand, a view into buffer_ that the next read_all overwrites.
    std::string_view bytes_;
    // Reset by input for each path, then filled in by check. The CSV, the databases and the
    // rejects take a file's size and checksum from here.
    FileFacts facts_;
    std::unique_ptr<Database> db_;
    // Once set, load and input return at once, so the remaining files are not read, and status
    // gives 2.
    bool db_failed_ = false;
    bool postgresql_ = false;
    // For a database, load counts the rejected files; for the other formats check does. Paths that
    // cannot be read are counted as skipped.
    LoadCounts counts_;

    bool open_database(Dialect dialect) {
        std::string error;
        DatabaseOptions d;
        d.force = o_.force;
        d.dry_run = o_.dry_run;
        d.wait_seconds = o_.wait_seconds;
        d.data_folder = o_.no_descriptions ? std::string() : default_data_;
        // Set before the database is opened, because database_name, which the message below uses,
        // depends on it.
        postgresql_ = dialect == Dialect::postgresql;
        db_ = Database::open(dialect, o_.database, d, error);
        if (!db_) {
            err_ << "vantoly-read: " << database_name() << ": " << error << "\n";
            return false;
        }
        return true;
    }

    // PostgreSQL is named by a fixed word and not by its conninfo string, which can hold a
    // password and would otherwise be printed in messages.
    std::string database_name() const {
        return postgresql_ ? "PostgreSQL" : safe_name(o_.database);
    }

    // The single way out for a database error. As the whole load is one transaction, rolling it
    // back takes away the files added before the error too, which is what the message says.
    void database_failed(const std::string& error) {
        err_ << "vantoly-read: " << database_name() << ": " << error << "; nothing was loaded\n";
        db_failed_ = true;
        db_->rollback();
    }

    // Everything went into the database.
    void commit_database() {
        if (!db_ || db_failed_) return;
        std::string error;
        // A commit that fails is treated like any failed load: reported, rolled back, and the run
        // ends with status 2 without printing the counts.
        if (!db_->commit(counts_, error)) return database_failed(error);
        const char* would = o_.dry_run ? " would be" : "";
        out_ << database_name() << ": " << counts_.loaded << " applications" << would << " loaded, "
             << counts_.already << " already there, " << counts_.duplicates << " duplicate files, "
             << counts_.rejected << " rejected, " << counts_.skipped << " files not loaded"
             << (o_.dry_run ? " (a dry run: nothing was changed)" : "") << "\n";
    }

    // Puts one checked file into the open transaction. A damaged file is recorded with its reason,
    // a valid saved application is only counted as skipped, and a valid submission file is added
    // and counted by what add says of it.
    void load(const std::string& path, const ReadResult& result) {
        if (db_failed_) return;
        std::string error;
        if (!result.valid) {
            ++counts_.rejected;
            if (!db_->reject(facts_, result.problem, error)) return database_failed(error);
            return;
        }
        if (result.kind != FileKind::submission) {
            err_ << "vantoly-read: " << safe_name(path)
                 << ": a saved application, not a submission file: not loaded\n";
            ++counts_.skipped;
            return;
        }
        Added added = Added::loaded;
        if (!db_->add(facts_, result, added, error)) return database_failed(error);
        // The conditional chooses one of the three counters itself, not a copy of its value, so
        // the increment in front of it changes that counter.
        ++(added == Added::loaded    ? counts_.loaded
           : added == Added::already ? counts_.already
                                     : counts_.duplicates);
    }

  private:
    void folder(const std::string& path);
    void check(const std::string& path, const std::string& folder, const struct stat* st);
    void unreadable(const std::string& path, const std::string& problem);
    void reject(const std::string& path, const std::string& reason);
    void warn(const std::string& path, ReadResult& result);
    Tables& tables_for(const std::string& folder);

    // Given its full size by the first read and kept for the whole run, so reading further files
    // needs no new room.
    std::vector<char> buffer_;
    // Filled anew for each file. The table names in its fields are views into text kept elsewhere,
    // so it should not be used after the Tables it was read with are gone.
    ReadResult result_;
    std::string default_data_;
    // For each folder met, the folder its tables come from: itself or the default one. It saves
    // looking for CAMPUS.TXT again and keeps the notice about it to one per folder.
    std::map<std::string, std::string> folder_data_;
    // Keyed by data folder, so folders that fall back on the default tables share one set, and
    // each table is read once.
    std::map<std::string, std::unique_ptr<Tables>> tables_;
    std::map<std::string, std::size_t> not_found_;  // codes not found, by table
    std::size_t program_files_ = 0;
    std::size_t mistyped_ = 0;
    // The progress line: files read, rejects, when the run began and was last shown.
    void tick(bool last = false);
    // Serve only the progress line. Unreadable paths are counted here both as files and as
    // rejects, unlike in counts_.
    std::size_t files_ = 0, rejects_seen_ = 0;
    std::chrono::steady_clock::time_point began_ = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point shown_{};
    bool progress_shown_ = false;
    std::unique_ptr<FileOutput> rejects_file_;
    // Declared after rejects_file_ so that it is destroyed first: the stream writes through that
    // buffer and must not outlive it.
    std::unique_ptr<std::ostream> rejects_stream_;
    // A path could not be read or the rejects file could not be written; status then gives 2,
    // whatever else happened.
    bool usage_ = false;
    bool damaged_ = false;
};

// Each output is one row: its option, whether it lists one file only or loads a
// database named by the option's value, and what it writes before the first file,
// for each file read, for each file that could not be read, and after the last.
struct Format {
    // An argument must equal this text, or, for a database, may also be followed by '=' and the
    // value.
    std::string_view option;  // empty for the listing, written when no option is given
    bool one_file = false;
    bool database = false;  // the option's value names a database
    Dialect dialect = Dialect::sqlite;
    // Null when there is nothing to prepare. Returning false stops the run before any input is
    // read, and the hook has by then reported why.
    bool (*start)(Run&) = nullptr;
    // Called for damaged files as well, so each hook decides by result.valid what to write. It is
    // called without a test for null, so every row needs one.
    void (*file)(Run&, const std::string& path, const ReadResult& result) = nullptr;
    void (*unreadable)(Run&, const std::string& path, const std::string& problem) = nullptr;
    void (*finish)(Run&) = nullptr;
};

// The first row is the default and the only one with an empty option: run takes it by its index,
// and format_option skips it. It has to stay first.
const Format formats[] = {
    {"", false, false, Dialect::sqlite, nullptr,
     [](Run& r, const std::string& path, const ReadResult& result) {
         // A damaged file prints nothing here, as check has already named it with its problem on
         // the error stream.
         if (result.valid) print_text(r.out_, path, result, r.o_.write.no_blank);
     },
     nullptr, nullptr},
    {"--json", true, false, Dialect::sqlite, nullptr,
     [](Run& r, const std::string& path, const ReadResult& result) {
         print_json(r.out_, path, &result);
     },
     [](Run& r, const std::string& path, const std::string& problem) {
         print_json(r.out_, path, nullptr, problem);
     },
     nullptr},
    {"--jsonl", false, false, Dialect::sqlite, nullptr,
     [](Run& r, const std::string& path, const ReadResult& result) {
         write_jsonl(r.out_, path, &result, {}, r.o_.write);
     },
     [](Run& r, const std::string& path, const std::string& problem) {
         write_jsonl(r.out_, path, nullptr, problem, r.o_.write);
     },
     nullptr},
    {"--csv", false, false, Dialect::sqlite,
     [](Run& r) {
         // Written before any file is read, so a run without a single valid submission file still
         // gives a CSV with its header.
         write_csv_header(r.out_, r.o_.write);
         return true;
     },
     [](Run& r, const std::string& path, const ReadResult& result) {
         if (result.valid && result.kind == FileKind::submission)
             write_csv_row(r.out_, path, result, r.facts_.sha256, r.o_.write);
         else if (result.valid)
             r.err_ << "vantoly-read: " << safe_name(path)
                    << ": a saved application, not a submission file: not in the CSV\n";
     },
     nullptr, nullptr},
    {"--summary", false, false, Dialect::sqlite, nullptr,
     [](Run& r, const std::string& path, const ReadResult& result) {
         write_summary(r.out_, path, &result, {}, r.o_.show_ssn);
     },
     [](Run& r, const std::string& path, const std::string& problem) {
         write_summary(r.out_, path, nullptr, problem, false);
     },
     nullptr},
    {"--sqlite", false, true, Dialect::sqlite,
     [](Run& r) { return r.open_database(Dialect::sqlite); },
     [](Run& r, const std::string& path, const ReadResult& result) { r.load(path, result); },
     nullptr, [](Run& r) { r.commit_database(); }},
    {"--postgresql", false, true, Dialect::postgresql,
     [](Run& r) { return r.open_database(Dialect::postgresql); },
     [](Run& r, const std::string& path, const ReadResult& result) { r.load(path, result); },
     nullptr, [](Run& r) { r.commit_database(); }},
};

// Prepares what the whole run needs: the code tables, then the rejects file, then the format's own
// start. The database or the CSV header comes last, so neither is touched when the tables or the
// rejects file fail.
bool Run::start() {
    if (!o_.no_descriptions) {
        default_data_ = o_.data.empty() ? program_data_source() : o_.data;
        std::error_code ec;
        // CAMPUS.TXT stands for the whole set of tables. With --tables-beside-files its absence is
        // no error here, because each folder of files may bring its own tables.
        if (!o_.tables_beside_files &&
            (default_data_.empty() || !fs::exists(fs::path(default_data_) / "CAMPUS.TXT", ec))) {
            err_ << "vantoly-read: no code tables found"
                 << (default_data_.empty() ? std::string(" (no installed program diskette)")
                                           : " in " + safe_name(default_data_))
                 << ": give the folder that holds them with --data=DIR, or read without "
                    "descriptions with --no-descriptions\n";
            return false;
        }
    }
    if (!o_.rejects.empty()) {
        rejects_file_ = std::make_unique<FileOutput>();
        std::string error;
        if (!rejects_file_->open(o_.rejects, o_.force, error)) {
            err_ << "vantoly-read: " << safe_name(o_.rejects) << ": " << error << "\n";
            return false;
        }
        rejects_stream_ = std::make_unique<std::ostream>(rejects_file_.get());
        rejects_ = rejects_stream_.get();
    }
    return o_.format->start == nullptr || o_.format->start(*this);
}

// Shows the progress line at most twice a second. The last call skips that limit, to show the
// final counts and end the line, but does nothing if no line was ever shown.
void Run::tick(bool last) {
    if (!o_.progress) return;
    const auto now = std::chrono::steady_clock::now();
    if (!last && now - shown_ < std::chrono::milliseconds(500)) return;
    if (last && !progress_shown_) return;
    shown_ = now;
    progress_shown_ = true;
    const double seconds = std::chrono::duration<double>(now - began_).count();
    char line[160];
    // The carriage return writes over the line before it, and the spaces at the end cover what a
    // longer line may have left. The size given to snprintf keeps the text within the array.
    std::snprintf(line, sizeof line, "\rvantoly-read: %zu files, %.0f a second, %zu rejected   ",
                  files_, seconds > 0 ? static_cast<double>(files_) / seconds : 0.0, rejects_seen_);
    err_ << line << (last ? "\n" : "") << std::flush;
}

// Ends the progress line first, so the messages that follow start on a line of their own, then
// lets the format finish, which for a database is the commit, and then writes the totals.
void Run::finish() {
    tick(true);
    if (o_.format->finish != nullptr) o_.format->finish(*this);
    if (program_files_ > 0)
        err_ << "vantoly-read: " << program_files_
             << " files of the program's own (code tables, help, marks, temporary files) "
                "skipped\n";
    if (mistyped_ > 0)
        err_ << "vantoly-read: " << mistyped_ << " values did not read as their fields' types\n";
    // The map is ordered, so the tables are listed by name, whatever the order in which the files
    // brought up their codes.
    for (const auto& [table, n] : not_found_)
        err_ << "vantoly-read: " << table << ": " << n << " codes not found\n";
    if (rejects_file_) {
        std::string error;
        // The stream hands over its characters first; close then writes the buffer and reports a
        // failure. A rejects file that is incomplete makes the status 2.
        rejects_stream_->flush();
        if (!rejects_file_->close(error)) {
            err_ << "vantoly-read: " << safe_name(o_.rejects) << ": " << error << "\n";
            usage_ = true;
        }
    }
}

// Takes one path from the command line or from a folder. Standard input and regular files are read
// whole and go to check, a folder goes to folder, which calls back here for its entries, and the
// rest goes to unreadable.
void Run::input(const std::string& path) {
    if (db_failed_) return;
    facts_ = FileFacts{};
    facts_.path = path;
    if (path == "-") {
        std::string problem;
        if (!read_all(STDIN_FILENO, buffer_, bytes_, problem)) return unreadable(path, problem);
        // Standard input has no folder, so the current one stands in when tables are looked for
        // beside files, and there is no modification time to record.
        return check(path, ".", nullptr);
    }
    // Nothing but a regular file is opened, without waiting on it.
    const int fd = open_regular_for_reading(path);
    // The opening function tells a folder by EISDIR and another kind of path by ENODEV. Both are
    // tested before the general case, so that the messages can say what the path is.
    if (fd < 0 && errno == EISDIR) {
        if (!o_.recursive) return unreadable(path, "is a folder (-r reads the files in it)");
        return folder(path);
    }
    if (fd < 0 && errno == ENODEV)
        return unreadable(path, "is " + describe_path_type(path) + ", not a file");
    if (fd < 0) return unreadable(path, "cannot open: " + reason(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        // Saved before the descriptor is closed, because closing may change errno.
        const int e = errno;
        ::close(fd);
        return unreadable(path, "cannot open: " + reason(e));
    }
    std::string problem;
    const bool ok = read_all(fd, buffer_, bytes_, problem);
    ::close(fd);
    if (!ok) return unreadable(path, problem);
    const fs::path parent = fs::path(path).parent_path();
    check(path, parent.empty() ? "." : parent.string(), &st);
}

// The folder's entries are read one at a time, in the order the folder lists them,
// so that memory stays the same however many files it holds.
void Run::folder(const std::string& path) {
    // Avoids a doubled slash: "a" and "a/" both give "a/name".
    const std::string prefix = path.ends_with('/') ? path : path + "/";
    // A save the program did not finish: the files its marker names are read in place
    // of the old ones, as the program rolls them forward when it next runs; the
    // program's other temporary files and the marker are never applications.
    std::vector<std::string> pending_temps;
    const std::vector<std::string> replaced =
        pending_replacement(path, diskette_files, pending_temps);
    if (!replaced.empty())
        err_ << "vantoly-read: " << safe_name(path)
             << ": a save that did not finish: the program rolls it forward when it next runs; "
                "read as it will be\n";
    const auto listed = [](const std::vector<std::string>& names, std::string_view name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    std::string entry;
    const std::string problem =
        for_each_entry(path, [&](std::string_view name, bool link_to_folder) {
            // The walk itself is not broken off after a database failure; the entries still to
            // come are merely passed over.
            if (db_failed_) return;
            // The old file is left out because its replacement, listed in pending_temps, is read
            // from the same folder; reading both would give the application twice.
            if (listed(replaced, name)) return;
            // The save's marker and its leftovers are counted with the program's own files.
            if (name == commit_marker_name ||
                (is_program_temporary(name, diskette_files) && !listed(pending_temps, name))) {
                ++program_files_;
                return;
            }
            // A link to a folder is not followed, so that no walk goes round in circles.
            if (link_to_folder) return;
            entry = prefix;
            entry += name;
            // The program's own files on a program diskette are not applications; one of
            // them that has an application's length is read all the same.
            std::uint64_t size = 0;
            // The length decides over the name: "notes.txt" with the length of a submission file
            // is read, with another length it is counted as skipped. This applies to folders only,
            // as a file named on the command line goes to input directly.
            if (path_kind(entry, &size) == PathKind::regular && program_data_file(name) &&
                size != submission_file_size && size != saved_application_size) {
                ++program_files_;
                return;
            }
            input(entry);
        });
    if (!problem.empty()) unreadable(path, "cannot read the folder: " + problem);
}

// The reference stays good for the rest of the run, since entries of tables_ are never removed. An
// empty data folder is allowed and gives Tables without descriptions.
Tables& Run::tables_for(const std::string& folder) {
    // One empty set for --no-descriptions, whose lookups find nothing and give no warnings.
    static Tables none("");
    if (o_.no_descriptions) return none;
    std::string data = default_data_;
    if (o_.tables_beside_files) {
        auto known = folder_data_.find(folder);
        if (known == folder_data_.end()) {
            std::error_code ec;
            const bool beside = fs::exists(fs::path(folder) / "CAMPUS.TXT", ec);
            if (beside)
                err_ << "vantoly-read: the descriptions of the files in " << safe_name(folder)
                     << " come from the code tables beside them\n";
            // Stored for both outcomes, so a folder without tables is not searched again for its
            // next file.
            known = folder_data_.emplace(folder, beside ? folder : default_data_).first;
        }
        data = known->second;
    }
    auto t = tables_.find(data);
    if (t == tables_.end()) t = tables_.emplace(data, std::make_unique<Tables>(data)).first;
    return *t->second;
}

// Writes the line for --rejects, and nothing without that option. Size and checksum are null for a
// file that was never read.
void Run::reject(const std::string& path, const std::string& why) {
    if (rejects_ == nullptr) return;
    // Most formats do not need a checksum for every file, so it is worked out only now. This
    // relies on bytes_ still holding the rejected file.
    if (facts_.sha256.empty() && facts_.size_known) facts_.sha256 = sha256_hex(bytes_);
    *rejects_ << "{\"file\":" << json_string(safe_name(path, true)) << ",\"size\":";
    if (facts_.size_known)
        *rejects_ << facts_.size;
    else
        *rejects_ << "null";
    *rejects_ << ",\"sha256\":";
    if (facts_.sha256.empty())
        *rejects_ << "null";
    else
        *rejects_ << "\"" << facts_.sha256 << "\"";
    *rejects_ << ",\"reason\":" << json_string(shown(why)) << "}\n";
}

// For a path whose contents could not be had. It makes the status 2, tells the error stream, the
// format, the rejects file and the database, and then lets the run go on with the next path.
void Run::unreadable(const std::string& path, const std::string& problem) {
    usage_ = true;
    ++files_;
    ++rejects_seen_;
    tick();
    err_ << "vantoly-read: " << safe_name(path) << ": " << problem << "\n";
    if (o_.format->unreadable != nullptr) o_.format->unreadable(*this, path, problem);
    reject(path, problem);
    ++counts_.skipped;
    std::string error;
    if (db_ && !db_failed_ && !db_->reject(facts_, problem, error)) database_failed(error);
}

// The warnings of a valid file: values that do not read as their types, codes its
// tables do not have, a record of another version. With --strict the first makes the
// file a reject.
void Run::warn(const std::string& path, ReadResult& result) {
    const Shape& shape = shape_for(result.kind);
    // Types and fields are matched by position below, so lists of different lengths cannot be
    // paired, and reading past the shorter one would be out of range.
    if (result.fields.size() != shape.types.size()) return;
    std::string first;
    auto note = [&](const std::string& what) {
        err_ << "vantoly-read: " << safe_name(path) << ": warning: " << what << "\n";
        if (first.empty()) first = what;
    };
    for (std::size_t i = 0; i < result.fields.size(); ++i) {
        const ReadField& f = result.fields[i];
        const ValueType type = shape.types[i];
        if (type == ValueType::code) {
            if (f.lookup == Lookup::not_in_table || f.lookup == Lookup::table_missing) {
                // The table name is copied into the key, because the field holds only a view of
                // it.
                ++not_found_[std::string(f.table)];
                note(f.name + ": the code \"" +
                     shown(f.value.substr(0, f.value.find_last_not_of(' ') + 1)) + "\" is " +
                     (f.lookup == Lookup::table_missing ? "of a table that is missing ("
                                                        : "not in its table (") +
                     std::string(f.table) + ")");
            }
            continue;
        }
        // Free text can hold any characters, so there is nothing to read it as.
        if (type == ValueType::text) continue;
        if (typed_value(f, type).mistyped) {
            ++mistyped_;
            note(f.name + ": \"" + shown(f.value) + "\" is not " + type_description(type) +
                 " (no value in a database)");
        }
    }
    if (result.kind == FileKind::submission && !result.fields.empty() &&
        result.fields[0].name == "version" && result.fields[0].value != "2.00")
        note("the record's version is \"" + shown(result.fields[0].value) +
             "\", not 2.00: it may be read wrong");
    if (o_.strict && !first.empty()) {
        result.valid = false;
        result.problem = first + " (--strict)";
    }
}

// Checks the bytes just read and sends the outcome everywhere it is needed. The reader is chosen
// by length, then come the warnings, then the counts and the report of damage, and last the
// format's hook. `st` is null for standard input.
void Run::check(const std::string& path, const std::string& folder, const struct stat* st) {
    facts_.size = bytes_.size();
    facts_.size_known = true;
    if (st != nullptr) facts_.mtime = st->st_mtime;
    // The checksum of every file is needed only by the CSV and the databases.
    if (o_.format->database || o_.format->option == "--csv") facts_.sha256 = sha256_hex(bytes_);
    // One result for every file: its fields' texts keep their room.
    ReadResult& result = result_;
    const std::string name = lower(fs::path(path).filename().string());
    // The length goes before the name: 4691 bytes are read as a saved application even if the file
    // is called ovkapp.dat.
    if (bytes_.size() == saved_application_size) {
        result = read_saved(bytes_);
    } else if (bytes_.size() == submission_file_size) {
        read_submission(bytes_, tables_for(folder), result);
    } else {
        // Neither length: the name says which the file was meant to be.
        const bool saved = name == saved_file_name;
        // The result is shared by all files, so without this the fields and problem of the file
        // before would show up in this one when it is too long to be read.
        result = ReadResult{};
        result.kind = saved ? FileKind::saved : FileKind::submission;
        if (bytes_.size() > read_limit) {
            result.problem = std::string("the file is far too long for ") +
                             (saved ? "a saved application" : "a submission file");
        } else {
            // The reader is called in spite of the wrong length, so that its own check gives the
            // problem to report.
            if (saved)
                result = read_saved(bytes_);
            else
                read_submission(bytes_, tables_for(folder), result);
        }
    }
    // Must come before the counts below: under --strict it may turn a valid file into a damaged
    // one.
    if (result.valid) warn(path, result);
    ++files_;
    if (!result.valid) ++rejects_seen_;
    tick();
    if (!result.valid) {
        damaged_ = true;
        err_ << "vantoly-read: " << safe_name(path) << ": damaged " << kind_name(result.kind)
             << ": " << shown(result.problem) << "\n";
        reject(path, "damaged " + std::string(kind_name(result.kind)) + ": " + result.problem);
        // With a database, load counts the file; counting it here too would give it twice in the
        // closing line.
        if (!o_.format->database) ++counts_.rejected;
    }
    o_.format->file(*this, path, result);
}

// The value of an option given as --name=VALUE or --name VALUE.
std::optional<std::string> option_value(const std::vector<std::string>& args, std::size_t& i,
                                        std::string_view name, bool& missing) {
    const std::string& a = args[i];
    if (a == name) {
        if (i + 1 >= args.size()) {
            missing = true;
            return std::string();
        }
        return args[++i];
    }
    // The '=' must follow the name directly, so "--datapackage=x" is not taken for "--data" with a
    // value.
    if (a.size() > name.size() && a.starts_with(name) && a[name.size()] == '=')
        return a.substr(name.size() + 1);
    return std::nullopt;
}

// The format an argument chooses, with the database it names; null for any other
// argument.
const Format* format_option(const std::vector<std::string>& args, std::size_t& i, Options& o,
                            bool& missing) {
    for (const Format& f : formats) {
        if (f.option.empty()) continue;
        if (!f.database) {
            if (args[i] == f.option) return &f;
            continue;
        }
        if (auto v = option_value(args, i, f.option, missing)) {
            // PostgreSQL's empty conninfo takes the PG* environment variables.
            missing = missing || (v->empty() && f.dialect != Dialect::postgresql);
            o.database = *v;
            return &f;
        }
    }
    return nullptr;
}

}  // namespace

// Reads the arguments in order, refuses combinations that do not go together, and only then
// creates files. --help, --version and --schema answer at once and return, before later arguments
// or combinations are looked at.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Options o;
    o.format = &formats[0];
    bool options_ended = false;
    int chosen = 0;
    bool masked = false, omitted = false;
    int pivot_years = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        bool missing = false;
        // A lone "-" is standard input, and after "--" everything is an input, even a name that
        // begins with a dash. Emptiness is tested before the first character is looked at.
        if (options_ended || a.empty() || a[0] != '-' || a == "-") {
            o.inputs.push_back(a);
        } else if (a == "--") {
            options_ended = true;
        } else if (a == "--help" || a == "-h") {
            out << usage;
            return 0;
        } else if (a == "--version" || a == "-V") {
            out << version_text("vantoly-read");
            return 0;
        } else if (const Format* f = format_option(args, i, o, missing)) {
            if (missing)
                return refuse(err, "option '" + std::string(f->option) + "' needs a value");
            if (f->database && !database_available(f->dialect))
                return refuse(
                    err, std::string(f->option) + ": this vantoly-read was built without " +
                             (f->dialect == Dialect::postgresql ? "PostgreSQL (libpq)" : "SQLite"));
            o.format = f;
            // Counts options, not different formats, so giving the same one twice is refused as
            // well.
            ++chosen;
        } else if (a == "--no-blank") {
            o.write.no_blank = true;
        } else if (a == "--show-ssn") {
            o.show_ssn = true;
        } else if (a == "--mask-ssn") {
            masked = true;
            o.write.ssn = SsnShown::masked;
        } else if (a == "--omit-ssn") {
            omitted = true;
            o.write.ssn = SsnShown::omitted;
        } else if (a == "--csv-raw") {
            o.write.csv_raw = true;
        } else if (a == "--strict") {
            o.strict = true;
        } else if (a == "--force") {
            o.force = true;
        } else if (a == "--dry-run") {
            o.dry_run = true;
        } else if (a == "--no-descriptions") {
            o.no_descriptions = true;
        } else if (a == "--tables-beside-files") {
            o.tables_beside_files = true;
        } else if (a == "--progress") {
            // Without a terminal the option is accepted but has no effect, so carriage returns do
            // not end up in a log.
            o.progress = ::isatty(STDERR_FILENO) == 1;
        } else if (auto p = option_value(args, i, "--century-pivot", missing)) {
            char* end = nullptr;
            const long pivot = missing ? -1 : std::strtol(p->c_str(), &end, 10);
            // `end` stays null when the value was missing, and must otherwise be at the end of the
            // text: "30x" is refused. By the rule in the help, 30 reads 29 as 2029 and 30 as 1930,
            // and 100 puts every year in 20YY.
            if (p->empty() || end == nullptr || *end != '\0' || pivot < 0 || pivot > 100)
                return refuse(err, "--century-pivot: give a two-digit year, 0 to 100");
            pivot_years = static_cast<int>(pivot);
        } else if (a == "-r" || a == "--recursive") {
            o.recursive = true;
        } else if (auto v = option_value(args, i, "--data", missing)) {
            if (missing || v->empty()) return refuse(err, "option '--data' needs a value");
            o.data = *v;
        } else if (auto out_file = option_value(args, i, "--output", missing)) {
            if (missing || out_file->empty()) return refuse(err, "option '--output' needs a value");
            o.output = *out_file;
        } else if (auto package = option_value(args, i, "--datapackage", missing)) {
            if (missing || package->empty())
                return refuse(err, "option '--datapackage' needs a value");
            o.datapackage = *package;
        } else if (auto rejects = option_value(args, i, "--rejects", missing)) {
            if (missing || rejects->empty()) return refuse(err, "option '--rejects' needs a value");
            o.rejects = *rejects;
        } else if (auto w = option_value(args, i, "--wait", missing)) {
            char* end = nullptr;
            const long seconds = missing ? -1 : std::strtol(w->c_str(), &end, 10);
            // A number too large for a long comes back from strtol as the largest long, which the
            // upper limit of one day refuses.
            if (w->empty() || end == nullptr || *end != '\0' || seconds < 0 || seconds > 86400)
                return refuse(err, "--wait: give the seconds to wait, 0 to 86400");
            o.wait_seconds = static_cast<int>(seconds);
        } else if (auto s = option_value(args, i, "--schema", missing)) {
            if (*s == "sqlite") {
                out << schema_sql(Dialect::sqlite);
                return 0;
            }
            if (*s == "postgresql") {
                out << schema_sql(Dialect::postgresql);
                return 0;
            }
            return refuse(err, "--schema: the dialect is sqlite or postgresql");
        } else {
            return refuse(err, "unknown option '" + a + "'");
        }
    }
    if (chosen > 1) {
        std::string names;
        for (const Format& f : formats) {
            if (f.option.empty()) continue;
            // The last name gets " and " before it by its place in the table, which works as long
            // as the last row has an option.
            names += names.empty() ? "" : &f == &formats[std::size(formats) - 1] ? " and " : ", ";
            names += f.option;
        }
        return refuse(err, "choose one of " + names);
    }
    if (o.inputs.empty()) return refuse(err, "no file given");
    // A single folder may hold many files, so -r is refused here even with one input.
    if (o.format->one_file && (o.inputs.size() > 1 || o.recursive))
        return refuse(err, "--json lists one file; --jsonl writes one line for each of many");
    if (masked && omitted) return refuse(err, "choose one of --mask-ssn and --omit-ssn");
    if (!o.datapackage.empty() && o.format->option != "--csv")
        return refuse(err, "--datapackage describes the output of --csv");
    if (o.no_descriptions && (!o.data.empty() || o.tables_beside_files))
        return refuse(err,
                      "--no-descriptions reads no tables: leave out --data and "
                      "--tables-beside-files");
    // A plain --wait=0 is let through with any format, as it is the same as the default.
    if ((o.dry_run || o.wait_seconds > 0) && !o.format->database)
        return refuse(err, "--dry-run and --wait go with --sqlite or --postgresql");
    // The error code makes the test return false instead of throwing when the path cannot be
    // examined, so such a folder gets the same message.
    if (std::error_code ec; !o.data.empty() && !fs::is_directory(o.data, ec))
        return refuse(err, "--data: '" + safe_name(o.data) + "' is not a folder");

    // Set before any file is read, so that one rule for two-digit years holds for all files of the
    // run.
    set_century_pivot(pivot_years);
    if (!o.datapackage.empty()) {
        // The CSV it describes sits beside it, under the --output name.
        FileOutput package;
        std::string error;
        std::ostream to(&package);
        // Only the file name goes into the package, without its folder. When the CSV goes to
        // standard output, a fixed name is used instead.
        const std::string csv = o.output.empty() ? std::string("applications.csv")
                                                 : fs::path(o.output).filename().string();
        if (package.open(o.datapackage, o.force, error)) {
            write_datapackage(to, csv, o.write);
            to.flush();
        }
        // A failed open has already set `error`, so close is called only for a package that was
        // opened, and its failure is reported by the same message.
        if (!error.empty() || !package.close(error)) {
            err << "vantoly-read: " << safe_name(o.datapackage) << ": " << error << "\n";
            return status_usage;
        }
    }
    // The output goes to a private file when one is named.
    FileOutput file;
    std::ostream to_file(&file);
    if (!o.output.empty()) {
        std::string error;
        if (!file.open(o.output, o.force, error)) {
            err << "vantoly-read: " << safe_name(o.output) << ": " << error << "\n";
            return status_usage;
        }
    }
    std::ostream& sink = o.output.empty() ? out : to_file;
    // Stays at 2 when start fails, since finish and status are then not called.
    int status = status_usage;
    {
        Run r(o, sink, err);
        if (r.start()) {
            for (const std::string& input : o.inputs) r.input(input);
            r.finish();
            status = r.status();
        }
    }
    // The Run has ended by now, so its last lines are in the sink and can be flushed before the
    // file is closed.
    sink.flush();
    if (!o.output.empty()) {
        std::string error;
        // A failed write to the output overrides the status of the run: files that were all valid
        // still end with 2 if their listing is incomplete.
        if (!file.close(error)) {
            err << "vantoly-read: " << safe_name(o.output) << ": " << error << "\n";
            return status_usage;
        }
    } else if (!out) {
        err << "vantoly-read: cannot write the output\n";
        return status_usage;
    }
    return status;
}

}  // namespace vantoly_read
