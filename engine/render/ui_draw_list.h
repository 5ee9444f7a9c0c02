#pragma once
// UiDrawList: the user interface of one frame as flat shapes and text, drawn over the 3D scene
// in the order added. Coordinates are drawable pixels, origin at the bottom-left corner, so the
// user-interface layer applies its canvas scale before adding. Storage is reused from frame to
// frame: a steady-state frame allocates nothing.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace engine::render {

enum class UiShape { Rectangle, RoundedRectangle, Circle };
// How `fillAmount` cuts a shape: horizontal grows from the left, vertical from the bottom,
// radial clockwise from the top.
enum class UiFill { None, Horizontal, Vertical, Radial };
enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Bottom, Middle, Top };

struct UiQuad {
    glm::vec2 min{0.0f}, max{0.0f};
    glm::vec4 color{1.0f};
    UiShape shape = UiShape::Rectangle;
    float cornerRadius = 0.0f;  // pixels, RoundedRectangle only
    UiFill fill = UiFill::None;
    float fillAmount = 1.0f;  // 0..1
};

struct UiText {
    std::size_t textOffset = 0, textLength = 0;  // into the list's text buffer (UTF-8)
    glm::vec2 min{0.0f}, max{0.0f};              // the box the text is aligned in
    float pixelHeight = 24.0f;                   // font size in pixels
    float designPixelHeight = 0.0f;              // the size it shrinks to at least to fit its box (0: never shrinks)
    glm::vec4 color{1.0f};
    glm::vec4 outline{0.0f};  // drawn around the glyphs first when its alpha is above 0, faded with `color`
    TextAlign align = TextAlign::Center;
    TextVAlign valign = TextVAlign::Middle;
    bool worldAnchored = false;  // min = screen point computed from a world point
    glm::vec3 worldPoint{0.0f};
};

class UiDrawList {
  public:
    struct Item {
        enum class Kind { Quad, Text } kind;
        std::size_t index;
    };

    void Clear() {
        quads_.clear();
        texts_.clear();
        items_.clear();
        chars_.clear();
    }
    void AddQuad(const UiQuad& quad) {
        items_.push_back({Item::Kind::Quad, quads_.size()});
        quads_.push_back(quad);
    }
    // Text aligned inside the box [min, max].
    void AddText(std::string_view text, glm::vec2 min, glm::vec2 max, float pixelHeight, glm::vec4 color,
                 TextAlign align = TextAlign::Center, TextVAlign valign = TextVAlign::Middle,
                 glm::vec4 outline = glm::vec4(0.0f), float designPixelHeight = 0.0f) {
        UiText t;
        t.textOffset = chars_.size();
        t.textLength = text.size();
        chars_.append(text);
        t.min = min;
        t.max = max;
        t.pixelHeight = pixelHeight;
        t.designPixelHeight = designPixelHeight;
        t.color = color;
        t.outline = outline;
        t.align = align;
        t.valign = valign;
        items_.push_back({Item::Kind::Text, texts_.size()});
        texts_.push_back(t);
    }
    // Text centred on the screen point of a world point (nick names over characters); hidden
    // when the point is behind the camera.
    void AddWorldText(std::string_view text, const glm::vec3& world, float pixelHeight, glm::vec4 color,
                      glm::vec4 outline = glm::vec4(0.0f)) {
        AddText(text, {0, 0}, {0, 0}, pixelHeight, color, TextAlign::Center, TextVAlign::Middle, outline);
        texts_.back().worldAnchored = true;
        texts_.back().worldPoint = world;
    }

    const std::vector<Item>& items() const { return items_; }
    const UiQuad& quad(std::size_t i) const { return quads_[i]; }
    const UiText& text(std::size_t i) const { return texts_[i]; }
    std::string_view chars(const UiText& t) const {
        return std::string_view(chars_).substr(t.textOffset, t.textLength);
    }
    bool empty() const { return items_.empty(); }

  private:
    std::vector<UiQuad> quads_;
    std::vector<UiText> texts_;
    std::vector<Item> items_;
    std::string chars_;
};

}  // namespace engine::render
