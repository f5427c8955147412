/*
 * Reads the size that an SVG's root tag declares, and rewrites that tag to declare another. Both
 * jobs start by locating the tag's attributes and splitting them into a map, from which the size
 * is worked out. Resizing then edits the map and writes it back between the untouched text before
 * and after. It scans this one tag and does not parse the XML as a whole.
 */
#include "render/svg_size.hpp"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include "engine/compat/from_chars.hpp"

namespace engine::render {
namespace {

constexpr float dpi = 96;

/// Where the root element's attributes start and end (just before '>' or "/>").
struct RootElement {
    std::size_t attributes_begin = 0, attributes_end = 0;
};

std::optional<RootElement> find_root(std::string_view text, std::string* why) {
    std::size_t at = 0;
    while (true) {
        at = text.find("<svg", at);
        if (at == std::string_view::npos) {
            *why = "no <svg> element";
            return std::nullopt;
        }
        // The next character must end the name, so <svgfoo> is passed over and the search goes on
        // behind it.
        const std::size_t after = at + 4;
        if (after < text.size() && (std::isspace(static_cast<unsigned char>(text[after])) ||
                                    text[after] == '>' || text[after] == '/'))
            break;
        at = after;
    }
    RootElement root{at + 4, 0};
    char quote = 0;
    // A '>' inside a quoted value, as in label="a>b", must not end the tag, so the scan remembers
    // which quote is open. The other kind of quote inside it is plain text.
    for (std::size_t i = root.attributes_begin; i < text.size(); ++i) {
        const char c = text[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            // Stopping before the slash leaves "/>" in the tail that svg_resized copies, so a
            // self-closing tag stays one.
            root.attributes_end = (i > 0 && text[i - 1] == '/') ? i - 1 : i;
            return root;
        }
    }
    *why = "the <svg> element is not closed";
    return std::nullopt;
}

// Stops at the first malformed attribute and returns the pairs read so far. A repeated name keeps
// its first value, since emplace does not overwrite. Values stay as raw text, with entities left
// undecoded.
std::map<std::string, std::string, std::less<>> attributes_of(std::string_view a) {
    std::map<std::string, std::string, std::less<>> out;
    std::size_t i = 0;
    auto skip_space = [&] {
        while (i < a.size() && std::isspace(static_cast<unsigned char>(a[i]))) ++i;
    };
    while (true) {
        skip_space();
        const std::size_t name_begin = i;
        while (i < a.size() && a[i] != '=' && !std::isspace(static_cast<unsigned char>(a[i]))) ++i;
        if (i == name_begin) break;
        const std::string name(a.substr(name_begin, i - name_begin));
        skip_space();
        if (i >= a.size() || a[i] != '=') {
            out.emplace(name, "");
            continue;
        }
        ++i;
        skip_space();
        if (i >= a.size() || (a[i] != '"' && a[i] != '\'')) break;
        const char quote = a[i++];
        const std::size_t value_end = a.find(quote, i);
        if (value_end == std::string_view::npos) break;
        out.emplace(name, std::string(a.substr(i, value_end - i)));
        i = value_end + 1;
    }
    return out;
}

/// A length in pixels, or nullopt when it is relative or unreadable.
std::optional<float> length_in_pixels(std::string_view value) {
    while (!value.empty() && std::isspace(static_cast<unsigned char>(value.front())))
        value.remove_prefix(1);
    while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back())))
        value.remove_suffix(1);
    float number = 0;
    // Whatever follows the number is the unit: "2.5cm" gives 2.5 / 2.54 * 96, about 94.49 pixels.
    // "50%" leaves "%", which matches no unit below and so gives nullopt.
    const auto [end, ec] = engine::from_chars(value.data(), value.data() + value.size(), number);
    if (ec != std::errc() || !std::isfinite(number)) return std::nullopt;
    const std::string_view unit(end, static_cast<std::size_t>(value.data() + value.size() - end));
    if (unit.empty() || unit == "px") return number;
    if (unit == "pt") return number / 72 * dpi;
    if (unit == "pc") return number / 6 * dpi;
    if (unit == "mm") return number / 25.4f * dpi;
    if (unit == "cm") return number / 2.54f * dpi;
    if (unit == "in") return number * dpi;
    return std::nullopt;
}

