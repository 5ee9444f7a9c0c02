#pragma once
// RectReference: a designer reference to a UI rectangle that must be given (not left out, not
// null), optionally of non-zero width and height. The size is checked when the reference is
// bound at load, once every object of the template or scene and its fields exist, so a bad
// rectangle is a data error naming the field, not a failure at run time.
//
//   engine::ui::RectReference<engine::ui::RectNeeds::NonZeroSize> background;

#include "engine/data/codecs.h"
#include "engine/ui/ui_rect.h"

#include <string>

namespace engine::ui {

enum class RectNeeds { Any, NonZeroSize };

template <RectNeeds Needs = RectNeeds::Any>
struct RectReference : Handle<UiRect> {
    using Handle<UiRect>::Handle;
    RectReference() = default;
    RectReference(const Handle<UiRect>& h) : Handle<UiRect>(h) {}
    bool given = false;  // the data named a rectangle (set while reading, before binding)
};

}  // namespace engine::ui

namespace engine::data {

template <engine::ui::RectNeeds Needs>
struct Codec<engine::ui::RectReference<Needs>> {
    static std::string Expected() {
        return Needs == engine::ui::RectNeeds::NonZeroSize
                   ? "a path to an object with a UiRect of non-zero width and height"
                   : "a path to an object with a UiRect";
    }
    static bool Read(const Json& j, engine::ui::RectReference<Needs>& out, ReadContext& ctx) {
        if (!j.is_string()) return ctx.Fail(Expected(), j);
        out.given = true;
        auto* field = &out;
        ctx.AddReference({ctx.pointer(),
                          j.get<std::string>(),
                          Expected().substr(10),
                          [field](SceneObject& o) {
                              auto* r = o.GetComponent<engine::ui::UiRect>();
                              if (!r) return false;
                              if (Needs == engine::ui::RectNeeds::NonZeroSize) {
                                  const glm::vec2 s = r->size();
                                  if (!(s.x > 0.0f && s.y > 0.0f)) return false;
                              }
                              static_cast<Handle<engine::ui::UiRect>&>(*field) = HandleTo(*r);
                              return true;
                          },
                          {}});
        return true;
    }
};

}  // namespace engine::data
