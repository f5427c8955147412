// The first start of a player's store, and the states other processes leave it in: a journal
// of a killed transaction, two first starts at once, a kill at any moment of the creation, a
// store the game may not write.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/store/prefs.hpp"
#include "prefs_test_support.hpp"
#include "store/prefs_layout.hpp"
#include "store/sqlite_connection.hpp"

namespace engine::store::testing {
namespace {

namespace fs = std::filesystem;

int wait_for(pid_t child) {
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    return status;
}

// Opens the store the way a start of the game does, and says so through the exit status.
[[noreturn]] void first_start(const std::string& path, const std::string& key) {
    auto prefs = Prefs::open(path);
    if (!prefs) _exit(1);
    prefs->SetInt(key, 1);
    prefs->Save();
    _exit(prefs->has_unsaved_writes() ? 2 : 0);
}

void expect_clean_open(const std::string& path, const TempFolder& folder) {
    log::begin_capture();
    std::string error;
    auto prefs = Prefs::open(path, &error);
    const std::string logged = log::end_capture();
    ASSERT_TRUE(prefs) << error;
    EXPECT_EQ(logged.find("error"), std::string::npos) << logged;
    EXPECT_TRUE(folder.moved_stores().empty());
    EXPECT_TRUE(folder.names_starting_with("prefs.sqlite.creating").empty())
        << "what a killed creation left is cleared away";
}

// A store in rollback-journal mode whose last transaction was cut off by a kill: its journal
// is hot and the file holds half of the transaction's pages.
TEST(PrefsFirstStartTest, AHotJournalIsRolledBackAndTheStoreOpens) {
    TempFolder folder;
    const std::string path = folder.file("prefs.sqlite");
    {
        SqliteError error;
        auto db = SqliteConnection::open(path, SqliteConnection::Mode::Create, &error);
        ASSERT_TRUE(db) << error.message;
        ASSERT_TRUE(db->exec(
            fmt::format("PRAGMA journal_mode = DELETE; PRAGMA application_id = {};"
                        "PRAGMA user_version = {}; CREATE TABLE prefs(key TEXT PRIMARY KEY NOT "
                        "NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID;"
                        "INSERT INTO prefs VALUES('CurrentLevel', 0, 41);",
                        kApplicationId, kLayoutVersion),
            &error))
            << error.message;
    }
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SqliteError error;
        auto db = SqliteConnection::open(path, SqliteConnection::Mode::ReadWrite, &error);
        // A tiny cache spills the transaction's pages into the file before the commit.
        if (!db || !db->exec("PRAGMA cache_size = 1; BEGIN;"
                             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                             "WHERE i < 3000) INSERT INTO prefs SELECT 'k' || i, 2, "
                             "printf('%.300c', 'v') FROM n;"
                             "UPDATE prefs SET value = 99 WHERE key = 'CurrentLevel';",
                             &error)) {
            _exit(1);
        }
        _exit(0);  // killed inside the transaction: no commit, no rollback, no close
    }
    ASSERT_EQ(wait_for(child), 0);
    ASSERT_GT(fs::file_size(path + "-journal"), 0u) << "the fixture leaves a hot journal";

    log::begin_capture();
    std::string error;
    auto prefs = Prefs::open(path, &error);
    const std::string logged = log::end_capture();
    ASSERT_TRUE(prefs) << error;
    EXPECT_EQ(logged.find("error"), std::string::npos) << logged;
    EXPECT_EQ(prefs->GetInt("CurrentLevel"), 41) << "the cut-off transaction is undone";
    EXPECT_EQ(prefs->entries().size(), 1u);
    EXPECT_TRUE(folder.moved_stores().empty());
    prefs->SetInt("CurrentLevel", 42);
    prefs.reset();
    EXPECT_EQ(open_or_fail(path)->GetInt("CurrentLevel"), 42);
}

TEST(PrefsFirstStartTest, FirstStartsAtOnceAllOpenTheOneStore) {
    constexpr int kStarts = 6;
    TempFolder folder;
    const std::string path = folder.file("prefs.sqlite");
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    std::vector<pid_t> children;
    for (int n = 0; n < kStarts; ++n) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(go[1]);
            char byte;
            if (read(go[0], &byte, 1) != 0) _exit(5);  // all start when the pipe closes
            first_start(path, "start_" + std::to_string(n));
        }
        children.push_back(child);
    }
    close(go[0]);
    close(go[1]);
    for (int n = 0; n < kStarts; ++n) {
        EXPECT_EQ(wait_for(children[static_cast<size_t>(n)]), 0) << "start " << n;
    }
    expect_clean_open(path, folder);
    auto prefs = open_or_fail(path);
    for (int n = 0; n < kStarts; ++n) EXPECT_EQ(prefs->GetInt("start_" + std::to_string(n)), 1);
}

