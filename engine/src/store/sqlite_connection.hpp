#pragma once
// A thin owner of one SQLite connection and its prepared statements, so the store code above it
// never juggles raw handles or forgets a finalize. Errors carry SQLite's code and message.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine::store {

struct SqliteError {
    int code = 0;  // SQLite's primary result code
    std::string message;

    // The file's bytes are not a database SQLite can read (not SQLite, pages that do not hold
    // together, an unsupported format, a malformed schema): it cannot be read as a store. False
    // for failures of the machine or of locks, which leave the file as it is.
    bool means_damaged_file() const;
};

class SqliteStatement {
  public:
    enum class Step { Row, Done, Failed };

    SqliteStatement() = default;
    SqliteStatement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;
    ~SqliteStatement();

    explicit operator bool() const { return stmt_ != nullptr; }

    // Parameters are numbered from 1, as in SQLite's "?1".
    void bind_text(int index, std::string_view text);
    void bind_int64(int index, int64_t value);
    // Runs one step; on Failed, `error` (if given) holds SQLite's code and message.
    Step step(SqliteError* error = nullptr);
    // Makes the statement ready to run again and forgets its parameters.
    void reset();

    // Columns are numbered from 0. Kinds are SQLite's fundamental types.
    enum class ColumnKind { Integer, Real, Text, Blob, Null };
    ColumnKind column_kind(int column) const;
    int64_t column_int64(int column) const;
    std::string column_text(int column) const;  // keeps embedded NULs

  private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
};

class SqliteConnection {
  public:
    enum class Mode {
        ReadOnly,   // looking never changes the file (no checkpoint, no recovery written back)
        ReadWrite,  // the file must already exist
        Create,     // read-write, creating the file when missing
    };

    static std::unique_ptr<SqliteConnection> open(const std::string& path, Mode mode,
                                                  SqliteError* error);
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;
    ~SqliteConnection();

    // Runs one or more statements that return no rows the caller needs.
    bool exec(const std::string& sql, SqliteError* error);
    // Prepares one statement; an empty statement (no handle) on failure.
    SqliteStatement prepare(std::string_view sql, SqliteError* error);
    // Runs a statement that yields a single text or number and returns it as text.
    bool query_text(const std::string& sql, std::string* result, SqliteError* error);
    void set_busy_timeout_ms(int ms);
    bool in_transaction() const;

  private:
    explicit SqliteConnection(sqlite3* db) : db_(db) {}
    SqliteError last_error() const;

    sqlite3* db_ = nullptr;
};

}  // namespace engine::store
