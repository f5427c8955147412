#pragma once
// A table of text keys and text values of its own inside the preference store's file, for the
// services that keep state apart from the game's keys (activated remote values, the consent
// status). It shares the file's crash safety: every replace is one transaction. A side table
// never shows in the game's keys. Safe to use from any thread (one connection, one lock).
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace engine {

namespace store {
class SqliteConnection;
}

class SideTable {
  public:
    using Rows = std::map<std::string, std::string>;

    /// Opens (creating it when missing) the table `name` in the store file `store_path`; the
    /// name is prefixed with "service_" so the store knows the table is not its own. An empty
    /// path gives a table in memory only. Nothing, with the reason in `error`, on failure.
    static std::unique_ptr<SideTable> open(const std::string& store_path, const std::string& name,
                                           std::string* error);
    ~SideTable();

    Rows read_all() const;
    std::optional<std::string> get(const std::string& key) const;
    /// Replaces every row with `rows`, in one transaction. False, with the reason, on failure;
    /// the table then keeps its earlier rows.
    bool replace_all(const Rows& rows, std::string* error);
    /// Writes one row. False, with the reason, on failure.
    bool put(const std::string& key, const std::string& value, std::string* error);

  private:
    SideTable(std::string table, std::unique_ptr<store::SqliteConnection> db, Rows rows);

    mutable std::mutex mutex_;
    std::string table_;
    std::unique_ptr<store::SqliteConnection> db_;  // null in memory
    Rows rows_;
};

}  // namespace engine
