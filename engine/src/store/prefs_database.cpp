#include "store/prefs_database.hpp"

#include <fmt/format.h>

#include <cstdint>
#include <filesystem>
#include "engine/compat/bit_cast.hpp"

#include "store/prefs_layout.hpp"
#include "store/sqlite_file_size.hpp"
#include "store/store_files.hpp"

namespace engine::store {
namespace {

// A save runs inside a frame: wait only briefly for another process's lock, then retry later.
constexpr int kSaveBusyTimeoutMs = 100;

std::string create_layout_sql() {
    return fmt::format(
        "PRAGMA application_id = {}; PRAGMA user_version = {};"
        "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)"
        " WITHOUT ROWID;",
        kApplicationId, kLayoutVersion);
}

}  // namespace

bool PrefsDatabase::create_fresh(const std::string& path, std::string* error) {
    const std::string building = building_name(path);
    auto remove_building = [&building] {
        std::error_code ignored;
        for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
            std::filesystem::remove(building + suffix, ignored);
        }
    };
    remove_abandoned_building_files(path);
    remove_building();  // a process of the same id died while creating

    SqliteError sqlite_error;
    std::string journal_mode;
    {
        // The store is finished, WAL mode included, before it takes its real name: a kill at
        // any moment leaves either no store or a whole one. Until then the file is nobody's,
        // so it is written without syncs, in one transaction, and synced once before the rename
        // (each sync costs milliseconds on a phone's flash).
        auto db = SqliteConnection::open(building, SqliteConnection::Mode::Create, &sqlite_error);
        const bool made =
            db && db->exec("PRAGMA synchronous = OFF", &sqlite_error) &&
            db->query_text("PRAGMA journal_mode = WAL", &journal_mode, &sqlite_error) &&
            db->exec("BEGIN IMMEDIATE;" + create_layout_sql() + "COMMIT;", &sqlite_error);
        if (made && journal_mode != "wal") {
            sqlite_error.message =
                fmt::format("WAL mode refused, the journal mode is {}", journal_mode);
        }
        if (!made || journal_mode != "wal") {
            if (error) {
                *error =
                    fmt::format("cannot create the store {}: {}", building, sqlite_error.message);
            }
            db.reset();
            remove_building();
            return false;
        }
    }
    std::string rename_error;
    if (!sync_file(building, &rename_error)) {
        if (error) *error = rename_error;
        remove_building();
        return false;
    }
    switch (rename_unless_exists(building, path, &rename_error)) {
        case Placed::Renamed:
            return true;
        case Placed::TargetExists:
            // Another first start finished first: its store is the one to open.
            remove_building();
            return true;
        case Placed::Failed:
            break;
    }
    if (error) *error = rename_error;
    remove_building();
    return false;
}

bool PrefsDatabase::roll_back_hot_journal(const std::string& path, std::string* error) {
    std::error_code ignored;
    if (std::filesystem::file_size(path + "-journal", ignored) == 0 || ignored) return true;
    // Beside a file that is not a database, the journal is set aside with it, not replayed.
    if (!looks_like_sqlite(path)) return true;
    SqliteError sqlite_error;
    auto db = SqliteConnection::open(path, SqliteConnection::Mode::ReadWrite, &sqlite_error);
    std::string version;
    // The first read takes a shared lock, which rolls a hot journal back into the file.
    if (db) {
        db->set_busy_timeout_ms(kSaveBusyTimeoutMs * 10);
        if (db->query_text("PRAGMA schema_version", &version, &sqlite_error)) return true;
    }
    if (sqlite_error.means_damaged_file()) return true;
    if (error) {
        *error = fmt::format("cannot roll back the journal {}-journal left beside the store: {}",
                             path, sqlite_error.message);
    }
    return false;
}

std::unique_ptr<PrefsDatabase> PrefsDatabase::open(const std::string& path, std::string* error) {
    SqliteError sqlite_error;
    auto fail = [&](const char* doing) {
        if (error) *error = fmt::format("cannot {} {}: {}", doing, path, sqlite_error.message);
        return nullptr;
    };
    auto connection =
        SqliteConnection::open(path, SqliteConnection::Mode::ReadWrite, &sqlite_error);
    if (!connection) return fail("open for writing");
    connection->set_busy_timeout_ms(kSaveBusyTimeoutMs);

    // NORMAL is enough in WAL mode: a commit is in the WAL file when it returns, so a killed
    // process loses nothing; only a power cut can roll back the last commits, never tear one.
    std::string journal_mode;
    if (!connection->query_text("PRAGMA journal_mode = WAL", &journal_mode, &sqlite_error) ||
        !connection->exec("PRAGMA synchronous = NORMAL", &sqlite_error)) {
        return fail("set up");
    }
    if (journal_mode != "wal") {
        sqlite_error.message =
            fmt::format("WAL mode refused, the journal mode is {}", journal_mode);
        return fail("set up");
    }

    std::unique_ptr<PrefsDatabase> database(new PrefsDatabase(std::move(connection)));
    SqliteConnection& db = *database->connection_;
    if (!(database->begin_ = db.prepare("BEGIN IMMEDIATE", &sqlite_error)) ||
        !(database->commit_ = db.prepare("COMMIT", &sqlite_error)) ||
        !(database->rollback_ = db.prepare("ROLLBACK", &sqlite_error)) ||
        !(database->put_ =
              db.prepare("INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)",
                         &sqlite_error)) ||
        !(database->erase_ = db.prepare("DELETE FROM prefs WHERE key = ?1", &sqlite_error)) ||
        !(database->erase_all_ = db.prepare("DELETE FROM prefs", &sqlite_error))) {
        return fail("prepare the statements of");
    }
    return database;
}

bool PrefsDatabase::run_once(SqliteStatement& statement, SqliteError* error) {
    const bool done = statement.step(error) == SqliteStatement::Step::Done;
    statement.reset();
    return done;
}

bool PrefsDatabase::begin(SqliteError* error) {
    return run_once(begin_, error);
}

bool PrefsDatabase::commit(SqliteError* error) {
    return run_once(commit_, error);
}

void PrefsDatabase::rollback() {
    if (connection_->in_transaction()) run_once(rollback_, nullptr);
}

bool PrefsDatabase::put(const std::string& key, int kind, SqliteError* error) {
    put_.bind_text(1, key);
    put_.bind_int64(2, kind);
    return run_once(put_, error);
}

bool PrefsDatabase::put_int(const std::string& key, int32_t value, SqliteError* error) {
    put_.bind_int64(3, value);
    return put(key, kKindInt, error);
}

bool PrefsDatabase::put_float(const std::string& key, float value, SqliteError* error) {
    // The bit pattern, not a REAL: SQLite turns NaN into NULL, and the bits are exact for all.
    put_.bind_int64(3, engine::bit_cast<uint32_t>(value));
    return put(key, kKindFloat, error);
}

bool PrefsDatabase::put_string(const std::string& key, const std::string& value,
                               SqliteError* error) {
    put_.bind_text(3, value);
    return put(key, kKindString, error);
}

bool PrefsDatabase::erase(const std::string& key, SqliteError* error) {
    erase_.bind_text(1, key);
    return run_once(erase_, error);
}

bool PrefsDatabase::erase_all(SqliteError* error) {
    return run_once(erase_all_, error);
}

}  // namespace engine::store
