#pragma once
// Reads the recipe file: checks every key, type and value, and refuses what it cannot use with
// the file's name, the recipe's name and the place inside it.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "recipe.hpp"

namespace sound_synth {

/// `recipes` is the parsed file, `file` its name for messages. Throws std::runtime_error
/// ("FILE: recipe \"NAME\", entry 2: ...") on the first fault; reads nothing partially.
std::vector<Recipe> read_recipes(const nlohmann::json& recipes, const std::string& file);

/// Parses and reads the file at `path`.
std::vector<Recipe> read_recipe_file(const std::string& path);

}  // namespace sound_synth
