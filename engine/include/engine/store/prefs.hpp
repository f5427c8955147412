#pragma once
// The game's saved state: a flat table of text keys, each holding one int, float or text value.
// Values live in memory, so reads never touch the disk; writes are gathered and written to the
// store file in one transaction per Save() or per frame (flush_if_written), so a crash or a kill
// leaves the file holding exactly the last completed save. Used from the main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

namespace engine {

namespace store {
class PrefsDatabase;
}

class Prefs {
  public:
    // Opens or creates the store file. A file that exists but is not a readable store
    // (not SQLite, wrong schema, truncated...) is renamed to "<path>.corrupt-<unix seconds>",
    // an error line naming both files and the reason is logged, and a fresh store starts.
    // A readable store with rows that do not fit their kind keeps every other row: each bad
    // row is logged with its key and reads as absent. A journal left by a killed process is
    // rolled back first. Never throws for a bad file; a path whose folder cannot be created, a
    // store or folder that cannot be written, or a file that cannot be opened at all (locked),
    // is an error returned through `error` (and nullptr), and the file is left as it was.
    static std::unique_ptr<Prefs> open(const std::string& path, std::string* error = nullptr);
    // A store that lives in memory only and is never written (tests, tools).
    static std::unique_ptr<Prefs> in_memory();
    // $XDG_DATA_HOME/grabline/prefs.sqlite, else ~/.local/share/grabline/prefs.sqlite.
    static std::string default_path();

    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;
    // Saves what is still unsaved.
    ~Prefs();

    // A key stored under another kind reads as absent: the caller's default comes back.
    int32_t GetInt(const std::string& key, int32_t default_value = 0) const;
    float GetFloat(const std::string& key, float default_value = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& default_value = "") const;
    // The stored text of a string key without a copy, or null when the key holds no text; valid
    // until the next write to the store (a reader that looks every frame compares, not copies).
    const std::string* FindString(const std::string& key) const;
    // Writing a key replaces both its value and its kind.
    void SetInt(const std::string& key, int32_t value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const;  // whatever the kind
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Commits every write made so far, now. A failure is logged; the values stay in memory
    // and the next Save or flush tries again. On the web, while a copy of the store's folder to
    // IndexedDB runs, the commit waits for the copy's end (or the next flush after it).
    void Save();
    bool has_unsaved_writes() const { return wipe_pending_ || !unsaved_keys_.empty(); }
    // The engine calls this at the end of every frame; free when nothing was written.
    void flush_if_written() {
        if (has_unsaved_writes()) Save();
    }

    // Every stored entry, for a dump of the state.
    struct Entry {
        std::string key;
        enum class Kind { Int, Float, String } kind;
        int32_t i;
        float f;
        std::string s;
    };
    std::vector<Entry> entries() const;  // sorted by key
    const std::string& path() const { return path_; }
    /// A store that lives in memory only (no file to share with the services' tables).
    bool in_memory_only() const { return database_ == nullptr; }

  private:
    using Value = std::variant<int32_t, float, std::string>;

    Prefs(std::string path, std::unique_ptr<store::PrefsDatabase> database,
          const std::vector<Entry>& stored);
    void set(const std::string& key, Value value);
    void commit();  // Save without waiting for a running copy
    std::string saved_changes_json() const;

    std::string path_;
    std::unique_ptr<store::PrefsDatabase> database_;
    std::unordered_map<std::string, Value> values_;
    // Keys whose memory value differs from the file; a key missing from values_ is to be deleted.
    std::unordered_set<std::string> unsaved_keys_;
    bool wipe_pending_ = false;    // DeleteAll since the last save: clear the table first
    int failed_saves_ = 0;         // in a row; repeats of the same failure are not logged again
    int copy_ended_listener_ = 0;  // commits what a copy of the folder held back, at its end
    std::string last_save_error_;
};

}  // namespace engine
