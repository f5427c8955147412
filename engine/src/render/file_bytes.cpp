/*
 * Reads a whole file in one go: opening at the end makes tellg give the size, then reading starts
 * from the beginning.
 */
#include "render/file_bytes.hpp"

#include <fstream>

namespace engine::render {

bool read_file_bytes(const std::filesystem::path& file, std::vector<char>& out) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    if (size < 0) return false;
    out.resize(static_cast<size_t>(size));
    in.seekg(0);
    return static_cast<bool>(in.read(out.data(), size)) || size == 0;
}

}  // namespace engine::render
