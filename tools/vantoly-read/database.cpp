// SPDX-License-Identifier: MIT
// The database schema, written from the record's own columns, and the SQLite loader.
#include "database.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <map>
#include <vector>

#include "output.h"
#include "sha256.h"
#include "typed.h"

#ifdef VANTOLY_HAVE_SQLITE
#include <sqlite3.h>
#endif

namespace vantoly_read {

namespace {

// Derives a database schema from the submission record's own shape and loads records into SQLite
// with it. layout() turns the shape into lists of columns, and the rest follows them: schema_sql
// writes the tables, prepare() the INSERT statements, and add() binds values, so all three must
// keep the same order. Database::open creates or opens the file and begins one transaction, add()
// takes one record at a time, and commit() makes the load permanent; dropping the object without a
// commit undoes it. PostgreSQL gets only SQL text, with a function that moves imported CSV rows
// into the tables.
std::string quoted(std::string_view name) {
    return "\"" + std::string(name) + "\"";
}

// SQLite has no boolean or date column type, so marks become integers, bound as 1 or 0 by bind(),
// and dates become text. numeric(3,2) holds one digit before the point and two after, up to 9.99.
std::string column_type(ValueType t, Dialect d) {
    const bool pg = d == Dialect::postgresql;
    switch (t) {
        case ValueType::number:
        case ValueType::year2:
            return pg ? "integer" : "INTEGER";
        case ValueType::decimal2:
            return pg ? "numeric(3,2)" : "REAL";
        case ValueType::date6:
            return pg ? "date" : "TEXT";
        case ValueType::mark:
            return pg ? "boolean" : "INTEGER";
        case ValueType::text:
        case ValueType::date4:
        case ValueType::code:
            break;
    }
    return pg ? "text" : "TEXT";
}

// The columns of the applications table and of each table of rows.
struct TableColumn {
    std::string name;
    ValueType type;
    std::size_t field;
    // True for the extra column that holds a code's meaning; it shares its field with the code
    // column just before it.
    bool description;
};
struct RowTable {
    std::string name;
    std::size_t rows;
    bool repeated;
    std::vector<TableColumn> columns;              // the keys of a row
    std::vector<std::vector<std::size_t>> fields;  // each row's field for each column
};
struct Layout {
    std::vector<TableColumn> applications;
    std::vector<RowTable> tables;
};

// Built on the first call and shared from then on. Callers keep references into it, so it must
// stay unchanged.
const Layout& layout() {
    static const Layout l = [] {
        Layout out;
        const Shape& shape = shape_for(FileKind::submission);
        auto add = [](std::vector<TableColumn>& to, const std::string& name, ValueType t,
                      std::size_t field) {
            to.push_back({name, t, field, false});
            if (t == ValueType::code)
                to.push_back({name + "_description", ValueType::text, field, true});
        };
        for (const Entry& e : shape.entries) {
            if (e.group < 0) {
                add(out.applications, shape.names[e.field], shape.types[e.field], e.field);
                continue;
            }
            const Group& g = shape.groups[static_cast<std::size_t>(e.group)];
            RowTable t{g.name, g.rows.size(), g.repeated, {}, {}};
            // Names and types come from the first row, so a group needs at least one row and its
            // rows must agree on types.
            for (std::size_t k = 0; k < g.keys.size(); ++k)
                add(t.columns, g.keys[k], shape.types[g.rows[0][k]], g.rows[0][k]);
            for (const auto& row : g.rows) {
                std::vector<std::size_t> fields;
                // Each column finds its key through its first-row field. If row one has fields 10
                // and 11, row two 20 and 21, and the first key is a code, the columns hold 10, 10,
                // 11 and row two gets 20, 20, 21.
                for (const TableColumn& c : t.columns) {
                    // The same key of this row.
                    for (std::size_t k = 0; k < g.keys.size(); ++k)
                        if (g.rows[0][k] == c.field) fields.push_back(row[k]);
                }
                t.fields.push_back(fields);
            }
            out.tables.push_back(std::move(t));
        }
        return out;
    }();
    return l;
}

// A CSV column's value as the PostgreSQL column's type; text that does not read as
// the type becomes null there.
std::string pg_cast(const std::string& column, ValueType t) {
    switch (t) {
        case ValueType::number:
        case ValueType::year2:
            // At most nine digits pass, so the largest value, 999999999, fits an integer; ten
            // digits give null, because a CASE without ELSE yields null.
            return "CASE WHEN " + column + " ~ '^[0-9]{1,9}$' THEN " + column + "::integer END";
        case ValueType::decimal2:
            return "CASE WHEN " + column + " ~ '^[0-9][.][0-9]{2}$' THEN " + column +
                   "::numeric(3,2) END";
        case ValueType::date6:
            return "CASE WHEN " + column + " ~ '^[0-9]{4}-[0-9]{2}-[0-9]{2}$' THEN " + column +
                   "::date END";
        case ValueType::mark:
            return "CASE " + column + " WHEN 'true' THEN true WHEN 'false' THEN false END";
        case ValueType::text:
        case ValueType::date4:
        case ValueType::code:
            break;
    }
    return column;
}

}  // namespace

// The tables are created with IF NOT EXISTS because start() runs this on every load, also on a
// database that already has them.
std::string schema_sql(Dialect d) {
    const bool pg = d == Dialect::postgresql;
    const Layout& l = layout();
    std::string s;
    s += "-- The applications loaded by vantoly-read, one row per submission record, and\n"
         "-- one table per group of rows of the record, keyed to its application.\n"
         "-- A code is two columns: the code and what its table says (NAME_description).\n"
         "-- Dates of birth are dates; other dates are 'YYYY-MM' texts; loaded_at is the\n"
         "-- time the run loaded the record (UTC).\n\n";
    s += "CREATE TABLE IF NOT EXISTS applications (\n";
    s += pg ? "    id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,\n"
            : "    id INTEGER PRIMARY KEY,\n";
    s += pg ? "    sha256 text NOT NULL UNIQUE,  -- of the file's 3231 bytes\n"
              "    checksum text NOT NULL,\n    path text NOT NULL,\n"
              "    loaded_at timestamptz NOT NULL DEFAULT now()"
            : "    sha256 TEXT NOT NULL UNIQUE,  -- of the file's 3231 bytes\n"
              "    checksum TEXT NOT NULL,\n    path TEXT NOT NULL,\n"
              "    loaded_at TEXT NOT NULL";
    for (const TableColumn& c : l.applications)
        s += ",\n    " + quoted(c.name) + " " + column_type(c.type, d);
    s += "\n);\n";
    for (const RowTable& t : l.tables) {
        s += "\nCREATE TABLE IF NOT EXISTS " + quoted(t.name) + " (\n";
        s += pg ? "    application_id bigint NOT NULL REFERENCES applications(id) ON DELETE "
                  "CASCADE,\n"
                  "    row_no integer NOT NULL"
                : "    application_id INTEGER NOT NULL REFERENCES applications(id) ON DELETE "
                  "CASCADE,\n"
                  "    row_no INTEGER NOT NULL";
        for (const TableColumn& c : t.columns)
            s += ",\n    " + quoted(c.name) + " " + column_type(c.type, d);
        // row_no counts from 1 within an application. Blank rows are left out but the others keep
        // their numbers, so gaps are normal.
        s += ",\n    PRIMARY KEY (application_id, row_no)\n);\n";
    }
    if (!pg) return s;

    // The CSV output, as it is, for \copy; load_csv_import() moves it into the tables.
    s += "\n-- The CSV output of vantoly-read --csv, column for column:\n"
         "--   \\copy csv_import FROM 'applications.csv' WITH (FORMAT csv, HEADER true)\n"
         "--   SELECT load_csv_import();\n";
    s += "CREATE TABLE IF NOT EXISTS csv_import (\n    file text,\n    checksum text,\n    sha256 "
         "text";
    for (const Column& c : submission_columns()) s += ",\n    " + quoted(c.name) + " text";
    s += "\n);\n\n";
    s += "CREATE OR REPLACE FUNCTION load_csv_import() RETURNS integer LANGUAGE plpgsql AS $$\n"
         "DECLARE\n    loaded integer;\nBEGIN\n";
    // The applications: a record already loaded (the same SHA-256) is left as it is.
    std::map<std::size_t, std::string> csv_name;  // field -> its CSV code/value column
    for (const Column& c : submission_columns())
        if (!c.description) csv_name[c.field] = c.name;
    s += "    INSERT INTO applications (sha256, checksum, path";
    for (const TableColumn& c : l.applications) s += ", " + quoted(c.name);
    // DISTINCT ON keeps one row when the CSV holds the same record twice; ON CONFLICT passes over
    // records loaded by earlier runs.
    s += ")\n    SELECT DISTINCT ON (sha256) sha256, checksum, file";
    for (const TableColumn& c : l.applications) {
        const std::string col =
            "c." + quoted(csv_name[c.field] + (c.description ? "_description" : ""));
        s += ",\n        " + pg_cast(col, c.description ? ValueType::text : c.type);
    }
    // GET DIAGNOSTICS has to follow this INSERT directly, since ROW_COUNT tells of the latest
    // statement. The function thus returns the number of new applications, not of their rows.
    s += "\n    FROM csv_import c ORDER BY sha256\n    ON CONFLICT (sha256) DO NOTHING;\n"
         "    GET DIAGNOSTICS loaded = ROW_COUNT;\n";
    for (const RowTable& t : l.tables) {
        s += "    INSERT INTO " + quoted(t.name) + " (application_id, row_no";
        for (const TableColumn& c : t.columns) s += ", " + quoted(c.name);
        // The same record twice in the CSV would give each row twice and break the primary key;
        // DISTINCT ON keeps one of each.
        s += ")\n    SELECT DISTINCT ON (a.id, r.row_no) a.id, r.row_no";
        for (const TableColumn& c : t.columns) s += ", r." + quoted(c.name);
        // The join also finds applications loaded earlier, which is why NOT EXISTS below passes
        // over those that already have rows. LATERAL lets VALUES use the columns of c, which turns
        // one wide CSV row into t.rows short ones.
        s += "\n    FROM csv_import c JOIN applications a ON a.sha256 = c.sha256\n"
             "    CROSS JOIN LATERAL (VALUES";
        for (std::size_t r = 0; r < t.rows; ++r) {
            s += r == 0 ? "\n        (" : ",\n        (";
            s += std::to_string(r + 1);
            for (std::size_t k = 0; k < t.columns.size(); ++k) {
                const TableColumn& c = t.columns[k];
                const std::string col =
                    "c." + quoted(csv_name[t.fields[r][k]] + (c.description ? "_description" : ""));
                s += ", " + pg_cast(col, c.description ? ValueType::text : c.type);
            }
            s += ")";
        }
        s += "\n    ) AS r(row_no";
        for (const TableColumn& c : t.columns) s += ", " + quoted(c.name);
        s += ")\n    WHERE NOT EXISTS (SELECT 1 FROM " + quoted(t.name) +
             " x WHERE x.application_id = a.id)\n      AND (false";
        // Leaves out rows in which all values are null. The leading false gives the chain a start,
        // so each column can be appended in the same way.
        for (const TableColumn& c : t.columns)
            if (!c.description) s += " OR r." + quoted(c.name) + " IS NOT NULL";
        s += ");\n";
    }
    s += "    DELETE FROM csv_import;\n    RETURN loaded;\nEND\n$$;\n";
    return s;
}

#ifdef VANTOLY_HAVE_SQLITE

bool database_available() {
    return true;
}

namespace {

// Owns one prepared statement. Copying is barred because two owners would finalize it twice;
// finalizing null does nothing.
class Statement {
  public:
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(s_); }
    sqlite3_stmt** out() { return &s_; }
    sqlite3_stmt* get() const { return s_; }

