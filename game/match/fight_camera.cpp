/*
 * Turns character positions into a rig offset each frame, and into edge arrows once the camera has
 * moved. OnFrame must call SetLens before ApparentHeight, which reads box_, and SeeFrom before
 * Fits, which reads seen_. Bisections over the distance find the farthest and then the nearest
 * usable view, and the eased result goes to the rig. OnLateFrame works from the camera's actual
 * view and waits until OnFrame has eased once.
 */
#include "game/match/fight_camera.h"

#include "engine/camera/follow_camera_rig.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace {

// Clip-space point -> normalised device coordinates; false behind the camera.
bool ToNdc(const glm::vec4& clip, glm::vec2& ndc) {
    // A w near zero would blow the division up and a negative one would mirror the point.
    if (clip.w <= 1e-4f) return false;
    ndc = glm::vec2(clip) / clip.w;
    return true;
}

}  // namespace

void FightCamera::OnStart() {
    rig_ = GetComponent<engine::FollowCameraRig>();
    camera_ = GetComponent<engine::render::Camera>();
    // Captured once, because OnFrame overwrites the rig's offset: (0, 6, 8) gives distance 10 and
    // direction (0, 0.6, 0.8). A zero offset leaves baseDistance_ at 0, and OnFrame then does
    // nothing.
    if (rig_ && glm::length(rig_->offset) > 0.0f) {
        baseDistance_ = glm::length(rig_->offset);
        direction_ = rig_->offset / baseDistance_;
    }
    opponents_.reserve(kMaxOpponents);
    framed_.reserve(std::size_t(std::max(0, MaxOpponents)) + 1);
    seen_.reserve(2 * framed_.capacity());
    // OnLateFrame stops at this capacity, so the arrow list does not reallocate.
    arrows_.reserve(kMaxOpponents);
}

bool FightCamera::InPlay(const engine::SceneObject& opponent) const {
    if (!opponent.activeInHierarchy()) return false;
    const engine::Placement* body = opponent.placement().Find(BodyPath);
    // An object without a body counts as in play.
    return !body || body->object().activeSelf();
}

void FightCamera::FindOpponents() {
    // The tag search repeats until it finds someone; after that the list stands, and callers skip
    // handles that yield no object.
    if (!opponents_.empty()) return;
    for (engine::SceneObject* o : world().FindObjectsWithTag("Enemy"))
        if (opponents_.size() < kMaxOpponents) opponents_.push_back(o->handle());
}

void FightCamera::SetLens(glm::vec2 screen) {
    engine::render::CameraView view = camera_->View();
    view.position = glm::vec3(0.0f);
    view.rotation = engine::render::CameraView::LookAt(direction_, glm::vec3(0.0f)).rotation;
    lens_ = view.Projection(screen.x / screen.y) * view.View();
    // The zero w makes this a direction, so no translation enters it.
    back_ = lens_ * glm::vec4(direction_, 0.0f);
    // The character's box (as wide as half its height) standing at the aim.
    const float r = CharacterHeight * 0.25f;
    // A height of 2 gives r = 0.5: a box 1 wide, 1 deep and 2 tall with its feet at the aim.
    std::size_t i = 0;
    for (float x : {-r, r})
        for (float y : {0.0f, CharacterHeight})
            for (float z : {-r, r}) box_[i++] = lens_ * glm::vec4(x, y, z, 1.0f);
}

void FightCamera::SeeFrom(const glm::vec3& aim) {
    seen_.clear();
    for (const glm::vec3& p : framed_)
        for (const glm::vec3& q : {p, p + glm::vec3(0.0f, CharacterHeight, 0.0f)})
            seen_.push_back(lens_ * glm::vec4(q - aim, 1.0f));
}

bool FightCamera::Fits(float distance) const {
    // Shares of the screen are doubled because device coordinates span 2: a Margin of 0.06 puts
    // the sides at 0.88 either way, and a topBand_ of 0.16 puts the top at 0.56.
    const float right = 1.0f - 2.0f * Margin, bottom = -1.0f + 2.0f * Margin;
    const float top = 1.0f - 2.0f * (Margin + topBand_);
    for (const glm::vec4& seen : seen_) {
        glm::vec2 ndc;
        if (!ToNdc(seen - distance * back_, ndc) || std::abs(ndc.x) > right || ndc.y < bottom || ndc.y > top)
            return false;
    }
    return true;
}

