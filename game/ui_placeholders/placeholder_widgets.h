#pragma once
// Stand-ins for the user-interface layer's text label and image: they hold what a screen shows
// (a line of text; a colour and a fill amount) without drawing it. The leaderboard rows, the
// loading bar and the terms-of-service dialog are written against these two until the real
// widgets replace them; only the members below are used.

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/data/registry.h"

#include <string>

// One line of text.
class PlaceholderLabel : public engine::Component {
  public:
    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }

    static void RegisterType(engine::data::Registry& r);

  private:
    std::string text_;
};

// A coloured rectangle that can be drawn partly filled (progress bars), fill amount in 0..1.
class PlaceholderImage : public engine::Component {
  public:
    const engine::Color& color() const { return color_; }
    void SetColor(const engine::Color& c) { color_ = c; }
    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1.
    void SetFillAmount(float amount);

    static void RegisterType(engine::data::Registry& r);

  private:
    engine::Color color_ = engine::Color::White();
    float fillAmount_ = 1.0f;
};

void RegisterUiPlaceholderTypes(engine::data::Registry& r);