  private:
    sqlite3_stmt* s_ = nullptr;
};

class SqliteDatabase : public Database {
  public:
    ~SqliteDatabase() override {
        if (db_ != nullptr) {
            if (open_transaction_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            // Statements go before the connection, since sqlite3_close refuses to close while one
            // is unfinalized, and members are destroyed only after this body.
            app_.reset();
            rows_.clear();
            sqlite3_close(db_);
        }
        // A file made by this run and never committed is removed; one that existed before stays.
        if (created_ && !committed_) ::unlink(path_.c_str());
    }

    bool start(const std::string& path, std::string& error) {
        path_ = path;
        // The database holds social security numbers: only its owner may read it.
        const int fd =
            ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd >= 0) {
            created_ = true;
            ::close(fd);
        } else if (errno != EEXIST) {
            error = std::string("cannot create the database: ") + std::strerror(errno);
            return false;
        }
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            return fail(error, "cannot open the database");
        // SQLITE_OPEN_READWRITE falls back to read-only when the file is write-protected, so a
        // successful open does not prove that it can be written.
        if (sqlite3_db_readonly(db_, "main") == 1) {
            error = "the database is read-only";
            return false;
        }
        // Set before BEGIN IMMEDIATE, which asks for the write lock at once: another writer gets
        // about two seconds to finish before the load fails.
        sqlite3_busy_timeout(db_, 2000);
        if (!exec("BEGIN IMMEDIATE", error)) return false;
        open_transaction_ = true;
        // The tables are made inside the transaction, so a rollback removes them too. prepare()
        // comes after because its statements are compiled against these tables.
        if (!exec(schema_sql(Dialect::sqlite), error)) return false;
        return prepare(error);
    }

