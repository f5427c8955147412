#pragma once
// The build order of scenes and the loads between them. A load at once happens at the end of
// the frame; a background load reads its file on a worker thread and switches at the end of
// the next frame (so headless runs stay deterministic).
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Scene;
class Runtime;

/// A scene of the build order: its name and the file that describes it.
struct SceneEntry {
    std::string name;
    std::string file;
};

/// Progress of a background load, readable by the game while it runs.
class AsyncLoad {
  public:
    /// 0 when asked for, 0.9 once the file is read, 1 when the scene is active.
    float progress() const { return progress_; }
    bool is_done() const { return done_; }
    /// The scene could not be built (the error was logged); is_done() is true too.
    bool failed() const { return failed_; }

  private:
    friend class SceneManager;
    friend class Runtime;
    float progress_ = 0;
    bool done_ = false;
    bool failed_ = false;
};

/// Reads a scene description; run on a worker thread for background loads. The result is
/// opaque to the scene manager and handed to the builder on the main thread.
struct SceneSource {
    std::shared_ptr<void> data;
    std::string error;  // empty when the description was read
};
using SceneReader = std::function<SceneSource(const SceneEntry&)>;
/// Builds the scene's objects from what the reader produced (main thread). Returns null and
/// sets `error` when the description cannot be built.
using SceneBuilder = std::function<std::unique_ptr<Scene>(const SceneEntry&, int build_index,
                                                          const SceneSource&, std::string& error)>;

class SceneManager {
  public:
    void set_build_order(std::vector<SceneEntry> scenes) { build_order_ = std::move(scenes); }
    const std::vector<SceneEntry>& build_order() const { return build_order_; }
    int scene_count() const { return static_cast<int>(build_order_.size()); }
    /// -1 when no scene of that name is in the build order.
    int build_index_of(const std::string& name) const;

    void set_reader(SceneReader reader) { reader_ = std::move(reader); }
    void set_builder(SceneBuilder builder) { builder_ = std::move(builder); }

    /// Loads at the end of this frame. An unknown name or index is logged and ignored.
    void load(const std::string& name);
    void load(int build_index);
    /// Loads in the background; the switch happens at the end of the next frame.
    std::shared_ptr<AsyncLoad> load_async(const std::string& name);
    std::shared_ptr<AsyncLoad> load_async(int build_index);

    /// Loads a scene described by a file outside the build order, under a given build index
    /// (a designer's level file, say).
    void load_file(const std::string& file, const std::string& name, int build_index);

    Scene* active() const { return active_; }
    std::string active_name() const;
    int active_build_index() const;

    /// True while a load is waiting for the end of a frame.
    bool load_pending() const { return pending_.has_value(); }

  private:
    friend class Runtime;

    struct Pending {
        SceneEntry entry;
        int build_index = -1;
        std::shared_ptr<AsyncLoad> progress;  // null for a load at once
        std::shared_future<SceneSource> source;
        std::uint64_t ready_frame = 0;
    };
    std::optional<Pending> make_pending(int build_index, bool background);
    void request(std::optional<Pending> p);

    std::vector<SceneEntry> build_order_;
    SceneReader reader_;
    SceneBuilder builder_;
    std::optional<Pending> pending_;
    Scene* active_ = nullptr;
    std::uint64_t frame_ = 0;  // kept current by the runtime
};

}  // namespace engine
