/*
 * Decides whether the ads host object is switched on. Awake keeps one instance across scenes and
 * applies the gate with the stored privacy value, while EnableAdsManager applies it without that
 * value.
 */
#include "services/ads_calling_manager.hpp"

#include "engine/core/runtime.hpp"
#include "engine/store/prefs.hpp"
#include "platform/device.hpp"

namespace game {

engine::Ref<AdsCallingManager> AdsCallingManager::instance;

namespace {
constexpr int kLowEndMemoryMb = 2200;  // below this a device is low-end
}

void AdsCallingManager::describe(engine::TypeBuilder<AdsCallingManager>& t) {
    t.setting("inAppHandler", &AdsCallingManager::inAppHandler)
        .setting("deviceList", &AdsCallingManager::deviceList)
        .static_field("instance", &AdsCallingManager::instance)
        .operation("EnableAdsManager", &AdsCallingManager::EnableAdsManager);
}

void AdsCallingManager::Awake() {
    // The run keeps one gate: a copy brought by another scene goes, as every single instance
    // of the game does.
    if (instance && instance.get() != this) {
        engine::destroy(game_object());
        // Stops the copy from replacing the survivor or running the gate before its object goes.
        return;
    }
    instance = engine::Ref<AdsCallingManager>(this);
    game_object().dont_destroy_on_load();
    if (!IsLowEndDevice() && engine::prefs().GetInt("FirstTimeInstall") == 1 && inAppHandler)
        inAppHandler->set_active(true);
}

void AdsCallingManager::OnDestroy() {
    // A discarded copy also ends here, and it must not clear the survivor's reference.
    if (instance.get() == this) instance.reset();
}

void AdsCallingManager::EnableAdsManager() {
    if (!IsLowEndDevice() && inAppHandler) inAppHandler->set_active(true);
}

bool AdsCallingManager::IsLowEndDevice() const {
    // 2199 MB is low-end; 2200 MB goes on to the model list.
    if (platform::Device::systemMemorySize() < kLowEndMemoryMb) return true;
    const std::string model = platform::Device::deviceModel();
    // Entries match as substrings, so "X1" also catches a model named "X10".
    for (const std::string& entry : deviceList)
        if (model.find(entry) != std::string::npos) return true;
    return false;
}

}  // namespace game
