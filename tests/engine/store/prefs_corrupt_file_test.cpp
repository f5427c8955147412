// A file that is not a readable store is set aside, untouched, and a new store takes its place.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "engine/core/log.hpp"
#include "engine/store/prefs.hpp"
#include "prefs_test_support.hpp"
#include "store/sqlite_connection.hpp"

namespace engine::store::testing {
namespace {

// Opens with Mode::Create because some cases run it on a path where no file exists yet. A failed
// ASSERT returns from this helper only, so the calling test goes on.
void run_sql(const std::string& path, const std::string& sql) {
    SqliteError error;
    auto db = SqliteConnection::open(path, SqliteConnection::Mode::Create, &error);
    ASSERT_TRUE(db) << error.message;
    ASSERT_TRUE(db->exec(sql, &error)) << error.message;
}

// A real store, closed, large enough to span many pages.
void write_real_store(const std::string& path) {
    // The 400 values of 300 characters come to 120,000 bytes before keys and overhead. The store
    // closes when prefs leaves scope, so callers can cut or edit the file afterwards.
    auto prefs = open_or_fail(path);
    for (int n = 0; n < 400; ++n) {
        prefs->SetString("key" + std::to_string(n),
                         std::string(300, static_cast<char>('a' + n % 26)));
    }
}

// The seed is fixed, so the same size gives the same bytes each time. Tests rely on this when they
// call it again to get the expected contents instead of keeping a copy.
std::string garbage(size_t size) {
    std::string bytes(size, '\0');
    uint32_t state = 12345;
    for (char& c : bytes) {
        // Unsigned arithmetic wraps at 32 bits, and the top byte is used because the low bits of
        // such a generator repeat quickly. The first step gives 87628868, whose top byte is 5.
        state = state * 1664525u + 1013904223u;
        c = static_cast<char>(state >> 24);
    }
    return bytes;
}

// make has to leave a file at the path it is given. name becomes the end of the test's name, so it
// may hold only letters, digits and underscores.
struct DamagedFile {
    const char* name;
    std::function<void(const std::string& path)> make;
};

class PrefsCorruptFileTest : public ::testing::TestWithParam<DamagedFile> {
  protected:
    TempFolder folder;
    const std::string path = folder.file("prefs.sqlite");
};

TEST_P(PrefsCorruptFileTest, IsMovedAsideAndAFreshStoreWorks) {
    GetParam().make(path);
    // Has to be read before the open, which puts a new store at the same path.
    const std::string original = read_bytes(path);

    log::begin_capture();
    std::string error;
    auto prefs = Prefs::open(path, &error);
    const std::string logged = log::end_capture();
    ASSERT_TRUE(prefs) << error;

    const auto moved = folder.moved_stores();
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(read_bytes(folder.file(moved[0])), original) << "the old bytes are kept as they were";
    EXPECT_NE(logged.find("error: prefs: " + path + " is not a readable store ("),
              std::string::npos)
        << logged;
    EXPECT_NE(logged.find(folder.file(moved[0])), std::string::npos) << logged;
    // Nothing is salvaged: even a file cut in half, or an intact one with another layout version,
    // yields an empty store.
    EXPECT_TRUE(prefs->entries().empty());

    prefs->SetInt("fresh", 1);
    // Closes the store first, so that the next open has to find "fresh" in the file. The count of
    // moved stores staying at 1 then shows that the replacement is itself accepted.
    prefs.reset();
    log::begin_capture();
    prefs = open_or_fail(path);
    EXPECT_EQ(log::end_capture().find("error"), std::string::npos);
    EXPECT_EQ(prefs->GetInt("fresh"), 1);
    EXPECT_EQ(folder.moved_stores().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, PrefsCorruptFileTest,
    ::testing::Values(
        DamagedFile{"Garbage", [](const std::string& p) { write_bytes(p, garbage(5000)); }},
        DamagedFile{"Empty", [](const std::string& p) { write_bytes(p, ""); }},
        DamagedFile{"TextFile", [](const std::string& p) { write_bytes(p, "volume=3\n"); }},
        DamagedFile{"OtherProgramsDatabase",
                    [](const std::string& p) {
                        // A sound SQLite database, but with no prefs table: being readable by
                        // SQLite is not enough to be taken as a store.
                        run_sql(p,
                                "CREATE TABLE scores(name TEXT, points INTEGER);"
                                "INSERT INTO scores VALUES('ann', 10);");
                    }},
        DamagedFile{"EmptySqliteDatabase",
                    [](const std::string& p) { run_sql(p, "PRAGMA user_version = 0;"); }},
        DamagedFile{"HeaderCutShort",
                    [](const std::string& p) {
                        write_real_store(p);
                        // SQLite's header takes 100 bytes, so at 60 the file ends inside it.
                        std::filesystem::resize_file(p, 60);
                    }},
        DamagedFile{"TruncatedToHalf",
                    [](const std::string& p) {
                        write_real_store(p);
                        std::filesystem::resize_file(p, std::filesystem::file_size(p) / 2);
                    }},
        DamagedFile{"LastPageCutShort",
                    [](const std::string& p) {
                        write_real_store(p);
                        // Page sizes are powers of two from 512 up, so taking off 100 bytes leaves
                        // a partial last page, while the header and the earlier pages stay whole.
                        std::filesystem::resize_file(p, std::filesystem::file_size(p) - 100);
                    }},
        // Found by the store fuzzer: SQLite answers these with a plain error, not "corrupt".
        DamagedFile{"UnsupportedSchemaFormat",
                    [](const std::string& p) {
                        write_real_store(p);
                        std::string bytes = read_bytes(p);
                        // Bytes 44 to 47 of the SQLite header hold the schema format number,
                        // big-endian, for which only 1 to 4 are supported. Replacing four bytes by
                        // four keeps everything after them at its offset.
                        bytes.replace(44, 4, "\x01\xfe\xff\xff", 4);
                        write_bytes(p, bytes);
                    }},
        DamagedFile{"MalformedSchema",
                    [](const std::string& p) {
                        write_real_store(p);
                        // Both statements go through one connection because writable_schema holds
                        // only for the connection that set it. The broken CREATE text does its
                        // harm when a later connection parses the schema.
                        run_sql(p,
                                "PRAGMA writable_schema = ON; UPDATE sqlite_schema SET sql = "
                                "'CREATE TABLE prefs(' WHERE name = 'prefs'");
                    }},
        DamagedFile{"NewerLayoutVersion",
                    [](const std::string& p) {
                        write_real_store(p);
                        // The rows stay intact here; the version number alone makes the open
                        // refuse the file.
                        run_sql(p, "PRAGMA user_version = 2");
                    }}),
    [](const ::testing::TestParamInfo<DamagedFile>& info) { return std::string(info.param.name); });

// The WAL and journal of a damaged store go with it: left behind, SQLite would replay it into the
// new one.
TEST(PrefsCorruptFileCompanionsTest, TheWalMovesWithTheStore) {
    TempFolder folder;
    const std::string path = folder.file("prefs.sqlite");
    write_bytes(path, garbage(3000));
    write_bytes(path + "-wal", "wal bytes");
    write_bytes(path + "-journal", "journal bytes");
    log::begin_capture();
    auto prefs = open_or_fail(path);
    log::end_capture();
    // The new store, in WAL mode from its creation, may have a WAL of its own: not the old one.
    EXPECT_NE(read_bytes(path + "-wal"), "wal bytes") << "no old WAL next to the new store";
    // The companions take the moved store's new name plus their own suffix, so the three files
    // still belong together and SQLite could find them as a set.
    const auto moved = folder.moved_stores();
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(read_bytes(folder.file(moved[0])), garbage(3000));
    EXPECT_EQ(read_bytes(folder.file(moved[0] + "-wal")), "wal bytes");
    EXPECT_EQ(read_bytes(folder.file(moved[0] + "-journal")), "journal bytes");
    EXPECT_FALSE(std::filesystem::exists(path + "-journal"));
}

TEST(PrefsCorruptFileCompanionsTest, AWalWithoutItsStoreIsSetAside) {
    TempFolder folder;
    const std::string path = folder.file("prefs.sqlite");
    // Only the WAL exists, so there is no main file to judge, yet the new store must not start
    // beside it.
    write_bytes(path + "-wal", garbage(4000));
    log::begin_capture();
    auto prefs = open_or_fail(path);
    const std::string logged = log::end_capture();
    ASSERT_TRUE(prefs);
    EXPECT_NE(logged.find("error: prefs: found SQLite files of " + path), std::string::npos)
        << logged;
    // Searches by prefix because the moved file is a companion, not a store; its name has to keep
    // the "-wal" ending, the last four characters.
    const auto moved = folder.names_starting_with("prefs.sqlite.corrupt-");
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].substr(moved[0].size() - 4), "-wal");
    EXPECT_EQ(read_bytes(folder.file(moved[0])), garbage(4000));
    prefs->SetInt("works", 1);
    prefs.reset();
    EXPECT_EQ(open_or_fail(path)->GetInt("works"), 1);
}

// Two damaged files within the same second must not overwrite one another when set aside.
TEST(PrefsCorruptFileCompanionsTest, EachDamagedFileKeepsItsOwnCopy) {
    TempFolder folder;
    const std::string path = folder.file("prefs.sqlite");
    log::begin_capture();
    write_bytes(path, "first");
    // The returned store is a temporary that closes at the end of the statement, so the next write
    // replaces a closed file.
    open_or_fail(path);
    write_bytes(path, "second");
    open_or_fail(path);
    log::end_capture();
    const auto moved = folder.moved_stores();
    ASSERT_EQ(moved.size(), 2u);
    std::vector<std::string> contents = {read_bytes(folder.file(moved[0])),
                                         read_bytes(folder.file(moved[1]))};
    // Sorted so that the comparison does not depend on the order in which the folder lists the two
    // names.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first", "second"}));
}

}  // namespace
}  // namespace engine::store::testing
