// SPDX-License-Identifier: MIT
// The direct PostgreSQL load: every file of a run copied into the session's own
// temporary tables, then moved into the tables in one transaction, a record already
// there (its SHA-256) left as it is, so that any number of loads may run at once.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "database.h"
#include "db_layout.h"
#include "output.h"

#ifdef VANTOLY_HAVE_POSTGRESQL
#include <libpq-fe.h>
#endif

namespace vantoly_read {

// Loads many files over one PostgreSQL connection and counts what became of them. Opening
// connects, brings the schema and code tables up to date in a transaction of its own, then begins
// a second transaction that holds the run's row and its temporary tables. From then on add() and
// reject() only gather COPY rows in memory, and flush() sends them in batches. commit() sends the
// rest, moves everything into the permanent tables with a few set-wide statements and ends the
// transaction; until then rollback() undoes the whole run. The temporary tables, the COPY
// statements and the row buffers share one order.
std::unique_ptr<Database> open_postgresql(const std::string& conninfo, const DatabaseOptions& o,
                                          std::string& error);
bool postgresql_available();

#ifdef VANTOLY_HAVE_POSTGRESQL

namespace {

// How many files are copied to the server at a time: memory stays the same however
// many files a run loads.
constexpr std::size_t batch_files = 500;

// The key of the lock that makes one load at a time create or change the schema.
constexpr const char* schema_lock = "SELECT pg_advisory_xact_lock(7316002800)";

// A message of the server or the library on one line: no statement, no context.
std::string one_line(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    // Only line ends at the tail were dropped above; those inside the message become blanks, so
    // "a\nb\n" gives "a b".
    std::replace(text.begin(), text.end(), '\n', ' ');
    std::replace(text.begin(), text.end(), '\t', ' ');
    return text;
}

// Prefers the server's own fields to the ready-made message, which would bring a severity word and
// more lines with it. A null result, or one that libpq made itself, has no primary field, and then
// the connection's last message is used.
std::string result_error(PGconn* conn, const PGresult* r) {
    const char* primary = r != nullptr ? PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    if (primary == nullptr) return one_line(PQerrorMessage(conn));
    std::string message = primary;
    if (const char* detail = PQresultErrorField(r, PG_DIAG_MESSAGE_DETAIL))
        message += std::string(" (") + detail + ")";
    return one_line(message);
}

// A text for COPY's text format: the characters that end a field or a row, and the
// backslash, escaped.
void copy_text(std::string& out, std::string_view text) {
    for (char c : text) {
        switch (c) {
            case '\\':
                // The backslash has to be escaped too, or a text that holds \N would be read as
                // NULL and \t as a tab.
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
}

// An absent value becomes a bare \N, COPY's mark for NULL. A present but empty text becomes an
// empty field, which stays an empty string, so the two remain distinct in the table.
void copy_value(std::string& out, const std::optional<std::string>& v) {
    if (v)
        copy_text(out, *v);
    else
        out += "\\N";
}

// Each name gets a comma in front, so the result can follow the fixed columns of a statement
// directly, and an empty list adds nothing. The prefix goes in unquoted, as in "r." for a table
// alias.
std::string column_list(const std::vector<TableColumn>& columns, std::string_view prefix = {}) {
    std::string s;
    for (const TableColumn& c : columns) s += ", " + std::string(prefix) + quoted(c.name);
    return s;
}

// The columns of a session table, in the same order as column_list() and as the values that add()
// writes. commit() moves them on by INSERT ... SELECT without a cast, so these types must suit the
// permanent columns.
std::string column_types(const std::vector<TableColumn>& columns) {
    std::string s;
    for (const TableColumn& c : columns) {
        s += ", " + quoted(c.name) + " ";
        // A description column holds the words for a code, whatever the type of the code itself,
        // so it is text. There is no default: a new ValueType needs a case here, or its column
        // gets no type and CREATE TABLE fails.
        switch (c.description ? ValueType::text : c.type) {
            case ValueType::number:
            case ValueType::year2:
                s += "integer";
                break;
            case ValueType::decimal2:
                // Three digits with two after the point: 3.75 fits, 10.00 is refused by the
                // server.
                s += "numeric(3,2)";
                break;
            case ValueType::date6:
            case ValueType::date4:
                s += "date";
                break;
            case ValueType::mark:
                s += "boolean";
                break;
            case ValueType::text:
            case ValueType::code:
                s += "text";
                break;
        }
    }
    return s;
}

// Owns one PGresult and clears it on every way out of a scope, early returns included. Copying is
// deleted because two owners would clear the same result twice.
class Result {
  public:
    explicit Result(PGresult* r) : r_(r) {}
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    ~Result() { PQclear(r_); }
    PGresult* get() const { return r_; }
    // libpq gives PGRES_FATAL_ERROR for a null result, so callers need no test of their own for
    // one.
    ExecStatusType status() const { return PQresultStatus(r_); }

  private:
    PGresult* r_;
};

class PostgresqlDatabase : public Database {
  public:
    ~PostgresqlDatabase() override {
        // An unfinished run is undone while the connection is still there; PQfinish must come
        // after it.
        rollback();
        if (conn_ != nullptr) PQfinish(conn_);
    }

    // Runs once, before any add(). On failure the half-made object is simply destroyed by
    // open_postgresql(), and its destructor ends an open transaction and closes the connection.
    bool start(const std::string& conninfo, const DatabaseOptions& o, std::string& error) {
        options_ = o;
        conn_ = PQconnectdb(conninfo.c_str());
        // PQconnectdb returns null only when it cannot allocate; a refused connection still gives
        // an object, which holds the message and must be finished like a working one.
        if (conn_ == nullptr || PQstatus(conn_) != CONNECTION_OK) {
            error = "cannot connect: " +
                    (conn_ != nullptr ? one_line(PQerrorMessage(conn_)) : std::string("no memory"));
            return false;
        }
        // The server's notices ("relation already exists, skipping") are not the
        // clerk's business.
        PQsetNoticeProcessor(
            conn_, [](void*, const char*) {}, nullptr);
        // The texts sent are UTF-8, whatever encoding the environment or the database would choose
        // by default.
        if (!exec("SET client_encoding = 'UTF8'", error)) return false;
        if (!prepare_schema(error)) return false;
        return begin_run(error);
    }

    // Turns one decoded submission into a row for vr_applications and one for each filled row of
    // the row tables. COPY is given no column list, so the values must come in exactly the order
    // in which begin_run() declares the columns. The fields are picked by index without a test, so
    // `r` must be a successful read of a submission.
    bool add(const FileFacts& file, const ReadResult& r, Added& added,
             std::string& error) override {
        const Shape& shape = shape_for(FileKind::submission);
        const Layout& l = layout();
        std::string& a = buffers_[0];
        copy_text(a, file.sha256);
        a += '\t';
        copy_text(a, r.checksum);
        a += '\t';
        // The JSON form of the name leaves control characters and backslashes alone, since
        // copy_text() escapes them; the server then stores the path with them as they were.
        copy_text(a, safe_name(file.path, true));
        a += '\t';
        a += std::to_string(file.size);
        a += '\t';
        // A negative time stands for an unknown one and is stored as NULL.
        if (file.mtime >= 0)
            a += iso_time(file.mtime);
        else
            a += "\\N";
        for (const TableColumn& c : l.applications) {
            a += '\t';
            copy_value(a, column_text(typed_value(r.fields[c.field], shape.types[c.field]), c));
        }
        a += '\n';
        for (std::size_t t = 0; t < l.tables.size(); ++t) {
            const RowTable& table = l.tables[t];
            // Buffer 0 belongs to vr_applications, so row table t has buffer t + 1.
            std::string& b = buffers_[t + 1];
            for (std::size_t row = 0; row < table.rows; ++row) {
                // Blank rows are not stored, but row_no still counts them: with the first and
                // third rows filled in, the table gets row_no 1 and 3.
                if (row_blank(r, table, row)) continue;
                b += file.sha256;
                b += '\t';
                b += std::to_string(row + 1);
                // This condition must agree with the one in begin_run() that declares the area
                // column, or the later values would shift by one field.
                if (!table.areas.empty()) {
                    b += '\t';
                    b += table.areas[row];
                }
                for (std::size_t k = 0; k < table.columns.size(); ++k) {
                    const std::size_t f = table.fields[row][k];
                    b += '\t';
                    copy_value(
                        b, column_text(typed_value(r.fields[f], shape.types[f]), table.columns[k]));
                }
                b += '\n';
            }
        }
        // Which records are new is known once the run is moved in, at its end.
        added = Added::loaded;
        ++files_;
        // The buffers are sent when the count reaches batch_files, so the 500th file triggers a
        // flush and the 499th does not. Below that the left side is true and the server is not
        // asked, so a failure may belong to a file added earlier.
        return ++batched_ < batch_files || flush(error);
    }

    // Queues a file that could not be loaded, with what is known of it: a size or hash that was
    // never found is NULL. It counts towards the batch but not towards files_, which commit() uses
    // to work out the files already there.
    bool reject(const FileFacts& file, const std::string& reason, std::string& error) override {
        // The buffer of vr_rejects is the last one, because begin_run() adds its COPY last.
        std::string& b = buffers_.back();
        copy_text(b, safe_name(file.path, true));
        b += '\t';
        b += file.size_known ? std::to_string(file.size) : std::string("\\N");
        b += '\t';
        b += file.sha256.empty() ? std::string("\\N") : file.sha256;
        b += '\t';
        // The reason may quote raw bytes of the file, so it is turned into UTF-8 before it is
        // escaped.
        copy_text(b, shown(reason));
        b += '\n';
        return ++batched_ < batch_files || flush(error);
    }

    // Moves the run into the permanent tables and fills in the counts. The order matters: the
    // applications come first because the row tables, the duplicates and the counts all join to
    // them. On a failure the transaction stays marked as open, so a later rollback() or the
    // destructor undoes the run.
    bool commit(LoadCounts& counts, std::string& error) override {
        // The last batch is seldom full, so what is still in the buffers has to be sent before any
        // statement reads the session tables.
        if (!flush(error)) return false;
        const Layout& l = layout();
        const std::string run = std::to_string(run_id_);
        // The records of the run in the order of their SHA-256, so that loads at the
        // same time wait for each other instead of locking each other out; the first
        // path of a record in byte order is the one kept.
        std::string sql =
            "INSERT INTO applications (sha256, checksum, path, loaded_at, run_id, "
            "file_size, file_mtime" +
            column_list(l.applications) +
            ")\nSELECT DISTINCT ON (sha256) sha256, checksum, path, now(), " + run +
            ", file_size, file_mtime" + column_list(l.applications) +
            "\nFROM vr_applications ORDER BY sha256, path\n"
            "ON CONFLICT (sha256) DO NOTHING";
        std::size_t loaded = 0;
        // The server counts only rows really inserted, so records skipped by ON CONFLICT are not
        // in `loaded`.
        if (!exec(sql, error, &loaded)) return false;
        for (const RowTable& t : l.tables) {
            const std::string area = t.areas.empty() ? "" : ", area";
            // The join on run_id limits this to applications that this run inserted; one that was
            // there before keeps its rows untouched. DISTINCT ON is needed because the same file
            // met twice in a run has its rows in the session table twice.
            sql = "INSERT INTO " + quoted(t.name) + " (application_id, row_no" + area +
                  column_list(t.columns) + ")\nSELECT DISTINCT ON (a.id, r.row_no) a.id, r.row_no" +
                  (t.areas.empty() ? "" : ", r.area") + column_list(t.columns, "r.") + "\nFROM " +
                  quoted("vr_" + t.name) +
                  " r JOIN applications a ON a.sha256 = r.sha256 AND a.run_id = " + run +
                  "\nORDER BY a.id, r.row_no";
            if (!exec(sql, error)) return false;
        }
        std::size_t duplicates = 0;
        // A duplicate is a file whose record is stored under another path, whether that path came
        // from this run or an earlier one. A file loaded again from its stored path is not counted
        // here, but as already there.
        if (!count("SELECT count(*) FROM vr_applications v JOIN applications a USING (sha256) "
                   "WHERE v.path <> a.path",
                   duplicates, error))
            return false;
        // The same pair of path and hash may have been noted by an earlier run; that row is kept
        // and still names the earlier run.
        sql = "INSERT INTO duplicates (run_id, path, sha256)\nSELECT DISTINCT " + run +
              ", v.path, v.sha256 FROM vr_applications v JOIN applications a USING (sha256)\n"
              "WHERE v.path <> a.path ORDER BY 2, 3\nON CONFLICT (path, sha256) DO NOTHING";
        if (!exec(sql, error)) return false;
        // One row for each path and hash, and a later run replaces the reason. DISTINCT ON is
        // essential: PostgreSQL refuses an ON CONFLICT DO UPDATE that meets the same row twice. An
        // unknown hash is compared as an empty text, since NULLs would count as different from
        // each other.
        sql =
            "INSERT INTO rejects (run_id, path, size, sha256, reason)\n"
            "SELECT DISTINCT ON (path, coalesce(sha256, '')) " +
            run +
            ", path, size, sha256, reason FROM vr_rejects ORDER BY path, coalesce(sha256, '')\n"
            "ON CONFLICT (path, (coalesce(sha256, ''))) DO UPDATE SET run_id = "
            "EXCLUDED.run_id, reason = EXCLUDED.reason";
        if (!exec(sql, error)) return false;
        counts.loaded = loaded;
        counts.duplicates = duplicates;
        // What is neither new nor a duplicate was there before under the same path: 10 files with
        // 6 loaded and 1 duplicate leave 3. The test keeps the unsigned subtraction from wrapping
        // round.
        counts.already = files_ >= loaded + duplicates ? files_ - loaded - duplicates : 0;
        // `rejected` and `skipped` are the caller's own counts and must be set before commit() is
        // called.
        sql = "UPDATE load_runs SET ended_at = now(), loaded = " + std::to_string(counts.loaded) +
              ", already = " + std::to_string(counts.already) +
              ", duplicates = " + std::to_string(counts.duplicates) +
              ", rejected = " + std::to_string(counts.rejected) +
              ", skipped = " + std::to_string(counts.skipped) + " WHERE id = " + run;
        if (!exec(sql, error)) return false;
        // A dry run goes through every statement, so its counts and errors are real ones, and only
        // then throws the work away, the row in load_runs included.
        if (!exec(options_.dry_run ? "ROLLBACK" : "COMMIT", error)) return false;
        open_transaction_ = false;
        return true;
    }

    // May be called at any time and more than once: without a connection or an open transaction it
    // does nothing, and the flag is cleared first so that the destructor does not repeat it.
    void rollback() override {
        if (conn_ == nullptr || !open_transaction_) return;
        open_transaction_ = false;
        // While a COPY is open the connection accepts no other statement. Ending it with a message
        // makes the server fail the COPY, and its results must be read to the end before ROLLBACK
        // can be sent.
        if (PQtransactionStatus(conn_) == PQTRANS_ACTIVE) {
            // A COPY left open is ended first.
            PQputCopyEnd(conn_, "the load was stopped");
            while (PGresult* r = PQgetResult(conn_)) PQclear(r);
        }
        PQclear(PQexec(conn_, "ROLLBACK"));
    }

  private:
    // Runs one or more statements separated by semicolons; libpq returns only the last result, or
    // that of the first statement to fail. `rows` gets the affected rows of that result, and 0 for
    // a statement that reports none.
    bool exec(const std::string& sql, std::string& error, std::size_t* rows = nullptr) {
        Result r(PQexec(conn_, sql.c_str()));
        if (r.status() != PGRES_COMMAND_OK && r.status() != PGRES_TUPLES_OK) {
            error = result_error(conn_, r.get());
            return false;
        }
        if (rows != nullptr) *rows = std::strtoull(PQcmdTuples(r.get()), nullptr, 10);
        return true;
    }

    // For queries that give a single number. Anything but exactly one row is a failure.
    bool count(const std::string& sql, std::size_t& n, std::string& error) {
        Result r(PQexec(conn_, sql.c_str()));
        if (r.status() != PGRES_TUPLES_OK || PQntuples(r.get()) != 1) {
            error = result_error(conn_, r.get());
            return false;
        }
        // max() over an empty table is NULL, which is read as 0; prepare_schema() relies on this
        // for a schema_version table without rows.
        n = PQgetisnull(r.get(), 0, 0) ? 0 : std::strtoull(PQgetvalue(r.get(), 0, 0), nullptr, 10);
        return true;
    }

    // The returned text already has its quotes, so callers put it into a statement as it is. libpq
    // allocates it, and it must be given back with PQfreemem.
    std::string literal(const std::string& text) {
        char* e = PQescapeLiteral(conn_, text.c_str(), text.size());
        if (e == nullptr) return "NULL";
        std::string out = e;
        PQfreemem(e);
        return out;
    }

    // The schema is made or brought up to date by one load at a time, in a
    // transaction of its own, with the code tables of the run.
    bool prepare_schema(std::string& error) {
        // The lock belongs to the transaction and is let go by its COMMIT or ROLLBACK. It is taken
        // before the version is read, so a load that waited sees the schema the other one left.
        if (!exec("BEGIN", error) || !exec(schema_lock, error)) return false;
        open_transaction_ = true;
        std::size_t has_applications = 0, has_version = 0;
        // Only the current schema is searched, so tables of the same name elsewhere in the
        // database do not count.
        if (!count("SELECT count(*) FROM pg_tables WHERE schemaname = current_schema() AND "
                   "tablename = 'applications'",
                   has_applications, error) ||
            !count("SELECT count(*) FROM pg_tables WHERE schemaname = current_schema() AND "
                   "tablename = 'schema_version'",
                   has_version, error))
            return false;
        std::size_t version = 0;
        if (has_version > 0 && !count("SELECT max(version) FROM schema_version", version, error))
            return false;
        // A newer schema is refused before anything is changed; the version stays 0 when there is
        // no schema_version table.
        if (version > static_cast<std::size_t>(schema_version)) {
            error = "the database has schema version " + std::to_string(version) +
                    ", newer than this vantoly-read's " + std::to_string(schema_version);
            return false;
        }
        // A schema that is up to date is left alone: its statements would lock the tables
        // that other loads are filling.
        if (has_applications == 0 || version < static_cast<std::size_t>(schema_version)) {
            // Tables of version 1 are there: applications exists, but the version is 0 or 1. In an
            // empty database applications is missing, so `old` is false and the schema is simply
            // made.
            const bool old = has_applications > 0 && version < 2;
            // The old tables are altered before the schema's statements run, and the
            // general-education rows are copied after them, by the steps below.
            if (old && !upgrade_from_1(error)) return false;
            if (!exec(schema_sql(Dialect::postgresql), error)) return false;
            if (old) {
                std::vector<std::string> steps;
                for (const auto& [table, area] : ge_areas)
                    ge_course_copy(table, area, Dialect::postgresql, steps);
                for (const std::string& step : steps)
                    if (!exec(step, error)) return false;
            }
            // Deleting first leaves exactly one row, however many there were.
            if (!exec("DELETE FROM schema_version; INSERT INTO schema_version VALUES (" +
                          std::to_string(schema_version) + ")",
                      error))
                return false;
        }
        const std::vector<CodeLine> lines = code_lines(options_.data_folder);
        // The lines go in statements of at most 1000 rows: 2500 lines make three, of 1000, 1000
        // and 500. With no lines the loop does not run, so no INSERT without values is sent. A
        // table and code may occur only once within a statement, as ON CONFLICT DO UPDATE cannot
        // touch a row twice.
        for (std::size_t from = 0; from < lines.size(); from += 1000) {
            std::string sql = "INSERT INTO code_tables (table_name, code, description) VALUES ";
            for (std::size_t i = from; i < std::min(lines.size(), from + 1000); ++i) {
                if (i > from) sql += ", ";
                sql += "(" + literal(lines[i].table) + ", " + literal(lines[i].code) + ", " +
                       literal(lines[i].description) + ")";
            }
            // The WHERE leaves an unchanged description unwritten, so loading the same tables
            // again creates no new row versions.
            sql +=
                " ON CONFLICT (table_name, code) DO UPDATE SET description = "
                "EXCLUDED.description WHERE code_tables.description IS DISTINCT FROM "
                "EXCLUDED.description";
            if (!exec(sql, error)) return false;
        }
        if (!exec("COMMIT", error)) return false;
        open_transaction_ = false;
        return true;
    }

    // Version 1 had no runs, kept no file facts, named a general-education row's code
    // "institution" and kept months as YYYY-MM texts.
    bool upgrade_from_1(std::string& error) {
        std::string sql =
            "ALTER TABLE applications ADD COLUMN IF NOT EXISTS run_id bigint, ADD COLUMN IF NOT "
            "EXISTS file_size bigint, ADD COLUMN IF NOT EXISTS file_mtime timestamptz;\n";
        const Layout& l = layout();
        auto months = [&](const std::string& table, const std::vector<TableColumn>& columns) {
            for (const TableColumn& c : columns)
                if (c.type == ValueType::date4 && !c.description)
                    sql += "ALTER TABLE " + quoted(table) + " ALTER COLUMN " + quoted(c.name) +
                           " TYPE date USING CASE WHEN " + quoted(c.name) +
                           " ~ '^[0-9]{4}-[0-9]{2}$' THEN (" + quoted(c.name) +
                           " || '-01')::date END;\n";
        };
        months("applications", l.applications);
        for (const RowTable& t : l.tables)
            if (t.areas.empty()) months(t.name, t.columns);
        // The old import function is made again by the schema.
        sql += "DROP FUNCTION IF EXISTS load_csv_import();\n";
        return exec(sql, error);
    }

    // Opens the transaction that lasts until commit() or rollback(), writes the run's row and
    // makes the session tables. ON COMMIT DROP ties those tables to this transaction, so nothing
    // may commit in between.
    bool begin_run(std::string& error) {
        if (!exec("BEGIN", error)) return false;
        open_transaction_ = true;
        Result r(PQexec(
            conn_,
            ("INSERT INTO load_runs (started_at, tool_version, data_folder) VALUES (now(), " +
             literal("vantoly-read " VANTOLY_VERSION_TEXT) + ", " +
             (options_.data_folder.empty() ? std::string("NULL")
                                           : literal(safe_name(options_.data_folder))) +
             ") RETURNING id")
                .c_str()));
        if (r.status() != PGRES_TUPLES_OK) {
            error = result_error(conn_, r.get());
            return false;
        }
        // The id is known at once through RETURNING; commit() uses it to tell the applications of
        // this run from older ones.
        run_id_ = std::strtoll(PQgetvalue(r.get(), 0, 0), nullptr, 10);
        const Layout& l = layout();
        std::string sql =
            "CREATE TEMP TABLE vr_applications (sha256 text, checksum text, path text, file_size "
            "bigint, file_mtime timestamptz" +
            column_types(l.applications) + ") ON COMMIT DROP;\n";
        // The order of these entries is the order of the buffers: applications, the row tables as
        // in the layout, rejects. add(), reject() and flush() depend on it.
        copies_.push_back("COPY vr_applications FROM STDIN");
        for (const RowTable& t : l.tables) {
            sql += "CREATE TEMP TABLE " + quoted("vr_" + t.name) + " (sha256 text, row_no integer" +
                   (t.areas.empty() ? "" : ", area text") + column_types(t.columns) +
                   ") ON COMMIT DROP;\n";
            copies_.push_back("COPY " + quoted("vr_" + t.name) + " FROM STDIN");
        }
        sql +=
            "CREATE TEMP TABLE vr_rejects (path text, size bigint, sha256 text, reason text) "
            "ON COMMIT DROP;\n";
        copies_.push_back("COPY vr_rejects FROM STDIN");
        // One empty buffer for each COPY, made only after the last COPY has been added.
        buffers_.assign(copies_.size(), std::string());
        return exec(sql, error);
    }

    // The rows gathered so far, copied into the session's tables.
    bool flush(std::string& error) {
        batched_ = 0;
        for (std::size_t i = 0; i < buffers_.size(); ++i) {
            std::string& b = buffers_[i];
            // An empty buffer would cost a round trip to the server for nothing.
            if (b.empty()) continue;
            Result start(PQexec(conn_, copies_[i].c_str()));
            if (start.status() != PGRES_COPY_IN) {
                error = result_error(conn_, start.get());
                return false;
            }
            // The null message ends the COPY normally; a text there would make it fail, as
            // rollback() does on purpose. These calls only hand over the data: whether the rows
            // were accepted is known from the result read next.
            if (PQputCopyData(conn_, b.data(), static_cast<int>(b.size())) != 1 ||
                PQputCopyEnd(conn_, nullptr) != 1) {
                error = one_line(PQerrorMessage(conn_));
                return false;
            }
            Result end(PQgetResult(conn_));
            if (end.status() != PGRES_COMMAND_OK) {
                // The message is taken before the remaining results are read; only when
                // PQgetResult returns null is the connection free for another command.
                error = result_error(conn_, end.get());
                while (PGresult* rest = PQgetResult(conn_)) PQclear(rest);
                return false;
            }
            while (PGresult* rest = PQgetResult(conn_)) PQclear(rest);
            // Emptied only after the server has accepted the rows, so none is sent twice.
            b.clear();
        }
        return true;
    }

    DatabaseOptions options_;
    PGconn* conn_ = nullptr;
    // True between a BEGIN and its end; rollback() acts only when it is set.
    bool open_transaction_ = false;
    long long run_id_ = 0;
    // Files given to add() in the whole run, rejects not counted.
    std::size_t files_ = 0;
    // Files added or rejected since the last flush.
    std::size_t batched_ = 0;
    std::vector<std::string> copies_;   // the COPY of each session table
    std::vector<std::string> buffers_;  // its rows not yet copied
};

}  // namespace

// Gives back a database with its run already begun, or null with the reason in `error`.
std::unique_ptr<Database> open_postgresql(const std::string& conninfo, const DatabaseOptions& o,
                                          std::string& error) {
    auto db = std::make_unique<PostgresqlDatabase>();
    if (!db->start(conninfo, o, error)) return nullptr;
    return db;
}

bool postgresql_available() {
    return true;
}

#else

// Keeps the same interface in a build without libpq, so callers need no condition of their own;
// they get null and a message.
std::unique_ptr<Database> open_postgresql(const std::string&, const DatabaseOptions&,
                                          std::string& error) {
    error = "this vantoly-read was built without PostgreSQL (libpq)";
    return nullptr;
}

bool postgresql_available() {
    return false;
}

#endif

}  // namespace vantoly_read
