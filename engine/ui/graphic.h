#pragma once
// Graphics: what a renderer draws for a rectangle. Each sits on an object with a UiRect and is
// drawn over that rectangle's screen rectangle (UiRect::screenRect / ScreenCorners). Nothing
// here draws: the renderer walks UiSystem::CollectDrawList.

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/data/registry.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace engine::ui {

class UiRect;

class Graphic : public Component {
  public:
    const Color& color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    // Whether a pointer over this graphic hits its rectangle (and blocks what lies below).
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool v) { raycastTarget_ = v; }
    UiRect* rect() const;

  protected:
    Color color_ = Color::White();
    bool raycastTarget_ = true;
};

// The shape an image is drawn with.
enum class SpriteShape : std::int32_t {
    None = 0,         // a plain rectangle
    Circle = 1,       // a circle inscribed in the rectangle (centred, the shorter side across)
    RoundedRect = 2,  // corners rounded by `cornerRadius` canvas units
};

enum class ImageType : std::int32_t {
    Simple = 0,  // the whole rectangle
    Filled = 1,  // the left `fillAmount` fraction of the width (progress bars)
};

class Image : public Graphic {
  public:
    SpriteShape sprite() const { return sprite_; }
    void SetSprite(SpriteShape s) { sprite_ = s; }
    float cornerRadius() const { return cornerRadius_; }
    ImageType type() const { return type_; }
    void SetType(ImageType t) { type_ = t; }
    // 0 .. 1; values outside are clamped.
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);

    static void RegisterType(data::Registry& r);

  private:
    SpriteShape sprite_ = SpriteShape::None;
    float cornerRadius_ = 0.0f;
    ImageType type_ = ImageType::Simple;
    float fillAmount_ = 1.0f;
};

enum class TextAlignment : std::int32_t { Left = 0, Center = 1, Right = 2 };

// A label outside every canvas is a label in the world (a nick name over a character): it is
// drawn centred on the screen point of its object's world position, `fontSize` pixels high,
// under every canvas, and hidden while that point is behind the camera.
class Label : public Graphic {
  public:
    Label() { raycastTarget_ = false; }  // text does not catch pointers unless asked to
    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    // Copies `text` into the label's own storage: no allocation once it has room (ReserveText),
    // for labels rewritten during play.
    void AssignText(std::string_view text) { text_.assign(text); }
    void ReserveText(std::size_t bytes) { text_.reserve(bytes); }
    float fontSize() const { return fontSize_; }  // canvas units
    void SetFontSize(float size) { fontSize_ = size; }
    TextAlignment alignment() const { return alignment_; }
    // Drawn around the glyphs when its alpha is above 0, so the text reads on any colour.
    const Color& outline() const { return outline_; }
    void SetAlignment(TextAlignment a) { alignment_ = a; }

    static void RegisterType(data::Registry& r);

  protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

  private:
    std::string text_;
    Color outline_ = Color::Clear();
    float fontSize_ = 36.0f;
    TextAlignment alignment_ = TextAlignment::Center;
};

}  // namespace engine::ui
