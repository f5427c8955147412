/*
 * Wraps SQLite's C interface so that connections and statements free their handles when they go
 * out of scope. A connection is opened first and prepares statements, which are then bound,
 * stepped and read column by column. Failures come back as a return value, with details in an
 * optional SqliteError whose code is cut down to the primary one. That code is what later decides
 * whether a file counts as damaged.
 */
#include "store/sqlite_connection.hpp"

#include <sqlite3.h>

#include <utility>

namespace engine::store {

// A code that is not listed counts as damage, and Prefs::open then moves the file aside, so a
// failure of the surroundings has to be named here. Codes must be primary ones: 266, a failed
// read, matches SQLITE_IOERR only after & 0xff makes it 10.
bool SqliteError::means_damaged_file() const {
    switch (code) {
        case SQLITE_OK:
        // What the machine or another process causes, not the file's bytes: retrying later or
        // elsewhere can succeed, so the file must be left as it is.
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_READONLY:
        case SQLITE_INTERRUPT:
        case SQLITE_IOERR:
        case SQLITE_FULL:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return false;
        default:
            // NOTADB, CORRUPT, and ERROR for "unsupported file format" or "malformed database
            // schema": bytes SQLite cannot read as a database of its own.
            return true;
    }
}

// The source is left with null handles, so its destructor finalizes nothing and the statement
// keeps one owner.
SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), stmt_(std::exchange(other.stmt_, nullptr)) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
    // Without this test, assigning a statement to itself would finalize the handle it goes on
    // using.
    if (this != &other) {
        sqlite3_finalize(stmt_);
        db_ = std::exchange(other.db_, nullptr);
        stmt_ = std::exchange(other.stmt_, nullptr);
    }
    return *this;
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(stmt_);
}

void SqliteStatement::bind_text(int index, std::string_view text) {
    // A null pointer would bind NULL rather than the empty text.
    const char* bytes = text.data() ? text.data() : "";
    // SQLITE_TRANSIENT has SQLite copy the bytes, so the caller's text may be gone by the time the
    // statement runs. The explicit size keeps embedded NULs.
    sqlite3_bind_text64(stmt_, index, bytes, text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void SqliteStatement::bind_int64(int index, int64_t value) {
    sqlite3_bind_int64(stmt_, index, value);
}

SqliteStatement::Step SqliteStatement::step(SqliteError* error) {
    // An empty statement, as left by a failed prepare, reports misuse with a fixed message,
    // because its connection may be null as well.
    int rc = stmt_ ? sqlite3_step(stmt_) : SQLITE_MISUSE;
    if (rc == SQLITE_ROW) return Step::Row;
    if (rc == SQLITE_DONE) return Step::Done;
    if (error) {
        error->code = rc & 0xff;
        error->message = stmt_ ? sqlite3_errmsg(db_) : "statement was not prepared";
    }
    return Step::Failed;
}

void SqliteStatement::reset() {
    sqlite3_reset(stmt_);
    // sqlite3_reset alone would keep the old parameters; clearing sets them to NULL.
    sqlite3_clear_bindings(stmt_);
}

SqliteStatement::ColumnKind SqliteStatement::column_kind(int column) const {
    switch (sqlite3_column_type(stmt_, column)) {
        case SQLITE_INTEGER:
            return ColumnKind::Integer;
        case SQLITE_FLOAT:
            return ColumnKind::Real;
        case SQLITE_TEXT:
            return ColumnKind::Text;
        case SQLITE_BLOB:
            return ColumnKind::Blob;
        default:
            return ColumnKind::Null;
    }
}

int64_t SqliteStatement::column_int64(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

std::string SqliteStatement::column_text(int column) const {
    const unsigned char* text = sqlite3_column_text(stmt_, column);
    // Asked for after the text, because fetching a number or blob as text can change its length.
    int size = sqlite3_column_bytes(stmt_, column);
    // NULL reads as an empty string here; only column_kind, called beforehand, tells the two
    // apart.
    if (!text) return {};
    return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(size));
}

std::unique_ptr<SqliteConnection> SqliteConnection::open(const std::string& path, Mode mode,
                                                         SqliteError* error) {
    // NOMUTEX drops SQLite's own locking of the connection, so callers must keep two threads from
    // using it at once, as SideTable does with its mutex.
    int flags = SQLITE_OPEN_NOMUTEX;
    switch (mode) {
        case Mode::ReadOnly:
            flags |= SQLITE_OPEN_READONLY;
            break;
        case Mode::ReadWrite:
            flags |= SQLITE_OPEN_READWRITE;
            break;
        case Mode::Create:
            flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
            break;
    }
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        if (error) {
            error->code = rc & 0xff;
            // A failed open normally still yields a handle, which holds the message and has to be
            // closed. It is null when SQLite could not allocate it.
            error->message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        }
        sqlite3_close_v2(db);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 0);
    return std::unique_ptr<SqliteConnection>(new SqliteConnection(db));
}

SqliteConnection::~SqliteConnection() {
    // With close_v2 a statement that outlives the connection can still be finalized; SQLite frees
    // the connection after the last one.
    sqlite3_close_v2(db_);
}

SqliteError SqliteConnection::last_error() const {
    return SqliteError{sqlite3_errcode(db_) & 0xff, sqlite3_errmsg(db_)};
}

bool SqliteConnection::exec(const std::string& sql, SqliteError* error) {
    char* message = nullptr;
    int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message);
    if (rc == SQLITE_OK) return true;
    if (error) {
        error->code = rc & 0xff;
        error->message = message ? message : sqlite3_errstr(rc);
    }
    // sqlite3_exec allocates the message, so it is copied into the error above before being freed.
    // Freeing null does nothing.
    sqlite3_free(message);
    return false;
}

SqliteStatement SqliteConnection::prepare(std::string_view sql, SqliteError* error) {
    sqlite3_stmt* stmt = nullptr;
    // The length is passed because a string_view need not end in a NUL.
    int rc = sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()),
                                SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        if (error) *error = last_error();
        sqlite3_finalize(stmt);
        return {};
    }
    return SqliteStatement(db_, stmt);
}

// Only the first row counts. No row at all is a success with an empty result, while a failure
// leaves the result untouched.
bool SqliteConnection::query_text(const std::string& sql, std::string* result, SqliteError* error) {
    SqliteStatement statement = prepare(sql, error);
    if (!statement) return false;
    switch (statement.step(error)) {
        case SqliteStatement::Step::Row:
            *result = statement.column_text(0);
            return true;
        case SqliteStatement::Step::Done:
            result->clear();
            return true;
        case SqliteStatement::Step::Failed:
            return false;
    }
    return false;
}

void SqliteConnection::set_busy_timeout_ms(int ms) {
    sqlite3_busy_timeout(db_, ms);
}

// Autocommit is off between BEGIN and its COMMIT or ROLLBACK, and comes back on when SQLite rolls
// back by itself after an error.
bool SqliteConnection::in_transaction() const {
    return sqlite3_get_autocommit(db_) == 0;
}

}  // namespace engine::store
