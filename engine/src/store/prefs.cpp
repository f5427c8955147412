#include "engine/store/prefs.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>
#include "engine/compat/bit_cast.hpp"

#include "engine/core/log.hpp"
#include "store/folder_sync.hpp"
#include "store/prefs_database.hpp"

namespace engine {
namespace {

// Floats compare by their bits: -0.0f differs from 0.0f, and a NaN equals itself.
bool same_value(const auto& a, const auto& b) {
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a)) {
        return engine::bit_cast<uint32_t>(*fa) == engine::bit_cast<uint32_t>(std::get<float>(b));
    }
    return a == b;
}

}  // namespace

Prefs::Prefs(std::string path, std::unique_ptr<store::PrefsDatabase> database,
             const std::vector<Entry>& stored)
    : path_(std::move(path)), database_(std::move(database)) {
    values_.reserve(stored.size());
    for (const Entry& entry : stored) {
        switch (entry.kind) {
            case Entry::Kind::Int:
                values_.emplace(entry.key, entry.i);
                break;
            case Entry::Kind::Float:
                values_.emplace(entry.key, entry.f);
                break;
            case Entry::Kind::String:
                values_.emplace(entry.key, entry.s);
                break;
        }
    }
    if (database_) copy_ended_listener_ = store::add_copy_ended_listener([this] { commit(); });
}

Prefs::~Prefs() {
    if (copy_ended_listener_) store::remove_copy_ended_listener(copy_ended_listener_);
    commit();  // the last chance: even while a copy runs (the copy queued behind it takes it)
    if (has_unsaved_writes()) {
        log::error("prefs: the last changes to {} could not be saved before closing it", path_);
    }
}

int32_t Prefs::GetInt(const std::string& key, int32_t default_value) const {
    auto it = values_.find(key);
    if (it == values_.end()) return default_value;
    const int32_t* value = std::get_if<int32_t>(&it->second);
    return value ? *value : default_value;
}

float Prefs::GetFloat(const std::string& key, float default_value) const {
    auto it = values_.find(key);
    if (it == values_.end()) return default_value;
    const float* value = std::get_if<float>(&it->second);
    return value ? *value : default_value;
}

std::string Prefs::GetString(const std::string& key, const std::string& default_value) const {
    auto it = values_.find(key);
    if (it == values_.end()) return default_value;
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : default_value;
}

const std::string* Prefs::FindString(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
}

void Prefs::set(const std::string& key, Value value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(key, std::move(value));
    } else if (same_value(it->second, value)) {
        return;  // rewriting the same value each frame costs no save
    } else {
        it->second = std::move(value);
    }
    unsaved_keys_.insert(key);
}

void Prefs::SetInt(const std::string& key, int32_t value) {
    set(key, value);
}
void Prefs::SetFloat(const std::string& key, float value) {
    set(key, value);
}
void Prefs::SetString(const std::string& key, const std::string& value) {
    set(key, value);
}

bool Prefs::HasKey(const std::string& key) const {
    return values_.contains(key);
}

void Prefs::DeleteKey(const std::string& key) {
    if (values_.erase(key) == 0) return;  // absent in memory means absent or to be deleted
    unsaved_keys_.insert(key);
}

void Prefs::DeleteAll() {
    if (values_.empty() && unsaved_keys_.empty()) return;  // the file is already empty
    values_.clear();
    unsaved_keys_.clear();
    wipe_pending_ = true;
}

std::unique_ptr<Prefs> Prefs::in_memory() {
    return std::unique_ptr<Prefs>(new Prefs("(in memory)", nullptr, {}));
}

void Prefs::Save() {
    // On the web a copy of the folder may be reading the files: the next flush after it commits.
    if (database_ && store::folder_copy_running()) return;
    commit();
}

void Prefs::commit() {
    if (!has_unsaved_writes()) return;
    if (!database_) {  // an in-memory store keeps its values and has nothing to write
        unsaved_keys_.clear();
        wipe_pending_ = false;
        return;
    }
    store::PrefsDatabase& db = *database_;
    store::SqliteError error;
    bool ok = db.begin(&error) && (!wipe_pending_ || db.erase_all(&error));
    for (auto key = unsaved_keys_.begin(); ok && key != unsaved_keys_.end(); ++key) {
        auto it = values_.find(*key);
        if (it == values_.end()) {
            ok = db.erase(*key, &error);
        } else if (const int32_t* i = std::get_if<int32_t>(&it->second)) {
            ok = db.put_int(*key, *i, &error);
        } else if (const float* f = std::get_if<float>(&it->second)) {
            ok = db.put_float(*key, *f, &error);
        } else {
            ok = db.put_string(*key, std::get<std::string>(it->second), &error);
        }
    }
    ok = ok && db.commit(&error);

    if (!ok) {
        db.rollback();
        // One line per distinct failure: a full disk must not flood the log every frame.
        if (failed_saves_ == 0 || error.message != last_save_error_) {
            log::error("prefs: cannot save {}: {} (the values stay in memory; retrying)", path_,
                       error.message);
        }
        ++failed_saves_;
        last_save_error_ = error.message;
        return;
    }
    if (failed_saves_ > 0) {
        log::info("prefs: saved {} after {} failed attempts", path_, failed_saves_);
    }
    if (log::enabled(log::Level::debug)) log::debug("prefs: saved {}", saved_changes_json());
    failed_saves_ = 0;
    last_save_error_.clear();
    unsaved_keys_.clear();
    wipe_pending_ = false;
    store::folder_changed();
}

// What one save wrote, as JSON: each key with its new value, a deleted key as null. Written to
// the debug log only after the commit, so a line there means the values are on the disk.
std::string Prefs::saved_changes_json() const {
    nlohmann::json changes = nlohmann::json::object();
    if (wipe_pending_) changes["*"] = nullptr;
    for (const std::string& key : unsaved_keys_) {
        auto it = values_.find(key);
        nlohmann::json& value = changes[key];
        if (it == values_.end()) continue;  // deleted: stays null
        if (const int32_t* i = std::get_if<int32_t>(&it->second)) {
            value = *i;
        } else if (const float* f = std::get_if<float>(&it->second)) {
            value = *f;
        } else {
            value = std::get<std::string>(it->second);
        }
    }
    return changes.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::vector<Prefs::Entry> Prefs::entries() const {
    std::vector<Entry> all;
    all.reserve(values_.size());
    for (const auto& [key, value] : values_) {
        Entry entry{key, Entry::Kind::Int, 0, 0.0f, {}};
        if (const int32_t* i = std::get_if<int32_t>(&value)) {
            entry.i = *i;
        } else if (const float* f = std::get_if<float>(&value)) {
            entry.kind = Entry::Kind::Float;
            entry.f = *f;
        } else {
            entry.kind = Entry::Kind::String;
            entry.s = std::get<std::string>(value);
        }
        all.push_back(std::move(entry));
    }
    std::sort(all.begin(), all.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    return all;
}

}  // namespace engine
