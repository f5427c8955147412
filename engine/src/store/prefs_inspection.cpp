// Looking at an existing file and deciding whether it is a store the game can read.
#include <fmt/format.h>

#include <cstdint>
#include <limits>
#include "engine/compat/bit_cast.hpp"

#include "store/prefs_database.hpp"
#include "store/prefs_layout.hpp"
#include "store/sqlite_file_size.hpp"

namespace engine::store {
namespace {

// How long a read waits for another connection's lock. After that SQLite answers SQLITE_BUSY,
// which from_sqlite_error turns into Unreachable.
constexpr int kInspectBusyTimeoutMs = 1000;

// Prefs::open reacts to NotAStore by moving the file aside and starting a new store, so this is
// for files that are themselves at fault, not for reads that merely failed.
PrefsInspection not_a_store(std::string reason) {
    return {PrefsInspection::Outcome::NotAStore, std::move(reason), {}, {}};
}

// The outcome decides what becomes of the player's file. SQLITE_CORRUPT gives NotAStore and the
// file is set aside, while SQLITE_BUSY gives Unreachable, on which Prefs::open fails and leaves
// the file in place.
PrefsInspection from_sqlite_error(const SqliteError& error) {
    return {error.means_damaged_file() ? PrefsInspection::Outcome::NotAStore
                                       : PrefsInspection::Outcome::Unreachable,
            error.message,
            {},
            {}};
}

// Why the file's tables are not the store's layout, or empty when they are.
std::string layout_problem(SqliteConnection& db, SqliteError* error) {
    std::string objects;
    SqliteStatement list = db.prepare(
        "SELECT type || ' ' || name FROM sqlite_schema WHERE name NOT LIKE 'sqlite_%' "
        // The services' own tables (engine/store/side_table.hpp) and their indexes share the file.
        "AND tbl_name NOT LIKE 'service\\_%' ESCAPE '\\' ORDER BY name",
        error);
    // A failed query returns empty too, so an empty result means a matching layout only while
    // error->code is still 0. Callers have to look at both.
    if (!list) return {};
    SqliteStatement::Step step;
    while ((step = list.step(error)) == SqliteStatement::Step::Row) {
        if (!objects.empty()) objects += ", ";
        objects += list.column_text(0);
    }
    if (step == SqliteStatement::Step::Failed) return {};
    // One comparison covers type, name and count: a second table would give "table prefs, table
    // scores", and an added view or index fails the same way.
    if (objects != "table prefs") {
        return objects.empty() ? "it holds no tables" : fmt::format("it holds {}", objects);
    }

    std::string columns;
    SqliteStatement info =
        db.prepare("SELECT name || ':' || pk FROM pragma_table_info('prefs') ORDER BY cid", error);
    if (!info) return {};
    while ((step = info.step(error)) == SqliteStatement::Step::Row) {
        if (!columns.empty()) columns += ",";
        columns += info.column_text(0);
    }
    if (step == SqliteStatement::Step::Failed) return {};
    // Each part is a column's name and its place in the primary key, 0 when outside it, in
    // declaration order. Adding, renaming or reordering a column therefore means changing this
    // text as well.
    if (columns != "key:1,kind:0,value:0") {
        return fmt::format("its prefs table has the columns {}", columns);
    }
    return {};
}

const char* column_kind_name(SqliteStatement::ColumnKind kind) {
    switch (kind) {
        case SqliteStatement::ColumnKind::Integer:
            return "an integer";
        case SqliteStatement::ColumnKind::Real:
            return "a real number";
        case SqliteStatement::ColumnKind::Text:
            return "a text";
        case SqliteStatement::ColumnKind::Blob:
            return "a blob";
        case SqliteStatement::ColumnKind::Null:
            break;
    }
    return "NULL";
}

// A stored text quoted in a message: a damaged row may hold megabytes.
std::string quoted(const std::string& text) {
    // Counted in bytes: a text of 60 is quoted whole, one of 61 shows its first 60 and then "(61
    // bytes)".
    constexpr size_t kLongest = 60;
    if (text.size() <= kLongest) return "\"" + text + "\"";
    return fmt::format("\"{}...\" ({} bytes)", text.substr(0, kLongest), text.size());
}

// Turns one row into an entry, or says why it cannot be one (naming its key).
std::string read_row(const SqliteStatement& row, Prefs::Entry* entry) {
    using Column = SqliteStatement::ColumnKind;
    // Kinds are read before any text: reading a column as text converts it in place.
    const Column key_kind = row.column_kind(0);
    const Column kind_kind = row.column_kind(1);
    const Column value_kind = row.column_kind(2);
    // layout_problem compares column names, not types, so a key can still turn up as a blob or
    // NULL. Such a row has no usable name, and its message gives the key's kind instead.
    if (key_kind != Column::Text) {
        return fmt::format("the row whose key is {} {}", column_kind_name(key_kind),
                           quoted(row.column_text(0)));
    }
    entry->key = row.column_text(0);
    // -1 is none of the kKind values, so a kind that is not an integer fails every branch below
    // and ends in the unknown-kind message.
    const int64_t kind = kind_kind == Column::Integer ? row.column_int64(1) : -1;
    const int64_t number = value_kind == Column::Integer ? row.column_int64(2) : 0;
    // The range is tested before the cast narrows the number: 2147483648 does not fit an int32_t,
    // so its row is refused rather than read as another value.
    if (kind == kKindInt && value_kind == Column::Integer &&
        number >= std::numeric_limits<int32_t>::min() &&
        number <= std::numeric_limits<int32_t>::max()) {
        entry->kind = Prefs::Entry::Kind::Int;
        entry->i = static_cast<int32_t>(number);
        return {};
    }
    // A float is stored as its bit pattern, read as an unsigned number: 1.0f is 1065353216 and
    // -1.0f is 3212836864. The second is beyond int32_t, hence the wider limit here.
    if (kind == kKindFloat && value_kind == Column::Integer && number >= 0 &&
        number <= std::numeric_limits<uint32_t>::max()) {
        entry->kind = Prefs::Entry::Kind::Float;
        entry->f = engine::bit_cast<float>(static_cast<uint32_t>(number));
        return {};
    }
    if (kind == kKindString && value_kind == Column::Text) {
        entry->kind = Prefs::Entry::Kind::String;
        entry->s = row.column_text(2);
        return {};
    }
    // From here on the row is refused and only the reason is left to word. Kind 0 with the text
    // "loud" ends as: a text "loud" does not fit its kind, a 32-bit integer.
    const std::string value =
        value_kind == Column::Null
            ? std::string("NULL")
            : fmt::format("{} {}", column_kind_name(value_kind), quoted(row.column_text(2)));
    const char* wanted = kind == kKindInt      ? "a 32-bit integer"
                         : kind == kKindFloat  ? "a float's 32 bits"
                         : kind == kKindString ? "a text"
                                               : nullptr;
    if (!wanted) {
        return fmt::format(
            "the key {}: its kind {} is unknown (value {})", quoted(entry->key),
            kind_kind == Column::Integer ? std::to_string(kind) : quoted(row.column_text(1)),
            value);
    }
    return fmt::format("the key {}: {} does not fit its kind, {}", quoted(entry->key), value,
                       wanted);
}

}  // namespace

PrefsInspection PrefsDatabase::inspect(const std::string& path) {
    // Works on the raw header and size, before SQLite opens the file: 10000 bytes with 4096-byte
    // pages is refused here, since 1808 bytes are left over.
    if (std::string problem = cut_short_problem(path); !problem.empty()) {
        return not_a_store(problem);
    }
    // Not a database at all: SQLite would stop at a journal beside it before saying so.
    if (!looks_like_sqlite(path)) return not_a_store("file is not a database");
    // Shared by the calls below. They write to it only when they fail, so its code stays 0 until
    // the first failure, and the tests of error.code rest on that.
    SqliteError error;
    // A read-only connection cannot roll back a hot journal, so Prefs::open calls
    // roll_back_hot_journal before it comes here.
    auto db = SqliteConnection::open(path, SqliteConnection::Mode::ReadOnly, &error);
    if (!db) return from_sqlite_error(error);
    db->set_busy_timeout_ms(kInspectBusyTimeoutMs);

    std::string application_id, layout_version;
    if (!db->query_text("PRAGMA application_id", &application_id, &error) ||
        !db->query_text("PRAGMA user_version", &layout_version, &error)) {
        return from_sqlite_error(error);
    }
    if (application_id != std::to_string(kApplicationId)) {
        std::string problem = layout_problem(*db, &error);
        if (problem.empty() && error.code != 0) return from_sqlite_error(error);
        return not_a_store(fmt::format("it is an SQLite database of another program ({})",
                                       problem.empty() ? "its application id differs" : problem));
    }
    // Tested before the layout, so a store with another version is reported by that version and
    // not by whatever columns differ.
    if (layout_version != std::to_string(kLayoutVersion)) {
        return not_a_store(fmt::format("its layout version is {}, this game reads {}",
                                       layout_version, kLayoutVersion));
    }
    std::string problem = layout_problem(*db, &error);
    if (error.code != 0) return from_sqlite_error(error);
    if (!problem.empty()) return not_a_store(problem);

    // Catches missing or damaged pages (a truncated file) before any row is trusted.
    SqliteStatement check = db->prepare("PRAGMA integrity_check", &error);
    if (!check || check.step(&error) != SqliteStatement::Step::Row) {
        return from_sqlite_error(error);
    }
    // SQLite answers with the single row "ok" or with rows that each describe a problem. Only the
    // first is read, which is enough for a reason.
    if (std::string verdict = check.column_text(0); verdict != "ok") {
        return not_a_store(fmt::format("it is damaged: {}", verdict));
    }

    // The outcome stays Readable even if rows are skipped below; Prefs::open logs those and goes
    // on with the entries that are left.
    PrefsInspection found{PrefsInspection::Outcome::Readable, {}, {}, {}};
    SqliteStatement rows = db->prepare("SELECT key, kind, value FROM prefs ORDER BY key", &error);
    if (!rows) return from_sqlite_error(error);
    SqliteStatement::Step step;
    while ((step = rows.step(&error)) == SqliteStatement::Step::Row) {
        Prefs::Entry entry{};
        // One row that does not read costs that row only, never the rest of the progress.
        if (std::string bad = read_row(rows, &entry); !bad.empty()) {
            found.skipped_rows.push_back(std::move(bad));
            continue;
        }
        found.entries.push_back(std::move(entry));
    }
    // A read that breaks off midway drops the entries gathered so far, because returning them
    // would pass off part of the store as the whole.
    if (step == SqliteStatement::Step::Failed) return from_sqlite_error(error);
    return found;
}

}  // namespace engine::store
