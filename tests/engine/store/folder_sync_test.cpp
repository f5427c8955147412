// The copy of the store's folder that follows every change (on the web: to IndexedDB): which
// changes ask for one, and how copies queue, fail and recover.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/store/prefs.hpp"
#include "engine/store/side_table.hpp"
#include "prefs_test_support.hpp"
#include "store/folder_sync.hpp"
#include "store/sqlite_connection.hpp"
#include "store/sync_queue.hpp"

namespace engine::store::testing {
namespace {

size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// A queue whose copies end when the test says so.
struct QueueProbe {
    int starts = 0;
    std::function<void()> on_start;
    SyncQueue queue{"IndexedDB", [this] {
                        ++starts;
                        if (on_start) on_start();
                    }};
};

TEST(SyncQueueTest, CopiesRunOneAtATimeAndRequestsMeanwhileQueueOneMore) {
    QueueProbe probe;
    probe.queue.request();
    EXPECT_EQ(probe.starts, 1);
    EXPECT_TRUE(probe.queue.running());

    for (int i = 0; i < 3; ++i) probe.queue.request();
    EXPECT_EQ(probe.starts, 1) << "no second copy while one runs";
    EXPECT_TRUE(probe.queue.queued());

    probe.queue.finished("");
    EXPECT_EQ(probe.starts, 2) << "the queued request runs when the copy before it ends";
    EXPECT_TRUE(probe.queue.running());
    EXPECT_FALSE(probe.queue.queued()) << "three requests meanwhile make one copy";

    probe.queue.finished("");
    EXPECT_EQ(probe.starts, 2);
    EXPECT_FALSE(probe.queue.running());

    probe.queue.request();
    EXPECT_EQ(probe.starts, 3) << "an idle queue starts at once";
}

TEST(SyncQueueTest, ACopyThatEndsInsideItsOwnStartLeavesTheQueueIdle) {
    QueueProbe probe;
    probe.on_start = [&] { probe.queue.finished(""); };  // nothing mounted: done at once
    probe.queue.request();
    probe.queue.request();
    EXPECT_EQ(probe.starts, 2);
    EXPECT_FALSE(probe.queue.running());
    EXPECT_FALSE(probe.queue.queued());
}

TEST(SyncQueueTest, FailuresAreLoggedWithTheirReasonOnceEachAndTheRecoveryToo) {
    QueueProbe probe;
    log::begin_capture();
    probe.queue.request();
    probe.queue.request();  // queued behind the copy that fails
    probe.queue.finished("QuotaExceededError: the quota has been exceeded");
    EXPECT_EQ(probe.starts, 2) << "a failed copy still lets the queued one run";
    probe.queue.finished("QuotaExceededError: the quota has been exceeded");
    probe.queue.request();
    probe.queue.finished("UnknownError: the database was closed");
    probe.queue.request();
    probe.queue.finished("");
    const std::string logged = log::end_capture();

    EXPECT_EQ(count(logged,
                    "error: prefs: cannot copy the store's folder to IndexedDB: "
                    "QuotaExceededError: the quota has been exceeded"),
              1u)
        << logged;
    EXPECT_EQ(count(logged,
                    "error: prefs: cannot copy the store's folder to IndexedDB: "
                    "UnknownError: the database was closed"),
              1u)
        << "a new reason is logged again: " << logged;
    EXPECT_NE(logged.find("info: prefs: copied the store's folder to IndexedDB after 3 failed "
                          "attempts"),
              std::string::npos)
        << logged;

    log::begin_capture();
    probe.queue.request();
    probe.queue.finished("QuotaExceededError: the quota has been exceeded");
    EXPECT_EQ(count(log::end_capture(), "error:"), 1u)
        << "after a success the same failure counts as new";
}

// The web's wiring, on a queue whose copies end when the test says so: every change asks the
// queue for a copy, a copy running holds commits back, and a copy's end commits them.
TEST(HeldBackCommitsTest, ACopysEndCommitsWhatItHeldBackWithNoFrameAfterIt) {
    int starts = 0;
    SyncQueue queue(
        "IndexedDB", [&starts] { ++starts; }, [] { folder_copy_ended(); });
    FolderSyncHook previous_hook = set_folder_sync_hook([&queue] { queue.request(); });
    FolderCopyProbe previous_probe = set_folder_copy_probe([&queue] { return queue.running(); });
    TempFolder folder;
    const std::string path = folder.file("prefs.sqlite");
    {
        auto prefs = open_or_fail(path);
        ASSERT_EQ(starts, 1) << "the new store's own copy";

        prefs->SetInt("Level01", 1);  // a level won while that copy still reads the files
        prefs->flush_if_written();
        EXPECT_TRUE(prefs->has_unsaved_writes());

        // The tab is hidden now: no frame, no flush. The copy ends all the same.
        queue.finished("");
        EXPECT_FALSE(prefs->has_unsaved_writes()) << "the copy's end commits what it held back";
        EXPECT_EQ(starts, 2) << "and that commit's copy starts at once";
        EXPECT_FALSE(queue.queued());
        queue.finished("");
        EXPECT_EQ(starts, 2) << "nothing was left to copy";
        EXPECT_EQ(open_or_fail(path)->GetInt("Level01"), 1);
    }
    // A closed store listens no more: a copy's end after it touches nothing.
    queue.request();
    queue.finished("");
    set_folder_copy_probe(std::move(previous_probe));
    set_folder_sync_hook(std::move(previous_hook));
}

// Counts what asks for a copy, in place of the platform's own hook.
class FolderChangesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        previous_ = set_folder_sync_hook([this] { ++changes; });
    }
    void TearDown() override { set_folder_sync_hook(std::move(previous_)); }