    // A record whose SHA-256 is already stored is no failure: the result is true and added is
    // false.
    bool add(const std::string& file, const ReadResult& r, std::span<const char> bytes, bool& added,
             std::string& error) override {
        const Shape& shape = shape_for(FileKind::submission);
        const Layout& l = layout();
        sqlite3_stmt* s = app_->get();
        // A statement that has run cannot be bound again until it is reset, and a reset keeps the
        // old values, so both calls are needed.
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        const std::string sha = sha256_hex(bytes);
        const std::string path = safe_name(file, true);
        sqlite3_bind_text(s, 1, sha.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 2, r.checksum.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 3, path.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 4, loaded_at_.c_str(), -1, SQLITE_TRANSIENT);
        // Places 1 to 4 are sha256, checksum, path and loaded_at, in the order prepare() lists
        // them.
        int n = 5;
        for (const TableColumn& c : l.applications)
            bind(s, n++, typed_value(r.fields[c.field], shape.types[c.field]), c);
        if (sqlite3_step(s) != SQLITE_DONE) return fail(error, "cannot add " + path);
        // INSERT OR IGNORE also ends in SQLITE_DONE when the SHA-256 exists, so the change count
        // tells the cases apart: 1 for a new row, 0 for a known one.
        added = sqlite3_changes(db_) > 0;
        if (!added) return true;
        // Read before the inserts below, each of which moves the last rowid on.
        const sqlite3_int64 id = sqlite3_last_insert_rowid(db_);
        for (std::size_t t = 0; t < l.tables.size(); ++t) {
            const RowTable& table = l.tables[t];
            for (std::size_t row = 0; row < table.rows; ++row) {
                bool blank = true;
                for (std::size_t f : table.fields[row])
                    if (r.fields[f].value.find_first_not_of(' ') != std::string::npos)
                        blank = false;
                // The position survives the skip: if only the third row is filled, the table gets
                // a single row with row_no 3.
                if (blank) continue;
                sqlite3_stmt* rs = rows_[t]->get();
                sqlite3_reset(rs);
                sqlite3_clear_bindings(rs);
                sqlite3_bind_int64(rs, 1, id);
                sqlite3_bind_int64(rs, 2, static_cast<sqlite3_int64>(row + 1));
                for (std::size_t k = 0; k < table.columns.size(); ++k) {
                    const std::size_t f = table.fields[row][k];
                    bind(rs, static_cast<int>(k + 3), typed_value(r.fields[f], shape.types[f]),
                         table.columns[k]);
                }
                if (sqlite3_step(rs) != SQLITE_DONE) return fail(error, "cannot add " + path);
            }
        }
        return true;
    }

