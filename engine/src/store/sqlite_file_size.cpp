#include "store/sqlite_file_size.hpp"

#include <fmt/format.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace engine::store {
namespace {

// Offsets in the 100-byte database header, as SQLite's file format documents them.
constexpr size_t kHeaderSize = 100;
constexpr size_t kPageSizeOffset = 16;
constexpr size_t kChangeCounterOffset = 24;
constexpr size_t kPageCountOffset = 28;
constexpr size_t kVersionValidForOffset = 92;

uint32_t big_endian(const std::array<unsigned char, kHeaderSize>& header, size_t offset,
                    size_t bytes) {
    uint32_t value = 0;
    for (size_t n = 0; n < bytes; ++n) value = (value << 8) | header[offset + n];
    return value;
}

}  // namespace

bool looks_like_sqlite(const std::string& path) {
    char magic[16] = {};
    std::ifstream in(path, std::ios::binary);
    in.read(magic, sizeof magic);
    return in.gcount() == sizeof magic && std::memcmp(magic, "SQLite format 3", 16) == 0;
}

std::string cut_short_problem(const std::string& path) {
    std::error_code failure;
    const uintmax_t file_size = std::filesystem::file_size(path, failure);
    if (failure) return {};  // SQLite will report why it cannot read the file

    std::array<unsigned char, kHeaderSize> header{};
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(header.data()), header.size());
    if (in.gcount() != static_cast<std::streamsize>(header.size()) ||
        std::memcmp(header.data(), "SQLite format 3", 16) != 0) {
        return {};
    }
    uint32_t page_size = big_endian(header, kPageSizeOffset, 2);
    if (page_size == 1) page_size = 65536;
    if (page_size < 512 || (page_size & (page_size - 1)) != 0) return {};

    // SQLite writes whole pages only, so a partial last page means bytes were lost.
    if (file_size % page_size != 0) {
        return fmt::format("it is cut short: {} bytes is not a whole number of {}-byte pages",
                           file_size, page_size);
    }
    // A WAL with frames may hold pages the main file does not have yet: only without one does
    // the page count in the header have to match the file.
    const uintmax_t wal_size = std::filesystem::file_size(path + "-wal", failure);
    const bool wal_has_frames = !failure && wal_size > 0;
    const bool count_is_valid = big_endian(header, kChangeCounterOffset, 4) ==
                                big_endian(header, kVersionValidForOffset, 4);
    const uintmax_t counted_size = uintmax_t{big_endian(header, kPageCountOffset, 4)} * page_size;
    if (!wal_has_frames && count_is_valid && counted_size > file_size) {
        return fmt::format("it is cut short: its header counts {} bytes of pages, the file has {}",
                           counted_size, file_size);
    }
    return {};
}

}  // namespace engine::store
