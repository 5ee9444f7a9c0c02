#pragma once
// Builds template/scene node trees into a world: objects, components, fields, references.
// Shared by instantiation and by validation (which builds into a world without handlers), so
// that whatever validation accepts, building accepts too. Internal to engine/data.

#include "engine/data/asset_database.h"

namespace engine::data {

// Builds every node (with its subtree) under `parent`; returns the new root objects. Errors go
// to ctx. With `isTemplate`, reference paths start at each root ("." = the root); otherwise
// (a scene) the first name of a path is a root's name.
std::vector<SceneObject*> BuildTrees(World& world, const std::vector<const TemplateNode*>& nodes, Placement* parent,
                                     bool isTemplate, ReadContext& ctx);

}  // namespace engine::data
