#pragma once
// A run with the local services installed on a store file of its own, headless, on the virtual
// clock: what the services tests play their runs in. A "run" of the game is one world; a second
// world on the same folder is the next run of the app.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/device/device_services.hpp"
#include "engine/real_clock_steps.hpp"
#include "engine/store/prefs.hpp"
#include "platform/analytics.hpp"
#include "platform/services.hpp"
#include "runtime_setup.hpp"

namespace game::test {

/// A folder of its own for one test, removed at the end.
struct ServicesFolder {
    std::filesystem::path dir;
    explicit ServicesFolder(const std::string& name) {
        static int counter = 0;
        dir = std::filesystem::temp_directory_path() /
              ("grabline-services-" + name + "-" + std::to_string(::getpid()) + "-" +
               std::to_string(++counter));
        std::filesystem::create_directories(dir);
    }
    ~ServicesFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    std::string path(const std::string& file) const { return (dir / file).string(); }
};

/// The device a run pretends to be.
struct ServicesDevice {
    int memory_mb = 4096;
    std::string model = "Pixel 7";
    bool offline = false;
};

struct ServicesWorld {
    using Device = ServicesDevice;

    engine::Runtime rt{7};
    platform::LocalAnalytics* analytics = nullptr;

    /// `content_dir` and `purpose` as for game::setup_runtime (none: scenes come from code).
    ServicesWorld(const std::string& store_path, platform::ServiceOptions options,
                  ServicesDevice device = ServicesDevice(), std::string content_dir = "",
                  engine::RunPurpose purpose = engine::RunPurpose::Test) {
        std::string error;
        rt.set_prefs(engine::Prefs::open(store_path, &error));
        game::RuntimeOptions setup;
        setup.engine.purpose = purpose;
        setup.content_dir = std::move(content_dir);
        setup.engine.device.system_memory_mb = device.memory_mb;
        setup.engine.device.model = device.model;
        setup.engine.device.offline = device.offline;
        options.offline = device.offline;
        setup.services = options;
        if (!game::setup_runtime(rt, setup, error)) ADD_FAILURE() << error;
        analytics = platform::Analytics::local();
        rt.activate_scene(std::make_unique<engine::Scene>("Splash", 0));
    }
    ~ServicesWorld() { rt.prefs().Save(); }

    engine::GameObject& object(const std::string& name) {
        return rt.scenes().active()->create_object(name);
    }
    void run_seconds(double seconds) { engine_test::run_real_seconds(rt, seconds, 1.0f / 60.0f); }
};

}  // namespace game::test
