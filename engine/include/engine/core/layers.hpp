#pragma once
// Physics layers 0..31 with their names (from content/layers.json), and masks of layers.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct LayerMask {
    std::uint32_t bits = 0xFFFFFFFFu;
    constexpr bool contains(int layer) const { return (bits >> layer) & 1u; }
    constexpr bool operator==(const LayerMask&) const = default;
};

class Layers {
  public:
    /// The process-wide table; starts with "Default" at 0.
    static Layers& global();

    /// Replaces the names from a JSON object {"Default": 0, "Walls": 8, ...} or an array of
    /// names by index. Returns an error text naming the problem, or empty on success.
    std::string load_json(const std::string& text, const std::string& file_name);
    std::optional<int> index_of(std::string_view name) const;
    void set_name(int layer, std::string name);
    /// The names of the layers in a mask, in index order (unnamed layers as their index).
    std::vector<std::string> names_in(LayerMask mask) const;

  private:
    Layers();
    std::array<std::string, 32> names_;
};

}  // namespace engine
