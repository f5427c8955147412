#pragma once
// One headless play of a level file through the real engine and the game's components, brought
// up as the program brings them up (layers, materials, display, device, sound, physics,
// interface), on a fresh in-memory store.
#include <memory>
#include <string>
#include <vector>

#include "engine/input/input_script.hpp"
#include "level_layout.hpp"

namespace engine {
class Runtime;
}

namespace solver {

struct PlayResult {
    bool won = false;      // the won panel is shown and the level handler raised a win
    bool lost = false;     // the level handler raised a loss
    bool grabbed = false;  // the hand took the goal (the run back follows by itself)
    int frames = 0;        // frames run
    int bends_at_grab = -1;
    int most_bends = 0;
    /// Nearest approach of the hand's collider or the rope's free segment to a hazard, world units.
    static constexpr float kNoHazard = 1e9f;
    float clearance = kNoHazard;
    /// Length of the hand's travel until the grab, world units.
    float hand_travel = 0.0f;
    /// The narrowest gap the hand passed: at each frame, the distances from the hand's centre to
    /// the two nearest walls added up (the width of the channel it is in), the least of them.
    static constexpr float kNoGap = 1e9f;
    float narrowest_gap = kNoGap;
};

class LevelSession {
  public:
    /// Registers the components and reads the content folder's layers and materials (once).
    static bool prepare(const std::string& content_dir, std::string& error);

    /// Loads `level_file` as the first level (build index 2), as `--level-file` does.
    bool load(const std::string& level_file, std::string& error);
    const LevelLayout& layout() const { return layout_; }

    /// Plays `events` on a freshly loaded copy of the level, for at most `max_frames` frames; stops
    /// early once the outcome is settled, or when the goal has not been grabbed by frame
    /// `grab_deadline` (0: no deadline): once the finger has let go the hand stands still, so a
    /// drag that has not reached the goal by then never wins.
    PlayResult play(const std::vector<engine::ScriptedEvent>& events, int max_frames,
                    std::string& error, int grab_deadline = 0);

    LevelSession();
    ~LevelSession();

  private:
    bool start_runtime(std::string& error);

    std::string file_;
    std::unique_ptr<engine::Runtime> rt_;
    LevelLayout layout_;
};

}  // namespace solver
