#pragma once
// Reading a state dump (--state-out, or engine::report_components in process) the way an outside
// check does: by component type, without knowing where the scene puts the component.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

namespace app_test {

/// The fields of the one component of `type` in `report`; null, and a test failure, when the
/// report holds none or more than one of them.
inline nlohmann::json the_component(const nlohmann::json& report, const std::string& type) {
    nlohmann::json found;
    int count = 0;
    if (report.contains(type))
        for (const auto& [key, fields] : report.at(type).items())
            if (key != "static") {
                found = fields;
                ++count;
            }
    if (count != 1) {
        ADD_FAILURE() << "expected one " << type << " in the report, found " << count;
        return nullptr;
    }
    return found;
}

/// A class-level field of `type`.
inline nlohmann::json static_field(const nlohmann::json& report, const std::string& type,
                                   const std::string& field) {
    if (!report.contains(type) || !report.at(type).contains("static") ||
        !report.at(type).at("static").contains(field)) {
        ADD_FAILURE() << "no static field " << type << "." << field << " in the report";
        return nullptr;
    }
    return report.at(type).at("static").at(field);
}

/// Whether the object that the one `type`'s `field` refers to is active (its own flag), from a
/// whole state dump; null when the field is empty.
inline nlohmann::json shows(const nlohmann::json& state, const std::string& type,
                            const std::string& field) {
    const nlohmann::json path = the_component(state.at("report"), type)[field];
    if (!path.is_string()) return nullptr;
    return state.at("objects").at(path.get<std::string>()).at("active");
}

/// The world position of the rope's hand (the object in its `player`); null without one.
inline nlohmann::json hand_position(const nlohmann::json& state) {
    const nlohmann::json path = the_component(state.at("report"), "Rope")["player"];
    if (!path.is_string()) return nullptr;
    return state.at("objects").at(path.get<std::string>()).at("position");
}

/// Which of the main menu's panels is up: "main", "levels", "shop", "daily" or "none".
inline std::string menu_panel(const nlohmann::json& state) {
    for (const auto& [field, name] : {std::pair{"MainMenuPanel", "main"},
                                      {"LevelSelection", "levels"},
                                      {"HandsShop", "shop"},
                                      {"DailyRewards", "daily"}})
        if (shows(state, "MainMenu", field) == true) return name;
    return "none";
}

}  // namespace app_test
