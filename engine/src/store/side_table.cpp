/*
 * Keeps a table of text keys and values for one service inside the store file, with a copy of its
 * rows in memory. Opening creates the table if it is missing and loads the rows; later reads are
 * answered from the copy alone. A write replaces the whole table in one transaction and changes
 * the copy only after the commit, and setting a single key goes the same way. One mutex guards the
 * copy and the writes. With an empty store path there is no connection, and the rows live in
 * memory only.
 */
#include "engine/store/side_table.hpp"

#include <fmt/format.h>

#include "store/folder_sync.hpp"
#include "store/sqlite_connection.hpp"

namespace engine {
namespace {

// A service writes while the game's own save may hold the file for a moment.
constexpr int kBusyTimeoutMs = 2000;

// The name becomes part of the SQL text, since SQLite cannot bind a table name as a parameter.
bool valid_name(const std::string& name) {
    if (name.empty()) return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

}  // namespace

SideTable::SideTable(std::string table, std::unique_ptr<store::SqliteConnection> db, Rows rows)
    : table_(std::move(table)), db_(std::move(db)), rows_(std::move(rows)) {}

SideTable::~SideTable() = default;

std::unique_ptr<SideTable> SideTable::open(const std::string& store_path, const std::string& name,
                                           std::string* error) {
    if (!valid_name(name)) {
        if (error) *error = fmt::format("\"{}\" is not a table name (a-z, 0-9, _)", name);
        return nullptr;
    }
    // layout_problem leaves tables with this prefix out of its listing. Without it,
    // "service_quests" would count as a foreign table and the whole store would be set aside.
    const std::string table = "service_" + name;
    if (store_path.empty()) return std::unique_ptr<SideTable>(new SideTable(table, nullptr, {}));

    store::SqliteError e;
    auto fail = [&](const char* doing) -> std::unique_ptr<SideTable> {
        if (error)
            *error = fmt::format("cannot {} the table {} of {}: {}", doing, table, store_path,
                                 e.message);
        return nullptr;
    };
    // ReadWrite does not create a missing file, so the store has to be in place before a service
    // opens its table.
    auto db =
        store::SqliteConnection::open(store_path, store::SqliteConnection::Mode::ReadWrite, &e);
    if (!db) return fail("open");
    db->set_busy_timeout_ms(kBusyTimeoutMs);
    if (!db->exec(fmt::format("CREATE TABLE IF NOT EXISTS {}(key TEXT PRIMARY KEY NOT NULL, "
                              "value TEXT NOT NULL)",
                              table),
                  &e))
        return fail("create");
    Rows rows;
    auto select = db->prepare(fmt::format("SELECT key, value FROM {}", table), &e);
    if (!select) return fail("read");
    store::SqliteStatement::Step step;
    while ((step = select.step(&e)) == store::SqliteStatement::Step::Row)
        rows[select.column_text(0)] = select.column_text(1);
    if (step == store::SqliteStatement::Step::Failed) return fail("read");
    select = {};
    store::folder_changed();  // the table may be new
    return std::unique_ptr<SideTable>(new SideTable(table, std::move(db), std::move(rows)));
}

SideTable::Rows SideTable::read_all() const {
    std::lock_guard lock(mutex_);
    return rows_;
}

std::optional<std::string> SideTable::get(const std::string& key) const {
    std::lock_guard lock(mutex_);
    auto it = rows_.find(key);
    if (it == rows_.end()) return std::nullopt;
    return it->second;
}

bool SideTable::replace_all(const Rows& rows, std::string* error) {
    std::lock_guard lock(mutex_);
    if (db_) {
        store::SqliteError e;
        auto fail = [&]() {
            // A failed BEGIN leaves no transaction, and SQLite ends one by itself after some
            // errors; a ROLLBACK would then only fail.
            if (db_->in_transaction()) db_->exec("ROLLBACK", nullptr);
            if (error) *error = fmt::format("cannot write the table {}: {}", table_, e.message);
            return false;
        };
        // IMMEDIATE takes the write lock at once, so a file that stays busy past the timeout fails
        // here, before any row is deleted.
        if (!db_->exec("BEGIN IMMEDIATE", &e)) return fail();
        if (!db_->exec(fmt::format("DELETE FROM {}", table_), &e)) return fail();
        auto insert =
            db_->prepare(fmt::format("INSERT INTO {}(key, value) VALUES(?1, ?2)", table_), &e);
        if (!insert) return fail();
        for (const auto& [key, value] : rows) {
            insert.bind_text(1, key);
            insert.bind_text(2, value);
            if (insert.step(&e) != store::SqliteStatement::Step::Done) return fail();
            // SQLite refuses new bindings on a statement that has run and not been reset, so the
            // next row depends on this.
            insert.reset();
        }
        insert = {};
        if (!db_->exec("COMMIT", &e)) return fail();
        store::folder_changed();
    }
    // Reached only after a successful commit or without a database, so a failed write leaves the
    // old rows readable.
    rows_ = rows;
    return true;
}

bool SideTable::put(const std::string& key, const std::string& value, std::string* error) {
    Rows rows = read_all();
    rows[key] = value;
    return replace_all(rows, error);
}

}  // namespace engine
