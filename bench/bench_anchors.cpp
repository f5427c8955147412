// The raw work the game's own figures are measured against, written as a plain Box2D or SQLite
// user would: one Box2D step and the rope's two ray casts in a level of 40 boxes with the hand
// swept to and fro (beside BM_LevelFrame and BM_RopeFrameStep), and a frame's five writes
// committed in one SQLite transaction (beside BM_FrameOfFiveWritesAndFlush).
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "physics/physics_types.hpp"
#include "raw_ray_cast.hpp"

namespace {

struct Box {
    float x, y, w, h;
};

/// Level03 as the level benchmark fills it: the border, its walls and hazards, the goal, the
/// post the hand sweeps past and small walls along the bottom, 40 in all.
std::vector<Box> level_boxes() {
    std::vector<Box> boxes = {{-4.8f, 0, 0.4f, 15.2f},   {4.8f, 0, 0.4f, 15.2f},
                              {0, 7.4f, 10, 0.4f},       {0, -7.4f, 10, 0.4f},
                              {-2.6f, 2.4f, 4, 0.4f},    {2.75f, 2.4f, 3.7f, 0.4f},
                              {-3.7f, 0.2f, 0.8f, 0.8f}, {-2.8f, 5, 0.8f, 0.8f},
                              {2.6f, 5.4f, 0.8f, 0.8f},  {-1.5f, -2, 0.4f, 0.4f}};
    for (int i = 0; boxes.size() < 40; ++i)
        boxes.push_back({-4.2f + 0.6f * static_cast<float>(i % 15),
                         -6.6f - 0.3f * static_cast<float>(i / 15), 0.2f, 0.2f});
    return boxes;
}

void BM_RawBox2dFrame(benchmark::State& state) {
    b2World world(b2Vec2(0, 0));
    for (const Box& box : level_boxes()) {
        b2BodyDef def;
        def.position.Set(box.x, box.y);
        b2PolygonShape shape;
        shape.SetAsBox(box.w / 2, box.h / 2);
        world.CreateBody(&def)->CreateFixture(&shape, 0);
    }
    b2BodyDef hand_def;
    hand_def.type = b2_dynamicBody;
    hand_def.position.Set(-3.4f, -4);
    hand_def.gravityScale = 0;
    hand_def.bullet = true;
    b2Body* hand = world.CreateBody(&hand_def);
    b2PolygonShape hand_shape;
    hand_shape.SetAsBox(0.3f, 0.3f);
    hand->CreateFixture(&hand_shape, 1);
    const b2Vec2 anchor(0, 0), post_corner(-1.7f, -1.8f);
    long frame = 0;
    for (auto _ : state) {
        // To and fro along y = -4 between x = -4.2 and -2, two seconds a sweep, as the drag.
        const float t = static_cast<float>(frame++ % 120) / 120.0f;
        hand->SetLinearVelocity(b2Vec2(t < 0.5f ? 2.2f : -2.2f, 0));
        // The iterations the game's world steps with.
        world.Step(engine::physics::kDefaultFixedStep, 8, 3);
        bench::ClosestHit to_anchor, to_post;
        world.RayCast(&to_anchor, hand->GetPosition(), anchor);
        world.RayCast(&to_post, hand->GetPosition(), post_corner);
        benchmark::DoNotOptimize(to_anchor);
        benchmark::DoNotOptimize(to_post);
    }
}
BENCHMARK(BM_RawBox2dFrame);

/// A store like the game's: WAL, synchronous NORMAL, one table of key, kind and value.
class RawStore {
  public:
    RawStore() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "raw-sqlite-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return;
        folder_ = pattern;
        if (sqlite3_open((folder_ + "/raw.sqlite").c_str(), &db_) != SQLITE_OK) return;
        sqlite3_exec(db_,
                     "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;"
                     "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL,"
                     " value)",
                     nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)",
                           -1, &upsert_, nullptr);
        sqlite3_prepare_v2(db_, "BEGIN IMMEDIATE", -1, &begin_, nullptr);
        sqlite3_prepare_v2(db_, "COMMIT", -1, &commit_, nullptr);
    }
    ~RawStore() {
        sqlite3_finalize(upsert_);
        sqlite3_finalize(begin_);
        sqlite3_finalize(commit_);
        if (db_) sqlite3_close(db_);
        std::error_code ignored;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    }
    bool ok() const { return upsert_ && begin_ && commit_; }

    void run(sqlite3_stmt* s) {
        sqlite3_step(s);
        sqlite3_reset(s);
    }
    void put(const std::string& key, int kind, sqlite3_int64 value) {
        sqlite3_bind_text(upsert_, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert_, 2, kind);
        sqlite3_bind_int64(upsert_, 3, value);
        run(upsert_);
    }
    void put(const std::string& key, int kind, double value) {
        sqlite3_bind_text(upsert_, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert_, 2, kind);
        sqlite3_bind_double(upsert_, 3, value);
        run(upsert_);
    }
    void put(const std::string& key, int kind, const std::string& value) {
        sqlite3_bind_text(upsert_, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert_, 2, kind);
        sqlite3_bind_text(upsert_, 3, value.c_str(), static_cast<int>(value.size()), SQLITE_STATIC);
        run(upsert_);
    }
    sqlite3_stmt* begin() const { return begin_; }
    sqlite3_stmt* commit() const { return commit_; }

  private:
    std::string folder_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
};

void BM_RawSqliteFiveWritesCommitted(benchmark::State& state) {
    RawStore store;
    if (!store.ok()) {
        state.SkipWithError("cannot open a raw SQLite store");
        return;
    }
    const std::vector<std::string> keys = {"stat_0", "stat_1", "stat_2", "stat_3", "stat_4"};
    sqlite3_int64 frame = 0;
    for (auto _ : state) {
        ++frame;
        store.run(store.begin());
        store.put(keys[0], 0, frame);
        store.put(keys[1], 0, frame * 7);
        store.put(keys[2], 1, static_cast<double>(frame) * 0.25);
        store.put(keys[3], 1, static_cast<double>(frame) + 0.5);
        store.put(keys[4], 2, "level-" + std::to_string(frame));
        store.run(store.commit());
    }
    state.SetItemsProcessed(state.iterations() * 5);
}
BENCHMARK(BM_RawSqliteFiveWritesCommitted);

}  // namespace

BENCHMARK_MAIN();
