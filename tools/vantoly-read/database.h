// SPDX-License-Identifier: MIT
// Loading valid submission files into an SQLite or a PostgreSQL database, all of one
// run in one transaction, and the database schema in both dialects.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <span>
#include <string>

#include "reader.h"

namespace vantoly_read {

enum class Dialect { sqlite, postgresql };

// The version of the schema this program writes; an older database is brought up to
// it, a newer one refused.
inline constexpr int schema_version = 2;

// The schema: the load runs; the applications table (one row per record, typed
// columns, the record's SHA-256 as its unique key, the path kept, the file's size and
// time, the run that loaded it) and one table per group of rows keyed to it; the
// rejected and the duplicate files; the code tables. PostgreSQL's also has the table
// the CSV output is copied into and the function that moves it into the others.
std::string schema_sql(Dialect dialect);

// True when this program was built with the database's library.
bool database_available(Dialect dialect);

// What the run knows of the file it is reading.
struct FileFacts {
    std::string path;
    bool size_known = false;
    std::uint64_t size = 0;
    std::int64_t mtime = -1;  // seconds since 1970, or -1 (standard input)
    std::string sha256;       // of the file's bytes; empty when it could not be read
};

struct DatabaseOptions {
    bool force = false;       // make a database file others may read private
    bool dry_run = false;     // roll the run back at its end
    int wait_seconds = 0;     // for another load that holds the database
    std::string data_folder;  // the code tables loaded into code_tables; empty for none
};

// What became of a valid file's record.
enum class Added { loaded, already, duplicate };

struct LoadCounts {
    std::size_t loaded = 0, already = 0, duplicates = 0, rejected = 0, skipped = 0;
};

class Database {
  public:
    // Opens (an SQLite file is created with mode 0600) the database, brings its schema
    // up to date and begins the run's transaction.
    static std::unique_ptr<Database> open(Dialect dialect, const std::string& name,
                                          const DatabaseOptions& options, std::string& error);
    virtual ~Database() = default;
    // Adds a valid submission file; false (with the reason) when the database fails.
    virtual bool add(const FileFacts& file, const ReadResult& result, Added& added,
                     std::string& error) = 0;
    // Records a file that was not valid or could not be read.
    virtual bool reject(const FileFacts& file, const std::string& reason, std::string& error) = 0;
    // Commits the run (rolls it back for a dry run); false with the reason, the
    // database then as it was. The counts are the run's own, made exact for what the
    // database decided.
    virtual bool commit(LoadCounts& counts, std::string& error) = 0;
    // Undoes the run and leaves the database whole on its own.
    virtual void rollback() = 0;
};

}  // namespace vantoly_read
