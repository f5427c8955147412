// Where the store lives when the game does not say: the XDG data folder, else under HOME.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "engine/store/prefs.hpp"
#include "prefs_test_support.hpp"

namespace engine::store::testing {
namespace {

// Sets or unsets an environment variable for one scope, then puts the old value back.
class ScopedEnv {
  public:
    // Keeps the pointer to name, not a copy, so name has to outlive the object, as a literal does.
    // The old value is copied, since changing the variable may invalidate what getenv returned.
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = getenv(name)) old_ = old;
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        // An empty old_ means the variable was unset, which differs from set to "", so it is unset
        // again.
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(PrefsDefaultPathTest, FollowsXdgDataHomeElseHome) {
    struct Case {
        std::optional<std::string> xdg;
        std::string expected;
    };
    // An empty or relative XDG_DATA_HOME counts as unset: "relative/data" gives the path under
    // HOME, not one under the working directory.
    const Case cases[] = {
        {"/data/xdg", "/data/xdg/grabline/prefs.sqlite"},
        {std::nullopt, "/home/player/.local/share/grabline/prefs.sqlite"},
        {"", "/home/player/.local/share/grabline/prefs.sqlite"},
        {"relative/data", "/home/player/.local/share/grabline/prefs.sqlite"},
    };
    ScopedEnv home("HOME", "/home/player");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg.value_or("(unset)"));
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(Prefs::default_path(), c.expected);
    }
}

TEST(PrefsDefaultPathTest, TheDefaultPathCanBeOpened) {
    // Declared before xdg, so the variable is restored before the folder goes. The data/grabline
    // folders are not made here, so opening the store has to create them.
    TempFolder folder;
    ScopedEnv xdg("XDG_DATA_HOME", folder.file("data"));
    auto prefs = open_or_fail(Prefs::default_path());
    ASSERT_TRUE(prefs);
    EXPECT_EQ(prefs->path(), folder.file("data/grabline/prefs.sqlite"));
    EXPECT_TRUE(std::filesystem::is_regular_file(prefs->path()));
}

}  // namespace
}  // namespace engine::store::testing
