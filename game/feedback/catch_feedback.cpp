/*
 * Shows what happens in the hook game: a feed of catches, a "+1" over the thrower, a crown banner,
 * an arrow to whoever caught the player, a body flash and a camera shake. The event handlers do
 * little more than fill in text, remember who is involved and set ages to zero; the late frame
 * handler turns those ages into colours and positions and then advances them. The shake spans two
 * handlers: the late one adds an offset to the camera and the next OnFrame takes it off again.
 */
#include "game/feedback/catch_feedback.h"

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "game/hook/catch_events.h"
#include "game/hook/hook_victim.h"
#include "game/match/match_settings.h"
#include "game/settings/player_settings_store.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace {

constexpr std::string_view kPlayerTag = "Player";
constexpr float kPi = 3.14159265f;
constexpr float kReducedRise = 0.35f;          // of plusOneRise, with the player's reduced motion
constexpr float kReducedBannerFadeIn = 0.35f;  // seconds: the banner fades in instead of cutting in

// Eight arrows, counter-clockwise from pointing right.
constexpr std::array<std::string_view, 8> kArrows = {"\u2192", "\u2197", "\u2191", "\u2196",
                                                     "\u2190", "\u2199", "\u2193", "\u2198"};

// Falls back to the object's name when the character has no HookVictim or no score record. The
// view owns no text, so callers format it into their own buffer at once.
std::string_view NameOf(engine::SceneObject& character) {
    const HookVictim* v = HookVictim::On(character);
    const CharacterData* record = v ? v->scoreRecord() : nullptr;
    return record ? std::string_view(record->NickName) : std::string_view(character.name());
}

engine::Color WithAlpha(engine::Color c, float alpha) {
    // Scales the alpha that is already there: 0.8 at strength 0.5 gives 0.4. A colour whose alpha
    // has reached 0 therefore cannot be brought back this way.
    c.a *= std::clamp(alpha, 0.0f, 1.0f);
    return c;
}

// Opacity of something `age` seconds into a life of `seconds` that fades over its last quarter.
float FadeOut(float age, float seconds) {
    // Also keeps a life of 0 seconds away from the division below.
    if (age >= seconds) return 0.0f;
    // A life of 4 seconds fades for 1: opacity is 1 up to 3 seconds, 0.5 at 3.5 and 0 from 4 on.
    const float fade = seconds * 0.25f;
    return age < seconds - fade ? 1.0f : (seconds - age) / fade;
}

// The crown banner's opacity at `age`: it cuts in at full strength and fades over its last
// quarter; with the player's reduced motion it fades in as well, so nothing appears suddenly.
float BannerAlpha(float age, float seconds) {
    const float out = FadeOut(age, seconds);
    if (!CurrentPlayerSettings().reducedMotion) return out;
    // The weaker of the two fades wins, so a short banner still ends on time. At 0.07 seconds the
    // fade-in gives 0.2.
    return std::min(out, std::clamp(age / kReducedBannerFadeIn, 0.0f, 1.0f));
}

}  // namespace

