// The remote configuration served over HTTP from this machine: a good document is applied, and
// every way a server fails (garbage, an array, a number for a text, a status that is not 200,
// an answer slower than the timeout, nobody listening) fails the fetch with one clear line
// while the game plays on.
#include <gtest/gtest.h>

#include <httplib.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "game/services/services_world.hpp"
#include "services/ads_manager.hpp"
#include "services/fire_base_initialization.hpp"

namespace game::test {
namespace {

/// A loopback server answering GET /config with `status` and `body`, after `delay`.
struct ConfigServer {
    httplib::Server server;
    std::thread thread;
    int port = 0;

    ConfigServer(int status, std::string body, std::chrono::milliseconds delay = {}) {
        // Captures by copy because the handler runs on the server's thread after the constructor's
        // arguments are gone.
        server.Get("/config", [=](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(delay);
            res.status = status;
            res.set_content(body, "application/json");
        });
        // Binding comes before the thread starts, so the port is known and reserved when address()
        // is used. The system picks a free one, so tests do not collide.
        port = server.bind_to_any_port("127.0.0.1");
        // Listening blocks until stop(), hence the thread. The wait below keeps a server that is
        // destroyed at once from being told to stop before it listens.
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~ConfigServer() {
        // Stopping makes the listening call return, so the join can finish; destroying a thread
        // that is still joinable would end the program.
        server.stop();
        thread.join();
    }
    std::string address() const { return "http://127.0.0.1:" + std::to_string(port) + "/config"; }
};

// Has no App_Open or Rewarded section and no interstitial id, yet it is expected to apply, so
// these parts may be absent.
std::string good_values() {
    nlohmann::json ads = {
        {"Ads_Enabling_Control",
         {{"ads",
           {{"Banner_Small", {{"enabled", true}, {"Ad_Unit_ID", "served-banner"}}},
            {"Interstitial",
             {{"Level_Win", {{"enabled", true}, {"Show_Ad_After_Level_Multiple_Of", "4"}}},
              {"Level_Fail", {{"enabled", false}, {"Show_Ad_After_Level_Multiple_Of", "3"}}}}}}}}}};
    return nlohmann::json{{"min_revenue_value", "0.3"}, {"Ads_Handler", ads.dump()}}.dump();
}

// Plain copies of the results, because the world and its components are gone once play_against
// returns.
struct Served {
    bool fetched = false;
    std::string banner;
    int win_frequency = 0;
    std::string log;
};

Served play_against(const std::string& address) {
    ServicesFolder folder("loopback");
    platform::ServiceOptions o;
    o.remote_config = address;
    ServicesWorld world(folder.path("prefs.sqlite"), o);
    auto& services = world.object("Services");
    auto& ads = services.add_component<adsManager>();
    services.add_component<FireBaseInitialization>();
    engine::log::begin_capture();
    world.run_seconds(4);  // past the fetch's timeout
    return {ads.isDataFetched, ads.BannerAdID, ads.interstitialWinFrequency,
            engine::log::end_capture()};
}
TEST(LoopbackConfig, AServedDocumentIsApplied) {
    ConfigServer server(200, good_values());
    const Served run = play_against(server.address());
    EXPECT_TRUE(run.fetched) << run.log;
    EXPECT_EQ(run.banner, "served-banner");
    EXPECT_EQ(run.win_frequency, 4);
}

TEST(LoopbackConfig, EveryFailingServerFailsTheFetchWithOneClearLine) {
    struct Case {
        const char* rule;
        int status;
        std::string body;
        int delay_ms;
        // The text expected right after "failed: " in the log.
        std::string reason;
    } cases[] = {
        {"garbage", 200, "<html>oops", 0, "not JSON"},
        {"a JSON array", 200, "[1, 2]", 0, "expected a JSON object of texts, got array"},
        {"a number for a text", 200, R"({"min_revenue_value": 0.25})", 0,
         "the value of \"min_revenue_value\" is number, not text"},
        {"a status that is not 200", 503, good_values(), 0, "the server answered 503"},
        {"slower than the timeout", 200, good_values(), 2600, "no answer within 2 s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // Each case has its own server and port, so the address in the expected line belongs to
        // this case.
        ConfigServer server(c.status, c.body, std::chrono::milliseconds(c.delay_ms));
        const Served run = play_against(server.address());
        EXPECT_FALSE(run.fetched);
        const std::string line =
            "remote configuration: the fetch from " + server.address() + " failed: " + c.reason;
        EXPECT_NE(run.log.find(line), std::string::npos) << run.log;
        // The first and last match being the same place means there is only one. Both would also
        // be equal with no match at all, which the check above rules out.
        EXPECT_EQ(run.log.find("remote configuration: the fetch"),
                  run.log.rfind("remote configuration: the fetch"))
            << "one line";
    }
}

TEST(LoopbackConfig, NobodyListeningFailsTheFetch) {
    int port;
    {
        // Borrows a free port and closes it again at the end of the block, leaving an address
        // where nobody answers. The address is then built by hand, as the server no longer exists.
        ConfigServer gone(200, "{}");
        port = gone.port;
    }
    const std::string address = "http://127.0.0.1:" + std::to_string(port) + "/config";
    const Served run = play_against(address);
    EXPECT_FALSE(run.fetched);
    // Checked only up to "failed: ", leaving the wording of the connection error open.
    EXPECT_NE(run.log.find("remote configuration: the fetch from " + address + " failed: "),
              std::string::npos)
        << run.log;
}

}  // namespace
}  // namespace game::test
