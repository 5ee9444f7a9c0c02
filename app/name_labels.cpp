/*
 * Filters the nick names out of the frame's draw items, projects each character into the screen,
 * lets the layout pass decide boxes, sizes and opacity, then emits the visible ones as text.
 * labels_ and sources_ are filled in step, so one index serves both. sources_ points into the
 * caller's items and is meaningful only during the call that filled it.
 */
#include "name_labels.h"

#include "engine/core/color.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "game/character/nick_name_controller.h"

#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace app {
namespace {

constexpr float kCharacterHeight = 2.0f;  // metres, feet to head (the characters' bodies)

}  // namespace

bool NameLabels::IsName(const engine::ui::UiDrawItem& item) {
    return item.worldAnchored && item.kind == engine::ui::UiDrawItem::Kind::Label && item.graphic &&
           item.graphic->object().GetComponent<NickNameController>() != nullptr;
}

void NameLabels::Append(const std::vector<engine::ui::UiDrawItem>& items, engine::World& world,
                        const engine::render::FontAtlas& font, glm::vec2 screen, engine::render::UiDrawList& out) {
    // Cleared before the early return, so laidOut() is empty, not stale, when there is no camera
    // or no screen area.
    labels_.clear();
    sources_.clear();
    const engine::render::Camera* camera = engine::render::Camera::Main(world);
    if (!camera || !(screen.x > 0.0f && screen.y > 0.0f)) return;
    const engine::render::CameraView view = camera->View();
    const float halfFov = glm::radians(view.VerticalFovFor(screen.x / screen.y)) * 0.5f;
    // Half the view's height at 1 m is tan(halfFov), and it covers half the screen. With a 60
    // degree field of view and 1080 pixels this is about 935, so a 2 m character 10 m away counts
    // as about 187 pixels.
    const float pixelsPerMetreAtOne = screen.y * 0.5f / std::tan(halfFov);  // at 1 m from the camera
    // Stays 0 without a player; the ratio below then falls back to 1.
    float playerDistance = 0.0f;
    if (const engine::SceneObject* player = world.FindWithTag("Player"))
        playerDistance = view.WorldToScreen(player->placement().position(), screen).z;
    for (const engine::ui::UiDrawItem& item : items) {
        if (!IsName(item) || item.text->empty() || item.color.a <= 0.0f) continue;
        const engine::Placement& at = item.graphic->object().placement();
        // Without a parent, the feet are taken to be one character height below the label's point.
        const glm::vec3 feet =
            at.parent() ? at.parent()->position() : item.worldPoint - glm::vec3(0, kCharacterHeight, 0);
        const glm::vec3 anchor = view.WorldToScreen(item.worldPoint, screen);
        const glm::vec3 low = view.WorldToScreen(feet, screen);
        const glm::vec3 high = view.WorldToScreen(feet + glm::vec3(0.0f, kCharacterHeight, 0.0f), screen);
        // This also keeps the division by low.z below away from zero and negative depths.
        if (anchor.z <= 0.0f || low.z <= 0.0f || high.z <= 0.0f) continue;  // behind the camera
        // A character off the screen has its edge arrow, not a name pulled onto the screen.
        if (low.x < 0.0f || low.y < 0.0f || low.x > screen.x || high.y > screen.y) continue;
        NameLabel label;
        label.anchor = glm::vec2(anchor);
        // Its height as if seen face on at its distance (seen from above, its upright height
        // foreshortens to nearly nothing, while its body still shows at this scale).
        label.characterPixels = kCharacterHeight * pixelsPerMetreAtOne / low.z;
        label.distanceRatio = playerDistance > 0.0f ? low.z / playerDistance : 1.0f;
        // Measured at 1 pixel because the final text height is known only after layout, which
        // scales this width.
        label.widthPerPixel = font.MeasureWidth(*item.text, 1.0f);
        labels_.push_back(label);
        sources_.push_back(&item);
    }
    const auto& ui = world.System<engine::ui::UiSystem>();
    style.textScale = ui.textScale();
    // Only order_ is sorted, so labels_[i] still belongs to sources_[i] afterwards.
    LayOutNameLabels(labels_, style, ui.safeRect(), order_);
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        const NameLabel& label = labels_[i];
        if (!label.shown) continue;
        const engine::ui::UiDrawItem& item = *sources_[i];
        glm::vec4 color = engine::ToVec4(item.color);
        color.w *= label.alpha;
        out.AddText(*item.text, label.box.min, label.box.max(), label.pixels, color, engine::render::TextAlign::Center,
                    engine::render::TextVAlign::Middle, engine::ToVec4(item.outline));
    }
}

}  // namespace app