void CatchFeedback::RegisterType(engine::data::Registry& r) {
    constexpr engine::data::Range kDuration{0, 3600, "a duration", "s"};
    r.Component<CatchFeedback>("CatchFeedback")
        .Field("feedRows", &CatchFeedback::feedRows)
        .Field("feedSeconds", &CatchFeedback::feedSeconds, kDuration)
        .Field("lineColor", &CatchFeedback::lineColor)
        .Field("playerLineColor", &CatchFeedback::playerLineColor)
        .Field("plusOnes", &CatchFeedback::plusOnes)
        .Field("plusOneSeconds", &CatchFeedback::plusOneSeconds, kDuration)
        .Field("plusOneHeight", &CatchFeedback::plusOneHeight, engine::data::Range{0, 20, "a height", "m"})
        .Field("plusOneRise", &CatchFeedback::plusOneRise, engine::data::Range{0, 20, "a rise", "m"})
        .Field("banner", &CatchFeedback::banner)
        .Field("bannerSeconds", &CatchFeedback::bannerSeconds, kDuration)
        .Field("arrow", &CatchFeedback::arrow)
        .Field("arrowMargin", &CatchFeedback::arrowMargin, engine::data::Range{0, 10000, "a margin", "px"})
        .Field("flashSeconds", &CatchFeedback::flashSeconds, kDuration)
        .Field("shakeSeconds", &CatchFeedback::shakeSeconds, kDuration)
        .Field("shakeAmplitude", &CatchFeedback::shakeAmplitude, engine::data::Range{0, 5, "an amplitude", "m"})
        .Check([](const CatchFeedback& f, engine::data::Checker& c) {
            if (f.feedRows.size() > 3) c.Fail("/feedRows", "at most 3 rows");
            // Stricter than the ranges above, which admit 0: several of these durations are
            // divisors in the update methods. Writing the test as a negation makes NaN fail as
            // well.
            for (const auto& [value, field] :
                 {std::pair{f.feedSeconds, "/feedSeconds"}, std::pair{f.plusOneSeconds, "/plusOneSeconds"},
                  std::pair{f.bannerSeconds, "/bannerSeconds"}, std::pair{f.flashSeconds, "/flashSeconds"},
                  std::pair{f.shakeSeconds, "/shakeSeconds"}})
                if (!(value > 0.0f && value <= 10.0f)) c.Fail(field, "from above 0 to 10 seconds");
            if (!(f.shakeAmplitude >= 0.0f && f.shakeAmplitude <= 2.0f))
                c.Fail("/shakeAmplitude", "from 0 to 2 metres");
            if (!(f.arrowMargin >= 0.0f)) c.Fail("/arrowMargin", "0 or more canvas units");
        });
}

void CatchFeedback::OnStart() {
    auto& events = world().System<CatchEvents>();
    caught_ = events.Caught.Subscribe([this](engine::SceneObject& t, engine::SceneObject& v) { OnCaught(t, v); });
    knockedOut_ = events.KnockedOut.Subscribe([this](engine::SceneObject& v) { OnKnockedOut(v); });
    crown_ = events.CrownTaken.Subscribe([this](engine::SceneObject& l) { OnCrownTaken(l); });
    // One slot for each "+1" object; slot i drives plusOnes[i], so the two lists must keep the
    // same length.
    rising_.resize(plusOnes.size());
    plusOneLabels_.clear();
    // An entry is added even when the object or its label is absent, which keeps the indices in
    // step with plusOnes.
    for (auto& o : plusOnes)
        plusOneLabels_.push_back(engine::HandleTo(o ? o->GetComponent<engine::ui::Label>() : nullptr));
    for (auto& row : feedRows)
        if (engine::ui::Label* l = row.get()) {
            l->ReserveText(kTextBytes);
            l->SetColor(engine::Color::Clear());
        }
    if (engine::ui::Label* b = banner.get()) {
        b->ReserveText(kTextBytes);
        // Hides the banner through alpha alone, since its designer colour is read back from the
        // label later. The feed rows can be cleared outright because UpdateFeed sets their whole
        // colour.
        b->SetColor(WithAlpha(b->color(), 0.0f));
    }
    if (engine::ui::Label* a = arrow.get()) {
        a->ReserveText(kTextBytes);
        a->SetColor(WithAlpha(a->color(), 0.0f));
    }
    for (auto& p : plusOnes)
        if (engine::SceneObject* o = p.get())
            if (auto* l = o->GetComponent<engine::ui::Label>()) l->SetColor(WithAlpha(l->color(), 0.0f));
}

void CatchFeedback::OnDestroyed() {
    if (auto* events = world().FindSystem<CatchEvents>()) {
        events->Caught.Unsubscribe(caught_);
        events->KnockedOut.Unsubscribe(knockedOut_);
        events->CrownTaken.Unsubscribe(crown_);
    }
}

bool CatchFeedback::MotionEffects() const {
    if (CurrentPlayerSettings().reducedMotion) return false;
    const auto settings = MatchSettings();
    // Without match settings the effects are on; the player's reduced motion has already had its
    // say.
    return !settings || settings->MotionEffects;
}