float FightCamera::PanelsBand(glm::vec2 screen) const {
    float lowest = screen.y;
    for (const engine::Handle<engine::ui::UiRect>& h : TopPanels) {
        const engine::ui::UiRect* panel = h.get();
        if (!panel || !panel->isActiveAndEnabled()) continue;
        // The HUD is an overlay canvas: world corners are screen pixels (no lookup per frame).
        for (const glm::vec3& corner : panel->WorldCorners()) lowest = std::min(lowest, corner.y);
    }
    // A panel reaching down to 800 on a screen 1000 high gives 0.2; with no panel shown, lowest is
    // still the screen's top and the band is 0.
    return std::clamp((screen.y - lowest) / screen.y, 0.0f, 0.5f);
}

float FightCamera::ApparentHeight(float distance) const {
    float lo = 1e9f, hi = -1e9f;
    for (const glm::vec4& corner : box_) {
        glm::vec2 ndc;
        if (!ToNdc(corner - distance * back_, ndc)) return 1.0f;  // the camera is inside it
        lo = std::min(lo, ndc.y);
        hi = std::max(hi, ndc.y);
    }
    // An extent from -0.1 to 0.3 is 0.4 of a span of 2, a share of 0.2.
    return (hi - lo) * 0.5f;
}

void FightCamera::OnFrame() {
    const engine::SceneObject* player = rig_ ? rig_->Follow.get() : nullptr;
    const auto* ui = world().FindSystem<engine::ui::UiSystem>();
    if (!player || !camera_ || !ui || !(baseDistance_ > 0.0f)) return;
    const glm::vec2 screen = ui->screenSize();
    // SetLens and PanelsBand divide by the height, so an empty screen must be turned away first.
    if (!(screen.x > 0.0f && screen.y > 0.0f)) return;
    FindOpponents();
    SetLens(screen);
    topBand_ = std::max(TopBand, PanelsBand(screen));

    // The player and its nearest opponents in play within reach, as points on the floor.
    const glm::vec3 at = player->placement().position();
    framed_.clear();
    // The player goes in first, so dropping points from the back cannot remove it.
    framed_.push_back(at);
    const std::size_t wanted = std::size_t(std::max(0, MaxOpponents));
    // Each pass adds the nearest opponent not yet framed, which leaves framed_ ordered by distance
    // for the dropping below.
    for (std::size_t n = 0; n < wanted; ++n) {
        const engine::SceneObject* nearest = nullptr;
        float best = FrameRadius * FrameRadius;
        for (const auto& handle : opponents_) {
            const engine::SceneObject* o = handle.get();
            if (!o || !InPlay(*o)) continue;
            const glm::vec3 p = o->placement().position();
            const float d2 = glm::dot(glm::vec2(p.x - at.x, p.z - at.z), glm::vec2(p.x - at.x, p.z - at.z));
            // Position tells who is already framed; an opponent at exactly a framed point would
            // add nothing to the view.
            if (d2 > best || std::find(framed_.begin(), framed_.end(), p) != framed_.end()) continue;
            best = d2;
            nearest = o;
        }
        if (!nearest) break;
        framed_.push_back(nearest->placement().position());
    }
    // As far as the player stays MinCharacterHeight tall on screen with the camera aimed at it;
    // that limit wins over the nearest (a portrait screen's wide vertical angle shrinks
    // everything).
    float farthest = baseDistance_ * 4.0f;
    if (ApparentHeight(farthest) < MinCharacterHeight) {
        // Only distances that pass the height test move a. With a designed distance of 10 the
        // range is 1 to 40, and twenty halvings narrow it to under 0.0001.
        float a = 1.0f, b = farthest;
        for (int i = 0; i < 20; ++i) {
            const float m = (a + b) * 0.5f;
            (ApparentHeight(m) >= MinCharacterHeight ? a : b) = m;
        }
        farthest = a;
    }
    // Keeps the search range in order when the height limit is tighter: a designed 8 with a
    // farthest of 6 becomes 6.
    const float nearest = std::min(baseDistance_ * MinDistanceScale, farthest);

    // The middle of the framed points; when even the farthest view cannot hold them all, the
    // farthest opponent is let go (it gets an edge arrow) until it can: the player comes first.
    glm::vec3 aim = at;
    for (;;) {
        glm::vec3 lo = framed_.front(), hi = framed_.front();
        for (const glm::vec3& p : framed_) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        aim = (lo + hi) * 0.5f;
        SeeFrom(aim);
        // Dropping a point moves the aim, so seen_ is rebuilt on each pass before this test. A
        // lone player ends the loop even if it does not fit.
        if (framed_.size() == 1 || Fits(farthest)) break;
        framed_.pop_back();
    }

    // The nearest distance that frames them all (bisection: farther only shrinks what is seen
    // towards the middle).
    float distance = farthest;
    if (Fits(nearest)) {
        distance = nearest;
    } else if (Fits(farthest)) {
        // Only distances that fit move b, so taking b keeps everyone framed. If neither end fits,
        // the distance stays at farthest.
        float a = nearest, b = farthest;
        for (int i = 0; i < 20; ++i) {
            const float m = (a + b) * 0.5f;
            (Fits(m) ? b : a) = m;
        }
        distance = b;
    }
    targetDistance_ = distance;

    const float dt = world().clock().deltaTime;
    // The first frame, or a Smoothing of 0, takes the new values at once. Otherwise the step
    // follows elapsed time, not frame count: 0.035 s with a Smoothing of 0.35 closes about 9.5% of
    // the gap.
    const float t = !eased_ || !(Smoothing > 0.0f) ? 1.0f : 1.0f - std::exp(-std::max(dt, 0.0f) / Smoothing);
    aim_ = eased_ ? glm::mix(aim_, aim, t) : aim;
    distance_ = eased_ ? distance_ + (distance - distance_) * t : distance;
    eased_ = true;
    // aim_ is eased in world space, then written relative to the player's current position.
    rig_->aimOffset = aim_ - at;
    rig_->offset = direction_ * distance_;
}

