// SPDX-License-Identifier: MIT
// The command line: every input (files, folders with -r, standard input) opened
// safely, classified by its content, checked, and written in the chosen form as it
// is read, so that memory stays the same whatever the number of files.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>

#include "database.h"
#include "output.h"
#include "platform/install_paths.h"
#include "platform/options.h"
#include "reader.h"
#include "sha256.h"
#include "storage/saved_file.h"
#include "storage/submission_file.h"

namespace vantoly_read {

namespace {

namespace fs = std::filesystem;

constexpr int status_damaged = 1;
constexpr int status_usage = 2;

const char* usage =
    "Usage: vantoly-read [OPTION]... FILE|DIR|-...\n"
    "Check submission files (ovkapp.dat) and saved applications (saved) and list\n"
    "them field by field, as JSON lines, as CSV, as a summary, or load them into a\n"
    "database. A - reads standard input.\n"
    "\n"
    "      --data=DIR     the folder with the code tables (default: the folder of each\n"
    "                     file when it holds CAMPUS.TXT, else the installed program\n"
    "                     diskette)\n"
    "  -r, --recursive    read the files in the folders named, and in their folders\n"
    "      --json         write the listing of one file as one JSON object\n"
    "      --jsonl        write one JSON object per file, one per line, with typed values\n"
    "      --csv          write one CSV row per valid submission file, after a header\n"
    "      --summary      write one line per file: campus, term, name, date of birth,\n"
    "                     major, payment and the last four digits of the SSN\n"
    "      --show-ssn     show the whole social security number in the summary\n"
    "      --no-blank     leave out blank fields (listing and JSON lines)\n"
    "      --sqlite=DB    load every valid submission file into the SQLite database DB\n"
    "                     (created with mode 0600), all in one transaction\n"
    "      --schema=DIALECT  write the database schema (sqlite or postgresql) and exit\n"
    "  -h, --help         show this help and exit\n"
    "  -V, --version      show the version, copyright and license, and exit\n"
    "\n"
    "A file of 4691 bytes is read as a saved application, one of 3231 bytes as a\n"
    "submission file; any other length is damaged.\n"
    "\n"
    "Exit status: 0 when every file was valid, 1 when any was damaged (each is named\n"
    "with its first problem), 2 for a wrong command line, a path that cannot be read,\n"
    "or a database that fails.\n";

int refuse(std::ostream& err, const std::string& message) {
    err << "vantoly-read: " << message << "\nTry 'vantoly-read --help' for more information.\n";
    return status_usage;
}

struct Format;

struct Options {
    const Format* format = nullptr;
    bool recursive = false;
    bool no_blank = false;
    bool show_ssn = false;
    std::string data;
    std::string database;
    std::vector<std::string> inputs;
};

// At most this many bytes are read: anything longer is not one of the two files.
constexpr std::size_t read_limit = 65536;

std::string reason(int error) {
    return std::strerror(error);
}

const char* type_name(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// Reads all of an open file, at most read_limit + 1 bytes, into `buffer` (kept from
// file to file); `bytes` is what was read.
bool read_all(int fd, std::vector<char>& buffer, std::string_view& bytes, std::string& problem) {
    buffer.resize(read_limit + 1);
    std::size_t got = 0;
    while (got < buffer.size()) {
        const ssize_t n = ::read(fd, buffer.data() + got, buffer.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            problem = "cannot read: " + reason(errno);
            return false;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    bytes = std::string_view(buffer.data(), got);
    return true;
}

class Run {
  public:
    Run(const Options& o, std::ostream& out, std::ostream& err) : o_(o), out_(out), err_(err) {}

    bool start();

    void input(const std::string& path) {
        if (path == "-") {
            std::string problem;
            if (!read_all(STDIN_FILENO, buffer_, bytes_, problem)) return unreadable(path, problem);
            return check(path, ".");
        }
        const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) return unreadable(path, "cannot open: " + reason(errno));
        struct stat st {};
        if (::fstat(fd, &st) != 0) {
            const int e = errno;
            ::close(fd);
            return unreadable(path, "cannot open: " + reason(e));
        }
        if (S_ISDIR(st.st_mode)) {
            ::close(fd);
            if (!o_.recursive) return unreadable(path, "is a folder (-r reads the files in it)");
            return folder(path);
        }
        if (!S_ISREG(st.st_mode)) {
            ::close(fd);
            return unreadable(path, std::string("is ") + type_name(st.st_mode) + ", not a file");
        }
        std::string problem;
        const bool ok = read_all(fd, buffer_, bytes_, problem);
        ::close(fd);
        if (!ok) return unreadable(path, problem);
        const fs::path parent = fs::path(path).parent_path();
        check(path, parent.empty() ? "." : parent.string());
    }

    void finish();

    int status() const {
        if (usage_ || db_failed_) return status_usage;
        return damaged_ ? status_damaged : 0;
    }

    // What the formats' hooks use.
    const Options& o_;
    std::ostream& out_;
    std::ostream& err_;
    std::string_view bytes_;
    std::unique_ptr<Database> db_;
    bool db_failed_ = false;
    std::size_t loaded_ = 0, already_ = 0, skipped_ = 0;

    bool open_database() {
        std::string error;
        db_ = Database::open(o_.database, error);
        if (!db_) {
            err_ << "vantoly-read: " << safe_name(o_.database) << ": " << error << "\n";
            return false;
        }
        return true;
    }

    // Everything went into the database.
    void commit_database() {
        if (db_ && !db_failed_) {
            std::string error;
            if (!db_->commit(error)) {
                err_ << "vantoly-read: " << safe_name(o_.database) << ": " << error
                     << "; nothing was loaded\n";
                db_failed_ = true;
            } else {
                out_ << safe_name(o_.database) << ": " << loaded_ << " applications loaded, "
                     << already_ << " already there, " << skipped_ << " files not loaded\n";
            }
        }
    }

    void load(const std::string& path, const ReadResult& result) {
        if (db_failed_) return;
        if (!result.valid) {
            ++skipped_;
            return;
        }
        if (result.kind != FileKind::submission) {
            err_ << "vantoly-read: " << safe_name(path)
                 << ": a saved application, not a submission file: not loaded\n";
            ++skipped_;
            return;
        }
        bool added = false;
        std::string error;
        if (!db_->add(path, result, bytes_, added, error)) {
            err_ << "vantoly-read: " << safe_name(o_.database) << ": " << error
                 << "; nothing was loaded\n";
            db_failed_ = true;
            return;
        }
        ++(added ? loaded_ : already_);
    }

  private:
    // The folder's entries are read one at a time, in the order the folder lists them,
    // so that memory stays the same however many files it holds.
    void folder(const std::string& path) {
        DIR* dir = ::opendir(path.c_str());
        if (dir == nullptr) return unreadable(path, "cannot read the folder: " + reason(errno));
        const std::string prefix = path.ends_with('/') ? path : path + "/";
        std::string entry;
        for (;;) {
            errno = 0;
            const dirent* e = ::readdir(dir);
            if (e == nullptr) {
                if (errno != 0) unreadable(path, "cannot read the folder: " + reason(errno));
                break;
            }
            const std::string_view name = e->d_name;
            if (name == "." || name == "..") continue;
            entry = prefix;
            entry += name;
            bool link = e->d_type == DT_LNK;
            if (e->d_type == DT_UNKNOWN) {
                struct stat st {};
                link = ::lstat(entry.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
            }
            // A link to a folder is not followed, so that no walk goes round in circles.
            if (link) {
                struct stat target {};
                if (::stat(entry.c_str(), &target) == 0 && S_ISDIR(target.st_mode)) continue;
            }
            input(entry);
        }
        ::closedir(dir);
    }

    Tables& tables_for(const std::string& folder) {
        std::string data = o_.data;
        if (data.empty()) {
            auto known = folder_data_.find(folder);
            if (known == folder_data_.end()) {
                std::error_code ec;
                const std::string installed = installed_diskette_folder();
                const std::string chosen =
                    fs::exists(fs::path(folder) / "CAMPUS.TXT", ec) || installed.empty()
                        ? folder
                        : installed;
                known = folder_data_.emplace(folder, chosen).first;
            }
            data = known->second;
        }
        auto t = tables_.find(data);
        if (t == tables_.end()) t = tables_.emplace(data, std::make_unique<Tables>(data)).first;
        return *t->second;
    }

    void unreadable(const std::string& path, const std::string& problem);

    void check(const std::string& path, const std::string& folder) {
        ReadResult result;
        const std::string name = [&] {
            std::string n = fs::path(path).filename().string();
            std::transform(n.begin(), n.end(), n.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            return n;
        }();
        if (bytes_.size() == saved_application_size) {
            result = read_saved(bytes_);
        } else if (bytes_.size() == submission_file_size) {
            result = read_submission(bytes_, tables_for(folder));
        } else {
            // Neither length: the name says which the file was meant to be.
            const bool saved = name == saved_file_name;
            result.kind = saved ? FileKind::saved : FileKind::submission;
            if (bytes_.size() > read_limit) {
                result.problem = std::string("the file is far too long for ") +
                                 (saved ? "a saved application" : "a submission file");
            } else {
                result = saved ? read_saved(bytes_) : read_submission(bytes_, tables_for(folder));
            }
        }
        if (!result.valid) {
            damaged_ = true;
            err_ << "vantoly-read: " << safe_name(path) << ": damaged " << kind_name(result.kind)
                 << ": " << shown(result.problem) << "\n";
        }
        write_file(path, result);
    }

    void write_file(const std::string& path, const ReadResult& result);

    std::vector<char> buffer_;
    std::map<std::string, std::string> folder_data_;
    std::map<std::string, std::unique_ptr<Tables>> tables_;
    bool usage_ = false;
    bool damaged_ = false;
};

// Each output is one row: its option, whether it lists one file only or loads a
// database named by the option's value, and what it writes before the first file,
// for each file read, for each file that could not be read, and after the last.
struct Format {
    std::string_view option;  // empty for the listing, written when no option is given
    bool one_file = false;
    bool database = false;  // the option's value names a database
    bool (*start)(Run&) = nullptr;
    void (*file)(Run&, const std::string& path, const ReadResult& result) = nullptr;
    void (*unreadable)(Run&, const std::string& path, const std::string& problem) = nullptr;
    void (*finish)(Run&) = nullptr;
};

const Format formats[] = {
    {"", false, false, nullptr,
     [](Run& r, const std::string& path, const ReadResult& result) {
         if (result.valid) print_text(r.out_, path, result, r.o_.no_blank);
     },
     nullptr, nullptr},
    {"--json", true, false, nullptr,
     [](Run& r, const std::string& path, const ReadResult& result) {
         print_json(r.out_, path, &result);
     },
     [](Run& r, const std::string& path, const std::string& problem) {
         print_json(r.out_, path, nullptr, problem);
     },
     nullptr},
    {"--jsonl", false, false, nullptr,
     [](Run& r, const std::string& path, const ReadResult& result) {
         write_jsonl(r.out_, path, &result, {}, r.o_.no_blank);
     },
     [](Run& r, const std::string& path, const std::string& problem) {
         write_jsonl(r.out_, path, nullptr, problem, r.o_.no_blank);
     },
     nullptr},
    {"--csv", false, false,
     [](Run& r) {
         write_csv_header(r.out_);
         return true;
     },
     [](Run& r, const std::string& path, const ReadResult& result) {
         if (result.valid && result.kind == FileKind::submission)
             write_csv_row(r.out_, path, result, sha256_hex(r.bytes_));
         else if (result.valid)
             r.err_ << "vantoly-read: " << safe_name(path)
                    << ": a saved application, not a submission file: not in the CSV\n";
     },
     nullptr, nullptr},
    {"--summary", false, false, nullptr,
     [](Run& r, const std::string& path, const ReadResult& result) {
         write_summary(r.out_, path, &result, {}, r.o_.show_ssn);
     },
     [](Run& r, const std::string& path, const std::string& problem) {
         write_summary(r.out_, path, nullptr, problem, false);
     },
     nullptr},
    {"--sqlite", false, true, [](Run& r) { return r.open_database(); },
     [](Run& r, const std::string& path, const ReadResult& result) { r.load(path, result); },
     nullptr, [](Run& r) { r.commit_database(); }},
};

bool Run::start() {
    return o_.format->start == nullptr || o_.format->start(*this);
}

void Run::finish() {
    if (o_.format->finish != nullptr) o_.format->finish(*this);
}

void Run::unreadable(const std::string& path, const std::string& problem) {
    usage_ = true;
    err_ << "vantoly-read: " << safe_name(path) << ": " << problem << "\n";
    if (o_.format->unreadable != nullptr) o_.format->unreadable(*this, path, problem);
    ++skipped_;
}

void Run::write_file(const std::string& path, const ReadResult& result) {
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
            missing = missing || v->empty();
            o.database = *v;
            return &f;
        }
    }
    return nullptr;
}

}  // namespace

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Options o;
    o.format = &formats[0];
    bool options_ended = false;
    int chosen = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        bool missing = false;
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
            if (f->database && !database_available())
                return refuse(
                    err, std::string(f->option) + ": this vantoly-read was built without SQLite");
            o.format = f;
            ++chosen;
        } else if (a == "--no-blank") {
            o.no_blank = true;
        } else if (a == "--show-ssn") {
            o.show_ssn = true;
        } else if (a == "-r" || a == "--recursive") {
            o.recursive = true;
        } else if (auto v = option_value(args, i, "--data", missing)) {
            if (missing || v->empty()) return refuse(err, "option '--data' needs a value");
            o.data = *v;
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
            names += names.empty() ? "" : &f == &formats[std::size(formats) - 1] ? " and " : ", ";
            names += f.option;
        }
        return refuse(err, "choose one of " + names);
    }
    if (o.inputs.empty()) return refuse(err, "no file given");
    if (o.format->one_file && (o.inputs.size() > 1 || o.recursive))
        return refuse(err, "--json lists one file; --jsonl writes one line for each of many");
    if (std::error_code ec; !o.data.empty() && !fs::is_directory(o.data, ec))
        return refuse(err, "--data: '" + safe_name(o.data) + "' is not a folder");

    Run r(o, out, err);
    if (!r.start()) return status_usage;
    for (const std::string& input : o.inputs) r.input(input);
    r.finish();
    out.flush();
    return r.status();
}

}  // namespace vantoly_read
