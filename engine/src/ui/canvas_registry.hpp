#pragma once
// The canvases that are enabled in the running scenes, kept up to date as canvases are enabled
// and disabled rather than found by walking every object each frame. The draw order (by
// sortingOrder, then hierarchy order) is worked out again only when a canvas came or went or
// an order changed.
#include <vector>

namespace engine {

class Canvas;
class Runtime;

class CanvasRegistry {
  public:
    /// The run's registry, made on first use; null without a current run.
    static CanvasRegistry* current();
    static CanvasRegistry& of(Runtime& rt);

    void add(Canvas& canvas);
    void remove(Canvas& canvas);
    /// Something moved in a hierarchy that holds canvases: the order is read again.
    void mark_dirty() { dirty_ = true; }

    /// Enabled canvases of the running scenes on shown objects, in draw order. The list is
    /// reused: it stays valid until the next call.
    const std::vector<Canvas*>& in_draw_order(Runtime& rt);

  private:
    void rebuild(Runtime& rt);

    std::vector<Canvas*> enabled_;
    std::vector<Canvas*> ordered_;
    std::vector<int> orders_;  // each ordered canvas's sortingOrder when it was sorted
    bool dirty_ = true;
};

}  // namespace engine
