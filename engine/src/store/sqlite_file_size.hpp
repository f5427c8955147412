#pragma once
// A check SQLite itself does not make: it reads missing bytes at the end of a cut-short file as
// zeros, which can turn stored text into NULs while every structure check still passes.
#include <string>

namespace engine::store {

// Why the SQLite file at `path` is shorter than its pages, or empty when its size is whole.
// Files without the SQLite header are left to SQLite to refuse.
std::string cut_short_problem(const std::string& path);

// True when the file starts with SQLite's header string: only then is a journal beside it
// worth rolling back, and only then can SQLite say more about it.
bool looks_like_sqlite(const std::string& path);

}  // namespace engine::store
