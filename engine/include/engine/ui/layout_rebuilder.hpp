#pragma once
// Layout passes on demand. The canvas lays out changed groups by itself before each drawn
// frame and each press; game code that reads a rectangle right after filling a list (to
// scroll to an item) forces the pass with ForceRebuildLayoutImmediate.
namespace engine {

class RectTransform;

class LayoutRebuilder {
  public:
    /// Lays out the content size fitters and layout groups on `root`'s object and below it,
    /// parents before children, then brings the transforms below it in line with their rects.
    static void ForceRebuildLayoutImmediate(RectTransform& root);
    /// The groups on `root`'s object and below lay out again at the next pass.
    static void MarkLayoutForRebuild(RectTransform& root);
};

}  // namespace engine
