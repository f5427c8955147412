#pragma once
// Keeps a backdrop sprite filling the main camera's whole view: centred on the camera and
// scaled (keeping its proportions) until no edge shows, however far the camera zooms out.
#include <engine/core/component.hpp>
#include <engine/core/registry.hpp>

namespace game {

class CoverCameraView : public engine::Component {
  public:
    static void describe(engine::TypeBuilder<CoverCameraView>&) {}

    void LateUpdate() override;
};

}  // namespace game
