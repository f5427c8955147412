#pragma once
// A shared look: a colour and named integer properties. Materials are named; every renderer
// naming the same material shares one object, so changing its colour changes them all. The
// property "_OutlineEnabled" = 1 makes sprite renderers draw an outline (colour "_OutlineColor"
// as set_outline_color, thickness in world units) around the sprite's silhouette.
#include <map>
#include <memory>
#include <string>

#include "engine/math/vec.hpp"

namespace engine {

class Material {
  public:
    explicit Material(std::string name) : name_(std::move(name)) {}

    /// The material of that name, created white on first use. content/materials.json
    /// ({"Rope": {"color": "#ffcc00", "ints": {"_OutlineEnabled": 0}}}) gives the starting values.
    static std::shared_ptr<Material> named(const std::string& name);
    /// Reads content/materials.json-shaped text; returns an error text or empty.
    static std::string load_library(const std::string& json_text, const std::string& file_name);
    /// Forgets every material (tests, or a new run).
    static void clear_library();

    const std::string& name() const { return name_; }
    Color color{1, 1, 1, 1};
    Color outline_color{1, 1, 1, 1};
    float outline_thickness = 0.08f;

    void SetInt(const std::string& property, int value) { ints_[property] = value; }
    /// 0 for a property never set.
    int GetInt(const std::string& property) const;
    bool HasProperty(const std::string& property) const { return ints_.count(property) != 0; }
    const std::map<std::string, int>& ints() const { return ints_; }

  private:
    std::string name_;
    std::map<std::string, int> ints_;
};

using MaterialRef = std::shared_ptr<Material>;

}  // namespace engine