void CatchFeedback::OnCaught(engine::SceneObject& thrower, engine::SceneObject& victim) {
    const bool playerThrew = thrower.CompareTag(kPlayerTag), playerCaught = victim.CompareTag(kPlayerTag);
    // The feed: the newest line on top.
    std::rotate(feed_.rbegin(), feed_.rbegin() + 1, feed_.rend());
    // The rotation brought the oldest line to the front, where it is overwritten: A, B, C became
    // C, A, B, and C's place takes the new text.
    FeedLine& line = feed_.front();
    const std::string_view a = NameOf(thrower), b = NameOf(victim);
    // The precision bounds the read, as a view need not end in a null. Two names of 40 bytes and
    // the words between them come to 88 bytes before the terminator.
    std::snprintf(line.text.data(), line.text.size(), "%.*s hooked %.*s", int(std::min<std::size_t>(a.size(), 40)),
                  a.data(), int(std::min<std::size_t>(b.size(), 40)), b.data());
    line.age = 0.0f;
    line.player = playerThrew || playerCaught;
    // All lines have moved down by one, so UpdateFeed must assign every row's text again.
    feedDirty_ = true;

    // Takes the first slot that is empty or already holds this victim. An empty handle counts as
    // free, and with no such slot the catch is not recorded and earns no "+1".
    for (Drag& d : drags_)
        if (!d.victim || d.victim.get() == &victim) {
            d = {thrower.handle(), victim.handle()};
            break;
        }
    if (playerCaught) catcher_ = thrower.handle();
    // The feed, the drag record and the arrow's target are set before this point, so they work
    // without motion effects; the shake and the flash do not start.
    if (!MotionEffects()) return;
    if (playerThrew || playerCaught) shakeAge_ = 0.0f;
    if (const HookVictim* v = HookVictim::On(victim))
        if (engine::SceneObject* body = v->RootGO.get())
            if (auto* renderer = v->bodyRenderer()) {
                // Slots are used in turn, so when all are busy the one started longest ago gives
                // way.
                Flash& f = flashes_[nextFlash_++ % flashes_.size()];
                if (f.renderer && f.body) f.renderer->color = glm::vec4(1.0f);  // a flash cut short ends
                f = {renderer, body->handle(), 0.0f};
            }
}

void CatchFeedback::OnKnockedOut(engine::SceneObject& victim) {
    if (victim.CompareTag(kPlayerTag)) catcher_ = {};
    for (Drag& d : drags_) {
        if (d.victim.get() != &victim) continue;
        // The pairing stored by OnCaught tells whom to credit. The test for an empty list also
        // guards the modulo below against a zero size.
        if (engine::SceneObject* thrower = d.thrower.get(); thrower && !rising_.empty()) {
            Rising& r = rising_[nextRising_++ % rising_.size()];
            r = {thrower->handle(), 0.0f};
        }
        // Frees the slot for a later catch and prevents a second "+1" for the same one.
        d = {};
    }
}

void CatchFeedback::OnCrownTaken(engine::SceneObject& leader) {
    engine::ui::Label* b = banner.get();
    if (!b) return;
    char text[kTextBytes];
    const std::string_view name = NameOf(leader);
    if (leader.CompareTag(kPlayerTag))
        std::snprintf(text, sizeof text, "You take the crown!");
    else
        std::snprintf(text, sizeof text, "%.*s takes the crown!", int(std::min<std::size_t>(name.size(), 40)),
                      name.data());
    b->AssignText(text);
    // Starts the banner's life again, even if an earlier one is still showing.
    bannerAge_ = 0.0f;
}

void CatchFeedback::OnFrame() {
    // The rig moves the camera from where it really is, never from a shaken place.
    if (shake_ != glm::vec3(0.0f))
        if (engine::render::Camera* camera = engine::render::Camera::Main(world()))
            camera->placement().SetPosition(camera->placement().position() - shake_);
    // Cleared so that the same offset is not taken off twice; UpdateShake sets a new one while the
    // shake lasts.
    shake_ = glm::vec3(0.0f);
}

