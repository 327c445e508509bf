// SPDX-License-Identifier: MIT
// Loading valid submission files into an SQLite database, all of one run in one
// transaction, and the database schema in SQLite's and PostgreSQL's dialects.
#pragma once

#include <memory>
#include <ostream>
#include <span>
#include <string>

#include "reader.h"

namespace vantoly_read {

enum class Dialect { sqlite, postgresql };

// The schema: the applications table (one row per record, typed columns, the
// record's SHA-256 as its unique key, the file's checksum and path, the time loaded)
// and one table per group of rows keyed to it. PostgreSQL's also has the table the
// CSV output is copied into and the function that moves it into the others.
std::string schema_sql(Dialect dialect);

// True when this program was built with SQLite.
bool database_available();

class Database {
  public:
    // Opens (or creates, with mode 0600) the database and begins the run's transaction.
    static std::unique_ptr<Database> open(const std::string& path, std::string& error);
    virtual ~Database() = default;
    // Adds a valid submission file; false (with the reason) when the database fails.
    // `added` is false for a record already there.
    virtual bool add(const std::string& file, const ReadResult& result, std::span<const char> bytes,
                     bool& added, std::string& error) = 0;
    // Commits the run; false with the reason, the database then as it was.
    virtual bool commit(std::string& error) = 0;
};

}  // namespace vantoly_read
