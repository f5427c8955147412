// The state dump is generated from the component tables: one scheme for every type (type name →
// component key → field), class-level fields under "static", every object with its flag and
// world position, and one rule per kind of value.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/state_report.hpp"

namespace engine::test {

// Registers small component types, fills a scene with them and compares the JSON of
// report_components() and report_objects(), and the text of field_tables_markdown(), with exact
// keys and values. The path runs from a type's describe() through the Registry to the report: a
// field shows up because describe() lists it, and in that order. Tide and Mooring get their names
// from specialisations that the field tables need for enums and records. The Registry and Boat's
// static fields outlive a single test, so the fixture registers the types again, resets the
// statics and activates a new scene each time.
enum class Tide { Low, High };

struct Mooring {
    std::string name = "pier";
    float depth = 1.5f;
    bool lit = false;
};

}  // namespace engine::test

// The template belongs to namespace engine, so engine::test is closed around the specialisation.
// It has to be seen before Boat::describe() makes use of Tide.
template <>
struct engine::EnumNames<engine::test::Tide> {
    static constexpr std::pair<engine::test::Tide, const char*> values[] = {
        {engine::test::Tide::Low, "Low"}, {engine::test::Tide::High, "High"}};
};

// The order of this tuple is the order in which a record's fields are written, so a default
// Mooring reads name, depth, lit.
template <>
struct engine::RecordFields<engine::test::Mooring> {
    static constexpr auto fields = std::tuple{record_field("name", &test::Mooring::name),
                                              record_field("depth", &test::Mooring::depth),
                                              record_field("lit", &test::Mooring::lit)};
};

namespace engine::test {
namespace {

struct Boat : Component {
    // Shared by all Boats and kept from test to test in one process; SetUp() puts both statics
    // back.
    static inline int launched = 0;
    static inline Ref<Boat> flagship;

    // Settings, in declaration order: names chosen so that a sorted writer would show.
    float zebra = 0.1f;
    int apple = 3;
    Tide mango = Tide::High;
    Ref<GameObject> harbour;
    Ref<Boat> escort;
    std::vector<Mooring> moorings;
    // Run-time state.
    double log = 0.0;
    int knots = 0;

    // Has no stored field behind it; describe() passes the member function where other entries
    // pass a data member.
    int doubled() const { return knots * 2; }

    // The order of these calls is the order expected in the report. State comes in three forms
    // here: a data member, a const getter and a lambda that takes the Boat.
    static void describe(TypeBuilder<Boat>& t) {
        t.setting("zebra", &Boat::zebra)
            .setting("apple", &Boat::apple)
            .setting("mango", &Boat::mango)
            .setting("harbour", &Boat::harbour)
            .setting("escort", &Boat::escort)
            .setting("moorings", &Boat::moorings)
            .state("log", &Boat::log)
            .state("knots", &Boat::knots)
            .state("doubled", &Boat::doubled)
            .state("tired",
                   [](const Boat& b) -> bool {
                       // Lets a test make one getter fail on demand: any negative `knots` throws,
                       // while `knots` itself and doubled() still read normally.
                       if (b.knots < 0) throw std::runtime_error("no engine");
                       return b.knots > 10;
                   })
            .static_field("launched", &Boat::launched)
            .static_field("flagship", &Boat::flagship);
    }
};

/// A registered type without class-level fields.
struct Buoy : Component {
    static void describe(TypeBuilder<Buoy>& t) { t.setting("bright", &Buoy::bright); }
    bool bright = true;
};

class StateReport : public ::testing::Test {
  protected:
    void SetUp() override {
        // Runs before each test of the fixture on the one global registry, so add() must accept a
        // type that is already registered.
        Registry::global().add<Boat>("Boat");
        Registry::global().add<Buoy>("Buoy");
        Boat::launched = 0;
        Boat::flagship.reset();
        rt.activate_scene(std::make_unique<Scene>("Sea", 0));
    }
    Scene& scene() { return *rt.scenes().active(); }

