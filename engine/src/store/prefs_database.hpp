#pragma once
// The store file behind Prefs: one SQLite table of (key, kind, value) rows in WAL mode.
// Only this class (prefs_database.cpp, prefs_inspection.cpp) knows the file's layout.
#include <memory>
#include <string>
#include <vector>

#include "engine/store/prefs.hpp"
#include "store/sqlite_connection.hpp"

namespace engine::store {

// What a look at an existing file found.
struct PrefsInspection {
    enum class Outcome {
        Readable,    // a store; `entries` holds every row
        NotAStore,   // not SQLite, damaged, or another layout; `reason` says which
        Unreachable  // could not be read at all (permissions, locked...); `reason` says why
    };
    Outcome outcome = Outcome::Unreachable;
    std::string reason;
    std::vector<Prefs::Entry> entries;
    // Rows of a readable store that do not fit their kind, each naming its key and the reason;
    // they stay in the file untouched.
    std::vector<std::string> skipped_rows;
};

class PrefsDatabase {
  public:
    // Rolls back what a process killed inside a transaction left in a rollback journal beside
    // the store (a read-only look cannot). False with `error` when the store cannot be opened
    // for that; a file that is not a database is left for `inspect` to judge.
    static bool roll_back_hot_journal(const std::string& path, std::string* error);
    // Reads the file without changing it in any way.
    static PrefsInspection inspect(const std::string& path);
    // Writes an empty store at `path`. The store is built under a name of this process's own and
    // renamed into place, so `path` never holds a half-made store; when another process put its
    // store there first, that one is kept (and true returned).
    static bool create_fresh(const std::string& path, std::string* error);
    // Opens an inspected, readable store for writing.
    static std::unique_ptr<PrefsDatabase> open(const std::string& path, std::string* error);

    // One save: begin, then any puts and erases, then commit (or rollback on a failure).
    bool begin(SqliteError* error);
    bool put_int(const std::string& key, int32_t value, SqliteError* error);
    bool put_float(const std::string& key, float value, SqliteError* error);
    bool put_string(const std::string& key, const std::string& value, SqliteError* error);
    bool erase(const std::string& key, SqliteError* error);
    bool erase_all(SqliteError* error);
    bool commit(SqliteError* error);
    void rollback();

  private:
    explicit PrefsDatabase(std::unique_ptr<SqliteConnection> connection)
        : connection_(std::move(connection)) {}
    bool put(const std::string& key, int kind, SqliteError* error);
    static bool run_once(SqliteStatement& statement, SqliteError* error);

    // Declared first so it is closed last, after every statement is finalized.
    std::unique_ptr<SqliteConnection> connection_;
    SqliteStatement begin_;
    SqliteStatement commit_;
    SqliteStatement rollback_;
    SqliteStatement put_;
    SqliteStatement erase_;
    SqliteStatement erase_all_;
};

}  // namespace engine::store
