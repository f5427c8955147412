/*
 * Runs a level without a screen and measures how a scripted drag fares in it. The content
 * directory is shared by all sessions and must be set, with the components registered, before any
 * session loads. Loading starts a runtime and reads the layout; playing starts another for the
 * same file, feeds it the events frame by frame, and uses the layout from loading as its starting
 * point, so a level must be loaded before it is played.
 */
#include "level_session.hpp"

#include <algorithm>
#include <filesystem>

#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_loader.hpp"
#include "engine/input/scripted_input.hpp"
#include "engine/store/prefs.hpp"
#include "flow/game_manager.hpp"
#include "flow/level_handler.hpp"
#include "gameplay/rope.hpp"
#include "runtime_setup.hpp"

namespace solver {
namespace {

std::string g_content;

// Smallest gap from a hazard to the hand's collider or to the stretch between fixed and the hand.
// The hand part can go negative: a hand centre 0.3 from a box with half side 0.45 gives -0.15.
// Obstacles are copied by value, so clearing the radii leaves the layout intact.
float hazard_clearance(const LevelLayout& layout, engine::Vec2 hand, engine::Vec2 fixed) {
    float best = PlayResult::kNoHazard;
    for (auto o : layout.obstacles) {
        // measured against where a moving hazard is now: its own box
        o.swept_radius = 0;
        o.orbit_radius = 0;
        if (o.kind != ObstacleKind::hazard) continue;
        best = std::min(best, distance_to(o, hand) - layout.hand_half_size);
        best = std::min(best, segment_distance_to(o, fixed, hand));
    }
    return best;
}

// Adds the distances to the two nearest walls. Distances 0.8, 0.5 and 1.2 leave nearest 0.5 and
// second 0.8, so the width is 1.3; fewer than two walls give kNoGap.
float channel_width(const LevelLayout& layout, engine::Vec2 hand) {
    float nearest = PlayResult::kNoGap, second = PlayResult::kNoGap;
    for (const auto& o : layout.obstacles) {
        if (o.kind != ObstacleKind::wall) continue;
        const float d = distance_to(o, hand);
        if (d < nearest) {
            second = nearest;
            nearest = d;
        } else if (d < second) {
            second = d;
        }
    }
    return second >= PlayResult::kNoGap ? PlayResult::kNoGap : nearest + second;
}

}  // namespace

bool LevelSession::prepare(const std::string& content_dir, std::string& error) {
    g_content = content_dir;
    game::register_all_components();
    return engine::load_content_settings(content_dir, error);
}

LevelSession::LevelSession() = default;
LevelSession::~LevelSession() = default;

bool LevelSession::start_runtime(std::string& error) {
    // Destroys the old runtime before the new one is built; assignment alone would have both alive
    // for a moment, while the game keeps its current rope and manager in static instances.
    rt_.reset();
    rt_ = std::make_unique<engine::Runtime>(1);
    rt_->set_prefs(engine::Prefs::in_memory());
    game::RuntimeOptions setup;
    setup.engine.purpose = engine::RunPurpose::Headless;
    setup.content_dir = g_content;
    if (!game::setup_runtime(*rt_, setup, error)) return false;
    // The scene is named after the file without directory or extension, so "levels/12.json" would
    // become "12".
    const engine::SceneEntry entry{std::filesystem::path(file_).stem().string(), file_};
    if (!rt_->load_scene_now(entry, 2, error)) {
        error = "cannot load the level: " + error;
        return false;
    }
    return true;
}

bool LevelSession::load(const std::string& level_file, std::string& error) {
    file_ = level_file;
    if (!start_runtime(error)) return false;
    rt_->run_frame(1.0f / 60);  // the rope records its start on its first frame
    if (!read_layout(*rt_->scenes().active(), layout_, error)) {
        error = level_file + ": " + error;
        return false;
    }
    return true;
}

PlayResult LevelSession::play(const std::vector<engine::ScriptedEvent>& events, int max_frames,
                              std::string& error, int grab_deadline) {
    PlayResult result;
    if (!start_runtime(error)) return result;
    engine::install_scripted_input(*rt_, engine::InputScript(events));
    engine::Vec2 last_hand = layout_.hand;
    // The layout is read again each frame only when something moves; otherwise the loaded one
    // stays valid and the tree walk is saved.
    const bool spinning = std::any_of(layout_.obstacles.begin(), layout_.obstacles.end(),
                                      [](const Obstacle& o) { return o.moves(); });
    LevelLayout now = layout_;
    for (int frame = 1; frame <= max_frames; ++frame) {
        rt_->run_frame(1.0f / 60);
        result.frames = frame;
        const auto rope = game::Rope::_instance;
        const auto manager = game::GameManager::_instance;
        // Measuring pauses while ResetHandPosition is set, so that movement does not count as
        // travel or clearance.
        if (rope && rope->player && !rope->ResetHandPosition) {
            const engine::Vec2 hand = rope->player->transform().position().xy();
            const auto& points = rope->ropePositions();
            // The two ends of the rope are not bends: three points make one bend.
            const int bends = static_cast<int>(points.size()) - 2;
            result.most_bends = std::max(result.most_bends, bends);
            // The point before the last is where the stretch of rope that ends at the hand begins.
            const engine::Vec2 fixed =
                points.size() >= 2 ? points[points.size() - 2].xy() : engine::Vec2{};
            if (spinning && !read_layout(*rt_->scenes().active(), now, error)) return result;
            result.clearance = std::min(result.clearance, hazard_clearance(now, hand, fixed));
            result.hand_travel += (hand - last_hand).length();
            result.narrowest_gap = std::min(result.narrowest_gap, channel_width(now, hand));
            last_hand = hand;
            // Overwritten on each measured frame, so once measuring stops it holds the count from
            // the last frame before.
            result.bends_at_grab = bends;
        }
        if (rope && rope->ResetHandPosition) result.grabbed = true;
        // Comes after the grab check, so a grab on the deadline frame itself still counts. A
        // deadline of zero or less turns this off.
        if (grab_deadline > 0 && frame >= grab_deadline && !result.grabbed) break;
        const auto handler = manager ? manager->_LevelHandler : engine::Ref<game::LevelHandler>{};
        if (handler && handler->outcome() == game::LevelOutcome::Lost) {
            result.lost = true;
            break;
        }
        // A win is accepted only once the manager's panel shows it too, so play runs on for the
        // frames between. If max_frames runs out first, neither won nor lost is set.
        if (handler && handler->outcome() == game::LevelOutcome::Won &&
            manager->panel() == game::LevelOutcome::Won) {
            result.won = true;
            break;
        }
    }
    return result;
}

}  // namespace solver