    TempFolder folder;
    const std::string path = folder.file("prefs.sqlite");
    int changes = 0;

  private:
    FolderSyncHook previous_;
};

TEST_F(FolderChangesTest, EveryCommitAsksForACopyAndNothingElseDoes) {
    auto prefs = open_or_fail(path);
    EXPECT_EQ(changes, 1) << "the store just created is a change";

    prefs->Save();
    prefs->flush_if_written();
    prefs->SetInt("CurrentLevel", 1);
    prefs->SetInt("CurrentLevel", 1);
    EXPECT_EQ(changes, 1) << "nothing committed, nothing to copy";

    prefs->flush_if_written();
    EXPECT_EQ(changes, 2);
    prefs->SetInt("CurrentLevel", 1);  // the same value: no write
    prefs->flush_if_written();
    EXPECT_EQ(changes, 2);
    prefs->DeleteKey("CurrentLevel");
    prefs->Save();
    prefs->DeleteAll();
    prefs->Save();
    EXPECT_EQ(changes, 3) << "a delete commits (DeleteAll of an empty store writes nothing)";

    std::string error;
    auto table = SideTable::open(path, "consent", &error);
    ASSERT_TRUE(table) << error;
    EXPECT_EQ(changes, 4) << "a service's new table is a change";
    ASSERT_TRUE(table->put("status", "obtained", &error)) << error;
    EXPECT_EQ(changes, 5) << "a service's commit is a change";

    prefs.reset();
    prefs = open_or_fail(path);
    EXPECT_EQ(changes, 6) << "reopening counts as a change (a damaged store may be set aside)";
}

TEST_F(FolderChangesTest, AFailedSaveAsksForNoCopyAndItsRetryDoes) {
    auto prefs = open_or_fail(path);
    SqliteError error;
    auto other = SqliteConnection::open(path, SqliteConnection::Mode::ReadWrite, &error);
    ASSERT_TRUE(other) << error.message;
    ASSERT_TRUE(other->exec("BEGIN IMMEDIATE", &error)) << error.message;  // holds the write lock

    const int before = changes;
    prefs->SetInt("Level01", 1);
    log::begin_capture();
    prefs->flush_if_written();
    log::end_capture();
    EXPECT_EQ(changes, before) << "nothing reached the file";

    ASSERT_TRUE(other->exec("ROLLBACK", &error)) << error.message;
    log::begin_capture();
    prefs->flush_if_written();
    log::end_capture();
    EXPECT_EQ(changes, before + 1);
}

TEST_F(FolderChangesTest, CommitsWaitWhileACopyRunsAndFollowAtTheNextFlush) {
    bool copying = false;
    FolderCopyProbe previous = set_folder_copy_probe([&copying] { return copying; });
    auto prefs = open_or_fail(path);
    const int before = changes;

    copying = true;
    prefs->SetInt("CurrentLevel", 1);
    prefs->flush_if_written();
    prefs->Save();
    EXPECT_TRUE(prefs->has_unsaved_writes()) << "no commit while the copy reads the files";
    EXPECT_EQ(changes, before);
    EXPECT_EQ(prefs->GetInt("CurrentLevel"), 1) << "the value reads back at once all the same";

    copying = false;
    prefs->flush_if_written();
    EXPECT_FALSE(prefs->has_unsaved_writes());
    EXPECT_EQ(changes, before + 1) << "the held commit asks for its own copy";
    prefs.reset();
    EXPECT_EQ(open_or_fail(path)->GetInt("CurrentLevel"), 1);

    // Closing the store is the last chance to commit: it does not wait for the copy.
    auto closing = open_or_fail(path);
    copying = true;
    closing->SetInt("CurrentLevel", 2);
    closing.reset();
    copying = false;
    EXPECT_EQ(open_or_fail(path)->GetInt("CurrentLevel"), 2);
    set_folder_copy_probe(std::move(previous));
}

}  // namespace
}  // namespace engine::store::testing
