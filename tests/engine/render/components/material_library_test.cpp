// The named material library and its file.
#include "engine/render/material.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace {

// Checks the library that hands out one shared material per name, and the JSON text that gives
// those materials their values. Loading writes into materials that callers already hold, and
// returns an empty string on success or a one-line message on failure. A text with any mistake in
// it must change nothing, including materials listed before the mistake. The library is shared by
// the whole process, so the fixture empties it before and after each test.
class MaterialLibrary : public ::testing::Test {
  protected:
    void SetUp() override { Material::clear_library(); }
    void TearDown() override { Material::clear_library(); }
};

TEST_F(MaterialLibrary, NamedMaterialsAreSharedAndStartWhite) {
    MaterialRef a = Material::named("Rope");
    EXPECT_EQ(Material::named("Rope"), a);
    EXPECT_NE(Material::named("Hand"), a);
    EXPECT_EQ(a->name(), "Rope");
    EXPECT_EQ(a->color, (Color{1, 1, 1, 1}));
    EXPECT_EQ(a->GetInt("_OutlineEnabled"), 0);
    // Asked after GetInt on purpose: reading a missing property gives 0 but must not create it.
    EXPECT_FALSE(a->HasProperty("_OutlineEnabled"));
    a->SetInt("_OutlineEnabled", 1);
    EXPECT_EQ(Material::named("Rope")->GetInt("_OutlineEnabled"), 1);
    Material::clear_library();
    // After clearing, the name leads to a new material, not to the one that a still refers to.
    EXPECT_NE(Material::named("Rope"), a);
}

TEST_F(MaterialLibrary, TheFileGivesStartingValuesToMaterialsAlreadyInUse) {
    // Taken before the load, so the values must arrive in this object and not in a replacement.
    MaterialRef held = Material::named("Hand");
    const std::string problem = Material::load_library(R"({
        "Rope": {"color": "#ffcc00", "ints": {"_OutlineEnabled": 0}},
        "Hand": {"color": [0.5, 0.25, 1, 0.5], "ints": {"_OutlineEnabled": 1, "_Mode": -2},
                 "outlineColor": "#ff000080", "outlineThickness": 0.12}
    })",
                                                       "materials.json");
    ASSERT_EQ(problem, "");
    EXPECT_EQ(Material::named("Hand"), held);
    EXPECT_EQ(held->color, (Color{0.5f, 0.25f, 1, 0.5f}));
    EXPECT_EQ(held->GetInt("_OutlineEnabled"), 1);
    EXPECT_EQ(held->GetInt("_Mode"), -2);
    // The last two digits of an eight-digit colour are alpha: hex 80 is 128, so about 0.5.
    EXPECT_FLOAT_EQ(held->outline_color.a, 128 / 255.f);
    EXPECT_FLOAT_EQ(held->outline_thickness, 0.12f);
    const Color rope = Material::named("Rope")->color;
    EXPECT_FLOAT_EQ(rope.r, 1);
    // Hex cc is 204, and 204 / 255 = 0.8.
    EXPECT_FLOAT_EQ(rope.g, 0.8f);
    EXPECT_FLOAT_EQ(rope.b, 0);
    // The file sets this property to 0, which still counts as present, unlike a property that was
    // never set.
    EXPECT_TRUE(Material::named("Rope")->HasProperty("_OutlineEnabled"));
}

TEST_F(MaterialLibrary, FaultsNameTheFileAndTheKeyAndChangeNothing) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Each message gives the file and then the path to the key as a JSON pointer, where a slash
    // inside a name is written ~1, so "A/B" becomes A~1B.
    const Case cases[] = {
        {R"({"Rope": {"color": "#ffcc0"}})", "mat.json: /Rope/color: expected a colour"},
        {R"({"Rope": {"color": [1, 0]}})", "mat.json: /Rope/color: expected a colour"},
        {R"({"Rope": {"colour": "#ffcc00"}})", "mat.json: /Rope/colour: unknown key \"colour\""},
        {R"({"Rope": {"ints": {"_OutlineEnabled": "yes"}}})",
         "mat.json: /Rope/ints/_OutlineEnabled: expected a whole number"},
        {R"({"Rope": {"ints": {"_OutlineEnabled": 0.5}}})",
         "mat.json: /Rope/ints/_OutlineEnabled: expected a whole number"},
        {R"({"Rope": {"ints": [0]}})", "mat.json: /Rope/ints: expected an object"},
        {R"({"Rope": {"outlineThickness": -1}})",
         "mat.json: /Rope/outlineThickness: expected a thickness"},
        {R"({"Rope": {"outlineThickness": "thick"}})",
         "mat.json: /Rope/outlineThickness: expected a number"},
        {R"({"Rope": {"outlineColor": 7}})", "mat.json: /Rope/outlineColor: expected a colour"},
        {R"({"Rope": "#ffcc00"})", "mat.json: /Rope: expected an object"},
        {R"({"A/B": {"colr": 1}})", "mat.json: /A~1B/colr: unknown key"},
        {R"([1, 2])", "mat.json: expected an object of materials"},
        {R"({"Rope": {"color": "#ffcc00"},)", "mat.json: not valid JSON"},
    };
    MaterialRef rope = Material::named("Rope");
    // Green and 1 differ both from a new material's values and from those in the texts, so an
    // overwrite or a reset would show.
    rope->color = {0, 1, 0, 1};
    rope->SetInt("_OutlineEnabled", 1);
    for (const Case& c : cases) {
        // A good material first: a fault later in the file must not half-apply it.
        std::string text = c.text;
        // Puts a valid Hand entry in front of the bad one by replacing the opening brace. The
        // array text stays as it is, and the size check leaves out an empty object, where the
        // added comma would be a second mistake.
        if (text.front() == '{' && text.size() > 2)
            text = R"({"Hand": {"color": "#000000"}, )" + text.substr(1);
        const std::string problem = Material::load_library(text, "mat.json");
        // Searching backwards from position 0 can only match at the start, so this tests for a
        // prefix and allows more detail after it.
        EXPECT_EQ(problem.rfind(c.expected, 0), 0u) << c.text << "\n -> " << problem;
        EXPECT_EQ(problem.find('\n'), std::string::npos) << problem;
        EXPECT_EQ(rope->color, (Color{0, 1, 0, 1})) << c.text;
        EXPECT_EQ(rope->GetInt("_OutlineEnabled"), 1) << c.text;
        // White is the starting colour, so the black from the inserted entry was not applied.
        EXPECT_EQ(Material::named("Hand")->color, (Color{1, 1, 1, 1})) << c.text;
    }
}

TEST(MaterialContent, TheGameMaterialsFileLoads) {
    // The shipped file must stay loadable.
    FILE* f = std::fopen(GRABLINE_CONTENT_DIR "/materials.json", "rb");
    ASSERT_TRUE(f);
    std::string text;
    char buffer[4096];
    // Appends exactly the bytes read each time, since the buffer has no terminating zero; a read
    // of 0 ends the loop.
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
    std::fclose(f);
    EXPECT_EQ(Material::load_library(text, "content/materials.json"), "");
    // This test has no fixture to empty the library, so it does so itself.
    Material::clear_library();
}

}  // namespace
