// SPDX-License-Identifier: MIT
// The command line: every input (files, folders with -r, standard input) opened
// safely, classified by its content, checked, and written in the chosen form as it
// is read, so that memory stays the same whatever the number of files.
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
#include "platform/folders.h"
#include "platform/host_files.h"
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

enum class Format { text, json, jsonl, csv, summary, sqlite };

struct Options {
    Format format = Format::text;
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

// Reads all of an open file, at most read_limit + 1 bytes, into `buffer` (kept from
// file to file); `bytes` is what was read.
bool read_all(int fd, std::vector<char>& buffer, std::string_view& bytes, std::string& problem) {
    buffer.resize(read_limit + 1);
    std::size_t got = 0;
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
    bytes = std::string_view(buffer.data(), got);
    return true;
}

class Run {
  public:
    Run(const Options& o, std::ostream& out, std::ostream& err) : o_(o), out_(out), err_(err) {}

    bool start() {
        if (o_.format == Format::csv) write_csv_header(out_);
        if (o_.format == Format::sqlite) {
            std::string error;
            db_ = Database::open(o_.database, error);
            if (!db_) {
                err_ << "vantoly-read: " << safe_name(o_.database) << ": " << error << "\n";
                return false;
            }
        }
        return true;
    }

    void input(const std::string& path) {
        if (path == "-") {
            std::string problem;
            if (!read_all(STDIN_FILENO, buffer_, bytes_, problem)) return unreadable(path, problem);
            return check(path, ".");
        }
        // Nothing but a regular file is opened, without waiting on it.
        const int fd = open_regular_for_reading(path);
        if (fd < 0 && errno == EISDIR) {
            if (!o_.recursive) return unreadable(path, "is a folder (-r reads the files in it)");
            return folder(path);
        }
        if (fd < 0 && errno == ENODEV)
            return unreadable(path, "is " + describe_path_type(path) + ", not a file");
        if (fd < 0) return unreadable(path, "cannot open: " + reason(errno));
        std::string problem;
        const bool ok = read_all(fd, buffer_, bytes_, problem);
        ::close(fd);
        if (!ok) return unreadable(path, problem);
        const fs::path parent = fs::path(path).parent_path();
        check(path, parent.empty() ? "." : parent.string());
    }

    // Everything went into the database: true when the run may end well.
    bool finish() {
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
        return !db_failed_;
    }

    int status() const {
        if (usage_ || db_failed_) return status_usage;
        return damaged_ ? status_damaged : 0;
    }

  private:
    // The folder's entries are read one at a time, in the order the folder lists them,
    // so that memory stays the same however many files it holds.
    void folder(const std::string& path) {
        const std::string prefix = path.ends_with('/') ? path : path + "/";
        std::string entry;
        const std::string problem =
            for_each_entry(path, [&](std::string_view name, bool link_to_folder) {
                // A link to a folder is not followed, so that no walk goes round in circles.
                if (link_to_folder) return;
                entry = prefix;
                entry += name;
                input(entry);
            });
        if (!problem.empty()) unreadable(path, "cannot read the folder: " + problem);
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

    void unreadable(const std::string& path, const std::string& problem) {
        usage_ = true;
        err_ << "vantoly-read: " << safe_name(path) << ": " << problem << "\n";
        if (o_.format == Format::jsonl) write_jsonl(out_, path, nullptr, problem, o_.no_blank);
        if (o_.format == Format::summary) write_summary(out_, path, nullptr, problem, false);
        if (o_.format == Format::json) {
            // The one file of --json has no listing: its object says why.
            out_ << "{\"file\": " << json_string(safe_name(path, true))
                 << ", \"kind\": null, \"valid\": false, \"problem\": "
                 << json_string(shown(problem)) << ", \"fields\": []}\n";
        }
        ++skipped_;
    }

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
        switch (o_.format) {
            case Format::text:
                if (result.valid) print_text(out_, path, result, o_.no_blank);
                break;
            case Format::json:
                print_json(out_, path, result);
                break;
            case Format::jsonl:
                write_jsonl(out_, path, &result, {}, o_.no_blank);
                break;
            case Format::summary:
                write_summary(out_, path, &result, {}, o_.show_ssn);
                break;
            case Format::csv:
                if (result.valid && result.kind == FileKind::submission)
                    write_csv_row(out_, path, result, sha256_hex(bytes_));
                else if (result.valid)
                    err_ << "vantoly-read: " << safe_name(path)
                         << ": a saved application, not a submission file: not in the CSV\n";
                break;
            case Format::sqlite:
                load(path, result);
                break;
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

    const Options& o_;
    std::ostream& out_;
    std::ostream& err_;
    std::vector<char> buffer_;
    std::string_view bytes_;
    std::map<std::string, std::string> folder_data_;
    std::map<std::string, std::unique_ptr<Tables>> tables_;
    std::unique_ptr<Database> db_;
    bool usage_ = false;
    bool damaged_ = false;
    bool db_failed_ = false;
    std::size_t loaded_ = 0, already_ = 0, skipped_ = 0;
};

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

}  // namespace

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Options o;
    bool options_ended = false;
    int formats = 0;
    auto format = [&](Format f) {
        o.format = f;
        ++formats;
    };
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
        } else if (a == "--json") {
            format(Format::json);
        } else if (a == "--jsonl") {
            format(Format::jsonl);
        } else if (a == "--csv") {
            format(Format::csv);
        } else if (a == "--summary") {
            format(Format::summary);
        } else if (a == "--no-blank") {
            o.no_blank = true;
        } else if (a == "--show-ssn") {
            o.show_ssn = true;
        } else if (a == "-r" || a == "--recursive") {
            o.recursive = true;
        } else if (auto v = option_value(args, i, "--data", missing)) {
            if (missing || v->empty()) return refuse(err, "option '--data' needs a value");
            o.data = *v;
        } else if (auto d = option_value(args, i, "--sqlite", missing)) {
            if (missing || d->empty()) return refuse(err, "option '--sqlite' needs a value");
            if (!database_available())
                return refuse(err, "--sqlite: this vantoly-read was built without SQLite");
            o.database = *d;
            format(Format::sqlite);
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
    if (formats > 1)
        return refuse(err, "choose one of --json, --jsonl, --csv, --summary and --sqlite");
    if (o.inputs.empty()) return refuse(err, "no file given");
    if (o.format == Format::json && (o.inputs.size() > 1 || o.recursive))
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
