#pragma once
// Wiring of the canvases into the frame: the overlay pass that draws them after the world, and
// the pointer routing that turns presses on buttons into clicks.
namespace engine {

class Runtime;

/// Registers the canvas components (Canvas, Image, Button, RectTransform, ScrollRect, the
/// layout groups, ContentSizeFitter, Animation) with the component registry.
void register_ui_components();

/// Draws the canvases of the running scenes in the overlay pass; in the pointer phase (chained
/// after any pointer hook already there) lays them out and routes the pointer to their buttons
/// and scroll views.
/// Installing twice changes nothing.
void install_ui(Runtime& rt);

/// Whether the press in progress (held, or released this frame) began over a canvas element
/// that takes presses: a button, or an image that is a raycast target. Game code ignores such
/// presses so a tap on a button does not also play.
bool pointer_over_ui(Runtime& rt);
/// The same for the current runtime (false when there is none).
bool pointer_over_ui();

}  // namespace engine
