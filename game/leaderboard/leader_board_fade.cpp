/*
 * Each late frame projects the characters' boxes to the screen, tests them against the board's
 * rectangle and moves the board's opacity one step towards its target. Start prepares the opacity
 * and the handles that the frame handler uses. Characters are held by handle, so one that has gone
 * or is inactive is skipped rather than looked up again.
 */
#include "game/leaderboard/leader_board_fade.h"

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/opacity.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

#include <algorithm>

namespace {

constexpr const char* kCharacterTags[] = {"Player", "Enemy", "Allies"};

}  // namespace

void LeaderBoardFade::OnStart() {
    engine::ui::Opacity* opacity = GetComponent<engine::ui::Opacity>();
    if (!opacity) opacity = &object().AddComponent<engine::ui::Opacity>();
    opacity_ = engine::HandleTo(opacity);
    board_ = engine::HandleTo(GetComponent<engine::ui::UiRect>());
    // Reserves the full cap up front, so filling the list later does not reallocate it.
    characters_.reserve(kMaxCharacters);
}

void LeaderBoardFade::FindCharacters() {
    characters_.clear();
    for (const char* tag : kCharacterTags)
        for (engine::SceneObject* o : world().FindObjectsWithTag(tag))
            if (characters_.size() < kMaxCharacters) characters_.push_back(o->handle());
}

bool LeaderBoardFade::AnyoneUnder(const engine::ui::Rect& board) const {
    const engine::render::Camera* camera = engine::render::Camera::Main(world());
    const auto* ui = world().FindSystem<engine::ui::UiSystem>();
    if (!camera || !ui) return false;
    const engine::render::CameraView view = camera->View();
    const glm::vec2 screen = ui->screenSize();
    // Built once per call and shared by both projections of every character.
    const glm::mat4 viewProjection = view.Projection(screen.x / screen.y) * view.View();
    for (const engine::Handle<engine::SceneObject>& h : characters_) {
        const engine::SceneObject* o = h.get();
        if (!o || !o->activeInHierarchy()) continue;
        const glm::vec3 feet = o->placement().position();
        using engine::render::CameraView;
        const glm::vec3 lo = CameraView::WorldToScreen(viewProjection, feet, screen);
        const glm::vec3 hi =
            CameraView::WorldToScreen(viewProjection, feet + glm::vec3(0.0f, CharacterHeight, 0.0f), screen);
        // Skips a character unless both feet and head have a positive depth, since a box cannot be
        // built from a point that is not in front of the camera.
        if (lo.z <= 0.0f || hi.z <= 0.0f) continue;
        // A quarter of the on-screen height goes to each side: a character 200 pixels tall gets 50
        // left and 50 right, so a box 100 wide.
        const float halfWidth = std::abs(hi.y - lo.y) * 0.25f;
        const glm::vec2 min{std::min(lo.x, hi.x) - halfWidth, std::min(lo.y, hi.y)};
        const glm::vec2 max{std::max(lo.x, hi.x) + halfWidth, std::max(lo.y, hi.y)};
        // The comparisons are strict, so a box that only touches the board's edge does not count
        // as under it.
        if (min.x < board.max().x && max.x > board.min.x && min.y < board.max().y && max.y > board.min.y) return true;
    }
    return false;
}

void LeaderBoardFade::OnLateFrame() {
    // Characters register with the leaderboard as the level is built; look for them once they
    // are there (a scan allocates, so it is not repeated every frame).
    if (characters_.empty()) FindCharacters();
    const engine::ui::UiRect* board = board_.get();
    // Cleared first, so a missing or inactive board counts as uncovered and its opacity heads back
    // to 1.
    covered_ = false;
    if (board && board->object().activeInHierarchy()) {
        // The HUD is an overlay: its world corners are screen pixels (no canvas lookup per frame).
        const auto corners = board->WorldCorners();
        // Corners 0 and 2 are used as a diagonal; taking min and max makes the rectangle
        // independent of which of them is lower or further left.
        const glm::vec2 lo = glm::min(glm::vec2(corners[0]), glm::vec2(corners[2]));
        const glm::vec2 hi = glm::max(glm::vec2(corners[0]), glm::vec2(corners[2]));
        covered_ = AnyoneUnder({lo, hi - lo});
    }
    if (engine::ui::Opacity* opacity = opacity_.get()) {
        const float target = covered_ ? CoveredAlpha : 1.0f;
        // The step is a share of the full 0 to 1 range: at FadeSeconds 0.2 and a frame of 0.02 s
        // it is 0.1, so going from 1 to 0.35 takes 7 frames. A duration of 0 gives a step of 1,
        // which reaches the target at once and avoids dividing by zero.
        const float step = FadeSeconds > 0.0f ? world().clock().deltaTime / FadeSeconds : 1.0f;
        const float now = opacity->alpha();
        // min and max stop the last step at the target, so the opacity does not swing around it.
        opacity->SetAlpha(now < target ? std::min(target, now + step) : std::max(target, now - step));
    }
}

void LeaderBoardFade::RegisterType(engine::data::Registry& r) {
    r.Component<LeaderBoardFade>("LeaderBoardFade")
        .Field("CoveredAlpha", &LeaderBoardFade::CoveredAlpha, engine::data::Range{0, 1, "an opacity"})
        .Field("FadeSeconds", &LeaderBoardFade::FadeSeconds, engine::data::Range{0, 10, "a duration", "s"})
        .Field("CharacterHeight", &LeaderBoardFade::CharacterHeight,
               engine::data::Range{0.1, 10, "a character's height", "m"});
}
