/*
 * Registers the component types with the data registry, then adds the scene checks that need a
 * canvas around certain elements.
 */
#include "engine/ui/register_ui_types.h"

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_requirement.h"
#include "engine/ui/graphic.h"
#include "engine/ui/opacity.h"
#include "engine/ui/row_stack.h"
#include "engine/ui/ui_rect.h"

namespace engine::ui {

void RegisterUiTypes(data::Registry& r) {
    UiRect::RegisterType(r);
    Canvas::RegisterType(r);
    Image::RegisterType(r);
    Label::RegisterType(r);
    Button::RegisterType(r);
    Opacity::RegisterType(r);
    RowStack::RegisterType(r);
    // Label gets no such check, because a label outside every canvas is valid and is drawn in the
    // world.
    RequireCanvas<Image>(r, "Image");
    RequireCanvas<Button>(r, "Button");
}

std::string ObjectPath(const SceneObject& object) {
    std::string path = object.name();
    // Walks up the parents, putting each name in front: "Knob", then "Panel/Knob", then
    // "Canvas/Panel/Knob".
    for (const Placement* p = object.placement().parent(); p; p = p->parent()) path = p->object().name() + "/" + path;
    return path;
}

}  // namespace engine::ui
