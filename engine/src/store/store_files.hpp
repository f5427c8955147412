#pragma once
// File moves around the store: making its folder, and setting an unreadable store aside
// together with its WAL companions so that nothing of it is lost or replayed into a new store.
#include <string>

namespace engine::store {

// Creates the folder that will hold `path`, if it has one and it is missing.
bool make_parent_folder(const std::string& path, std::string* error);

// True when `path` or one of its SQLite companions ("-wal", "-shm") exists.
bool store_or_companions_exist(const std::string& path);

// Renames `path` and its companions that exist to "<path>.corrupt-<unix seconds>" (plus the
// same suffixes), adding "-2", "-3"... when that name is taken. Returns the new main file name.
bool move_aside(const std::string& path, std::string* moved_to, std::string* error);

}  // namespace engine::store
