#include "engine/ui/register_ui_types.h"

#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_rect.h"

namespace engine::ui {

void RegisterUiTypes(data::Registry& r) {
    UiRect::RegisterType(r);
    Canvas::RegisterType(r);
    Image::RegisterType(r);
    Label::RegisterType(r);
}

}  // namespace engine::ui
