#pragma once
// Templates and scenes: trees of scene objects described in JSON.
//
//   { "type": "Template",
//     "root": { "name": "Bot", "tag": "Enemy", "layer": 0, "active": true,
//               "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//               "components": [ { "type": "BotController", "enabled": true, "Speed": 3.5,
//                                 "Hook": "Body/Hook" } ],
//               "children": [ { "name": "Body", ... } ] } }
//
//   { "type": "Scene", "objects": [ <node>, <node>, ... ] }
//
// A node may instead name a template to build in its place, with optional overrides:
//   { "template": "templates/crown.json", "name": "Crown", "position": [0, 2, 0] }
// `outlivesSceneLoads` (scene roots only) keeps the object alive across scene loads.
//
// References inside a template are paths from its root ("." is the root itself, "Body/Hook"
// below it). In a scene the first name of a path is a root object's name.
//
// A template or scene is validated completely when it is loaded (every component type, field,
// value, limit and reference); building it afterwards cannot fail.

#include "engine/core/world.h"
#include "engine/data/read_context.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <string>
#include <vector>

namespace engine::data {

struct ComponentTypeInfo;

struct TemplateNode {
    struct ComponentEntry {
        const ComponentTypeInfo* type = nullptr;
        Json fields;          // the component's JSON object (with "type" and "enabled")
        std::string pointer;  // where it stands in its file
        std::string file;     // the file it came from (an included template keeps its own)
        bool enabled = true;
    };

    std::string name = "object";
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    bool outlivesSceneLoads = false;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    std::vector<ComponentEntry> components;
    std::vector<TemplateNode> children;
    std::string file;           // file the node (and its component fields) came from
    bool templateRoot = false;  // the root of a template: reference paths below start here
};

class Template {
  public:
    std::string file;  // path under the assets root
    TemplateNode root;
};

class Scene {
  public:
    std::string file;
    std::vector<TemplateNode> roots;
};

class AssetDatabase;

// Builds the template's tree in `world` (under `parent`, or as a root), fills every field,
// resolves the references to the new objects, and then runs creation handlers. Returns the
// new root object. `position` / `rotation`, when given, replace the root's local pose.
SceneObject& Instantiate(World& world, const Template& t, Placement* parent = nullptr);
SceneObject& Instantiate(World& world, const Template& t, const glm::vec3& position, const glm::quat& rotation,
                         Placement* parent = nullptr);

// Builds a scene's roots into the world.
void BuildScene(World& world, const Scene& scene);

}  // namespace engine::data
