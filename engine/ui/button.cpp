/*
 * Reads a button's click bindings from JSON and runs them when a pointer is released over the
 * button. Reading resolves the component type and operation by name at once, but registers the
 * object path as a reference, whose callback later fills in the binding's target. At run time a
 * release inside the rectangle leads to Click, which notifies the UI system, then the button's own
 * onClick, then the bindings in order.
 */
#include "engine/ui/button.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/conversions.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

namespace engine::data {

template <>
struct Codec<ui::ClickBinding> {
    static std::string Expected() { return "a binding { \"object\": path, \"component\": type, \"operation\": name }"; }
    static bool Read(const Json& j, ui::ClickBinding& out, ReadContext& ctx) {
        if (!j.is_object()) return ctx.Fail(Expected(), j);
        // Unknown keys are rejected first, so a misspelt "operaton" is reported as an unknown
        // field and not as a missing operation.
        for (auto& [key, value] : j.items())
            if (key != "object" && key != "component" && key != "operation") {
                ReadContext::Scope s(ctx, key);
                return ctx.FailMessage(
                    "unknown field of a click binding; expected one of: object, component, operation");
            }
        // The component is read before the other two fields because the operation is looked up in
        // its type and the object is searched for it.
        const ComponentTypeInfo* type = nullptr;
        {
            ReadContext::Scope s(ctx, "component");
            const Json& name = j.contains("component") ? j["component"] : Json();
            if (!name.is_string()) return ctx.Fail("a component type name", name);
            type = ctx.registry().FindComponent(name.get<std::string>());
            if (!type) return ctx.Fail("a registered component type", name);
        }
        {
            ReadContext::Scope s(ctx, "operation");
            const Json& name = j.contains("operation") ? j["operation"] : Json();
            if (!name.is_string()) return ctx.Fail("an operation name", name);
            out.operation = type->FindOperation(name.get<std::string>());
            if (!out.operation)
                return ctx.Fail("an operation of " + type->name + " (one of: " + type->OperationList() + ")", name);
        }
        ReadContext::Scope s(ctx, "object");
        const Json& path = j.contains("object") ? j["object"] : Json();
        if (!path.is_string()) return ctx.Fail("a path to the object with the " + type->name, path);
        // The callback writes through this address, so the binding must not move or be destroyed
        // before the reference is resolved.
        ui::ClickBinding* field = &out;
        ctx.AddReference({ctx.pointer(), path.get<std::string>(), "an object with a " + type->name + " component",
                          [field, type](SceneObject& o) {
                              for (auto& c : o.components())
                                  if (std::type_index(typeid(*c)) == type->type) {
                                      field->target = HandleTo(*c);
                                      return true;
                                  }
                              return false;
                          },
                          [type](const Registry&) { return "a path to an object with a " + type->name; }});
        return true;
    }
};

}  // namespace engine::data

namespace engine::ui {

void Button::Click() {
    if (!interactable_) return;
    // A bound operation may replace the scene, which (outside a frame) destroys this button at
    // once: stop as soon as it is gone.
    const std::shared_ptr<Anchor> self = anchor();
    if (auto* ui = world().FindSystem<UiSystem>()) ui->buttonClicked.Invoke();
    onClick.Invoke();
    // The anchor is tested before bindings_, which belongs to the button and is gone once an
    // operation destroys it.
    for (std::size_t i = 0; self->alive && i < bindings_.size(); ++i) {
        // A copy, so the call does not depend on bindings_ staying unchanged. A binding without a
        // target is skipped and the next ones still run.
        const ClickBinding binding = bindings_[i];
        if (Component* target = binding.target.get()) (*binding.operation)(*target);
    }
}

void Button::OnPointerUp(const PointerEvent& e) {
    const UiRect* r = object().GetComponent<UiRect>();
    if (!r) return;
    const Canvas* c = r->canvas();
    if (RectangleContainsScreenPoint(*r, e.position, c ? c->conversionCamera() : nullptr)) Click();
}

void Button::RegisterType(data::Registry& r) {
    // The "onClick" data field fills bindings_, not the onClick member that Click invokes before
    // them.
    r.Component<Button>("Button").Field("interactable", &Button::interactable_).Field("onClick", &Button::bindings_);
}

}  // namespace engine::ui
