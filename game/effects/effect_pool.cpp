/*
 * Plays effects by reviving switched-off clones of the same template before making new ones.
 * KindOf finds or adds the record of a template, Play and Reserve work on that record's clones,
 * and the helpers above them decide whether a clone can be revived and put it back into its
 * template's state. Clones are held by handle, so destroyed ones are weeded out before the list is
 * used.
 */
#include "game/effects/effect_pool.h"

#include "engine/data/registry.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "game/effects/timed_deactivation.h"

#include <algorithm>
#include <typeindex>

namespace {

using engine::data::TemplateNode;

// Every component of the tree keeps its designer fields through play (see the header).
bool Reusable(const TemplateNode& node) {
    for (const auto& c : node.components) {
        // A component without a known type counts as void, which matches none of the three allowed
        // types, so its template is not pooled.
        const std::type_index type = c.type ? c.type->type : std::type_index(typeid(void));
        if (type != typeid(TimedDeactivation) && type != typeid(engine::render::MeshFilter) &&
            type != typeid(engine::render::MeshRenderer))
            return false;
    }
    return std::all_of(node.children.begin(), node.children.end(), Reusable);
}

bool SameShape(const engine::SceneObject& o, const TemplateNode& node) {
    const auto& children = o.placement().children();
    // Compares the number of children and components, not their types. The child counts must agree
    // before the loop below may index both lists with i.
    if (children.size() != node.children.size() || o.components().size() != node.components.size()) return false;
    for (std::size_t i = 0; i < children.size(); ++i)
        if (!SameShape(children[i]->object(), node.children[i])) return false;
    return true;
}

// The template's local pose and active flag on every object below the root.
void RestoreChildren(engine::SceneObject& o, const TemplateNode& node) {
    // Indexes the template's children without a check, so the clone must have passed SameShape
    // first, as Play ensures through Finished.
    const auto& children = o.placement().children();
    for (std::size_t i = 0; i < children.size(); ++i) {
        engine::SceneObject& child = children[i]->object();
        const TemplateNode& n = node.children[i];
        child.placement().SetLocalPosition(n.position);
        child.placement().SetLocalRotation(n.rotation);
        child.placement().SetLocalScale(n.scale);
        child.SetActive(n.active);
        RestoreChildren(child, n);
    }
}

bool Finished(const engine::SceneObject& o, const TemplateNode& root) {
    return !o.destroyRequested() && !o.activeSelf() && !o.placement().parent() && SameShape(o, root);
}

}  // namespace

EffectPool::Kind& EffectPool::KindOf(const std::shared_ptr<engine::data::Template>& effect) {
    for (Kind& k : kinds_)
        if (k.effect == effect) return k;
    // Whether a template can be pooled is worked out once, when it is first met. The returned
    // reference points into a vector, so adding another template may invalidate it.
    return kinds_.emplace_back(Kind{effect, Reusable(effect->root), 0, {}});
}

engine::SceneObject& EffectPool::Play(const std::shared_ptr<engine::data::Template>& effect,
                                      const glm::vec3& position) {
    Kind& kind = KindOf(effect);
    const glm::quat noRotation(1, 0, 0, 0);
    if (kind.reusable) {
        // Empty handles must go first, because the loop below dereferences each handle without a
        // test.
        std::erase_if(kind.clones, [](const engine::Handle<engine::SceneObject>& h) { return !h; });
        for (const auto& handle : kind.clones) {
            engine::SceneObject& clone = *handle;
            if (!Finished(clone, effect->root)) continue;
            RestoreChildren(clone, effect->root);
            clone.placement().SetLocalPosition(position);
            clone.placement().SetLocalRotation(noRotation);
            clone.placement().SetLocalScale(effect->root.scale);
            // Activation comes last: the enable handlers then start on a clone that already has
            // its pose and place.
            clone.SetActive(true);
            return clone;
        }
    }
    engine::SceneObject& clone = engine::data::Instantiate(world_, *effect, position, noRotation);
    clone.SetActive(true);
    if (kind.reusable) kind.clones.push_back(clone.handle());
    return clone;
}

void EffectPool::Reserve(const std::shared_ptr<engine::data::Template>& effect, std::size_t more) {
    Kind& kind = KindOf(effect);
    if (!kind.reusable) return;
    // Requests add up: after calls for 4 and 2 the target is 6, and with 5 live clones left the
    // loop below makes one more.
    kind.reserved += more;
    std::erase_if(kind.clones, [](const engine::Handle<engine::SceneObject>& h) { return !h; });
    kind.clones.reserve(kind.reserved);
    while (kind.clones.size() < kind.reserved) {
        engine::SceneObject& clone = engine::data::Instantiate(world_, *effect, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
        clone.SetActive(false);
        kind.clones.push_back(clone.handle());
    }
}

std::size_t EffectPool::CloneCount(const engine::data::Template& effect) const {
    // Looks the template up by address and skips empty handles, which stay in the list until the
    // next Play or Reserve.
    for (const Kind& k : kinds_)
        if (k.effect.get() == &effect)
            return static_cast<std::size_t>(
                std::count_if(k.clones.begin(), k.clones.end(), [](const auto& h) { return static_cast<bool>(h); }));
    return 0;
}

void PlayEffectAt(engine::World& world, const std::shared_ptr<engine::data::Template>& effect,
                  const glm::vec3& position) {
    if (!effect) return;
    world.System<EffectPool>().Play(effect, position);
}
