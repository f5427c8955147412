#pragma once
// File moves around the store: making its folder, building a new store under a name of its own,
// and setting an unreadable store aside together with its SQLite companions so that nothing of
// it is lost or replayed into a new store.
#include <string>

namespace engine::store {

// Creates the folder that will hold `path`, if it has one and it is missing.
bool make_parent_folder(const std::string& path, std::string* error);

// Why the store at `path` (or, when it does not exist yet, its folder) cannot be written, or
// empty when it can. SQLite in WAL mode creates "-wal" and "-shm" files beside the store, so
// a read-only folder stops it as surely as a read-only file.
std::string write_problem(const std::string& path);

// True when one of the SQLite companions of `path` ("-wal", "-shm", "-journal") exists.
bool companions_exist(const std::string& path);

// The name this process builds a new store under before it takes its real name.
std::string building_name(const std::string& path);

// Removes what processes that died while building a new store left behind.
void remove_abandoned_building_files(const std::string& path);

// Makes the file's bytes durable before a rename publishes it.
bool sync_file(const std::string& path, std::string* error);

// Renames `from` to `to` unless `to` exists; a store already in place is never replaced.
enum class Placed { Renamed, TargetExists, Failed };
Placed rename_unless_exists(const std::string& from, const std::string& to, std::string* error);

// Renames `path` and its companions that exist to "<path>.corrupt-<unix seconds>" (plus the
// same suffixes), adding "-2", "-3"... when that name is taken. Returns the new main file name.
bool move_aside(const std::string& path, std::string* moved_to, std::string* error);
// The same for the companions only: `path` itself, if another process has just put it there,
// stays where it is.
bool move_companions_aside(const std::string& path, std::string* moved_to, std::string* error);

}  // namespace engine::store
