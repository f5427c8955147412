// The local analytics service: events in memory and as JSON lines in the events file, a failing
// service, and a file that cannot be written.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "platform/analytics.hpp"

namespace {

namespace fs = std::filesystem;

// Checks the local analytics service through its two outputs, the events kept in memory and the
// JSON lines appended to a file. The fixture gives a test its own folder and reads the file back
// line by line, while the plain Analytics tests install no file and look at memory alone. A
// service belongs to the engine::Runtime it was installed on, so a new runtime stands for a new
// run of the game.
struct AnalyticsFile : ::testing::Test {
    // The process id keeps test processes running at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() /
                   ("grabline-analytics-" + std::to_string(static_cast<long>(::getpid())));
    fs::path file = dir / "events.jsonl";

    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override {
        // The error_code overload does not throw on a failed removal, so cleaning up cannot fail a
        // test.
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    std::vector<nlohmann::json> lines() const {
        std::vector<nlohmann::json> out;
        std::ifstream in(file);
        // parse throws on a line that is not complete JSON, so an event split over two lines fails
        // the test. A missing file gives an empty list.
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
};

TEST_F(AnalyticsFile, AppendsOneJsonLinePerEventAndKeepsThemInMemory) {
    engine::Runtime rt;
    platform::LocalAnalytics& local = platform::Analytics::install(rt, file.string());
    // Sent through current() rather than the returned reference, which also shows that install
    // made this service the current one.
    platform::Analytics::current().LogEvent("level_started_1");
    platform::Analytics::current().LogEvent("Total_Ads_Revenue",
                                            {{"value", 0.25}, {"currency", std::string("USD")}});

    const auto written = lines();
    ASSERT_EQ(written.size(), 2u);
    // An event without parameters still carries an empty params object.
    EXPECT_EQ(written[0], nlohmann::json::parse(R"({"name": "level_started_1", "params": {}})"));
    EXPECT_EQ(written[1], nlohmann::json::parse(
                              R"({"name": "Total_Ads_Revenue",
                                  "params": {"value": 0.25, "currency": "USD"}})"));

    ASSERT_EQ(local.events().size(), 2u);
    // Parameters keep the order in which they were given, so the currency is at index 1.
    EXPECT_EQ(local.events()[1].params[1].value, platform::AnalyticsValue(std::string("USD")));
    EXPECT_EQ(platform::Analytics::local(), &local);
}

TEST_F(AnalyticsFile, AppendsToWhatAnEarlierRunWrote) {
    {
        // The inner scope ends the first run before the second opens the same file; opening it
        // with truncation would lose first_run.
        engine::Runtime rt;
        platform::Analytics::install(rt, file.string()).LogEvent("first_run");
    }
    engine::Runtime rt;
    platform::Analytics::install(rt, file.string()).LogEvent("second_run");
    const auto written = lines();
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0]["name"], "first_run");
    EXPECT_EQ(written[1]["name"], "second_run");
}

TEST_F(AnalyticsFile, AFileThatCannotBeWrittenIsReportedOnceAndLosesNoEvent) {
    engine::Runtime rt;
    // The folder is never created, so opening the file for append fails.
    const fs::path unwritable = dir / "missing-folder" / "events.jsonl";
    platform::LocalAnalytics& local = platform::Analytics::install(rt, unwritable.string());
    engine::log::begin_capture();
    local.LogEvent("a");
    local.LogEvent("b");
    const std::string logged = engine::log::end_capture();
    EXPECT_NE(logged.find("error: analytics: cannot append event \"a\" to " + unwritable.string()),
              std::string::npos)
        << logged;
    // Only the first failure is logged, yet both events must be in memory.
    EXPECT_EQ(logged.find("\"b\""), std::string::npos) << "the same failure is not repeated";
    EXPECT_EQ(local.event_names(), (std::vector<std::string>{"a", "b"}));
}

TEST(Analytics, AFailingServiceThrowsAndKeepsNothingUntilItRecovers) {
    engine::Runtime rt;
    platform::LocalAnalytics& local = platform::Analytics::install(rt, std::nullopt);
    local.fail_sends_with("quota exceeded");
    try {
        local.LogEvent("x");
        FAIL() << "the send should have failed";
    } catch (const platform::AnalyticsError& e) {
        EXPECT_STREQ(e.what(), "quota exceeded");
    }
    EXPECT_TRUE(local.events().empty());
    // nullopt ends the failure. The list then holds y alone, so x was dropped and not queued for a
    // later send.
    local.fail_sends_with(std::nullopt);
    local.LogEvent("y");
    EXPECT_EQ(local.event_names(), std::vector<std::string>{"y"});
}

TEST(Analytics, EveryRunHasAServiceEvenWithoutInstalling) {
    engine::Runtime rt;
    platform::Analytics::current().LogEvent("early");
    ASSERT_NE(platform::Analytics::local(), nullptr);
    EXPECT_EQ(platform::Analytics::local()->event_names(), std::vector<std::string>{"early"});
    // Built while the first runtime is still alive; local() must now answer for the newer one.
    engine::Runtime other;  // a new run starts empty
    EXPECT_TRUE(platform::Analytics::local()->events().empty());
}

}  // namespace
