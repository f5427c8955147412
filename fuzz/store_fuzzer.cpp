// Fuzzes the store reader. The first byte picks what the rest is: the bytes of a store file as
// found on the disk, or rows of every kind written into a real store. Either way the store must
// open (a damaged file is set aside, a bad row skipped), and a value written to it must be read
// back by the next start.
#include <fmt/format.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.hpp"
#include "engine/store/prefs.hpp"
#include "store/sqlite_connection.hpp"

namespace {

namespace fs = std::filesystem;

// On a memory file system when there is one: the store syncs its files.
fs::path work_folder() {
    const fs::path base = fs::is_directory("/dev/shm") ? "/dev/shm" : fs::temp_directory_path();
    return base / ("grabline-store-fuzz-" + std::to_string(getpid()));
}

// Reads the input a little at a time; past its end every read is zero.
class Bytes {
  public:
    Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::string text(size_t longest) {
        const size_t n = std::min<size_t>(byte() % (longest + 1), size_ - std::min(at_, size_));
        std::string out(reinterpret_cast<const char*>(data_) + std::min(at_, size_), n);
        at_ += n;
        return out;
    }
    int64_t number() {
        uint64_t out = 0;
        for (int i = 0; i < 8; ++i) out = out << 8 | byte();
        return static_cast<int64_t>(out);
    }

  private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// A row's columns as SQL literals of every kind SQLite has.
std::string literal(Bytes& in) {
    switch (in.byte() % 6) {
        case 0:
            return std::to_string(in.byte() % 4);  // a kind, or just past them
        case 1:
            return std::to_string(in.number());
        case 2: {
            const int64_t bits = in.number();
            double real;
            std::memcpy(&real, &bits, sizeof real);
            return std::isfinite(real) ? fmt::format("{:.17g}", real) : "1e999";
        }
        case 3:
            return "NULL";
        case 4: {
            std::string hex = "x'";
            for (unsigned char c : in.text(24)) hex += fmt::format("{:02x}", c);
            return hex + "'";
        }
        default: {
            std::string quoted = "'";
            for (char c : in.text(24)) quoted += c == '\'' ? std::string("''") : std::string(1, c);
            return quoted + "'";
        }
    }
}

bool write_rows(const std::string& path, Bytes& in) {
    engine::Prefs::open(path).reset();  // a real, empty store
    engine::store::SqliteError error;
    auto db = engine::store::SqliteConnection::open(
        path, engine::store::SqliteConnection::Mode::ReadWrite, &error);
    if (!db) return false;
    for (int row = 0; row < 16 && !in.empty(); ++row) {
        const std::string key = literal(in), kind = literal(in), value = literal(in);
        // Rows the table's own constraints refuse (a NULL key, a repeated key) are skipped.
        db->exec("INSERT OR IGNORE INTO prefs VALUES(" + key + ", " + kind + ", " + value + ")",
                 &error);
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fs::path folder = work_folder();
    // Every refusal is logged; the lines are dropped with the input.
    engine::log::begin_capture();
    struct Quiet {
        ~Quiet() { engine::log::end_capture(); }
    } quiet;
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    fs::create_directories(folder);
    const std::string path = (folder / "prefs.sqlite").string();

    Bytes in(data, size);
    if (in.byte() % 2 == 0) {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(data) + std::min<size_t>(size, 1),
                   static_cast<std::streamsize>(size - std::min<size_t>(size, 1)));
    } else if (!write_rows(path, in)) {
        __builtin_trap();
    }

    std::string error;
    auto prefs = engine::Prefs::open(path, &error);
    if (!prefs) __builtin_trap();  // a writable folder always yields a store
    for (const auto& entry : prefs->entries()) {
        if (!prefs->HasKey(entry.key)) __builtin_trap();
    }
    prefs->SetInt("fuzz_written", 7);
    prefs.reset();
    prefs = engine::Prefs::open(path, &error);
    if (!prefs || prefs->GetInt("fuzz_written") != 7) __builtin_trap();
    return 0;
}
