/*
 * Builds the playable world that the flow tests run in, without any asset files of the game. The
 * constructor writes silent sounds into a temporary folder, sets up the runtime and registers a
 * scene order whose scenes are made in code by one builder. It then loads the splash, whose ad
 * manager outlives later loads. A test opens a level, which takes two frames, and afterwards
 * reaches its parts through accessors that look in the active scene each time. The resource root
 * is shared by the process, so it is changed for the world's lifetime and put back at the end.
 */
#include "game/flow/level_world.hpp"

#include <unistd.h>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <vector>

#include <fmt/format.h>

#include "engine/audio/audio_system.hpp"
#include "engine/core/scene.hpp"
#include "engine/device/device_services.hpp"
#include "engine/render/resources.hpp"
#include "runtime_setup.hpp"

namespace game::test {

namespace {

// WAV numbers are stored low byte first, whatever the machine's own order. For example 22050, or
// 0x5622, goes out as 22 56 00 00.
void put_u32(std::ofstream& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff));
}
void put_u16(std::ofstream& out, std::uint16_t v) {
    out.put(static_cast<char>(v & 0xff));
    out.put(static_cast<char>(v >> 8));
}

/// Half a second of silence as a 16-bit mono WAV file.
void write_silence(const std::filesystem::path& path) {
    // Half of 22050 samples is 11025 frames, and at two bytes per frame that makes 22050 bytes of
    // sound.
    constexpr std::uint32_t kRate = 22050, kFrames = kRate / 2, kBytes = kFrames * 2;
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 36 bytes of remaining header plus 22050 of
    // samples gives 22086.
    put_u32(out, 36 + kBytes);
    out.write("WAVEfmt ", 8);
    // Length of the format fields that follow: 2 + 2 + 4 + 4 + 2 + 2 bytes. Adding a field means
    // changing this and the 36 above.
    put_u32(out, 16);
    put_u16(out, 1);  // PCM
    put_u16(out, 1);  // mono
    put_u32(out, kRate);
    // Bytes per second, 44100, followed by the bytes per frame and the bits per sample. All three
    // must agree with the 16-bit mono layout.
    put_u32(out, kRate * 2);
    put_u16(out, 2);
    put_u16(out, 16);
    out.write("data", 4);
    put_u32(out, kBytes);
    const std::vector<char> samples(kBytes, 0);
    out.write(samples.data(), static_cast<std::streamsize>(samples.size()));
    // A stream stays failed after its first error, so this one check covers the opening and all
    // writes before it.
    if (!out) throw std::runtime_error("cannot write the test sound " + path.string());
}

// Returns the object it was given, so that a scene object can be created, hidden and bound to a
// name in one expression.
engine::GameObject& hidden(engine::GameObject& o) {
    o.set_active(false);
    return o;
}

}  // namespace

std::string level_scene_name(int level) {
    // Pads to at least two digits: 4 gives "Level04" and 100 gives "Level100". Stored completion
    // keys use the same text.
    return fmt::format("Level{:02}", level);
}

// The runtime is declared before options_ and so is built first, which lets it read the seed
// before the options are moved from.
LevelWorld::LevelWorld(LevelWorldOptions options) : rt(options.seed), options_(std::move(options)) {
    static int worlds = 0;
    // The process id and the counter together give each world a folder of its own, so the cleanup
    // of one cannot delete the sounds of another.
    sounds_ = std::filesystem::temp_directory_path() /
              fmt::format("grabline-flow-{}-{}", static_cast<long>(::getpid()), ++worlds);
    std::filesystem::create_directories(sounds_);
    write_silence(sounds_ / "click.wav");
    write_silence(sounds_ / "win.wav");
    write_silence(sounds_ / "lose.wav");
    previous_resources_root_ = engine::Resources::root();
    engine::Resources::set_root(sounds_.string());

    RuntimeOptions setup;
    setup.engine.device.offline = options_.offline;
    setup.engine.device.system_memory_mb = options_.system_memory_mb;
    std::string error;
    if (!setup_runtime(rt, setup, error)) throw std::runtime_error("cannot set up: " + error);
    analytics = platform::Analytics::local();
    network = &TestAdNetwork::install(rt);

    std::vector<engine::SceneEntry> order{{"Splash", "splash"}, {"MainMenu", "menu"}};
    // Two scenes come first, so level n sits at build index n + 1: level 1 at 2 and level 100 at
    // 101. open_level and build both rely on this offset.
    for (int level = 1; level <= 100; ++level) order.push_back({level_scene_name(level), "level"});
    rt.scenes().set_build_order(std::move(order));
    // No scene file is read. The placeholder satisfies the loader, and the builder ignores it and
    // works from the entry and its index.
    rt.scenes().set_reader([](const engine::SceneEntry&) {
        return engine::SceneSource{std::make_shared<int>(0), ""};
    });
    rt.scenes().set_builder([this](const engine::SceneEntry& entry, int index,
                                   const engine::SceneSource&,
                                   std::string&) { return build(entry, index); });
    rt.scenes().load(0);
    run_frames(2);  // the splash becomes active, then starts
}

