/*
 * Carries one runtime's input and render phases. The input phase pumps window events into the
 * runtime's input, focus and quit calls. The render phase gathers drawable components from the
 * scenes into items_, sorts them, draws them, runs the overlay passes and presents the result.
 * draw_frame uses the renderer and textures without testing them, so its callers check for a
 * renderer first. It does not present, which lets screenshots and single forced frames share it.
 */
#include "render/render_system.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/screen.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/text.hpp"
#include "engine/ui/canvas.hpp"
#include "render/components/main_camera.hpp"
#include "render/renderer_overlay_painter.hpp"
#include "render/resource_sprite.hpp"
#include "render/text_alignment.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace engine::render {
namespace {

const std::string outline_enabled = "_OutlineEnabled";
constexpr Color black{0, 0, 0, 1};

// Multiplies channel by channel, alpha included: white leaves the other colour as it is, and two
// alphas of 0.5 give 0.25.
Color times(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace

// Creates the service on first use, so drawing and overlays can be set before a display is
// installed.
RenderSystem& RenderSystem::of(Runtime& rt) {
    if (auto* s = rt.service<RenderSystem>()) return *s;
    return rt.set_service(std::make_shared<RenderSystem>());
}

void RenderSystem::update_screen_size() const {
    if (renderer && renderer->has_window()) {
        const Vec2 size = renderer->viewport_size();
        Screen::set_size(static_cast<int>(size.x), static_cast<int>(size.y));
    } else {
        // Headless runs see the same 9:16 screen a window of the asked-for size would show,
        // whether or not they draw, so a screenshot changes nothing about how the game sees it.
        const Rect viewport = fit_game_viewport(options.width, options.height);
        Screen::set_size(static_cast<int>(viewport.w), static_cast<int>(viewport.h));
    }
}

void RenderSystem::input_phase(Runtime& rt) {
    if (!events || !renderer) return;
    sdl::FrameEvents frame;
    events->pump(*renderer, frame);
    Input& in = rt.input();
    for (const sdl::PointerEvent& p : frame.pointer) {
        // The mouse drives the pointer calls; other sources become touches that keep their id, so
        // several fingers stay apart.
        if (p.source == sdl::PointerSource::mouse) {
            switch (p.phase) {
                case sdl::PointerPhase::down:
                    in.pointer_down(p.position);
                    break;
                case sdl::PointerPhase::move:
                    in.pointer_move(p.position);
                    break;
                case sdl::PointerPhase::up:
                    in.pointer_up(p.position);
                    break;
            }
            continue;
        }
        const TouchPhase phase = p.phase == sdl::PointerPhase::down ? TouchPhase::began
                                 : p.phase == sdl::PointerPhase::up ? TouchPhase::ended
                                                                    : TouchPhase::moved;
        in.touch_event(static_cast<int>(p.id), phase, p.position);
    }
    // The strings are moved out, as the local frame is dropped when this method ends.
    for (std::string& key : frame.keys_pressed) in.key_down(std::move(key));
    if (frame.resized || frame.fullscreen_toggled) update_screen_size();
    // When one pump reports both, loss is passed on before gain, so the application ends up
    // focused.
    if (frame.focus_lost) rt.application_focus(false);
    if (frame.focus_gained) rt.application_focus(true);
    if (frame.quit_requested) rt.request_quit();
}

void RenderSystem::render_phase(Runtime& rt) {
    // With nothing to draw the game still gets a current screen size, but no frame is counted or
    // presented.
    if (!renderer || !drawing) {
        update_screen_size();
        return;
    }
    draw_frame(rt);
    renderer->present();
    ++frames_drawn;
}

void RenderSystem::collect(GameObject& object) {
    // Returning before the children are visited hides the whole subtree of an inactive object.
    if (!object.active_self()) return;
    for (const auto& c : object.components()) {
        if (!c->enabled() || c->destroy_pending()) continue;
        Component* component = c.get();
        // The list's length before the push is the item's index, which makes it unique within the
        // frame. Components that add nothing use up no number.
        const auto sequence = static_cast<std::uint32_t>(items_.size());
        if (auto* s = dynamic_cast<SpriteRenderer*>(component)) {
            if (s->sprite()) items_.push_back({s->sortingOrder, sequence, Kind::sprite, s});
        } else if (auto* l = dynamic_cast<LineRenderer*>(component)) {
            if (!l->positions.empty()) items_.push_back({l->sortingOrder, sequence, Kind::line, l});
        } else if (auto* t = dynamic_cast<Text*>(component)) {
            // Text under a canvas is laid out and drawn by the canvas pass.
            if (!t->text.empty() && !Canvas::of(object))
                items_.push_back({t->sortingOrder, sequence, Kind::text, t});
        }
    }
    for (const auto& child : object.children()) collect(*child);
}

void RenderSystem::draw(const DrawItem& item) {
    const Transform& transform = item.component->transform();
    switch (item.kind) {
        case Kind::sprite: {
            auto& r = static_cast<SpriteRenderer&>(*item.component);
            // Not null here, because collect adds only renderers that hold a sprite.
            const SpriteRef& sprite = r.sprite();
            const Vec3 scale = transform.lossy_scale();
            const Vec2 size{sprite->world_size().x * scale.x, sprite->world_size().y * scale.y};
            const Vec2 center = transform.position().xy();
            const float angle = transform.rotation().z_degrees();
            const MaterialRef material = r.material();
            const Color tint = times(r.color, material->color);
            // The texture is asked for at its size in pixels. A 2x1 sprite scaled by 3 is 6x3
            // units; at 50 pixels per unit that is 300x150.
            const float ppu = renderer->view().pixels_per_unit();
            const auto texture = texture_of(sprite.get(), *textures, size * ppu);
            if (!texture) {
                // A sprite made in code without pixels still shows where it is.
                if (!dynamic_cast<const ResourceSprite*>(sprite.get()))
                    renderer->draw_box(center, size, angle, tint);
                return;
            }
            // GetInt gives 0 for a property that is not set, so the outline appears only when the
            // material sets it to exactly 1.
            if (material->GetInt(outline_enabled) == 1)
                renderer->draw_sprite_outline(*texture, center, size, angle, r.flipX, r.flipY, tint,
                                              material->outline_color, material->outline_thickness);
            else
                renderer->draw_sprite(*texture, center, size, angle, r.flipX, r.flipY, tint);
            return;
        }
        case Kind::line: {
            auto& l = static_cast<LineRenderer&>(*item.component);
            // One buffer serves every line. Each resize is followed by overwriting all entries, so
            // no points are left from the line before.
            line_points_.resize(l.positions.size());
            for (std::size_t i = 0; i < l.positions.size(); ++i)
                line_points_[i] = l.positions[i].xy();
            renderer->draw_polyline(line_points_, l.width, times(l.material()->color, l.color),
                                    LineJoin::round);
            return;
        }
        case Kind::text: {
            auto& t = static_cast<Text&>(*item.component);
            // The absolute value keeps the size positive for an object mirrored in y: font size 2
            // with scale -1.5 gives 3. Rotation and x scale do not affect text.
            const float size = t.fontSize * std::abs(transform.lossy_scale().y);
            renderer->draw_text(t.text, transform.position().xy(), size, t.color,
                                to_text_align(t.alignment));
            return;
        }
    }
}

void RenderSystem::follow_output_size() {
    // Pictures are rasterised at their size on screen: a new output size makes new ones.
    const Vec2 size = renderer->viewport_size();
    if (size != rasterised_for_) {
        // While the recorded size is still zero there are no pictures from an earlier size to
        // discard, so it is only stored.
        if (rasterised_for_ != Vec2{}) textures->invalidate_made();
        rasterised_for_ = size;
    }
}

void RenderSystem::draw_frame(Runtime& rt) {
    // Not running_scenes(): that builds a list every call, and this runs every frame.
    const std::array<Scene*, 2> scenes{&rt.persistent_scene(), rt.scenes().active()};
    Camera* camera = find_main_camera(scenes);
    // Without a camera the frame is plain black and no scene items are drawn, but the overlay
    // passes below still run.
    if (!camera) {
        renderer->begin_frame(black);
        follow_output_size();
    } else {
        renderer->set_view(camera->transform().position().xy(), camera->orthographicSize);
        renderer->begin_frame(camera->backgroundColor);
        follow_output_size();
        // Sequence numbers come from the list's length, so it has to be empty before collecting.
        // Clearing keeps the capacity for the next frame.
        items_.clear();
        for (Scene* scene : scenes)
            if (scene)
                for (const auto& root : scene->roots()) collect(*root);
        // The sequence makes every key unique, so this sort is as stable as stable_sort
        // without its temporary buffer.
        std::sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
            // Lower orders are drawn first and end up underneath. Orders 5, 0, 5 collected as
            // sequences 0, 1, 2 are drawn as 1, 0, 2.
            return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
        });
        for (const DrawItem& item : items_)
            Runtime::guarded(item.component, "drawing", [&] { draw(item); });
    }
    // Done ahead of the overlays, so a pass that reads Screen gets this frame's size.
    update_screen_size();
    if (overlay || !later_overlays.empty()) {
        RendererOverlayPainter painter(*renderer, *textures);
        if (overlay) Runtime::guarded(nullptr, "the overlay pass", [&] { overlay(painter); });
        for (const OverlayPass& pass : later_overlays) {
            // All passes share one painter, so a clip set by an earlier pass would otherwise still
            // cut off this one.
            painter.set_clip(std::nullopt);
            Runtime::guarded(nullptr, "an overlay pass", [&] { pass(painter); });
        }
    }
}

}  // namespace engine::render
