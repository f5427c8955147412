// One row that does not fit its kind costs that row only: every other value of a full store
// is read, the bad row is logged by its key, and nothing is set aside.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/store/prefs.hpp"
#include "prefs_test_support.hpp"
#include "store/sqlite_connection.hpp"

namespace engine::store::testing {
namespace {

constexpr int kLevels = 100;

// A store as a player who finished every level has it: 104 keys of all three kinds.
void write_full_store(const std::string& path) {
    auto prefs = open_or_fail(path);
    for (int n = 1; n <= kLevels; ++n) prefs->SetInt(fmt::format("Level{:02}", n), 1);
    prefs->SetInt("CurrentLevel", 100);
    prefs->SetFloat("GameSounds", 1.0f);
    prefs->SetString("shop_selected_item_id", "4");
    prefs->SetString("claimedHands", "[\"2\",\"5\"]");
}

void run_sql(const std::string& path, const std::string& sql) {
    SqliteError error;
    auto db = SqliteConnection::open(path, SqliteConnection::Mode::ReadWrite, &error);
    ASSERT_TRUE(db) << error.message;
    ASSERT_TRUE(db->exec(sql, &error)) << error.message;
}

struct BadRow {
    const char* name;
    const char* sql;         // turns one row of the full store bad (or adds one)
    const char* key;         // the key the bad row had, absent afterwards
    const char* logged;      // what the log says of it
    int keys_remaining;      // of the 104
    bool rewritable = true;  // writing the key replaces the bad row (its key is a text)
};

class PrefsBadRowTest : public ::testing::TestWithParam<BadRow> {
  protected:
    TempFolder folder;
    const std::string path = folder.file("prefs.sqlite");
};

TEST_P(PrefsBadRowTest, EveryOtherRowIsKeptAndTheBadOneLogged) {
    const BadRow& bad = GetParam();
    write_full_store(path);
    run_sql(path, bad.sql);

    log::begin_capture();
    auto prefs = open_or_fail(path);
    const std::string logged = log::end_capture();
    ASSERT_TRUE(prefs);

    EXPECT_TRUE(folder.moved_stores().empty()) << "a readable store is never set aside";
    EXPECT_NE(logged.find("error: prefs: " + path + ": skipped "), std::string::npos) << logged;
    EXPECT_NE(logged.find(bad.logged), std::string::npos) << logged;
    EXPECT_FALSE(prefs->HasKey(bad.key));
    EXPECT_EQ(static_cast<int>(prefs->entries().size()), bad.keys_remaining);
    for (int n = 1; n <= kLevels; ++n) {
        const std::string level = fmt::format("Level{:02}", n);
        if (level != bad.key) {
            EXPECT_EQ(prefs->GetInt(level), 1) << level;
        }
    }
    if (std::string("CurrentLevel") != bad.key) {
        EXPECT_EQ(prefs->GetInt("CurrentLevel"), 100);
    }
    if (std::string("GameSounds") != bad.key) {
        EXPECT_EQ(prefs->GetFloat("GameSounds"), 1.0f);
    }
    if (std::string("claimedHands") != bad.key) {
        EXPECT_EQ(prefs->GetString("claimedHands"), "[\"2\",\"5\"]");
    }

    // The game writes the key again: the good value replaces the bad row for good.
    prefs->SetInt(bad.key, 7);
    prefs.reset();
    log::begin_capture();
    prefs = open_or_fail(path);
    const std::string relogged = log::end_capture();
    if (bad.rewritable) {
        EXPECT_EQ(relogged.find("error"), std::string::npos) << relogged;
    }
    EXPECT_EQ(prefs->GetInt(bad.key), 7);
    EXPECT_EQ(static_cast<int>(prefs->entries().size()), bad.keys_remaining + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PrefsBadRowTest,
    ::testing::Values(
        BadRow{"IntegerBeyond32Bits",
               "UPDATE prefs SET value = 1099511627776 WHERE key = 'Level07'", "Level07",
               "the key \"Level07\": an integer \"1099511627776\" does not fit its kind", 103},
        BadRow{"IntegerHoldingText", "UPDATE prefs SET value = 'ten' WHERE key = 'CurrentLevel'",
               "CurrentLevel", "the key \"CurrentLevel\": a text \"ten\" does not fit its kind",
               103},
        BadRow{"IntegerHoldingNull", "UPDATE prefs SET value = NULL WHERE key = 'Level50'",
               "Level50", "the key \"Level50\": NULL does not fit its kind", 103},
        BadRow{"IntegerHoldingReal", "UPDATE prefs SET value = 2.5 WHERE key = 'Level51'",
               "Level51", "the key \"Level51\": a real number", 103},
        BadRow{"FloatBitsBeyond32", "UPDATE prefs SET value = -1 WHERE key = 'GameSounds'",
               "GameSounds", "the key \"GameSounds\": an integer \"-1\" does not fit its kind",
               103},
        BadRow{"TextHoldingABlob", "UPDATE prefs SET value = x'00ff' WHERE key = 'claimedHands'",
               "claimedHands", "the key \"claimedHands\": a blob", 103},
        BadRow{"UnknownKind", "UPDATE prefs SET kind = 7 WHERE key = 'Level03'", "Level03",
               "the key \"Level03\": its kind 7 is unknown", 103},
        BadRow{"UnknownKeyOfAnUnknownKind",
               "INSERT INTO prefs VALUES('from_a_newer_game', 9, x'01')", "from_a_newer_game",
               "the key \"from_a_newer_game\": its kind 9 is unknown", 104},
        BadRow{"KindHoldingText", "UPDATE prefs SET kind = 'int' WHERE key = 'Level04'", "Level04",
               "its kind \"int\" is unknown", 103},
        BadRow{"KeyThatIsNotText", "INSERT INTO prefs VALUES(x'4c6576656c', 0, 1)", "Level",
               "the row whose key is a blob \"Level\"", 104, false},
        BadRow{"LongTextIsQuotedShort",
               "INSERT INTO prefs VALUES('huge', 0, printf('%.100000c', 'x'))", "huge",
               "does not fit its kind, a 32-bit integer", 104}),
    [](const ::testing::TestParamInfo<BadRow>& info) { return std::string(info.param.name); });

// A message quotes at most the start of a long value, so a damaged row cannot flood the log.
TEST(PrefsBadRowMessageTest, ALongValueIsQuotedByItsStartAndSize) {
    TempFolder folder;
    const std::string path = folder.file("prefs.sqlite");
    write_full_store(path);
    run_sql(path, "INSERT INTO prefs VALUES('huge', 0, printf('%.100000c', 'x'))");
    log::begin_capture();
    open_or_fail(path);
    const std::string logged = log::end_capture();
    EXPECT_NE(logged.find("...\" (100000 bytes)"), std::string::npos) << logged.substr(0, 400);
    EXPECT_LT(logged.size(), 1000u);
}

}  // namespace
}  // namespace engine::store::testing
