// SPDX-License-Identifier: MIT
// The database schema, written from the record's own columns, and the SQLite loader.
#include "database.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <vector>

#include "db_layout.h"
#include "output.h"
#include "platform/dos.h"
#include "platform/folders.h"
#include "sha256.h"

#ifdef VANTOLY_HAVE_SQLITE
#include <sqlite3.h>
#endif

namespace vantoly_read {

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

namespace {

std::string column_type(ValueType t, Dialect d) {
    const bool pg = d == Dialect::postgresql;
    switch (t) {
        case ValueType::number:
        case ValueType::year2:
            return pg ? "integer" : "INTEGER";
        case ValueType::decimal2:
            return pg ? "numeric(3,2)" : "REAL";
        case ValueType::date6:
        case ValueType::date4:
            return pg ? "date" : "TEXT";
        case ValueType::mark:
            return pg ? "boolean" : "INTEGER";
        case ValueType::text:
        case ValueType::code:
            break;
    }
    return pg ? "text" : "TEXT";
}

// A CSV column's value as the PostgreSQL column's type; text that does not read as
// the type becomes null there.
std::string pg_cast(const std::string& column, ValueType t) {
    switch (t) {
        case ValueType::number:
        case ValueType::year2:
            return "CASE WHEN " + column + " ~ '^[0-9]{1,9}$' THEN " + column + "::integer END";
        case ValueType::decimal2:
            return "CASE WHEN " + column + " ~ '^[0-9][.][0-9]{1,2}$' THEN " + column +
                   "::numeric(3,2) END";
        case ValueType::date6:
            return "CASE WHEN " + column + " ~ '^[0-9]{4}-[0-9]{2}-[0-9]{2}$' THEN " + column +
                   "::date END";
        case ValueType::date4:
            return "CASE WHEN " + column + " ~ '^[0-9]{4}-[0-9]{2}$' THEN (" + column +
                   " || '-01')::date END";
        case ValueType::mark:
            return "CASE " + column + " WHEN 'true' THEN true WHEN 'false' THEN false END";
        case ValueType::text:
        case ValueType::code:
            break;
    }
    return column;
}

}  // namespace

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
            // A general-education group is a row of the one table of them all.
            const bool ge = g.name.starts_with("ge_") && !g.repeated;
            if (ge && !out.tables.empty() && out.tables.back().name == "ge_courses") {
                RowTable& courses = out.tables.back();
                std::vector<std::size_t> fields;
                for (const TableColumn& c : courses.columns) {
                    // The column's key in this group (a description has its code's).
                    std::string key = c.name;
                    if (c.description) key.resize(key.size() - std::string("_description").size());
                    if (key == "institution_code") key = "institution";
                    for (std::size_t k = 0; k < g.keys.size(); ++k)
                        if (g.keys[k] == key) fields.push_back(g.rows[0][k]);
                }
                courses.fields.push_back(fields);
                courses.areas.push_back(g.name.substr(3));
                ++courses.rows;
                continue;
            }
            RowTable t{ge ? std::string("ge_courses") : g.name,
                       g.rows.size(),
                       g.repeated || ge,
                       {},
                       {},
                       {}};
            if (ge) t.areas.push_back(g.name.substr(3));
            for (std::size_t k = 0; k < g.keys.size(); ++k) {
                // Every table names its institution's code the same way.
                const std::string key = g.keys[k] == "institution" ? "institution_code" : g.keys[k];
                add(t.columns, key, shape.types[g.rows[0][k]], g.rows[0][k]);
            }
            for (const auto& row : g.rows) {
                std::vector<std::size_t> fields;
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

std::optional<std::string> column_text(const Value& v, const TableColumn& c) {
    if (c.description) {
        if (v.kind != Value::Kind::code || (v.lookup != Lookup::found && v.description.empty()))
            return std::nullopt;
        return shown(v.description);
    }
    if (v.kind == Value::Kind::null || v.mistyped) return std::nullopt;
    if (c.type == ValueType::date4) return v.text + "-01";
    return shown(v.text);
}

bool row_blank(const ReadResult& r, const RowTable& t, std::size_t row) {
    for (std::size_t f : t.fields[row])
        if (r.fields[f].value.find_first_not_of(' ') != std::string::npos) return false;
    return true;
}

std::vector<CodeLine> code_lines(const std::string& folder) {
    std::vector<CodeLine> lines;
    if (folder.empty()) return lines;
    std::vector<std::string> names;
    const std::string problem = for_each_entry(folder, [&](std::string_view name, bool) {
        if (name.size() > 4 && name.ends_with(".TXT")) names.emplace_back(name);
    });
    if (!problem.empty()) return lines;
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        auto text = read_text_file(folder + "/" + name);
        if (!text) continue;
        std::map<std::string, std::string> seen;  // the first line of a code wins
        std::string_view rest = *text;
        while (!rest.empty()) {
            const auto end = rest.find('\n');
            std::string_view line = rest.substr(0, end);
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            const auto colon = line.find(':');
            if (colon == std::string_view::npos) continue;
            auto trim = [](std::string_view t) {
                while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
                while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
                return t;
            };
            const std::string code(trim(line.substr(0, colon)));
            if (code.empty() || seen.count(code) > 0) continue;
            seen.emplace(code, "");
            lines.push_back({name, code, shown(trim(line.substr(colon + 1)))});
        }
    }
    // The bare codes of the record, with their meanings.
    for (const auto& [code, meaning] : {std::pair<const char*, const char*>{"0", "check"},
                                        {"1", "money order"},
                                        {"2", "fee waiver"}})
        lines.push_back({"payment_method", code, meaning});
    return lines;
}

std::string iso_time(std::int64_t seconds) {
    // The calendar's own arithmetic: the same on every host, and no shared state.
    using namespace std::chrono;
    const sys_seconds at{std::chrono::seconds{seconds}};
    const sys_days day = floor<days>(at);
    const year_month_day date{day};
    const hh_mm_ss<std::chrono::seconds> time{at - day};
    char when[40];
    std::snprintf(when, sizeof when, "%04d-%02u-%02uT%02d:%02d:%02dZ",
                  static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()), static_cast<int>(time.hours().count()),
                  static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return when;
}

std::string iso_now() {
    return iso_time(static_cast<std::int64_t>(std::time(nullptr)));
}

std::string schema_sql(Dialect d) {
    const bool pg = d == Dialect::postgresql;
    const Layout& l = layout();
    const std::string strict = pg ? "" : " STRICT";
    const std::string id = pg ? "    id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY"
                              : "    id INTEGER PRIMARY KEY";
    const std::string big = pg ? "bigint" : "INTEGER";
    const std::string text = pg ? "text" : "TEXT";
    const std::string when = pg ? "timestamptz" : "TEXT";
    std::string s;
    s += "-- The applications loaded by vantoly-read, one row per submission record, and\n"
         "-- one table per group of rows of the record, keyed to its application.\n"
         "-- A code is two columns: the code and what its table says (NAME_description);\n"
         "-- code_tables holds every table's codes, so that codes nobody chose can be found.\n"
         "-- Dates of birth are dates; months are the first day of the month";
    s += pg ? ".\n" : " (ISO texts).\n";
    s += "-- A value that does not read as its column's type is left null (the load warns).\n"
         "-- Each run is a row of load_runs; its rejected and duplicate files are kept too.\n"
         "-- Schema version " +
         std::to_string(schema_version) +
         (pg ? " (table schema_version)" : " (PRAGMA user_version)") + ".\n\n";
    s += "CREATE TABLE IF NOT EXISTS load_runs (\n" + id + ",\n    started_at " + when +
         " NOT NULL,\n    ended_at " + when + ",\n    tool_version " + text +
         " NOT NULL,\n    data_folder " + text + ",\n    loaded " + big + ",\n    already " + big +
         ",\n    duplicates " + big + ",\n    rejected " + big + ",\n    skipped " + big + "\n)" +
         strict + ";\n\n";
    s += "CREATE TABLE IF NOT EXISTS applications (\n" + id + ",\n";
    s += "    sha256 " + text + " NOT NULL UNIQUE,  -- of the file's 3231 bytes\n";
    s += "    checksum " + text + " NOT NULL,\n    path " + text + " NOT NULL,\n";
    s += pg ? "    loaded_at timestamptz NOT NULL DEFAULT now(),\n"
            : "    loaded_at TEXT NOT NULL,\n";
    s += "    run_id " + big + " REFERENCES load_runs(id),\n    file_size " + big +
         ",\n    file_mtime " + when;
    for (const TableColumn& c : l.applications)
        s += ",\n    " + quoted(c.name) + " " + column_type(c.type, d);
    s += "\n)" + strict + ";\n";
    for (const RowTable& t : l.tables) {
        s += "\nCREATE TABLE IF NOT EXISTS " + quoted(t.name) + " (\n";
        s += "    application_id " + big +
             " NOT NULL REFERENCES applications(id) ON DELETE CASCADE,\n    row_no " +
             (pg ? std::string("integer") : std::string("INTEGER")) + " NOT NULL";
        if (!t.areas.empty()) s += ",\n    area " + text + " NOT NULL";
        for (const TableColumn& c : t.columns)
            s += ",\n    " + quoted(c.name) + " " + column_type(c.type, d);
        s += ",\n    PRIMARY KEY (application_id, row_no)\n)" + strict + ";\n";
    }
    s += "\nCREATE TABLE IF NOT EXISTS rejects (\n" + id + ",\n    run_id " + big +
         " REFERENCES load_runs(id),\n    path " + text + " NOT NULL,\n    size " + big +
         ",\n    sha256 " + text + ",\n    reason " + text + " NOT NULL\n)" + strict + ";\n";
    s +=
        "CREATE UNIQUE INDEX IF NOT EXISTS rejects_file ON rejects (path, coalesce(sha256, ''));\n";
    s += "\n-- A file whose record was already loaded from another path: the path kept is\n"
         "-- the first of its run in byte order, or the one an earlier run loaded.\n";
    s += "CREATE TABLE IF NOT EXISTS duplicates (\n" + id + ",\n    run_id " + big +
         " REFERENCES load_runs(id),\n    path " + text + " NOT NULL,\n    sha256 " + text +
         " NOT NULL REFERENCES applications(sha256),\n    UNIQUE (path, sha256)\n)" + strict +
         ";\n";
    s += "\nCREATE TABLE IF NOT EXISTS code_tables (\n    table_name " + text +
         " NOT NULL,\n    code " + text + " NOT NULL,\n    description " + text +
         ",\n    PRIMARY KEY (table_name, code)\n)" + strict + ";\n";
    s += "\nCREATE INDEX IF NOT EXISTS applications_ssn ON applications (ssn);\n"
         "CREATE INDEX IF NOT EXISTS applications_name ON applications (last_name, first_name, "
         "birth_date);\n"
         "CREATE INDEX IF NOT EXISTS applications_campus ON applications (campus);\n";
    if (!pg) return s;
    s += "\nCREATE TABLE IF NOT EXISTS schema_version (version integer NOT NULL);\n";

    // The CSV output, as it is, for \copy; load_csv_import() moves it into the tables.
    s += "\n-- The CSV output of vantoly-read --csv, column for column:\n"
         "--   \\copy csv_import FROM 'applications.csv' WITH (FORMAT csv, HEADER true)\n"
         "--   SELECT load_csv_import();\n"
         "-- Two clerks may do so at once: each call takes the rows copied so far, alone.\n";
    s += "CREATE TABLE IF NOT EXISTS csv_import (\n    file text,\n    checksum text,\n    sha256 "
         "text";
    for (const Column& c : submission_columns()) s += ",\n    " + quoted(c.name) + " text";
    s += "\n);\n\n";
    s += "CREATE OR REPLACE FUNCTION load_csv_import() RETURNS integer LANGUAGE plpgsql AS $$\n"
         "DECLARE\n    loaded integer;\nBEGIN\n"
         "    -- No copy lands while the rows are moved, and no other call moves them too:\n"
         "    -- every statement below sees the same rows, and only those are deleted.\n"
         "    LOCK TABLE csv_import IN EXCLUSIVE MODE;\n";
    // The applications: a record already loaded (the same SHA-256) is left as it is.
    std::map<std::size_t, std::string> csv_name;  // field -> its CSV code/value column
    for (const Column& c : submission_columns())
        if (!c.description) csv_name[c.field] = c.name;
    s += "    INSERT INTO applications (sha256, checksum, path";
    for (const TableColumn& c : l.applications) s += ", " + quoted(c.name);
    s += ")\n    SELECT DISTINCT ON (sha256) sha256, checksum, file";
    for (const TableColumn& c : l.applications) {
        const std::string col =
            "c." + quoted(csv_name[c.field] + (c.description ? "_description" : ""));
        s += ",\n        " + pg_cast(col, c.description ? ValueType::text : c.type);
    }
    s += "\n    FROM csv_import c ORDER BY sha256, file\n    ON CONFLICT (sha256) DO NOTHING;\n"
         "    GET DIAGNOSTICS loaded = ROW_COUNT;\n";
    for (const RowTable& t : l.tables) {
        const bool areas = !t.areas.empty();
        s += "    INSERT INTO " + quoted(t.name) + " (application_id, row_no" +
             (areas ? ", area" : "");
        for (const TableColumn& c : t.columns) s += ", " + quoted(c.name);
        s += ")\n    SELECT DISTINCT ON (a.id, r.row_no) a.id, r.row_no" +
             std::string(areas ? ", r.area" : "");
        for (const TableColumn& c : t.columns) s += ", r." + quoted(c.name);
        s += "\n    FROM csv_import c JOIN applications a ON a.sha256 = c.sha256\n"
             "    CROSS JOIN LATERAL (VALUES";
        for (std::size_t r = 0; r < t.rows; ++r) {
            s += r == 0 ? "\n        (" : ",\n        (";
            s += std::to_string(r + 1);
            if (areas) s += ", '" + t.areas[r] + "'";
            for (std::size_t k = 0; k < t.columns.size(); ++k) {
                const TableColumn& c = t.columns[k];
                const std::string col =
                    "c." + quoted(csv_name[t.fields[r][k]] + (c.description ? "_description" : ""));
                s += ", " + pg_cast(col, c.description ? ValueType::text : c.type);
            }
            s += ")";
        }
        s += "\n    ) AS r(row_no" + std::string(areas ? ", area" : "");
        for (const TableColumn& c : t.columns) s += ", " + quoted(c.name);
        s += ")\n    WHERE NOT EXISTS (SELECT 1 FROM " + quoted(t.name) +
             " x WHERE x.application_id = a.id)\n      AND (false";
        for (const TableColumn& c : t.columns)
            if (!c.description) s += " OR r." + quoted(c.name) + " IS NOT NULL";
        s += ");\n";
    }
    s += "    DELETE FROM csv_import;\n    RETURN loaded;\nEND\n$$;\n";
    return s;
}

#ifdef VANTOLY_HAVE_SQLITE

namespace {}  // namespace

// The rows of a version 1 general-education table copied into ge_courses, and the
// table dropped; its institution was named "institution" and its months YYYY-MM.
void ge_course_copy(const std::string& table, const std::string& area, Dialect dialect,
                    std::vector<std::string>& steps) {
    const Layout& l = layout();
    for (const RowTable& t : l.tables) {
        if (t.areas.empty()) continue;
        std::size_t row = 0;
        while (row < t.areas.size() && t.areas[row] != area) ++row;
        std::string into = "INSERT INTO ge_courses (application_id, row_no, area";
        std::string from = "SELECT application_id, " + std::to_string(row + 1) + ", '" + area + "'";
        for (const TableColumn& c : t.columns) {
            into += ", " + quoted(c.name);
            std::string old = c.name;
            if (old.starts_with("institution_code"))
                old = "institution" + old.substr(std::string("institution_code").size());
            const std::string month = dialect == Dialect::postgresql
                                          ? "(" + quoted(old) + " || '-01')::date"
                                          : quoted(old) + " || '-01'";
            from += c.type == ValueType::date4 && !c.description
                        ? ", CASE WHEN " + quoted(old) + " LIKE '____-__' THEN " + month + " END"
                        : ", " + quoted(old);
        }
        steps.push_back(into + ") " + from + " FROM " + quoted(table));
        steps.push_back("DROP TABLE " + quoted(table));
    }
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

// The changes from one schema version to the next, for a database an older version
// of the program made; the tables and indexes they lack are then made by the schema.
void migrations(int from, std::vector<std::string>& steps, std::vector<std::string>& after) {
    if (from < 2) {
        // Version 1 had no runs, kept no file facts, named a general-education row's
        // code "institution", and wrote months as YYYY-MM.
        for (const char* column : {"run_id INTEGER", "file_size INTEGER", "file_mtime TEXT"})
            steps.push_back(std::string("ALTER TABLE applications ADD COLUMN ") + column);
        const Layout& l = layout();
        for (const auto& [table, area] : ge_areas)
            ge_course_copy(table, area, Dialect::sqlite, after);
        auto months = [&](const std::string& table, const std::vector<TableColumn>& columns) {
            for (const TableColumn& c : columns)
                if (c.type == ValueType::date4 && !c.description)
                    steps.push_back("UPDATE " + quoted(table) + " SET " + quoted(c.name) + " = " +
                                    quoted(c.name) + " || '-01' WHERE " + quoted(c.name) +
                                    " GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]'");
        };
        months("applications", l.applications);
        for (const RowTable& t : l.tables)
            if (t.areas.empty()) months(t.name, t.columns);
    }
}

class SqliteDatabase : public Database {
  public:
    ~SqliteDatabase() override { rollback(); }

    bool start(const std::string& path, const DatabaseOptions& o, std::string& error) {
        path_ = path;
        options_ = o;
        if (!check_path(error)) return false;
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW,
                            nullptr) != SQLITE_OK)
            return fail(error, "cannot open the database");
        if (sqlite3_db_readonly(db_, "main") == 1) {
            error = "the database is read-only";
            return false;
        }
        sqlite3_busy_timeout(db_, o.wait_seconds * 1000);
        if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
            if ((sqlite3_extended_errcode(db_) & 0xFF) == SQLITE_BUSY) {
                error = o.wait_seconds > 0
                            ? "the database is still locked by another load after " +
                                  std::to_string(o.wait_seconds) + " seconds"
                            : std::string(
                                  "the database is locked by another load (--wait=SECONDS "
                                  "waits for it)");
                return false;
            }
            return fail(error, "the database refuses the load");
        }
        open_transaction_ = true;
        if (!upgrade(error)) return false;
        if (!exec(schema_sql(Dialect::sqlite), error)) return false;
        for (const std::string& step : after_schema_)
            if (!exec(step, error)) return false;
        if (!exec("PRAGMA user_version = " + std::to_string(schema_version), error)) return false;
        return prepare(error) && load_code_tables(error) && begin_run(error);
    }

    bool add(const FileFacts& file, const ReadResult& r, Added& added,
             std::string& error) override {
        const Shape& shape = shape_for(FileKind::submission);
        const Layout& l = layout();
        const std::string path = safe_name(file.path, true);
        sqlite3_stmt* s = app_->get();
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        bind_text(s, 1, file.sha256);
        bind_text(s, 2, r.checksum);
        bind_text(s, 3, path);
        bind_text(s, 4, loaded_at_);
        sqlite3_bind_int64(s, 5, run_id_);
        sqlite3_bind_int64(s, 6, static_cast<sqlite3_int64>(file.size));
        if (file.mtime >= 0) bind_text(s, 7, iso_time(file.mtime));
        int n = 8;
        for (const TableColumn& c : l.applications)
            bind(s, n++, typed_value(r.fields[c.field], shape.types[c.field]), c);
        if (sqlite3_step(s) != SQLITE_DONE) return fail(error, "cannot add " + path);
        if (sqlite3_changes(db_) == 0) return repeated(file, path, added, error);
        added = Added::loaded;
        const sqlite3_int64 id = sqlite3_last_insert_rowid(db_);
        for (std::size_t t = 0; t < l.tables.size(); ++t) {
            const RowTable& table = l.tables[t];
            for (std::size_t row = 0; row < table.rows; ++row) {
                if (row_blank(r, table, row)) continue;
                sqlite3_stmt* rs = rows_[t]->get();
                sqlite3_reset(rs);
                sqlite3_clear_bindings(rs);
                sqlite3_bind_int64(rs, 1, id);
                sqlite3_bind_int64(rs, 2, static_cast<sqlite3_int64>(row + 1));
                const int first = table.areas.empty() ? 3 : 4;
                if (!table.areas.empty()) bind_text(rs, 3, table.areas[row]);
                for (std::size_t k = 0; k < table.columns.size(); ++k) {
                    const std::size_t f = table.fields[row][k];
                    bind(rs, static_cast<int>(k) + first, typed_value(r.fields[f], shape.types[f]),
                         table.columns[k]);
                }
                if (sqlite3_step(rs) != SQLITE_DONE) return fail(error, "cannot add " + path);
            }
        }
        return true;
    }

    bool reject(const FileFacts& file, const std::string& reason, std::string& error) override {
        const std::string sql =
            "INSERT INTO rejects (run_id, path, size, sha256, reason) VALUES (?, ?, ?, ?, ?) "
            "ON CONFLICT DO UPDATE SET run_id = excluded.run_id, reason = excluded.reason";
        Statement st;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, st.out(), nullptr) != SQLITE_OK)
            return fail(error, "the database refuses the load");
        sqlite3_bind_int64(st.get(), 1, run_id_);
        bind_text(st.get(), 2, safe_name(file.path, true));
        if (file.size_known) sqlite3_bind_int64(st.get(), 3, static_cast<sqlite3_int64>(file.size));
        if (!file.sha256.empty()) bind_text(st.get(), 4, file.sha256);
        bind_text(st.get(), 5, shown(reason));
        if (sqlite3_step(st.get()) != SQLITE_DONE)
            return fail(error, "cannot record " + safe_name(file.path));
        return true;
    }

    bool commit(LoadCounts& counts, std::string& error) override {
        const std::string sql =
            "UPDATE load_runs SET ended_at = ?, loaded = ?, already = ?, "
            "duplicates = ?, rejected = ?, skipped = ? WHERE id = ?";
        {
            Statement st;
            if (sqlite3_prepare_v2(db_, sql.c_str(), -1, st.out(), nullptr) != SQLITE_OK)
                return fail(error, "the database refuses the load");
            bind_text(st.get(), 1, iso_now());
            int n = 2;
            for (std::size_t c : {counts.loaded, counts.already, counts.duplicates, counts.rejected,
                                  counts.skipped})
                sqlite3_bind_int64(st.get(), n++, static_cast<sqlite3_int64>(c));
            sqlite3_bind_int64(st.get(), n, run_id_);
            if (sqlite3_step(st.get()) != SQLITE_DONE)
                return fail(error, "the database refuses the load");
        }
        if (options_.dry_run) {
            rollback();
            return true;
        }
        if (!exec("COMMIT", error)) return false;
        open_transaction_ = false;
        committed_ = true;
        return true;
    }

    // A failed run is rolled back here, not left to the next open: the file is whole
    // on its own when the program ends, whatever copy or backup is made of it. A
    // database this run made is removed.
    void rollback() override {
        if (db_ == nullptr) return;
        app_.reset();
        rows_.clear();
        bool whole = true;
        if (open_transaction_)
            whole = sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr) == SQLITE_OK ||
                    sqlite3_get_autocommit(db_) != 0;
        open_transaction_ = false;
        sqlite3_close_v2(db_);
        db_ = nullptr;
        if (!whole) {
            // The journal is still hot: opening the database again rolls it back.
            sqlite3* again = nullptr;
            if (sqlite3_open_v2(path_.c_str(), &again, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
                sqlite3_exec(again, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr,
                             nullptr);
            sqlite3_close_v2(again);
        }
        if (created_ && !committed_) {
            ::unlink(path_.c_str());
            ::unlink((path_ + "-journal").c_str());
        }
    }

  private:
    // The database is the user's own regular file, which only the user may read: a
    // link is not followed into somebody else's database.
    bool check_path(std::string& error) {
        struct stat st {};
        if (::lstat(path_.c_str(), &st) != 0) {
            if (errno != ENOENT) {
                error = std::string("cannot open the database: ") + std::strerror(errno);
                return false;
            }
            // The database holds social security numbers: only its owner may read it.
            const int fd =
                ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
            if (fd < 0) {
                error = std::string("cannot create the database: ") + std::strerror(errno);
                return false;
            }
            created_ = true;
            ::close(fd);
            return true;
        }
        if (S_ISLNK(st.st_mode)) {
            error = "is a symbolic link: give the database's own path";
            return false;
        }
        if (!S_ISREG(st.st_mode)) {
            error = "is not a regular file";
            return false;
        }
        if (st.st_uid != ::geteuid()) {
            error = "belongs to another user: a database is loaded only by its owner";
            return false;
        }
        if ((st.st_mode & 077) != 0) {
            char mode[8];
            std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
            if (!options_.force) {
                error = std::string("others may read or change it (mode ") + mode +
                        "): make it private (chmod 600), or --force does";
                return false;
            }
            if (::chmod(path_.c_str(), st.st_mode & 0700) != 0) {
                error = std::string("cannot make it private: ") + std::strerror(errno);
                return false;
            }
        }
        return true;
    }

    bool upgrade(std::string& error) {
        int version = 0;
        bool tables = false;
        {
            Statement st;
            if (sqlite3_prepare_v2(db_, "PRAGMA user_version", -1, st.out(), nullptr) !=
                    SQLITE_OK ||
                sqlite3_step(st.get()) != SQLITE_ROW)
                return fail(error, "cannot read the database's version");
            version = sqlite3_column_int(st.get(), 0);
        }
        {
            Statement st;
            if (sqlite3_prepare_v2(
                    db_,
                    "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'applications'",
                    -1, st.out(), nullptr) != SQLITE_OK)
                return fail(error, "cannot read the database's tables");
            tables = sqlite3_step(st.get()) == SQLITE_ROW;
        }
        if (version > schema_version) {
            error = "the database has schema version " + std::to_string(version) +
                    ", newer than this vantoly-read's " + std::to_string(schema_version);
            return false;
        }
        if (!tables || version == schema_version) return true;
        std::vector<std::string> steps;
        migrations(version, steps, after_schema_);
        for (const std::string& step : steps)
            if (!exec(step, error)) return false;
        return true;
    }

    bool load_code_tables(std::string& error) {
        Statement st;
        if (sqlite3_prepare_v2(db_,
                               "INSERT INTO code_tables (table_name, code, description) VALUES "
                               "(?, ?, ?) ON CONFLICT DO UPDATE SET description = "
                               "excluded.description",
                               -1, st.out(), nullptr) != SQLITE_OK)
            return fail(error, "the database refuses the code tables");
        for (const CodeLine& line : code_lines(options_.data_folder)) {
            sqlite3_reset(st.get());
            bind_text(st.get(), 1, line.table);
            bind_text(st.get(), 2, line.code);
            bind_text(st.get(), 3, line.description);
            if (sqlite3_step(st.get()) != SQLITE_DONE)
                return fail(error, "the database refuses the code tables");
        }
        return true;
    }

    bool begin_run(std::string& error) {
        loaded_at_ = iso_now();
        Statement st;
        if (sqlite3_prepare_v2(db_,
                               "INSERT INTO load_runs (started_at, tool_version, data_folder) "
                               "VALUES (?, ?, ?)",
                               -1, st.out(), nullptr) != SQLITE_OK)
            return fail(error, "the database refuses the load");
        bind_text(st.get(), 1, loaded_at_);
        bind_text(st.get(), 2, "vantoly-read " VANTOLY_VERSION_TEXT);
        if (!options_.data_folder.empty()) bind_text(st.get(), 3, safe_name(options_.data_folder));
        if (sqlite3_step(st.get()) != SQLITE_DONE)
            return fail(error, "the database refuses the load");
        run_id_ = sqlite3_last_insert_rowid(db_);
        return true;
    }

    // A record already there: the same file again, or a copy of it. Within one run the
    // path kept is the first in byte order, so that the databases agree whatever
    // order the files were read in.
    bool repeated(const FileFacts& file, const std::string& path, Added& added,
                  std::string& error) {
        Statement st;
        if (sqlite3_prepare_v2(db_, "SELECT path, run_id FROM applications WHERE sha256 = ?", -1,
                               st.out(), nullptr) != SQLITE_OK)
            return fail(error, "the database refuses the load");
        bind_text(st.get(), 1, file.sha256);
        if (sqlite3_step(st.get()) != SQLITE_ROW) return fail(error, "cannot add " + path);
        const std::string kept = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
        const bool this_run = sqlite3_column_int64(st.get(), 1) == run_id_;
        if (kept == path) {
            added = Added::already;
            return true;
        }
        added = Added::duplicate;
        std::string duplicate = path;
        if (this_run && path < kept) {
            Statement up;
            if (sqlite3_prepare_v2(db_,
                                   "UPDATE applications SET path = ?, file_size = ?, file_mtime = "
                                   "? WHERE sha256 = ?",
                                   -1, up.out(), nullptr) != SQLITE_OK)
                return fail(error, "the database refuses the load");
            bind_text(up.get(), 1, path);
            sqlite3_bind_int64(up.get(), 2, static_cast<sqlite3_int64>(file.size));
            if (file.mtime >= 0) bind_text(up.get(), 3, iso_time(file.mtime));
            bind_text(up.get(), 4, file.sha256);
            if (sqlite3_step(up.get()) != SQLITE_DONE) return fail(error, "cannot add " + path);
            duplicate = kept;
        }
        Statement dup;
        if (sqlite3_prepare_v2(db_,
                               "INSERT INTO duplicates (run_id, path, sha256) VALUES (?, ?, ?) "
                               "ON CONFLICT DO NOTHING",
                               -1, dup.out(), nullptr) != SQLITE_OK)
            return fail(error, "the database refuses the load");
        sqlite3_bind_int64(dup.get(), 1, run_id_);
        bind_text(dup.get(), 2, duplicate);
        bind_text(dup.get(), 3, file.sha256);
        if (sqlite3_step(dup.get()) != SQLITE_DONE) return fail(error, "cannot add " + path);
        return true;
    }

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

    bool prepare(std::string& error) {
        const Layout& l = layout();
        std::string sql =
            "INSERT OR IGNORE INTO applications (sha256, checksum, path, loaded_at, run_id, "
            "file_size, file_mtime";
        std::string values = "?, ?, ?, ?, ?, ?, ?";
        for (const TableColumn& c : l.applications) {
            sql += ", " + quoted(c.name);
            values += ", ?";
        }
        sql += ") VALUES (" + values + ")";
        app_ = std::make_unique<Statement>();
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, app_->out(), nullptr) != SQLITE_OK)
            return fail(error, "the database refuses the load");
        for (const RowTable& t : l.tables) {
            std::string rsql = "INSERT INTO " + quoted(t.name) + " (application_id, row_no" +
                               (t.areas.empty() ? "" : ", area");
            std::string rvalues = t.areas.empty() ? "?, ?" : "?, ?, ?";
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
        return true;
    }

    static void bind_text(sqlite3_stmt* s, int n, const std::string& text) {
        sqlite3_bind_text(s, n, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }

    // A value the column's type cannot hold is null: STRICT tables take no text in a
    // number column, and nothing is bound that would be read as something else.
    static void bind(sqlite3_stmt* s, int n, const Value& v, const TableColumn& c) {
        const std::optional<std::string> text = column_text(v, c);
        if (!text) {
            sqlite3_bind_null(s, n);
            return;
        }
        if (c.description) return bind_text(s, n, *text);
        switch (c.type) {
            case ValueType::mark:
                sqlite3_bind_int(s, n, *text == "true" ? 1 : 0);
                return;
            case ValueType::number:
            case ValueType::year2:
                sqlite3_bind_int64(s, n, std::strtoll(text->c_str(), nullptr, 10));
                return;
            case ValueType::decimal2:
                sqlite3_bind_double(s, n, std::strtod(text->c_str(), nullptr));
                return;
            case ValueType::text:
            case ValueType::code:
            case ValueType::date6:
            case ValueType::date4:
                return bind_text(s, n, *text);
        }
    }

    std::string path_;
    DatabaseOptions options_;
    std::vector<std::string> after_schema_;  // the migrations that need the new tables
    sqlite3* db_ = nullptr;
    bool created_ = false;
    bool committed_ = false;
    bool open_transaction_ = false;
    sqlite3_int64 run_id_ = 0;
    std::string loaded_at_;
    std::unique_ptr<Statement> app_;
    std::vector<std::unique_ptr<Statement>> rows_;
};

std::unique_ptr<Database> open_sqlite(const std::string& path, const DatabaseOptions& o,
                                      std::string& error) {
    auto db = std::make_unique<SqliteDatabase>();
    if (!db->start(path, o, error)) return nullptr;
    return db;
}

}  // namespace

#else

namespace {

std::unique_ptr<Database> open_sqlite(const std::string&, const DatabaseOptions&,
                                      std::string& error) {
    error = "this vantoly-read was built without SQLite";
    return nullptr;
}

}  // namespace

#endif

// The PostgreSQL loader, in postgresql.cpp when libpq is there.
std::unique_ptr<Database> open_postgresql(const std::string& conninfo, const DatabaseOptions& o,
                                          std::string& error);
bool postgresql_available();

bool database_available(Dialect dialect) {
#ifdef VANTOLY_HAVE_SQLITE
    if (dialect == Dialect::sqlite) return true;
#endif
    return dialect == Dialect::postgresql && postgresql_available();
}

std::unique_ptr<Database> Database::open(Dialect dialect, const std::string& name,
                                         const DatabaseOptions& options, std::string& error) {
    if (dialect == Dialect::postgresql) return open_postgresql(name, options, error);
    return open_sqlite(name, options, error);
}

}  // namespace vantoly_read
