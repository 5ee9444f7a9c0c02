#pragma once
// AssetReader: one kind of file the asset database reads. Every kind is a reader registered in
// the field registry (registry.h): the engine's own (Template, Scene, BuildSettings, text) come
// with every registry, and each settings-asset type adds its own. The database resolves and reads
// a file, picks its reader by the JSON "type" it names (or, for files that are not JSON, by the
// extension) and stores what the reader made.

#include "engine/data/read_context.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

namespace engine::data {

// A file as the database hands it to a reader.
struct AssetSource {
    std::string_view text;       // the whole file
    const Json* json = nullptr;  // the parsed document, for readers of a JSON "type"; else null
};

struct AssetReader {
    std::string name;                    // the JSON "type" it reads, or the kind shown in errors ("text")
    std::type_index type{typeid(void)};  // of the value it makes
    std::string extension;               // ".txt": reads every file ending so; empty: a JSON "type"
    // Makes the asset, reporting every fault through `ctx` (its file; the pointer starts at the
    // document's root). What it returns is kept only when it reported nothing.
    std::function<std::shared_ptr<void>(const AssetSource& source, ReadContext& ctx)> read;
};

// The engine's own readers, which every registry starts with (each is defined beside the kind
// it reads).
AssetReader TemplateReader();       // "Template" (template.h)
AssetReader SceneReader();          // "Scene" (template.h)
AssetReader BuildSettingsReader();  // "BuildSettings" (build_settings.h)
AssetReader TextReader();           // ".txt" files (text_asset.h)

// For readers of JSON objects: every member of the top-level object other than `known` is an
// error at its own pointer, naming the fields `type` has.
void RefuseUnknownKeys(const Json& j, std::initializer_list<std::string_view> known, std::string_view type,
                       ReadContext& ctx);

}  // namespace engine::data
