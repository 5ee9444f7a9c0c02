/*
 * Checks a JSON object's top-level members against a list of known names and reports each stranger
 * at its own pointer, going on to the next.
 */
#include "engine/data/asset_reader.h"

namespace engine::data {

void RefuseUnknownKeys(const Json& j, std::initializer_list<std::string_view> known, std::string_view type,
                       ReadContext& ctx) {
    // Without this, an array's indexes would be reported as unknown fields.
    if (!j.is_object()) return;
    std::string list;
    for (auto k : known) list += (list.empty() ? "" : ", ") + std::string(k);
    for (auto& [k, v] : j.items()) {
        bool isKnown = false;
        for (auto n : known) isKnown = isKnown || n == k;
        if (isKnown) continue;
        ReadContext::Scope ks(ctx, k);
        ctx.FailMessage("unknown field of " + std::string(type) + "; expected one of: " + list);
    }
}

}  // namespace engine::data