// Kills spread over the whole of a first start, from before the file exists to after the first
// save: each leaves no store or a whole one, and the next start opens it without a complaint.
TEST(PrefsFirstStartTest, AKillAtAnyMomentOfTheFirstStartLeavesAStoreThatOpens) {
    using Clock = std::chrono::steady_clock;
    Clock::duration whole{};
    {
        TempFolder folder;
        const auto begun = Clock::now();
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) first_start(folder.file("prefs.sqlite"), "started");
        ASSERT_EQ(wait_for(child), 0);
        whole = Clock::now() - begun;
    }
    constexpr int kRounds = 40;
    int completed = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        TempFolder folder;
        const std::string path = folder.file("prefs.sqlite");
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) first_start(path, "started");
        std::this_thread::sleep_for(whole * round / kRounds);
        kill(child, SIGKILL);
        const int status = wait_for(child);
        const bool finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        ASSERT_TRUE(finished || (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) << status;
        completed += finished;
        expect_clean_open(path, folder);
        if (finished) {
            EXPECT_EQ(open_or_fail(path)->GetInt("started"), 1);
        }
    }
    EXPECT_LT(completed, kRounds) << "no kill landed inside a first start";
}

// The same refusal whether the file or its folder is read-only, before anything is changed.
struct ReadOnlyCase {
    const char* name;
    fs::perms folder_mode;
    fs::perms file_mode;
    const char* reason;
};

class PrefsReadOnlyTest : public ::testing::TestWithParam<ReadOnlyCase> {};

TEST_P(PrefsReadOnlyTest, IsRefusedWithAMessageThatSaysWhatCannotBeWritten) {
    const ReadOnlyCase& c = GetParam();
    TempFolder folder;
    const std::string path = folder.file("prefs.sqlite");
    open_or_fail(path)->SetInt("CurrentLevel", 12);
    const std::string before = read_bytes(path);
    // Permissions do not stop root: the look runs as an ordinary user then.
    constexpr uid_t kNobody = 65534;
    const bool as_root = geteuid() == 0;
    if (as_root) {
        ASSERT_EQ(chown(folder.path().c_str(), kNobody, kNobody), 0);
        ASSERT_EQ(chown(path.c_str(), kNobody, kNobody), 0);
    }
    fs::permissions(path, c.file_mode);
    fs::permissions(folder.path(), c.folder_mode);

    int report[2];
    ASSERT_EQ(pipe(report), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(report[0]);
        if (as_root && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(3);
        std::string error;
        log::begin_capture();
        const bool opened = Prefs::open(path, &error) != nullptr;
        log::end_capture();
        if (write(report[1], error.data(), error.size()) < 0) _exit(4);
        _exit(opened ? 1 : 0);
    }
    close(report[1]);
    std::string error;
    char buffer[512];
    for (ssize_t n; (n = read(report[0], buffer, sizeof buffer)) > 0;) {
        error.append(buffer, static_cast<size_t>(n));
    }
    close(report[0]);
    const int status = wait_for(child);
    fs::permissions(folder.path(), fs::perms::owner_all);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the store was opened: " << error;
    EXPECT_NE(error.find("the store " + path + " cannot be written: "), std::string::npos) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_NE(error.find(folder.path().string()), std::string::npos) << "names the folder";
    EXPECT_EQ(read_bytes(path), before);
    EXPECT_TRUE(folder.moved_stores().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Modes, PrefsReadOnlyTest,
    ::testing::Values(ReadOnlyCase{"Folder", fs::perms::owner_read | fs::perms::owner_exec,
                                   fs::perms::owner_read | fs::perms::owner_write, "its folder"},
                      ReadOnlyCase{"File", fs::perms::owner_all, fs::perms::owner_read,
                                   "the file is not writable"}),
    [](const ::testing::TestParamInfo<ReadOnlyCase>& info) {
        return std::string(info.param.name);
    });

}  // namespace
}  // namespace engine::store::testing