    Runtime rt{1};
};

TEST_F(StateReport, EachComponentIsListedUnderItsTypeAndObjectWithItsFieldsInOrder) {
    GameObject& dock = scene().create_object("Dock");
    Boat& boat = dock.create_child("Boat").add_component<Boat>();
    boat.knots = 4;
    Boat::launched = 2;
    Boat::flagship = Ref<Boat>(&boat);

    // ordered_json keeps insertion order. Plain nlohmann::json sorts its keys and would put
    // "apple" before "zebra", which would hide the order under test.
    const nlohmann::ordered_json report = report_components(rt);
    const nlohmann::ordered_json& fields = report.at("Boat").at("Dock/Boat");
    std::vector<std::string> names;
    for (const auto& [key, value] : fields.items()) names.push_back(key);
    EXPECT_EQ(names, (std::vector<std::string>{"zebra", "apple", "mango", "harbour", "escort",
                                               "moorings", "log", "knots", "doubled", "tired"}));
    EXPECT_EQ(fields.at("knots"), 4);
    EXPECT_EQ(fields.at("doubled"), 8) << "a getter's value is dumped too";
    EXPECT_EQ(report.at("Boat").at("static"),
              (nlohmann::ordered_json{{"launched", 2}, {"flagship", "Dock/Boat"}}));
    // SetUp() did register Buoy, so its absence comes from having nothing to list.
    EXPECT_FALSE(report.contains("Buoy")) << "a type with neither instance nor static is absent";
}

// Three marks keep keys unique: "#1" for the second component of one type on an object, "[1]" for
// the second object of the same name, and a "[persistent]/" root for kept objects. The first of
// each carries no number.
TEST_F(StateReport, KeysTellApartSecondComponentsSameNamedSiblingsAndKeptObjects) {
    GameObject& twin = scene().create_object("Twin");
    twin.add_component<Boat>().apple = 1;
    twin.add_component<Buoy>();
    twin.add_component<Boat>().apple = 2;
    scene().create_object("Twin").add_component<Boat>().apple = 3;
    GameObject& keeper = scene().create_object("Keeper");
    keeper.create_child("Light").add_component<Boat>().apple = 4;
    // Called on the parent after the child was made, and the child's key moves under
    // "[persistent]/" with it.
    keeper.dont_destroy_on_load();

    const nlohmann::json report = report_components(rt);
    const nlohmann::json& boats = report.at("Boat");
    EXPECT_EQ(boats.at("Twin").at("apple"), 1);
    EXPECT_EQ(boats.at("Twin#1").at("apple"), 2) << "counted among Boats only, not the Buoy";
    EXPECT_EQ(boats.at("Twin[1]").at("apple"), 3);
    EXPECT_EQ(boats.at("[persistent]/Keeper/Light").at("apple"), 4);
    EXPECT_TRUE(report.at("Buoy").contains("Twin"));

    const nlohmann::json objects = report_objects(rt);
    for (const char* key : {"Twin", "Twin[1]", "[persistent]/Keeper", "[persistent]/Keeper/Light"})
        EXPECT_TRUE(objects.contains(key)) << key;
}

// The positions add up to (1 + 0.5, 2 + 0.25, 0 - 1) = (1.5, 2.25, -1). These values are exact in
// binary, so they can be compared with ==, and nlohmann counts the integer 1 and the float 1.0 as
// equal.
TEST_F(StateReport, ObjectsShowTheirOwnFlagAndWorldPosition) {
    GameObject& parent = scene().create_object("Raft");
    parent.transform().set_local_position({1, 2, 0});
    GameObject& child = parent.create_child("Mast");
    child.transform().set_local_position({0.5f, 0.25f, -1});
    parent.set_active(false);

    const nlohmann::json objects = report_objects(rt);
    EXPECT_EQ(objects.at("Raft"), (nlohmann::json{{"active", false}, {"position", {1, 2, 0}}}));
    EXPECT_EQ(objects.at("Raft/Mast"),
              (nlohmann::json{{"active", true}, {"position", {1.5, 2.25, -1}}}))
        << "the child's own flag, and the position in the world";
}

// One row per rule of docs/state-dump.md: how each kind of value is written.
TEST_F(StateReport, EachKindOfValueIsWrittenByItsRule) {
    GameObject& harbour = scene().create_object("Harbour");
    GameObject& boats = scene().create_object("Boats");
    // Two Boats on one object, so the second has the key "Boats#1", which `escort` must then show.
    Boat& first = boats.add_component<Boat>();
    Boat& second = boats.add_component<Boat>();
    first.harbour = Ref<GameObject>(&harbour);
    first.escort = Ref<Boat>(&second);
    first.moorings = {Mooring{}, Mooring{"quay", 0.3f, true}};
    first.log = 0.1 + 0.2;

    // Copied by value, because the report is a temporary and a reference into it would dangle
    // after this statement.
    const nlohmann::ordered_json fields = report_components(rt).at("Boat").at("Boats");
    struct Case {
        const char* field;
        const char* written;
    };
    // Compares the dumped text and not the number, since the digits are the rule here: 0.1f
    // widened to double would come out as 0.10000000149011612.
    for (
        const Case& c : {
            Case{"zebra", "0.1"},            // a float: the shortest text that reads back as it
            Case{"mango", "\"High\""},       // an enum: its name
            Case{"harbour", "\"Harbour\""},  // a reference: the target's path
            Case{"escort", "\"Boats#1\""},   // a component: its key under its type
            Case{
                "moorings",  // a list of records, each field in declaration order
                R"([{"name":"pier","depth":1.5,"lit":false},{"name":"quay","depth":0.3,"lit":true}])"},
            Case{"log", "0.30000000000000004"},  // a double: every digit it needs
        })
        EXPECT_EQ(fields.at(c.field).dump(), c.written) << c.field;
    EXPECT_TRUE(report_components(rt).at("Boat").at("Boats#1").at("harbour").is_null())
        << "an absent reference is null";
    // The digits must lead back to the very same double, not just to a close one.
    EXPECT_EQ(nlohmann::json::parse(fields.at("log").dump()).get<double>(), 0.1 + 0.2);

    first.zebra = std::numeric_limits<float>::quiet_NaN();
    // nlohmann's dump() prints a NaN as null even while the value is still a number, so is_null()
    // is asked of the value itself.
    EXPECT_TRUE(report_components(rt).at("Boat").at("Boats").at("zebra").is_null())
        << "JSON has no NaN";
}

TEST_F(StateReport, AReferenceToADestroyedObjectReadsNull) {
    GameObject& harbour = scene().create_object("Harbour");
    Boat& boat = scene().create_object("Boat").add_component<Boat>();
    boat.harbour = Ref<GameObject>(&harbour);
    rt.queue_destroy(harbour);
    // queue_destroy() only asks for the destruction; the frame carries it out. The Boat keeps its
    // Ref, which now has no target to name.
    rt.run_frame(1 / 60.0f);
    EXPECT_TRUE(report_components(rt).at("Boat").at("Boat").at("harbour").is_null());
}

TEST_F(StateReport, AFailingGetterCostsOnlyItsOwnValue) {
    Boat& boat = scene().create_object("Boat").add_component<Boat>();
    // Makes the "tired" lambda throw. The report must still be returned, with null in that one
    // place and a log line that names type and field.
    boat.knots = -1;
    log::begin_capture();
    const nlohmann::json fields = report_components(rt).at("Boat").at("Boat");
    const std::string logged = log::end_capture();
    EXPECT_TRUE(fields.at("tired").is_null());
    EXPECT_EQ(fields.at("knots"), -1);
    EXPECT_NE(logged.find("state dump: Boat.tired failed: no engine"), std::string::npos) << logged;
}

TEST(StateReportTables, SettingsCarryTheirDefaultsAndStateIsNeverLoaded) {
    const ComponentType& type = Registry::global().add<Boat>("Boat");
    const FieldInfo* zebra = type.field("zebra");
    // Stops the test here if the field is missing, as the next lines read through the pointer.
    ASSERT_NE(zebra, nullptr);
    EXPECT_EQ(zebra->role, FieldRole::Setting);
    EXPECT_EQ(zebra->default_value.dump(), "0.1");
    EXPECT_TRUE(zebra->load);
    const FieldInfo* knots = type.field("knots");
    ASSERT_NE(knots, nullptr);
    EXPECT_EQ(knots->role, FieldRole::State);
    EXPECT_FALSE(knots->load);

    const std::string md = field_tables_markdown();
    // The line break belongs to the search: it keeps a longer heading that starts with "### Boat"
    // from matching.
    EXPECT_NE(md.find("### Boat\n"), std::string::npos) << md;
    EXPECT_NE(md.find("| `zebra` | float | setting | `0.1` |"), std::string::npos) << md;
    // A state field has an empty default column, in contrast to the `0.1` of the setting above.
    EXPECT_NE(md.find("| `knots` | int | state |  |"), std::string::npos) << md;
    EXPECT_NE(md.find("Class-level (`static`): `launched` (int), `flagship` (component)."),
              std::string::npos)
        << md;
}

// Lists one name under two roles, so the clash is found by name alone and a different role does
// not excuse it.
struct Twice : Component {
    int a = 0;
    static void describe(TypeBuilder<Twice>& t) { t.setting("a", &Twice::a).state("a", &Twice::a); }
};

TEST(StateReportTables, AFieldListedTwiceIsRefusedAtRegistration) {
    EXPECT_THROW(Registry::global().add<Twice>("Twice"), std::logic_error);
}

}  // namespace
}  // namespace engine::test
