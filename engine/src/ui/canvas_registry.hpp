#pragma once
// The canvases that are enabled in the running scenes, kept up to date as canvases are enabled
// and disabled rather than found by walking every object each frame. The draw order (by
// sortingOrder, then hierarchy order) is worked out again only when a canvas came or went or
// an order changed.
#include <memory>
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

    /// A list of canvases that stays as it is for as long as its holder keeps it.
    using List = std::shared_ptr<const std::vector<Canvas*>>;

    /// Enabled canvases of the running scenes on shown objects, in draw order. A caller may
    /// keep the list while it calls code that asks again (a layout or a hook that shows a
    /// canvas): a new order then goes into a new list, and the one held stays untouched. The
    /// list's room is reused when nobody holds it, so a steady frame allocates nothing.
    List in_draw_order(Runtime& rt);

  private:
    void rebuild(Runtime& rt);

    std::vector<Canvas*> enabled_;
    std::shared_ptr<std::vector<Canvas*>> ordered_;
    std::vector<int> orders_;  // each ordered canvas's sortingOrder when it was sorted
    bool dirty_ = true;
};

}  // namespace engine