/// The viewBox's width and height.
std::optional<Vec2> view_box_size(std::string_view value) {
    float numbers[4];
    std::size_t i = 0;
    // Spaces and commas both separate: "0 0 24,12" gives 24 by 12. The first two numbers are read
    // just to get past them, and fewer than four gives nullopt.
    for (float& n : numbers) {
        while (i < value.size() &&
               (std::isspace(static_cast<unsigned char>(value[i])) || value[i] == ','))
            ++i;
        const auto [end, ec] = engine::from_chars(value.data() + i, value.data() + value.size(), n);
        if (ec != std::errc()) return std::nullopt;
        i = static_cast<std::size_t>(end - value.data());
    }
    return Vec2{numbers[2], numbers[3]};
}

struct Declared {
    // Offsets into the text that was read, so they are of use only together with that same text.
    RootElement root;
    std::map<std::string, std::string, std::less<>> attributes;
    Vec2 size;  // unrounded
};

std::optional<Declared> read_declared(std::string_view text, std::string* why) {
    const auto root = find_root(text, why);
    if (!root) return std::nullopt;
    Declared d{*root,
               attributes_of(text.substr(root->attributes_begin,
                                         root->attributes_end - root->attributes_begin)),
               {}};
    std::optional<Vec2> box;
    if (const auto it = d.attributes.find("viewBox"); it != d.attributes.end())
        box = view_box_size(it->second);
    std::optional<float> w, h;
    if (const auto it = d.attributes.find("width"); it != d.attributes.end()) {
        w = length_in_pixels(it->second);
        // A width that is present but relative or unreadable fails outright, even if a viewBox
        // could supply one; the fallback is for a missing attribute. The height follows the same
        // rule.
        if (!w) {
            *why = "its width \"" + it->second + "\" is not an absolute length";
            return std::nullopt;
        }
    }
    if (const auto it = d.attributes.find("height"); it != d.attributes.end()) {
        h = length_in_pixels(it->second);
        if (!h) {
            *why = "its height \"" + it->second + "\" is not an absolute length";
            return std::nullopt;
        }
    }
    // Each side falls back on its own: width="48" with viewBox "0 0 24 12" gives 48 by 12, not 48
    // by 24.
    if (!w && box) w = box->x;
    if (!h && box) h = box->y;
    if (!w || !h) {
        *why = "the <svg> element declares no size (width and height, or a viewBox)";
        return std::nullopt;
    }
    // Written as a negated comparison so that a NaN from the viewBox is refused along with zero
    // and negative sizes.
    if (!(*w > 0) || !(*h > 0)) {
        *why = "the <svg> element declares an empty size";
        return std::nullopt;
    }
    d.size = {*w, *h};
    return d;
}

std::string number_text(float v) {
    char buffer[32];
    // Six significant digits hide float noise: 0.1f is written as 0.1, not 0.100000001.
    std::snprintf(buffer, sizeof buffer, "%.6g", static_cast<double>(v));
    return buffer;
}

}  // namespace

std::optional<Vec2> svg_declared_size(std::string_view text, std::string* why) {
    const auto declared = read_declared(text, why);
    if (!declared) return std::nullopt;
    // A declared 24.2 by 12 is reported as 25 by 12.
    return Vec2{std::ceil(declared->size.x), std::ceil(declared->size.y)};
}

std::optional<std::string> svg_resized(std::string_view text, Vec2 size) {
    std::string why;
    auto declared = read_declared(text, &why);
    if (!declared || !(size.x >= 1) || !(size.y >= 1)) return std::nullopt;
    auto& attributes = declared->attributes;
    // Without a viewBox, a new width and height would enlarge the canvas but not the drawing. The
    // old size, unrounded, becomes the box: 100 by 50 gives "0 0 100 50", which is then scaled to
    // the new size.
    if (!attributes.count("viewBox"))
        attributes["viewBox"] =
            "0 0 " + number_text(declared->size.x) + " " + number_text(declared->size.y);
    attributes["width"] = number_text(size.x);
    attributes["height"] = number_text(size.y);
    // Lets the two axes scale separately; SVG's default keeps the proportions and would leave
    // margins.
    attributes["preserveAspectRatio"] = "none";
    std::string out(text.substr(0, declared->root.attributes_begin));
    // The map is sorted, so attributes come out in name order, not in their original order.
    for (const auto& [name, value] : attributes) {
        // A value that holds double quotes was written in single ones.
        const char quote = value.find('"') == std::string::npos ? '"' : '\'';
        out += ' ';
        out += name;
        out += '=';
        out += quote;
        out += value;
        out += quote;
    }
    out += text.substr(declared->root.attributes_end);
    return out;
}

}  // namespace engine::render