void CatchFeedback::OnLateFrame() {
    const float dt = world().clock().deltaTime;
    UpdateFeed(dt);
    UpdateRising(dt);
    UpdateFlashes(dt);
    UpdateArrow();
    if (engine::ui::Label* b = banner.get()) {
        // Starts from alpha 1 because the label's current alpha may be 0, which WithAlpha could
        // not raise.
        b->SetColor(WithAlpha(engine::Color{b->color().r, b->color().g, b->color().b, 1.0f},
                              BannerAlpha(bannerAge_, bannerSeconds)));
        bannerAge_ += dt;
    }
    // Comes after UpdateArrow, so the arrow's direction is worked out before this frame's offset
    // is added to the camera.
    UpdateShake(dt);
}

void CatchFeedback::UpdateFeed(float dt) {
    for (std::size_t i = 0; i < feedRows.size() && i < feed_.size(); ++i) {
        engine::ui::Label* row = feedRows[i].get();
        if (!row) continue;
        const FeedLine& line = feed_[i];
        // Text is assigned only after a new catch, whereas the colour below is set each frame to
        // carry the fade.
        if (feedDirty_) row->AssignText(std::string_view(line.text.data()));
        row->SetColor(WithAlpha(line.player ? playerLineColor : lineColor, FadeOut(line.age, feedSeconds)));
    }
    feedDirty_ = false;
    for (FeedLine& line : feed_) line.age += dt;
}

void CatchFeedback::UpdateRising(float dt) {
    for (std::size_t i = 0; i < rising_.size(); ++i) {
        engine::SceneObject* label = plusOnes[i].get();
        Rising& r = rising_[i];
        if (!label) continue;
        engine::ui::Label* text = i < plusOneLabels_.size() ? plusOneLabels_[i].get() : nullptr;
        engine::SceneObject* over = r.over.get();
        if (!text) continue;
        const float u = r.age / plusOneSeconds;
        // Hides the label once its time is up or its character is gone. The alpha test avoids
        // setting the colour again on later frames.
        if (!over || u >= 1.0f) {
            if (text->color().a > 0.0f) text->SetColor(WithAlpha(text->color(), 0.0f));
            continue;
        }
        // Reduced motion: the "+1" drifts up a little instead of springing up.
        const float reach = CurrentPlayerSettings().reducedMotion ? plusOneRise * kReducedRise : plusOneRise;
        // Fast at first, then slowing: halfway through its life the label has covered 0.75 of the
        // reach.
        const float rise = reach * (1.0f - (1.0f - u) * (1.0f - u));
        label->placement().SetPosition(over->placement().position() + glm::vec3(0, plusOneHeight + rise, 0));
        engine::Color c = text->color();
        // Set directly, because OnStart left the alpha at 0. It falls slowly at first, to 0.75 at
        // half the life.
        c.a = 1.0f - u * u;
        text->SetColor(c);
        r.age += dt;
    }
}

void CatchFeedback::UpdateFlashes(float dt) {
    for (Flash& f : flashes_) {
        if (!f.renderer) continue;
        // With the body gone, the renderer is forgotten without being touched.
        if (!f.body) {
            f.renderer = nullptr;
            continue;
        }
        const float u = f.age / flashSeconds;
        // The colour factor starts at 3.5, is 2.25 halfway and ends at 1.
        const float white = u < 1.0f ? 2.5f * (1.0f - u) : 0.0f;
        f.renderer->color = glm::vec4(glm::vec3(1.0f + white), 1.0f);
        // Released only after the line above has written plain white, so no leftover brightness
        // stays on the body.
        if (u >= 1.0f) f.renderer = nullptr;
        f.age += dt;
    }
}

