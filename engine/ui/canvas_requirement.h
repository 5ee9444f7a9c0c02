#pragma once
// RequireCanvas<T>(registry, "Image"): a scene whose objects carry a T (or a type derived from
// it) outside every canvas is refused at load. Such an element has nothing to lay it out, draw
// it or convert pointer positions for it, so it would silently do nothing in the game.
// Templates are not checked: they may be built under a canvas at run time.

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/ui/canvas.h"

#include <string>

namespace engine::ui {

// "Canvas/Panel/Knob": the object's names from its root, for error lines.
std::string ObjectPath(const SceneObject& object);

template <class T>
void RequireCanvas(data::Registry& r, const std::string& componentType) {
    r.AddSceneCheck(componentType + " inside a canvas", [componentType](World& built, data::ReadContext& ctx) {
        for (const T* element : built.FindObjectsOfType<T>(/*includeInactive=*/true))
            if (!element->object().template GetComponentInParent<Canvas>())
                ctx.FailMessage("expected the " + componentType + " on \"" + ObjectPath(element->object()) +
                                "\" inside a canvas (on an object at or below one with a Canvas component)");
    });
}

}  // namespace engine::ui
