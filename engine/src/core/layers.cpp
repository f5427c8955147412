/*
 * Maps the 32 layer indexes to names and back through one process-wide table, which can be
 * replaced from JSON text. Loading reports problems as returned text, and an empty string means
 * success.
 */
#include "engine/core/layers.hpp"

#include <nlohmann/json.hpp>

namespace engine {

Layers& Layers::global() {
    static Layers l;
    return l;
}

Layers::Layers() {
    names_[0] = "Default";
}

std::string Layers::load_json(const std::string& text, const std::string& file_name) {
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        return file_name + ": not valid JSON: " + e.what();
    }
    // Filled aside and assigned at the end, so a failed load leaves the current names alone.
    // Indexes the text omits end up unnamed, index 0 included.
    std::array<std::string, 32> names;
    if (j.is_array()) {
        if (j.size() > 32) return file_name + ": more than 32 layers";
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_string())
                return file_name + ": /" + std::to_string(i) + ": expected a layer name";
            names[i] = j[i].get<std::string>();
        }
    } else if (j.is_object()) {
        for (auto& [name, idx] : j.items()) {
            if (!idx.is_number_integer() || idx.get<int>() < 0 || idx.get<int>() > 31)
                return file_name + ": /" + name + ": expected a layer index from 0 to 31";
            names[idx.get<int>()] = name;
        }
    } else {
        return file_name + ": expected an object of layer names to indexes";
    }
    names_ = names;
    return {};
}

std::optional<int> Layers::index_of(std::string_view name) const {
    // Unnamed slots are skipped, so an empty name finds nothing; for a repeated name the lowest
    // index wins.
    for (int i = 0; i < 32; ++i)
        if (!names_[i].empty() && names_[i] == name) return i;
    return std::nullopt;
}

void Layers::set_name(int layer, std::string name) {
    if (layer >= 0 && layer < 32) names_[layer] = std::move(name);
}

// Unnamed layers appear as their number: bits 0 and 5, with only 0 named "Default", give "Default"
// and "5".
std::vector<std::string> Layers::names_in(LayerMask mask) const {
    std::vector<std::string> out;
    for (int i = 0; i < 32; ++i)
        if (mask.contains(i)) out.push_back(names_[i].empty() ? std::to_string(i) : names_[i]);
    return out;
}

}  // namespace engine