void CatchFeedback::UpdateArrow() {
    engine::ui::Label* label = arrow.get();
    if (!label) return;
    engine::SceneObject* catcher = catcher_.get();
    engine::render::Camera* camera = engine::render::Camera::Main(world());
    auto* ui = world().FindSystem<engine::ui::UiSystem>();
    // The two lookups are repeated until the label's rectangle is found, then kept.
    if (!arrowRect_) {
        arrowRect_ = engine::HandleTo(label->GetComponent<engine::ui::UiRect>());
        arrowCanvas_ = engine::HandleTo(label->object().GetComponentInParent<engine::ui::Canvas>());
    }
    engine::ui::UiRect* rect = arrowRect_.get();
    if (!catcher || !camera || !ui || !rect) {
        if (label->color().a > 0.0f) label->SetColor(WithAlpha(label->color(), 0.0f));
        return;
    }
    const glm::vec2 screen = ui->screenSize();
    // The arrow's layer fills the safe area: it points from the safe area's middle and stops
    // at its edge, clear of a phone's notch.
    const engine::ui::Rect safe = ui->safeRect();
    const glm::vec3 p = camera->View().WorldToScreen(catcher->placement().position(), screen);
    glm::vec2 dir = glm::vec2(p.x, p.y) - safe.center();
    // A point behind the viewer projects to the opposite side, so the direction is turned round.
    if (p.z <= 0.0f) dir = -dir;  // behind the camera
    // A catcher at the very middle gives no usable direction; the arrow then points up.
    if (glm::length(dir) < 1e-3f) dir = {0.0f, 1.0f};
    // To the edge of the screen, `arrowMargin` inside it, along the way to the catcher.
    const engine::ui::Canvas* canvas = arrowCanvas_.get();
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    // Converts pixels to canvas units before taking off the margin. A safe area of 1920 by 1080 at
    // scale 2 with a margin of 60 leaves 420 by 210.
    const glm::vec2 half = safe.size * 0.5f / scale - glm::vec2(arrowMargin);
    const glm::vec2 d = dir / scale;
    // The smaller factor is the edge reached first. For d = (300, 100) and the half size (420,
    // 210) the factors are 1.4 and 2.1, so the arrow lands at (420, 140). The huge value takes an
    // axis with almost no movement out of the choice.
    const float t = std::min(std::abs(d.x) > 1e-3f ? half.x / std::abs(d.x) : 1e9f,
                             std::abs(d.y) > 1e-3f ? half.y / std::abs(d.y) : 1e9f);
    // A margin wider than half the area makes the factor negative; the clamp keeps the arrow in
    // the middle instead of sending it to the opposite side.
    rect->SetAnchoredPosition(d * std::max(0.0f, t));
    const float angle = std::atan2(dir.y, dir.x);
    // Rounds to the nearest eighth of a turn, then wraps negatives into 0 to 7: straight down is
    // -2, which becomes 6, the down arrow.
    const int sector = (int(std::lround(angle / (kPi / 4.0f))) % 8 + 8) % 8;
    char text[kTextBytes];
    const std::string_view name = NameOf(*catcher);
    std::snprintf(text, sizeof text, "%.*s\n%.*s", int(kArrows[std::size_t(sector)].size()),
                  kArrows[std::size_t(sector)].data(), int(std::min<std::size_t>(name.size(), 40)), name.data());
    label->AssignText(text);
    engine::Color shown = label->color();
    // Written directly, since hiding the arrow leaves its alpha at 0.
    shown.a = 1.0f;
    label->SetColor(shown);
}

void CatchFeedback::UpdateShake(float dt) {
    if (shakeAge_ >= shakeSeconds || !MotionEffects()) {
        // Parks the age far past the end, so a shake cut off by a settings change does not resume
        // when motion effects come back.
        shakeAge_ = 1e9f;
        return;
    }
    engine::render::Camera* camera = engine::render::Camera::Main(world());
    if (!camera) return;
    // A decaying wobble on two camera axes at unrelated rates, so it never reads as a pattern.
    const float u = shakeAge_ / shakeSeconds;
    // Falls with the square of the time left: halfway through, a quarter of the amplitude remains.
    const float strength = shakeAmplitude * (1.0f - u) * (1.0f - u);
    // With the factor of two pi, the 23 and 17 below are cycles per second.
    const float t = shakeAge_ * 2.0f * kPi;
    shake_ = strength * (std::sin(t * 23.0f) * camera->placement().right() +
                         std::sin(t * 17.0f + 1.3f) * camera->placement().up());
    // Adds exactly the offset kept in shake_, which is what OnFrame subtracts.
    camera->placement().SetPosition(camera->placement().position() + shake_);
    shakeAge_ += dt;
}