LevelWorld::~LevelWorld() {
    engine::Resources::set_root(previous_resources_root_);
    // With an error code the removal reports failure instead of throwing, which must not happen in
    // a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(sounds_, ignored);
}

std::unique_ptr<engine::Scene> LevelWorld::build(const engine::SceneEntry& entry, int index) {
    auto scene = std::make_unique<engine::Scene>(entry.name, index);
    if (entry.name == "Splash") {
        if (options_.with_ads_manager) {
            auto& object = scene->create_object("Ads");
            ads = &object.add_component<adsManager>();
            ads->InterstitialAdID = "interstitial-unit";
            ads->AdScreen = &hidden(object.create_child("AdScreen"));
        }
        return scene;
    }
    // The main menu ends here as an empty scene, since the flow tests only need somewhere to go.
    if (entry.file != "level") return scene;

    // Undoes the offset of the build order: index 5 is level 4. The camera sizes below are looked
    // up by index, not by level.
    const int level = index - 1;
    auto& cam = scene->create_object("Main Camera");
    cam.set_tag("MainCamera");
    auto it = options_.camera_sizes.find(index);
    cam.add_component<engine::Camera>().orthographicSize =
        it == options_.camera_sizes.end() ? 5.0f : it->second;

    auto& sounds = scene->create_object("Sounds");
    for (const char* name : {"click", "win", "lose"})
        sounds.create_child(name).add_component<engine::AudioSource>().clipPath = name;

    auto& board = hidden(scene->create_object("Board"));
    auto& rope_object = hidden(scene->create_object("Rope"));
    rope_object.add_component<Rope>();
    auto& hud = scene->create_object("HUD");
    auto& title = hud.create_child("Title").add_component<engine::Text>();
    auto& won = scene->create_object("WonPanel");
    auto& lost = scene->create_object("LostPanel");
    auto& confetti = hidden(scene->create_object("Confetti"));
    auto& smoke = hidden(scene->create_object("Smoke"));
    auto& cross = hidden(scene->create_object("Cross"));

    auto& root = scene->create_object("Level");
    auto& handler = root.add_component<LevelHandler>();
    handler.Level = level;
    handler.LevelName = entry.name;
    // The order matters: the level's start shows element 0, the board, and leaves the rope hidden.
    handler.GamePlay = {&board, &rope_object};
    handler.LevelComplete = {&confetti};
    handler.LevelFailed = {&smoke, &cross};
    handler.LevelCompleteMusic = sounds.find("win")->get_component<engine::AudioSource>();
    handler.LevelFailedMusic = sounds.find("lose")->get_component<engine::AudioSource>();

    auto& manager = root.add_component<GameManager>();
    manager.GamePlay = &hud;
    manager.GameComplete = &won;
    manager.GameFailed = &lost;
    manager.LevelNo = &title;
    manager._LevelHandler = &handler;
    manager.PlayButtonSound = sounds.find("click")->get_component<engine::AudioSource>();
    return scene;
}

void LevelWorld::open_level(int level) {
    rt.scenes().load(level + 1);
    run_frames(1);  // the level becomes active at the end of this frame
    // The rope stays hidden (these tests give it no hand) but is the live rope.
    Rope::_instance = &rope();
    run_frames(1);  // its first frame: the level's components start
}

void LevelWorld::run_frames(int n) {
    for (int i = 0; i < n; ++i) rt.run_frame(kDt);
}

// The condition is tested before any frame runs, so 0 means that it held already. The limit is
// checked between frames, so the wait can overrun it by up to one frame before -1 is returned.
double LevelWorld::seconds_until(const std::function<bool()>& done, double limit_seconds,
                                 float dt) {
    const double start = rt.time().time();
    while (!done()) {
        if (rt.time().time() - start > limit_seconds) return -1;
        rt.run_frame(dt);
    }
    return rt.time().time() - start;
}

// Throws on a missing scene or object, so a mistyped path fails with its name in the message.
// Children are reached by paths such as "HUD/Title".
engine::GameObject& LevelWorld::object(const std::string& path) {
    auto* scene = rt.scenes().active();
    engine::GameObject* o = scene ? scene->find(path) : nullptr;
    if (!o) throw std::runtime_error("no object " + path + " in the active scene");
    return *o;
}

LevelHandler& LevelWorld::handler() {
    return *object("Level").get_component<LevelHandler>();
}
GameManager& LevelWorld::manager() {
    return *object("Level").get_component<GameManager>();
}
engine::Camera& LevelWorld::camera() {
    return *object("Main Camera").get_component<engine::Camera>();
}
engine::Text& LevelWorld::title() {
    return *object("HUD/Title").get_component<engine::Text>();
}
engine::AudioSource& LevelWorld::sound(const std::string& name) {
    return *object("Sounds/" + name).get_component<engine::AudioSource>();
}
Rope& LevelWorld::rope() {
    return *object("Rope").get_component<Rope>();
}

}  // namespace game::test
