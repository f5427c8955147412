// What survives closing and reopening the store file, and what happens when a save fails.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/log.hpp"
#include "engine/store/prefs.hpp"
#include "prefs_test_support.hpp"
#include "store/sqlite_connection.hpp"

namespace engine::store::testing {
namespace {

// Checks that what is written through one Prefs handle is found by the next handle opened on the
// same file. The tests write, close the handle through reopen or the end of a scope, and read
// again, so the later checks look at the file and not at memory. A failed save is provoked with a
// second SQLite connection that holds the write lock. The PrefsOpenTest cases need no ready store
// and cover paths where opening must fail or must first make folders.
class PrefsPersistenceTest : public ::testing::Test {
  protected:
    TempFolder folder;
    // Built from folder, so it has to be declared after it: members are initialized in the order
    // of declaration.
    const std::string path = folder.file("prefs.sqlite");

    // Takes the caller's pointer by reference so that the old handle is closed, and its pending
    // writes saved, before the file is opened again. In prefs = reopen(prefs) the assignment alone
    // would close the old handle only after the new one had been opened.
    std::unique_ptr<Prefs> reopen(std::unique_ptr<Prefs>& prefs) {
        prefs.reset();
        return open_or_fail(path);
    }
};

TEST_F(PrefsPersistenceTest, IntegersAndFloatsComeBackBitExact) {
    const int32_t ints[] = {0, 1, -1, std::numeric_limits<int32_t>::min(),
                            std::numeric_limits<int32_t>::max()};
    // Values that a detour through text or a loose comparison could change: a negative zero,
    // subnormals, the infinities and a NaN. The last literal is 2^24 + 1, which a float cannot
    // hold, so it is already rounded to 16777216 here.
    const float floats[] = {0.1f,
                            -0.0f,
                            1e-38f,
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            std::bit_cast<float>(0x7fc01234u),  // a NaN with a payload
                            16777217.0f};
    auto prefs = open_or_fail(path);
    for (size_t n = 0; n < std::size(ints); ++n) prefs->SetInt("i" + std::to_string(n), ints[n]);
    for (size_t n = 0; n < std::size(floats); ++n) {
        prefs->SetFloat("f" + std::to_string(n), floats[n]);
    }
    prefs->Save();
    prefs = reopen(prefs);
    for (size_t n = 0; n < std::size(ints); ++n) {
        // The default 12345 is not among the stored numbers, so a lost key cannot pass for a
        // stored 0.
        EXPECT_EQ(prefs->GetInt("i" + std::to_string(n), 12345), ints[n]);
    }
    for (size_t n = 0; n < std::size(floats); ++n) {
        // Compared as bits because a NaN is unequal even to itself, while -0.0f and 0.0f compare
        // equal and would hide a lost sign.
        EXPECT_EQ(std::bit_cast<uint32_t>(prefs->GetFloat("f" + std::to_string(n), 1.0f)),
                  std::bit_cast<uint32_t>(floats[n]))
            << "float " << n;
    }
}

// Keys and values that would break a store that pasted them into SQL or stopped at a NUL.
TEST_F(PrefsPersistenceTest, UnusualKeysAndTextSurvive) {
    // The text with the NUL is given its length, 3 + 1 + 6 = 10, since a string built from the
    // bare literal would end at "nul". The empty text is tried as a key as well as a value.
    const std::string texts[] = {
        "",
        "plain",
        "It's \"quoted\"",
        "'); DROP TABLE prefs; --",
        "Grüße, 日本語, emoji 🎉",
        std::string("nul\0inside", 10),
        "line\nbreak\ttab",
        std::string(100000, 'x'),
    };
    auto prefs = open_or_fail(path);
    for (size_t n = 0; n < std::size(texts); ++n) {
        // Each text is a key and also the value of the key before it. With 8 texts, the empty key
        // holds "plain" and the key of 100000 letters wraps round to the empty text.
        prefs->SetString(texts[n], texts[(n + 1) % std::size(texts)]);
    }
    // No Save comes before this, so the writes reach the file only through the closing of the
    // handle.
    prefs = reopen(prefs);
    // The exact count shows that no two keys were merged and none was split or dropped.
    ASSERT_EQ(prefs->entries().size(), std::size(texts));
    for (size_t n = 0; n < std::size(texts); ++n) {
        EXPECT_EQ(prefs->GetString(texts[n], "absent"), texts[(n + 1) % std::size(texts)])
            << "key " << n;
    }
}

TEST_F(PrefsPersistenceTest, ReplacementsAndDeletesPersist) {
    auto prefs = open_or_fail(path);
    prefs->SetInt("kept", 1);
    prefs->SetInt("deleted", 2);
    prefs->SetInt("changed", 3);
    prefs->Save();
    // The three rows are already in the file, so this delete and the change of kind below must
    // alter stored rows, not just drop writes that were still waiting.
    prefs->DeleteKey("deleted");
    prefs->SetString("changed", "three");
    prefs = reopen(prefs);  // the destructor saves
    EXPECT_EQ(prefs->GetInt("kept"), 1);
    EXPECT_FALSE(prefs->HasKey("deleted"));
    EXPECT_EQ(prefs->GetString("changed"), "three");
    // The key now holds a string, so the integer getter gives its default; a 3 here would mean
    // that the old value outlived the replacement.
    EXPECT_EQ(prefs->GetInt("changed", -1), -1);

    prefs->SetInt("set-then-deleted", 4);
    prefs->DeleteKey("set-then-deleted");
    // The order counts: the wipe must remove "kept" and "changed" from the file, yet spare the key
    // written after it. A save that applied the wipe last would lose "after-wipe".
    prefs->DeleteAll();
    prefs->SetInt("after-wipe", 5);
    prefs = reopen(prefs);
    auto all = prefs->entries();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].key, "after-wipe");
    EXPECT_EQ(all[0].i, 5);
}

