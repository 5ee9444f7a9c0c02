/*
 * Implements the parts of Component that need the full World type, mostly by forwarding to the
 * world, its routine scheduler and its clock. The component itself keeps only flags and its
 * anchor.
 */
#include "engine/core/component.h"

#include "engine/core/world.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

namespace engine {

// Handles share the anchor, which can outlive the component; clearing the flag is how they learn
// it is gone.
Component::~Component() { anchor_->alive = false; }

Placement& Component::placement() const { return object_->placement(); }
World& Component::world() const { return object_->world(); }

bool Component::isActiveAndEnabled() const { return enabled_ && !dying_ && object_->activeInHierarchy(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is already stored, so a change on an inactive object is remembered without running
    // any handler.
    if (!object_->activeInHierarchy()) return;
    if (enabled)
        world().RunEnable(*this);
    else
        world().RunDisable(*this, /*stopRoutines=*/false);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // Once destruction is requested, no new routine starts and the caller gets an empty handle.
    if (dying_) return {};
    return world().routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& routine) {
    world().routines().Stop(routine);
    routine = {};
}

void Component::StopRoutines() { world().routines().StopAll(*this); }

bool Component::IsRoutineRunning(RoutineHandle routine) const { return world().routines().IsRunning(routine); }

void Component::CallLater(float seconds, std::function<void()> fn) {
    const Clock& c = world().clock();
    // The due time is absolute game time: 0.5 s asked at 10.0 is due at 10.5.
    world().ScheduleCall(*this, c.time + static_cast<double>(seconds), std::move(fn));
}

void Component::CancelCalls() { world().CancelCalls(*this); }

std::string Component::typeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    // Keeps what follows the last "::", so "engine::Camera" gives "Camera".
    const auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace engine
