#include "register_types.h"

void RegisterAllTypes(engine::data::Registry& registry) {
    (void)registry;  // each subsystem adds its registration call here
}
