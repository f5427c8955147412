#pragma once
// The layout pass over one subtree: content size fitters bottom-up (a list's size follows its
// items), then, top-down, each layout group that needs it places its children and every
// RectTransform brings its transform in line. Hidden objects are skipped.
namespace engine {

class GameObject;

/// `force`: every group lays out, changed or not. Nested canvases below `root` are left to
/// their own pass.
void run_layout_pass(GameObject& root, bool force = false);

}  // namespace engine
