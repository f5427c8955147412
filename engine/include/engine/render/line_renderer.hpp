#pragma once
// A thick polyline through world points (not moved by its object's transform), drawn with
// round joins so sharp bends do not crack. Its colour is its material's colour times `color`.
#include <span>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/registry.hpp"
#include "engine/math/vec.hpp"
#include "engine/render/material.hpp"

namespace engine {

class LineRenderer : public Component {
  public:
    float width = 0.1f;
    Color color{1, 1, 1, 1};
    int sortingOrder = 0;
    std::string materialName;
    /// Scene setting: the starting points.
    std::vector<Vec3> positions;

    static void describe(TypeBuilder<LineRenderer>& t);

    int positionCount() const { return static_cast<int>(positions.size()); }
    /// Grows with copies of the last point (or the origin), or drops points from the end.
    void set_positionCount(int count);
    void SetPositions(std::span<const Vec3> points);
    /// Out of range: logged at error level, nothing changes.
    void SetPosition(int index, Vec3 point);
    /// Out of range: logged at error level, returns the origin.
    Vec3 GetPosition(int index) const;

    MaterialRef material() const;
    void set_material(MaterialRef m) { material_ = std::move(m); }

  private:
    mutable MaterialRef material_;
};

}  // namespace engine
