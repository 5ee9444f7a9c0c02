#pragma once
// UiSystem: the user interface of one world. It knows the screen size, keeps the canvases,
// routes pointer events to rectangles in the input phase of the frame loop, keeps the
// per-frame input flags, and lists what a renderer draws.
//
// Routing. Posted events wait for the next input phase and are delivered there in posting
// order. A pointer-down goes to the topmost enabled rectangle under the pointer: among the
// rectangles of active objects whose UiRect is enabled and which carry an enabled raycast
// graphic (Image, or Label with raycastTarget) or an enabled pointer handler, the last one in
// draw order (canvases by sorting order, then each tree depth-first, children over parents,
// later siblings over earlier ones). The event then goes to the first enabled pointer handler
// on that object or its ancestors; when there is none the down is swallowed (the rectangle
// blocks what lies below). The handler that took a pointer's down gets that pointer's drags
// and its pointer-up, and nothing of other pointers. Ids and phases are the engine's own
// (engine/core/pointer.h), as the platform layer reports them.
//
// The primary pointer: the mouse, the keyboard's stick and the first finger (0) each play the
// one primary pointer (a phone's first finger, a desktop's mouse). A touch screen on a desktop
// can press two of them at once: whichever went down first holds the primary pointer until it
// lifts, and the others' events are dropped as they are posted (an observer never sees them).

#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/core/pointer.h"
#include "engine/core/world_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer.h"
#include "engine/ui/safe_area.h"
#include "engine/ui/ui_rect.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace engine::ui {

class Canvas;

// One thing to draw, in draw order. Positions are screen pixels (origin bottom-left, y up).
// Labels in the world (outside every canvas) come first, with `worldAnchored` set: the renderer
// places them at the screen point of `worldPoint` through its camera; their corners and
// rectangle are empty.
struct UiDrawItem {
    enum class Kind : std::uint8_t { Image, Label };
    Kind kind = Kind::Image;
    const Graphic* graphic = nullptr;
    std::array<glm::vec2, 4> corners{};  // bottom-left, top-left, top-right, bottom-right
    Rect screenRect;                     // bounding box of the corners
    Color color;
    int sortingOrder = 0;  // of the canvas
    // Images
    SpriteShape sprite = SpriteShape::None;
    ImageType imageType = ImageType::Simple;
    float fillAmount = 1.0f;
    float cornerRadiusPixels = 0.0f;
    // Labels
    const std::string* text = nullptr;
    float fontSizePixels = 0.0f;        // with the player's text size (UiSystem::textScale)
    float designFontSizePixels = 0.0f;  // as designed (100%): the least a label shrinks to fit its box
    TextAlignment alignment = TextAlignment::Center;
    Color outline = Color::Clear();
    bool worldAnchored = false;
    glm::vec3 worldPoint{0.0f};
};

// Sees the input that reaches the game from outside its frames (the platform layer, a pilot, a
// replay): every pointer event and key posted while no frame runs, in posting order. Events the
// game's own handlers post inside a frame are its own doing and are not shown.
class InputObserver {
  public:
    virtual ~InputObserver() = default;
    virtual void OnPointerPosted(const PointerInput& input) = 0;
    virtual void OnKeyPosted(char key) = 0;
};

class UiSystem final : public WorldSystem {
  public:
    explicit UiSystem(World& world);
    ~UiSystem() override;

    // Raised by every button's click, before its own listeners (the interface's click sound).
    Event<> buttonClicked;

    // Screen size in pixels (headless default: 1080 x 1920, a portrait phone).
    const glm::vec2& screenSize() const { return screenSize_; }
    void SetScreenSize(const glm::vec2& pixels);  // re-lays every canvas
    // The screen's safe area (safe_area.h): insets in pixels, none by default.
    const SafeInsets& safeInsets() const { return safeInsets_; }
    void SetSafeInsets(const SafeInsets& insets);  // re-lays every canvas
    Rect safeRect() const { return SafeRect(screenSize_, safeInsets_); }
    // The player's text size: every label is drawn this many times its designed size (1, 1.25,
    // 1.5), shrinking back towards it where its box is too narrow (text_layout.h).
    float textScale() const { return textScale_; }
    void SetTextScale(float scale) { textScale_ = scale > 0.0f ? scale : 1.0f; }

