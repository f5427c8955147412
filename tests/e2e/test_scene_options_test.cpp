// The test scene's option buttons in test mode: no video is ever asked for; option 1 buys a free
// hint (the stored count and the badge go up by one, nothing is performed), and any other option
// is performed a tenth of a second after the press (here its target pops a "granted" badge).
#include <gtest/gtest.h>

#include <string>

#include "app/run_grabline.hpp"
#include "app/state_dump_reading.hpp"

namespace app_test {
namespace {

struct OptionCase {
    const char* name;
    int option;
    int hints_added;
    bool performed;
};

class TestSceneOptions : public ::testing::TestWithParam<OptionCase> {};

TEST_P(TestSceneOptions, EachOptionIsGrantedByItsRuleWithoutAVideo) {
    const OptionCase& c = GetParam();
    TempDir dir;
    const std::string store = dir.file("prefs.sqlite");
    const auto run = [&](const std::string& script, const std::string& state) {
        write_file(dir.file("press.json"), script);
        const RunResult r =
            run_grabline("--headless --scene istest --frames 40 --prefs " + store + " --input " +
                         dir.file("press.json") + " --state-out " + dir.file(state));
        EXPECT_EQ(r.exit_code, 0) << r.output;
        EXPECT_EQ(r.output.find("ewarded"), std::string::npos) << "no video is asked for";
        return read_json(dir.file(state));
    };
    const auto before = run("[]", "before.json");
    // The badge shows the count as the store gives it (its default when nothing is stored yet).
    const int hints =
        std::stoi(before["report"]["Text"]["Canvas/SafeArea/Option1/HintCount/Number"]["text"]
                      .get<std::string>());

    const std::string pressed = "Canvas/SafeArea/Option" + std::to_string(c.option);
    const auto after =
        run(nlohmann::json::array({{{"frame", 5}, {"press", pressed}}}).dump(), "after.json");
    const auto& report = after["report"];
    EXPECT_EQ(static_field(report, "RewardVideo", "ButtonClick"), c.option);
    EXPECT_EQ(after["prefs"].value("hintBoostCount", hints), hints + c.hints_added);
    EXPECT_EQ(report["Text"]["Canvas/SafeArea/Option1/HintCount/Number"]["text"],
              std::to_string(hints + c.hints_added));
    EXPECT_EQ(report["Animation"]["Canvas/SafeArea/Option2/Granted"]["currentClip"],
              c.performed ? "pop" : "");
}

INSTANTIATE_TEST_SUITE_P(Options, TestSceneOptions,
                         ::testing::Values(OptionCase{"HintBuysAFreeHint", 1, 1, false},
                                           OptionCase{"SkipIsPerformed", 2, 0, true}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace app_test
