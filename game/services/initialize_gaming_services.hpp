#pragma once
// Starts the engine vendor's online services in the production environment, once when its
// object starts and whenever a scene control asks.
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/registry.hpp"

namespace game {

class InitializeGamingServices : public engine::Component {
  public:
    static constexpr const char* k_Environment = "production";

    static void describe(engine::TypeBuilder<InitializeGamingServices>& t);

    void Start() override;
    void OnDestroy() override;

    /// Starts the initialisation; a line is logged when it ends, an error line when it cannot
    /// start.
    void USGinit();

  private:
    static engine::Ref<InitializeGamingServices> instance_;
};

}  // namespace game
