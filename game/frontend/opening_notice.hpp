#pragma once
// Acknowledges a tap on an outside link. The address goes to the system's browser or store app,
// which may show nothing at all (a desktop without a browser); so every address opened while
// this component runs shows "Opening <host>…" for a few seconds on its notice object.
#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/registry.hpp"

namespace engine {
class Text;
}

namespace game {

class OpeningNotice : public engine::Component {
  public:
    /// The plate shown while the notice is up (not this component's own object, which keeps
    /// watching while the plate is hidden).
    engine::Ref<engine::GameObject> Notice;
    engine::Ref<engine::Text> Label;
    /// How long the notice stays up, in real seconds.
    float Seconds = 2.5f;

    static void describe(engine::TypeBuilder<OpeningNotice>& t);

    void Awake() override;
    void Update() override;

    /// "Opening example.org…" for "https://example.org/privacy".
    static std::string notice_text(const std::string& address);

  private:
    std::size_t seen_ = 0;
    float left_ = 0.0f;
};

}  // namespace game
