#pragma once
// How the state dump writes an ad handle: null when there is none, else {"id": <ad-unit id>}.
#include <nlohmann/json.hpp>
#include <string>

namespace game {

inline nlohmann::ordered_json ad_handle(const void* handle, const std::string& ad_unit_id) {
    if (!handle) return nullptr;
    return nlohmann::ordered_json{{"id", ad_unit_id}};
}

}  // namespace game
