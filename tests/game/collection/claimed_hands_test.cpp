// The stored list of won hands: its exact text, what a reader makes of damaged texts, and that
// the first write over a damaged text keeps it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collection/claimed_hands.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/store/prefs.hpp"

namespace game {
namespace {

using Ids = std::vector<std::string>;

TEST(ClaimedHands, WrittenWithoutSpacesInClaimOrderKeepingRepeats) {
    EXPECT_EQ(claimed_hands_json({}), R"({"handIds":[]})");
    EXPECT_EQ(claimed_hands_json({"hand_3", "hand_1", "hand_3"}),
              R"({"handIds":["hand_3","hand_1","hand_3"]})");
}

TEST(ClaimedHands, ReadsWhatItCanOfEveryStoredText) {
    // unreadable does not mean that ids is empty: entries that are strings are kept in order
    // around a 7 or a null, and the flag tells that something was lost.
    const struct {
        const char* text;
        Ids ids;
        bool unreadable;
    } cases[] = {
        {R"({"handIds":["hand_2","hand_2"]})", {"hand_2", "hand_2"}, false},
        {R"({ "handIds" : [ "hand_5" ], "other": 1 })", {"hand_5"}, false},
        {R"({})", {}, false},  // a missing member is an empty list
        {R"({"handIds":["hand_1",7,null,"hand_4"]})", {"hand_1", "hand_4"}, true},
        {R"({"handIds":"hand_1"})", {}, true},
        {R"(["hand_1"])", {}, true},
        {R"({"handIds":["hand_1")", {}, true},
        {"", {}, true},
        {"hand_1,hand_2", {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const ClaimedHandsRead read = parse_claimed_hands(c.text);
        EXPECT_EQ(read.ids, c.ids);
        EXPECT_EQ(read.unreadable, c.unreadable);
    }
}

TEST(ClaimedHands, AnAbsentKeyIsAnEmptyListAndAReadNeverWrites) {
    // The runtime has to exist before the list is loaded, since load_claimed_hands takes no store
    // and reads the one belonging to rt.
    engine::Runtime rt;
    EXPECT_TRUE(load_claimed_hands().ids.empty());
    EXPECT_FALSE(rt.prefs().HasKey("claimedHands"));

    rt.prefs().SetString("claimedHands", "{broken");
    engine::log::begin_capture();
    // Loading the same damaged text twice must log it once, which the search below checks.
    EXPECT_TRUE(load_claimed_hands().ids.empty());
    EXPECT_TRUE(load_claimed_hands().ids.empty());
    const std::string log = engine::log::end_capture();
    EXPECT_NE(log.find("\"claimedHands\""), std::string::npos) << log;
    // The first and last match are at the same place only when the key's name occurs once in the
    // captured log.
    EXPECT_EQ(log.find("claimedHands"), log.rfind("claimedHands")) << "one line, not one per read";
    EXPECT_EQ(rt.prefs().GetString("claimedHands"), "{broken");
    // The copy of a damaged text is made by a write, not by a read.
    EXPECT_FALSE(rt.prefs().HasKey("claimedHands_unreadable"));
}

TEST(ClaimedHands, TheFirstWriteOverADamagedTextKeepsItOnce) {
    engine::Runtime rt;
    // hand_9 can be read from this text, yet the 1 beside it is enough to count it as damaged and
    // worth keeping.
    rt.prefs().SetString("claimedHands", R"({"handIds":["hand_9",1]})");
    engine::log::begin_capture();
    save_claimed_hands({"hand_9", "hand_2"});
    const std::string log = engine::log::end_capture();
    // The given list replaces the stored one; the two are not merged.
    EXPECT_EQ(rt.prefs().GetString("claimedHands"), R"({"handIds":["hand_9","hand_2"]})");
    EXPECT_EQ(rt.prefs().GetString("claimedHands_unreadable"), R"({"handIds":["hand_9",1]})");
    EXPECT_NE(log.find("claimedHands_unreadable"), std::string::npos) << log;

    // Damaged again later: the first kept text stays.
    rt.prefs().SetString("claimedHands", "garbage");
    save_claimed_hands({"hand_1"});
    EXPECT_EQ(rt.prefs().GetString("claimedHands_unreadable"), R"({"handIds":["hand_9",1]})");

    // A readable text is simply replaced.
    rt.prefs().DeleteKey("claimedHands_unreadable");
    // By now the stored text is the readable one written by the save of hand_1. With the kept copy
    // deleted above, a new copy made by this save would show.
    save_claimed_hands({"hand_1", "hand_6"});
    EXPECT_FALSE(rt.prefs().HasKey("claimedHands_unreadable"));
}

}  // namespace
}  // namespace game