    // If COMMIT fails, both flags keep their values, so the destructor still rolls back and
    // removes a file this run created.
    bool commit(std::string& error) override {
        if (!exec("COMMIT", error)) return false;
        open_transaction_ = false;
        committed_ = true;
        return true;
    }

  private:
    // The result is always false, so callers can report and leave in one statement. A null db_
    // means SQLite could not allocate the connection and has no message to give.
    bool fail(std::string& error, const std::string& what) {
        error = what + ": " + (db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory");
        if (db_ == nullptr) return false;
        if (sqlite3_system_errno(db_) != 0)
            error += std::string(" (") + std::strerror(sqlite3_system_errno(db_)) + ")";
        else if (sqlite3_extended_errcode(db_) == SQLITE_IOERR_WRITE)
            error += " (a write failed: the disk may be full)";
        return false;
    }

    bool exec(const std::string& sql, std::string& error) {
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK) return true;
        return fail(error, "the database refuses the load");
    }

    // Names and question marks are added in pairs so that their counts match. Existing tables that
    // lack a column make this fail, before a record is added.
    bool prepare(std::string& error) {
        const Layout& l = layout();
        std::string sql = "INSERT OR IGNORE INTO applications (sha256, checksum, path, loaded_at";
        std::string values = "?, ?, ?, ?";
        for (const TableColumn& c : l.applications) {
            sql += ", " + quoted(c.name);
            values += ", ?";
        }
        sql += ") VALUES (" + values + ")";
        app_ = std::make_unique<Statement>();
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, app_->out(), nullptr) != SQLITE_OK)
            return fail(error, "the database refuses the load");
        for (const RowTable& t : l.tables) {
            std::string rsql = "INSERT INTO " + quoted(t.name) + " (application_id, row_no";
            std::string rvalues = "?, ?";
            for (const TableColumn& c : t.columns) {
                rsql += ", " + quoted(c.name);
                rvalues += ", ?";
            }
            rsql += ") VALUES (" + rvalues + ")";
            rows_.push_back(std::make_unique<Statement>());
            if (sqlite3_prepare_v2(db_, rsql.c_str(), -1, rows_.back()->out(), nullptr) !=
                SQLITE_OK)
                return fail(error, "the database refuses the load");
        }
        // Taken once per load, so its records share one time. The text has 20 characters and fits
        // when with its terminator.
        std::time_t now = std::time(nullptr);
        std::tm utc{};
        gmtime_r(&now, &utc);
        char when[32];
        std::strftime(when, sizeof when, "%Y-%m-%dT%H:%M:%SZ", &utc);
        loaded_at_ = when;
        return true;
    }

    // SQLITE_TRANSIENT makes SQLite copy the text during the call, so the string from shown() need
    // not outlive the statement. A code without a description gives null, not an empty text.
    static void bind(sqlite3_stmt* s, int n, const Value& v, const TableColumn& c) {
        if (c.description) {
            if (v.description.empty())
                sqlite3_bind_null(s, n);
            else
                sqlite3_bind_text(s, n, shown(v.description).c_str(), -1, SQLITE_TRANSIENT);
            return;
        }
        switch (v.kind) {
            case Value::Kind::null:
                sqlite3_bind_null(s, n);
                return;
            case Value::Kind::boolean:
                sqlite3_bind_int(s, n, v.text == "true" ? 1 : 0);
                return;
            case Value::Kind::number:
                if (c.type == ValueType::decimal2)
                    sqlite3_bind_double(s, n, std::strtod(v.text.c_str(), nullptr));
                else
                    sqlite3_bind_int64(s, n, std::strtoll(v.text.c_str(), nullptr, 10));
                return;
            case Value::Kind::text:
            case Value::Kind::code:
                sqlite3_bind_text(s, n, shown(v.text).c_str(), -1, SQLITE_TRANSIENT);
                return;
        }
    }

    std::string path_;
    sqlite3* db_ = nullptr;
    bool created_ = false;
    bool committed_ = false;
    bool open_transaction_ = false;
    std::string loaded_at_;
    std::unique_ptr<Statement> app_;
    std::vector<std::unique_ptr<Statement>> rows_;
};

}  // namespace

// If start() fails, db is destroyed on return, and its destructor rolls back, closes the
// connection and removes a file just created.
std::unique_ptr<Database> Database::open(const std::string& path, std::string& error) {
    auto db = std::make_unique<SqliteDatabase>();
    if (!db->start(path, error)) return nullptr;
    return db;
}

#else

bool database_available() {
    return false;
}

std::unique_ptr<Database> Database::open(const std::string&, std::string& error) {
    error = "this vantoly-read was built without SQLite";
    return nullptr;
}

#endif

}  // namespace vantoly_read