    // ---- input (from the platform layer or tests) ----
    // Dropped at once when it is a primary pointer's and another primary pointer is down (above).
    void PostPointer(const PointerInput& input);
    void PointerDown(int pointerId, const glm::vec2& screen) { PostPointer({PointerPhase::Down, pointerId, screen}); }
    void PointerMove(int pointerId, const glm::vec2& screen) { PostPointer({PointerPhase::Move, pointerId, screen}); }
    void PointerUp(int pointerId, const glm::vec2& screen) { PostPointer({PointerPhase::Up, pointerId, screen}); }
    // A key went down (ASCII code; digits are '0'..'9').
    void PostKeyDown(char key);
    // Delivers everything posted so far at once (the input phase does this every frame).
    void DispatchPosted();
    // One observer at a time (null: none); it must outlive its registration.
    void SetInputObserver(InputObserver* observer) { observer_ = observer; }
    InputObserver* inputObserver() const { return observer_; }

    // Whether a pointer id plays the primary pointer (the mouse, the keyboard's stick, finger 0).
    static bool IsPrimary(int pointerId) {
        return pointerId == 0 || pointerId == kMousePointer || pointerId == kKeyboardPointer;
    }

    // ---- per-frame flags, set in the input phase from the events it delivered ----
    bool primaryPressBegan() const { return primaryPressBegan_; }
    bool keyDown(char key) const;

    // The topmost enabled rectangle under a screen point, as routing sees it, or null.
    UiRect* RaycastTop(const glm::vec2& screen) const;
    // Whether a pointer is currently held (down delivered, no up yet).
    bool IsPointerHeld(int pointerId) const;

    // Labels in the world, then every graphic of active objects under the canvases, in draw order. `out` is cleared and
    // refilled (its storage is kept, so a steady frame allocates nothing).
    void CollectDrawList(std::vector<UiDrawItem>& out) const;

    const std::vector<Canvas*>& canvases() const { return canvases_; }

    void OnInputPhase() override;

    // ---- used by Canvas ----
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    // ---- used by Label: enabled labels, in the order they were enabled ----
    void AddLabel(Label& label);
    void RemoveLabel(Label& label);

  private:
    using Posted = PointerInput;
    struct Held {
        int pointerId = kNoPointer;
        Handle<Component> handler;  // empty: swallowed (no handler), still held
        PointerHandler* target = nullptr;
        glm::vec2 pressPosition{0.0f};
        glm::vec2 lastPosition{0.0f};
    };
    // Whether a posted input may go on (the primary pointer's one holder, above).
    bool PassesPrimary(const PointerInput& input);
    void Deliver(const Posted& e);
    Held* FindHeld(int pointerId);
    const Held* FindHeld(int pointerId) const;
    const std::vector<Canvas*>& SortedCanvases() const;  // draw order; reuses its storage

    World* world_;
    glm::vec2 screenSize_{1080.0f, 1920.0f};
    SafeInsets safeInsets_;
    float textScale_ = 1.0f;
    std::vector<Canvas*> canvases_;  // creation order
    std::vector<Label*> labels_;
    mutable std::vector<Canvas*> sorted_;
    std::vector<Posted> posted_;
    std::vector<Posted> delivering_;
    std::vector<Held> held_;
    std::vector<char> postedKeys_;
    std::bitset<128> keysDown_;
    int primaryHolder_ = kNoPointer;  // the primary pointer's id while one is down
    bool primaryPressBegan_ = false;
    bool dispatching_ = false;
    InputObserver* observer_ = nullptr;
};

}  // namespace engine::ui
