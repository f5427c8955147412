// What a key holds in memory: kinds, defaults, replacement and deletion.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>

#include "engine/store/prefs.hpp"
#include "prefs_test_support.hpp"

namespace engine::store::testing {
namespace {

// Exercises the values of one open store through its getters, setters and entries, without
// reopening the file. Each test starts with an empty store in a fresh folder. The checks build on
// two rules: a key holds one value of one kind, and a read that finds no value of the asked kind
// gives the caller's default. has_unsaved_writes then tells which calls count as changes that a
// flush must save.
class PrefsValuesTest : public ::testing::Test {
  protected:
    TempFolder folder;
    // Declared after folder because it opens a file in it. Members are destroyed in reverse, so
    // the store is closed before its folder is removed.
    std::unique_ptr<Prefs> prefs = open_or_fail(folder.file("prefs.sqlite"));
};

TEST_F(PrefsValuesTest, AbsentKeysReadAsTheDefault) {
    EXPECT_EQ(prefs->GetInt("missing"), 0);
    EXPECT_EQ(std::bit_cast<uint32_t>(prefs->GetFloat("missing")), 0u);  // +0.0f, not -0.0f
    EXPECT_EQ(prefs->GetString("missing"), "");
    EXPECT_EQ(prefs->GetInt("missing", -7), -7);
    EXPECT_EQ(prefs->GetFloat("missing", 2.5f), 2.5f);
    EXPECT_EQ(prefs->GetString("missing", "fallback"), "fallback");
    EXPECT_FALSE(prefs->HasKey("missing"));
    // The reads above must not have added the key they asked for.
    EXPECT_TRUE(prefs->entries().empty());
}

// Each kind reads back through its own getter; the two other getters give their default.
TEST_F(PrefsValuesTest, AKeyReadsOnlyAsTheKindItWasWritten) {
    struct Case {
        const char* name;
        std::function<void(Prefs&)> write;
        Prefs::Entry::Kind kind;
    };
    const Case cases[] = {
        {"int", [](Prefs& p) { p.SetInt("k", 42); }, Prefs::Entry::Kind::Int},
        {"float", [](Prefs& p) { p.SetFloat("k", 4.25f); }, Prefs::Entry::Kind::Float},
        {"string", [](Prefs& p) { p.SetString("k", "text"); }, Prefs::Entry::Kind::String},
    };
    // All cases write the same key in the same store, so from the second on each write also has to
    // replace a value of another kind.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.write(*prefs);
        using Kind = Prefs::Entry::Kind;
        // The defaults -1, -1.0f and "none" differ from all written values. In the float case, for
        // example, the 42 left by the case before must not show, and the read gives -1.
        EXPECT_EQ(prefs->GetInt("k", -1), c.kind == Kind::Int ? 42 : -1);
        EXPECT_EQ(prefs->GetFloat("k", -1.0f), c.kind == Kind::Float ? 4.25f : -1.0f);
        EXPECT_EQ(prefs->GetString("k", "none"), c.kind == Kind::String ? "text" : "none");
        EXPECT_TRUE(prefs->HasKey("k"));
        auto all = prefs->entries();
        ASSERT_EQ(all.size(), 1u) << "a new kind replaces the old value, it is not added";
        EXPECT_EQ(all[0].kind, c.kind);
    }
}

TEST_F(PrefsValuesTest, KeysAreExactAndCaseSensitive) {
    prefs->SetInt("Score", 1);
    prefs->SetInt("score", 2);
    // The trailing space makes this a third key; trimming would overwrite the 2 under "score".
    prefs->SetInt("score ", 3);
    EXPECT_EQ(prefs->GetInt("Score"), 1);
    EXPECT_EQ(prefs->GetInt("score"), 2);
    EXPECT_EQ(prefs->GetInt("score "), 3);
    // Absent although two other spellings exist, so a lookup does not fall back to ignoring case.
    EXPECT_FALSE(prefs->HasKey("SCORE"));
}

TEST_F(PrefsValuesTest, DeleteKeyAndDeleteAll) {
    prefs->SetInt("a", 1);
    prefs->SetFloat("b", 2.0f);
    prefs->SetString("c", "3");
    prefs->DeleteKey("b");
    EXPECT_FALSE(prefs->HasKey("b"));
    // The old 2.0f is gone and the default of the call comes back, as for a key that was never
    // written.
    EXPECT_EQ(prefs->GetFloat("b", 9.0f), 9.0f);
    EXPECT_TRUE(prefs->HasKey("a"));

    prefs->DeleteAll();
    EXPECT_FALSE(prefs->HasKey("a"));
    EXPECT_FALSE(prefs->HasKey("c"));
    EXPECT_TRUE(prefs->entries().empty());

    prefs->SetInt("a", 5);  // the store stays usable after a DeleteAll
    EXPECT_EQ(prefs->GetInt("a"), 5);
}

TEST_F(PrefsValuesTest, OnlyRealChangesAreUnsavedWrites) {
    EXPECT_FALSE(prefs->has_unsaved_writes());
    prefs->DeleteKey("never-written");
    // The store is empty at this point, so neither delete has anything to remove.
    prefs->DeleteAll();
    EXPECT_FALSE(prefs->has_unsaved_writes()) << "deleting nothing is not a write";

    prefs->SetInt("volume", 80);
    prefs->SetFloat("zero", 0.0f);
    EXPECT_TRUE(prefs->has_unsaved_writes());
    // Clears the unsaved state, so that the repeated writes below are judged against values
    // already saved.
    prefs->flush_if_written();
    EXPECT_FALSE(prefs->has_unsaved_writes());

    prefs->SetInt("volume", 80);  // the same value, as a settings screen writes every frame
    prefs->SetFloat("zero", 0.0f);
    EXPECT_FALSE(prefs->has_unsaved_writes());

    prefs->SetFloat("zero", -0.0f);  // equal as numbers, different bits: a change
    EXPECT_TRUE(prefs->has_unsaved_writes());
    // Saved again so that the next check can only be answered by the write of the string.
    prefs->Save();
    prefs->SetString("volume", "80");  // same text, another kind: a change
    EXPECT_TRUE(prefs->has_unsaved_writes());
}

TEST_F(PrefsValuesTest, EntriesAreSortedByKeyWithTheirKinds) {
    prefs->SetString("b", "bee");
    prefs->SetInt("c", -3);
    prefs->SetFloat("a", 0.5f);
    // Written last but listed first: an empty key is allowed and sorts before the others. The
    // order of writing is b, c, a and the empty key, so a list in that order would fail.
    prefs->SetInt("", 7);
    auto all = prefs->entries();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].key, "");
    EXPECT_EQ(all[0].kind, Prefs::Entry::Kind::Int);
    // The value is read from the field that fits the kind: i for an integer, f for a float, s for
    // a string.
    EXPECT_EQ(all[0].i, 7);
    EXPECT_EQ(all[1].key, "a");
    EXPECT_EQ(all[1].kind, Prefs::Entry::Kind::Float);
    EXPECT_EQ(all[1].f, 0.5f);
    EXPECT_EQ(all[2].key, "b");
    EXPECT_EQ(all[2].kind, Prefs::Entry::Kind::String);
    EXPECT_EQ(all[2].s, "bee");
    EXPECT_EQ(all[3].key, "c");
    EXPECT_EQ(all[3].i, -3);
}

}  // namespace
}  // namespace engine::store::testing
