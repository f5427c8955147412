// A game killed at any moment (SIGKILL, no destructors) leaves a store that opens cleanly and
// holds every frame that was flushed; a frame is there whole or not at all.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/core/log.hpp"
#include "engine/store/prefs.hpp"
#include "prefs_test_support.hpp"

namespace engine::store::testing {
namespace {

// Each frame adds its own key and rewrites every slot, so a torn frame shows as slots that
// disagree with one another or with the last frame number.
constexpr int kSlots = 40;

std::string slot_text(int frame) {
    return "frame " + std::to_string(frame) + std::string(80, '.');
}

void write_frame(Prefs& prefs, int frame, int slots_to_write) {
    prefs.SetInt("frame_" + std::to_string(frame), frame * 3);
    for (int slot = 0; slot < slots_to_write; ++slot) {
        prefs.SetFloat("slot_" + std::to_string(slot), static_cast<float>(frame) + 0.5f);
        prefs.SetString("slot_text_" + std::to_string(slot), slot_text(frame));
    }
    if (slots_to_write == kSlots) prefs.SetInt("last_frame", frame);
}

// The child's side: never returns. Reports each completed frame on `report_fd`.
[[noreturn]] void play_frames(const std::string& path, int frames_before_kill, int report_fd) {
    auto prefs = Prefs::open(path);
    if (!prefs) _exit(3);
    for (int frame = 0;; ++frame) {
        if (frame == frames_before_kill) {
            write_frame(*prefs, frame, kSlots / 2);
            raise(SIGKILL);
        }
        write_frame(*prefs, frame, kSlots);
        prefs->flush_if_written();
        if (report_fd >= 0 && write(report_fd, &frame, sizeof frame) != sizeof frame) _exit(4);
    }
}

void expect_whole_frames(const std::string& path, int last_completed, const TempFolder& folder) {
    log::begin_capture();
    std::string error;
    auto prefs = Prefs::open(path, &error);
    const std::string logged = log::end_capture();
    ASSERT_TRUE(prefs) << error;
    EXPECT_EQ(logged.find("error"), std::string::npos) << logged;
    EXPECT_TRUE(folder.names_starting_with("prefs.sqlite.corrupt").empty());

    const int last = prefs->GetInt("last_frame", -1);
    EXPECT_GE(last, last_completed);
    for (int frame = 0; frame <= last; ++frame) {
        ASSERT_EQ(prefs->GetInt("frame_" + std::to_string(frame), -1), frame * 3)
            << "frame " << frame << " of " << last;
    }
    EXPECT_FALSE(prefs->HasKey("frame_" + std::to_string(last + 1)))
        << "a frame after the last one is partly there";
    for (int slot = 0; slot < kSlots; ++slot) {
        if (last < 0) {
            ASSERT_FALSE(prefs->HasKey("slot_" + std::to_string(slot)));
            continue;
        }
        ASSERT_EQ(prefs->GetFloat("slot_" + std::to_string(slot)), static_cast<float>(last) + 0.5f)
            << "slot " << slot;
        ASSERT_EQ(prefs->GetString("slot_text_" + std::to_string(slot)), slot_text(last));
    }
}

void expect_killed(pid_t child) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child ended otherwise, status " << status;
}

// The child kills itself in the middle of a frame's writes, as the game would die anywhere.
TEST(PrefsKillTest, KilledBetweenWritesKeepsEveryFlushedFrame) {
    for (int frames : {0, 1, 12}) {
        SCOPED_TRACE("frames before the kill: " + std::to_string(frames));
        TempFolder folder;
        const std::string path = folder.file("prefs.sqlite");
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) play_frames(path, frames, -1);
        expect_killed(child);
        expect_whole_frames(path, frames - 1, folder);
    }
}

// The parent kills the child at moments it does not choose, spread over the frame loop, so
// that some kills land inside a commit.
TEST(PrefsKillTest, KilledAtAnyMomentKeepsEveryReportedFrame) {
    for (int round = 0; round < 16; ++round) {
        const int frames_to_wait = 1 + round % 5 * 6;
        const auto delay = std::chrono::microseconds(round * 97 % 1500);
        SCOPED_TRACE("round " + std::to_string(round));
        TempFolder folder;
        const std::string path = folder.file("prefs.sqlite");
        int pipe_fds[2];
        ASSERT_EQ(pipe(pipe_fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipe_fds[0]);
            play_frames(path, -1, pipe_fds[1]);
        }
        close(pipe_fds[1]);
        int last_reported = -1, frame = 0;
        while (last_reported + 1 < frames_to_wait &&
               read(pipe_fds[0], &frame, sizeof frame) == sizeof frame) {
            last_reported = frame;
        }
        std::this_thread::sleep_for(delay);
        kill(child, SIGKILL);
        // Frames reported before the kill are complete too.
        while (read(pipe_fds[0], &frame, sizeof frame) == sizeof frame) last_reported = frame;
        close(pipe_fds[0]);
        expect_killed(child);
        ASSERT_GE(last_reported + 1, frames_to_wait) << "the child stopped before being killed";
        expect_whole_frames(path, last_reported, folder);
    }
}

}  // namespace
}  // namespace engine::store::testing