// Writes reach the file together at the flush and not before: a second reader of the same
// file sees none of a frame's writes until then.
TEST_F(PrefsPersistenceTest, WritesReachTheFileOnlyAtTheFlush) {
    auto prefs = open_or_fail(path);
    prefs->SetInt("level", 1);
    prefs->flush_if_written();
    prefs->SetInt("level", 2);
    prefs->SetInt("stars", 3);
    {
        // Opened while level 2 and stars are still pending, so it finds only the level 1 of the
        // first flush. The scope closes this reader before the next flush.
        auto reader = open_or_fail(path);
        EXPECT_EQ(reader->GetInt("level"), 1);
        EXPECT_FALSE(reader->HasKey("stars"));
    }
    prefs->flush_if_written();
    auto reader = open_or_fail(path);
    EXPECT_EQ(reader->GetInt("level"), 2);
    EXPECT_EQ(reader->GetInt("stars"), 3);
}

TEST_F(PrefsPersistenceTest, AFailedSaveKeepsTheValuesAndRetries) {
    auto prefs = open_or_fail(path);
    prefs->SetInt("before", 1);
    prefs->Save();

    SqliteError error;
    // A plain connection beside the store, used only to take and release the lock.
    auto other = SqliteConnection::open(path, SqliteConnection::Mode::ReadWrite, &error);
    ASSERT_TRUE(other) << error.message;
    ASSERT_TRUE(other->exec("BEGIN IMMEDIATE", &error)) << error.message;  // holds the write lock

    prefs->SetInt("during", 2);
    // A set and a delete are both pending when the save fails, so that the retry has to carry out
    // both kinds of change.
    prefs->DeleteKey("before");
    log::begin_capture();
    prefs->flush_if_written();
    // The second attempt fails for the same reason. It must add no second error line, but it does
    // count towards the 2 failed attempts reported later.
    prefs->flush_if_written();
    std::string logged = log::end_capture();
    EXPECT_TRUE(prefs->has_unsaved_writes());
    EXPECT_EQ(prefs->GetInt("during"), 2);
    EXPECT_FALSE(prefs->HasKey("before"));
    EXPECT_NE(logged.find("error: prefs: cannot save " + path), std::string::npos) << logged;
    EXPECT_NE(logged.find("locked"), std::string::npos) << "SQLite's reason is kept: " << logged;
    // The first and the last match are at the same position only if there is a single match; the
    // check above has already ruled out that there is none.
    EXPECT_EQ(logged.find("error:"), logged.rfind("error:")) << "the same failure is logged once";

    ASSERT_TRUE(other->exec("ROLLBACK", &error)) << error.message;
    log::begin_capture();
    // Nothing new was written since the failures, so this flush succeeds only if the pending
    // changes were kept. It also logs the recovery.
    prefs->flush_if_written();
    logged = log::end_capture();
    EXPECT_FALSE(prefs->has_unsaved_writes());
    EXPECT_NE(logged.find("after 2 failed attempts"), std::string::npos) << logged;

    prefs = reopen(prefs);
    EXPECT_EQ(prefs->GetInt("during"), 2);
    EXPECT_FALSE(prefs->HasKey("before")) << "the delete was retried too";
}

TEST(PrefsOpenTest, AFolderThatCannotBeMadeIsAnError) {
    TempFolder folder;
    // A regular file stands where the path needs a folder, so creating the folders below it must
    // fail.
    write_bytes(folder.file("plain-file"), "not a folder");
    const std::string path = folder.file("plain-file/grabline/prefs.sqlite");
    std::string error;
    log::begin_capture();
    EXPECT_EQ(Prefs::open(path, &error), nullptr);
    log::end_capture();
    EXPECT_NE(error.find("cannot create the folder"), std::string::npos) << error;
    EXPECT_NE(error.find(path), std::string::npos) << error;
}

TEST(PrefsOpenTest, AFolderInPlaceOfTheStoreIsAnErrorAndStaysAsItIs) {
    TempFolder folder;
    const std::string path = folder.file("prefs.sqlite");
    std::filesystem::create_directory(path);
    // The file inside lets the test notice if the folder was emptied, replaced or moved aside.
    write_bytes(path + "/inside", "kept");
    std::string error;
    log::begin_capture();
    EXPECT_EQ(Prefs::open(path, &error), nullptr);
    log::end_capture();
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_EQ(read_bytes(path + "/inside"), "kept");
    EXPECT_TRUE(folder.names_starting_with("prefs.sqlite.corrupt").empty());
}

TEST(PrefsOpenTest, OpeningCreatesTheMissingFolders) {
    TempFolder folder;
    const std::string path = folder.file("a/b/c/prefs.sqlite");
    {
        auto prefs = open_or_fail(path);
        // open_or_fail records a failure but still returns the null pointer, so the test has to
        // stop here before using it.
        ASSERT_TRUE(prefs);
        EXPECT_EQ(prefs->path(), path);
        prefs->SetString("hello", "world");
    }
    auto prefs = open_or_fail(path);
    EXPECT_EQ(prefs->GetString("hello"), "world");
}

}  // namespace
}  // namespace engine::store::testing
