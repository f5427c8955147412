#pragma once
// Whole files read into memory, for decoders that take a buffer.
#include <filesystem>
#include <vector>

namespace engine::render {

/// False when the file cannot be opened or read; `out` then holds nothing useful.
bool read_file_bytes(const std::filesystem::path& file, std::vector<char>& out);

}  // namespace engine::render