void FightCamera::OnLateFrame() {
    arrows_.clear();
    const auto* ui = world().FindSystem<engine::ui::UiSystem>();
    if (!camera_ || !ui || !eased_) return;
    const glm::vec2 screen = ui->screenSize();
    if (!(screen.x > 0.0f && screen.y > 0.0f)) return;
    const engine::render::CameraView view = camera_->View();
    const glm::mat4 vp = view.Projection(screen.x / screen.y) * view.View();
    const float inset = 1.0f - 2.0f * Margin;
    for (const auto& handle : opponents_) {
        const engine::SceneObject* o = handle.get();
        if (!o || !InPlay(*o)) continue;
        const glm::vec3 middle = o->placement().position() + glm::vec3(0.0f, CharacterHeight * 0.5f, 0.0f);
        glm::vec2 ndc;
        const glm::vec4 clip = vp * glm::vec4(middle, 1.0f);
        if (clip.w > 1e-4f) {
            ndc = glm::vec2(clip) / clip.w;
            if (std::abs(ndc.x) <= 1.0f && std::abs(ndc.y) <= 1.0f) continue;  // on screen
        } else {
            ndc = -glm::vec2(clip) * 1e3f;  // behind: the way is mirrored
        }
        if (arrows_.size() == arrows_.capacity()) break;
        // Scale the way to the point onto the inset rectangle's edge.
        const float scale = inset / std::max(std::abs(ndc.x), std::abs(ndc.y));
        // The larger component lands on the inset edge: with an inset of 0.88, (2, 1) is scaled by
        // 0.44 to (0.88, 0.44).
        const glm::vec2 edge = ndc * scale;
        // Weighting by the screen's size gives the direction in pixel proportions, so it holds on
        // a screen that is not square.
        glm::vec2 way = ndc * glm::vec2(screen.x, screen.y);
        way = glm::length(way) > 0.0f ? glm::normalize(way) : glm::vec2(0.0f, 1.0f);
        // Maps -1..1 to pixels: 0.88 across a width of 1000 becomes 940.
        arrows_.push_back({(edge * 0.5f + 0.5f) * screen, way});
    }
}

void FightCamera::RegisterType(engine::data::Registry& r) {
    using engine::data::Range;
    // MaxOpponents tops out at the number FindOpponents keeps, and the largest Margin, 0.4, still
    // leaves Fits a side limit of 0.2.
    r.Component<FightCamera>("FightCamera")
        .Field("FrameRadius", &FightCamera::FrameRadius, Range{0.5, 100, "a framing radius", "m"})
        .Field("MaxOpponents", &FightCamera::MaxOpponents,
               Range{0, static_cast<double>(kMaxOpponents), "a number of opponents"})
        .Field("Margin", &FightCamera::Margin, Range{0, 0.4, "a share of the screen"})
        .Field("TopBand", &FightCamera::TopBand, Range{0, 0.5, "a share of the screen's height"})
        .Field("TopPanels", &FightCamera::TopPanels)
        .Field("CharacterHeight", &FightCamera::CharacterHeight, Range{0.1, 10, "a height", "m"})
        .Field("MinCharacterHeight", &FightCamera::MinCharacterHeight, Range{0, 1, "a share of the screen's height"})
        .Field("MinDistanceScale", &FightCamera::MinDistanceScale, Range{0, 10, "a share of the designed distance"})
        .Field("Smoothing", &FightCamera::Smoothing, Range{0, 10, "an easing time", "s"})
        .Field("BodyPath", &FightCamera::BodyPath);
}
