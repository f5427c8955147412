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

}  // namespace app_test
