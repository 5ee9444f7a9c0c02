/*
 * Keeps the tables of types that designer data may name and reads JSON into objects of those
 * types, one error line per fault. TypeInfo::ReadObject drives a read: it opens a Scope for a key,
 * finds its FieldInfo and calls that field's read function; ReadStruct comes back to it for a
 * struct used as a field. ReadContext and Checker append to the same error list, which the caller
 * owns, and ReadObject compares its length before and after to learn whether a field failed. The
 * list methods build the texts for messages and the field reference from the same tables.
 */
#include "engine/data/registry.h"
#include "engine/core/assert.h"

#include "engine/data/asset_database.h"

#include <algorithm>

namespace engine::data {

namespace {

// Counted in bytes, not characters, and including the "..." of a shortened text.
constexpr std::size_t kExcerptLength = 60;

std::string Shorten(std::string s) {
    if (s.size() > kExcerptLength) {
        s.resize(kExcerptLength - 3);
        // Do not cut a UTF-8 sequence in two.
        while (!s.empty() && (static_cast<unsigned char>(s.back()) & 0xC0) == 0x80) s.pop_back();
        // The loop above removed continuation bytes, so a byte with the high bit set is now their
        // lead byte. A character that ended exactly at the cut goes as well: a three-byte one at
        // bytes 55 to 57 leaves 54 bytes plus the dots.
        if (!s.empty() && (static_cast<unsigned char>(s.back()) & 0x80)) s.pop_back();
        s += "...";
    }
    return s;
}

// A scalar as JSON text, or a container as its brackets (the second level is never entered).
std::string Scalar(const Json& v) {
    if (v.is_array()) return v.empty() ? "[]" : "[...]";
    if (v.is_object()) return v.empty() ? "{}" : "{...}";
    if (v.is_string()) {
        // The prefix may end inside a UTF-8 sequence. The replace handler writes U+FFFD for broken
        // bytes, where the default handler would throw while an error is being reported.
        const auto& s = v.get_ref<const std::string&>();
        // Dump at most a prefix: a long string is not copied whole into a message.
        return Json(s.substr(0, kExcerptLength)).dump(-1, ' ', false, Json::error_handler_t::replace);
    }
    return v.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

std::string Describe(const Json& value) {
    if (!value.is_structured() || value.empty()) return Shorten(Scalar(value));
    std::string s = value.is_array() ? "[" : "{";
    bool first = true;
    // Stops once the text is past the limit, so a list of thousands of elements costs only its
    // first few. Shorten then cuts the excess, closing bracket included.
    for (auto it = value.begin(); it != value.end() && s.size() <= kExcerptLength; ++it) {
        if (!first) s += ",";
        first = false;
        if (value.is_object())
            s += Json(it.key().substr(0, kExcerptLength)).dump(-1, ' ', false, Json::error_handler_t::replace) + ":";
        s += Scalar(*it);
    }
    s += value.is_array() ? "]" : "}";
    return Shorten(std::move(s));
}

// Gives away only kind and size; the size of a string is in bytes. Numbers, booleans and null fall
// through to the JSON type name, as in "a number".
std::string DescribeMasked(const Json& value) {
    if (value.is_string())
        return "a string of " + std::to_string(value.get_ref<const std::string&>().size()) + " characters";
    if (value.is_array()) return "a list of " + std::to_string(value.size()) + " values";
    if (value.is_object()) return "an object of " + std::to_string(value.size()) + " fields";
    return std::string("a ") + value.type_name();
}

std::string Quote(std::string_view text) {
    // Cutting to 60 bytes first does not hide that the text was cut: the two quotes bring it to at
    // least 62, so Shorten still ends it in "...".
    return Shorten(
        Json(std::string(text.substr(0, kExcerptLength))).dump(-1, ' ', false, Json::error_handler_t::replace));
}

bool ReadContext::Fail(std::string_view expected, const Json& got) { return Fail(expected, got, {}); }

bool ReadContext::Fail(std::string_view expected, const Json& got, std::string_view detail) {
    // An empty pointer means the whole document and is shown as "/".
    errors_->push_back(file_ + ": " + (pointer_.empty() ? "/" : pointer_) + ": expected " + std::string(expected) +
                       ", got " + (maskValues_ ? DescribeMasked(got) : Describe(got)) +
                       (detail.empty() ? "" : " (" + std::string(detail) + ")"));
    return false;
}

// Leaves the error list alone, so a warning does not make ReadObject fail.
void ReadContext::Warn(std::string_view message) {
    if (warnings_)
        warnings_->push_back(file_ + ": " + (pointer_.empty() ? "/" : pointer_) + ": " + std::string(message));
}

bool ReadContext::FailMessage(std::string_view message) {
    errors_->push_back(file_ + ": " + (pointer_.empty() ? "/" : pointer_) + ": " + std::string(message));
    return false;
}

// A null result means that the failure was already reported here or handed to FailReference.
std::shared_ptr<void> ReadContext::LoadAsset(std::string_view path, std::type_index type, std::string_view typeName) {
    if (!assets_) {
        FailMessage("expected no asset reference here (no asset database)");
        return nullptr;
    }
    auto r = assets_->LoadUntyped(path, type);
    if (!r) {
        // The asset's own errors are reported against its own file; here we say who referred to it.
        assets_->FailReference(*this, path, "a loadable " + std::string(typeName) + " asset",
                               maskValues_ ? DescribeMasked(Json(std::string(path))) : Quote(path), r.error());
        return nullptr;
    }
    return r.value();
}

// `mark` comes from ReferenceMark, taken before the field was read, so only that field's
// references are narrowed. Without a reference list there is nothing to narrow.
void ReadContext::RequireKindSince(std::size_t mark, const ObjectKind& kind) {
    if (!refs_) return;
    const Registry* registry = registry_;
    for (std::size_t i = mark; i < refs_->size(); ++i) {
        PendingReference& ref = (*refs_)[i];
        ref.expected = kind.expected;
        // A set expectedComponent takes the place of `expected` in the error line, so it must be
        // cleared for the kind's text to show.
        ref.expectedComponent = nullptr;  // the kind says it all
        // The old bind moves into the new one and runs only after the kind matches, so an object
        // of the wrong kind is not bound to the field. `kind` is held by reference and the
        // registry by pointer; both must still exist when references are resolved.
        ref.bind = [bind = std::move(ref.bind), &kind, registry](SceneObject& o) {
            return kind.Matches(o, *registry) && bind(o);
        };
    }
}

// `pointer` is relative to the object being checked and brings its own leading slash: "/Curve"
// under "/Enemies/0" gives "/Enemies/0/Curve". The flag is what ReadObject asks for after the
// checks.
void Checker::Fail(std::string_view pointer, std::string_view expected) {
    failed_ = true;
    std::string full = ctx_.pointer() + std::string(pointer);
    ctx_.errors().push_back(ctx_.file() + ": " + (full.empty() ? "/" : full) + ": expected " + std::string(expected));
}

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    for (auto& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

// Says what a missing field should have held, most specific rule first: a Count{1, 60, "enemies"}
// gives "1 to 60 enemies" even when the field also has an object kind. expectedNow builds its text
// at the time of the call and goes before the fixed one.
std::string FieldInfo::Expectation() const {
    if (count) return count->Text();
    if (objectKind) return objectKind->expected;
    return expectedNow ? expectedNow() : expected;
}

std::string FieldInfo::Describe() const {
    std::string s = objectKind ? objectKind->expected : expectedNow ? expectedNow() : expected;
    if (range)
        s += kind == FieldKind::Number && expected.find('[') == 0 ? ", each " + range->Text() : ": " + range->Text();
    if (points) s += ", " + points->Text();
    if (count) s += ", " + count->Text();
    if (required) s += " (required)";
    return s;
}

std::string TypeInfo::FieldList() const {
    std::string out;
    for (auto& f : fields) {
        if (f.readByNothing) continue;  // accepted, never offered
        if (!out.empty()) out += ", ";
        out += f.name;
    }
    return out.empty() ? "(none)" : out;
}

const ComponentOperation* ComponentTypeInfo::FindOperation(std::string_view operation) const {
    auto it = operations.find(operation);
    return it == operations.end() ? nullptr : &it->second;
}

std::string ComponentTypeInfo::OperationList() const {
    std::string out;
    for (auto& [n, op] : operations) {
        if (!out.empty()) out += ", ";
        out += n;
    }
    return out.empty() ? "(none)" : out;
}

// Reads in three steps: the written keys, then the required fields that are absent, then the
// type's own checks. A fault in one field does not stop the others, so one read reports them all.
// `target` is filled in place and may be partly changed when this returns false; an absent field
// keeps the value it had.
bool TypeInfo::ReadObject(void* target, const Json& object, ReadContext& ctx,
                          std::initializer_list<std::string_view> skip) const {
    if (!object.is_object()) return ctx.Fail("an object with the fields of " + name, object);
    const std::size_t before = ctx.errorCount();
    for (auto& [key, value] : object.items()) {
        bool skipped = false;
        // Keys in `skip` are neither read nor reported as unknown; they are left to the caller.
        for (auto s : skip) skipped = skipped || s == key;
        if (skipped) continue;
        ReadContext::Scope scope(ctx, key);
        const FieldInfo* f = FindField(key);
        if (!f) {
            ctx.FailMessage("unknown field of " + name + "; expected one of: " + FieldList());
            continue;
        }
        if (f->readByNothing) ctx.Warn("read by nothing: remove it");
        f->read(target, value, ctx);
    }
    for (auto& f : fields) {
        // A field written as null counts as present here, so refusing null is left to the field's
        // read function.
        if (!f.required || object.contains(f.name)) continue;
        ReadContext::Scope scope(ctx, f.name);
        ctx.FailMessage("expected " + f.Expectation() + ", got nothing (the field is required)");
    }
    // The results of the read calls are ignored above; the growth of the error list tells whether
    // any of them failed. Checks run only on an object whose fields all read well, so they need
    // not cope with half-read values.
    if (ctx.errorCount() != before) return false;
    Checker checker(ctx);
    for (auto& check : checks) check(target, checker);
    return !checker.failed();
}

Registry::Registry() {
    // The built-in readers go in first, and since AddReader keeps the first of a kind, a later one
    // cannot replace them.
    for (auto reader : {TemplateReader(), SceneReader(), BuildSettingsReader(), TextReader()})
        AddReader(std::move(reader));
}

// A reader without an extension is identified by its JSON type name, one with an extension by that
// extension. A second reader for the same key is dropped silently.
void Registry::AddReader(AssetReader reader) {
    const bool taken = reader.extension.empty() ? FindReader(reader.name) != nullptr
                                                : FindReaderForExtension(reader.extension) != nullptr;
    if (!taken) readers_.push_back(std::move(reader));
}

const AssetReader* Registry::FindReader(std::string_view jsonType) const {
    for (auto& r : readers_)
        if (r.extension.empty() && r.name == jsonType) return &r;
    return nullptr;
}

const AssetReader* Registry::FindReaderForExtension(std::string_view extension) const {
    for (auto& r : readers_)
        if (!r.extension.empty() && r.extension == extension) return &r;
    return nullptr;
}

const AssetReader* Registry::FindReader(std::type_index made) const {
    for (auto& r : readers_)
        if (r.type == made) return &r;
    return nullptr;
}

std::string Registry::JsonTypeList() const {
    std::string out;
    // A reader whose name is also a registered asset is left to AssetList, so that it is not
    // listed twice.
    for (auto& r : readers_)
        if (r.extension.empty() && !assets_.count(r.name)) out += (out.empty() ? "" : ", ") + r.name;
    const std::string assets = AssetList();
    return assets.empty() ? out : out + ", " + assets;
}

std::string Registry::ExtensionList() const {
    std::string out;
    for (auto& r : readers_)
        if (!r.extension.empty()) out += (out.empty() ? "" : " or ") + r.extension;
    return out;
}

Registry& Registry::Global() {
    // Built on the first call, so code that registers types during static initialization finds it
    // ready whatever the order of the source files.
    static Registry registry;
    return registry;
}

void Registry::RequireInScene(int buildIndex, std::string componentType, std::string why) {
    // Repeating a requirement is harmless: the same scene and component are kept once, with the
    // first reason given.
    for (auto& r : sceneRequirements_)
        if (r.buildIndex == buildIndex && r.componentType == componentType) return;
    sceneRequirements_.push_back({buildIndex, std::move(componentType), std::move(why)});
}

void Registry::AddSceneCheck(std::string name, SceneCheck check) {
    for (auto& [n, c] : sceneChecks_)
        if (n == name) return;
    sceneChecks_.emplace_back(std::move(name), std::move(check));
}

void Registry::MarkSecret(std::string assetType, std::string field) {
    for (auto* name : {&assetType, &field}) {
        // The quotes keep a marker from matching inside a longer name: "Key" with its quotes is
        // not found in "KeyBinding".
        const std::string quoted = "\"" + *name + "\"";
        if (std::find(secretMarkers_.begin(), secretMarkers_.end(), quoted) == secretMarkers_.end())
            secretMarkers_.push_back(quoted);
    }
}

// Searches the raw text, so it can answer for a file that does not parse. One marker is enough, be
// it the type's name or the field's.
bool Registry::MayHoldSecret(std::string_view fileText) const {
    for (auto& m : secretMarkers_)
        if (fileText.find(m) != std::string_view::npos) return true;
    return false;
}

const ComponentTypeInfo* Registry::FindComponent(std::string_view name) const {
    auto it = components_.find(name);
    return it == components_.end() ? nullptr : it->second.get();
}

// Finds the exact type only. A base class that is not registered itself gives null, which is what
// sends ComponentKindName on to its probes.
const ComponentTypeInfo* Registry::FindComponent(std::type_index type) const {
    auto it = componentsByType_.find(type);
    return it == componentsByType_.end() ? nullptr : it->second;
}

void Registry::ForEachType(const std::function<void(const TypeInfo&, Category)>& visit) const {
    for (auto& [name, info] : components_) visit(*info, Category::Component);
    for (auto& [name, info] : assets_) visit(*info, Category::Asset);
    std::vector<const TypeInfo*> structs;
    for (auto& [type, info] : structs_) structs.push_back(info.get());
    // structs_ is keyed by type_index, whose order says nothing about names; sorting keeps the
    // listing stable between builds.
    std::sort(structs.begin(), structs.end(), [](auto* a, auto* b) { return a->name < b->name; });
    for (auto* info : structs) visit(*info, Category::Struct);
}

std::vector<std::string> Registry::FieldReference() const {
    std::vector<std::string> lines;
    ForEachType([&](const TypeInfo& type, Category category) {
        const char* what = category == Category::Component ? "component"
                           : category == Category::Asset   ? "settings asset"
                                                           : "record";
        lines.push_back(type.name + " (" + what + ")");
        for (auto& f : type.fields)
            if (!f.readByNothing) lines.push_back("  " + f.name + ": " + f.Describe());  // never offered
        // The visitor gets a plain TypeInfo, so a component is looked up again by name to reach
        // its `needs`.
        if (const ComponentTypeInfo* c = category == Category::Component ? FindComponent(type.name) : nullptr)
            for (auto& [need, why] : c->needs)
                lines.push_back("  (the object also carries a " + need + ": " + why + ")");
    });
    return lines;
}

const AssetTypeInfo* Registry::FindAsset(std::string_view name) const {
    auto it = assets_.find(name);
    return it == assets_.end() ? nullptr : it->second.get();
}

const AssetTypeInfo* Registry::FindAsset(std::type_index type) const {
    auto it = assetsByType_.find(type);
    return it == assetsByType_.end() ? nullptr : it->second;
}

const TypeInfo* Registry::FindStruct(std::type_index type) const {
    auto it = structs_.find(type);
    return it == structs_.end() ? nullptr : it->second.get();
}

std::string Registry::ComponentList() const {
    std::string out;
    for (auto& [name, info] : components_) out += (out.empty() ? "" : ", ") + name;
    return out;
}

std::string Registry::AssetList() const {
    std::string out;
    for (auto& [name, info] : assets_) out += (out.empty() ? "" : ", ") + name;
    return out;
}

// ---- codecs that need the registry ----

bool ReadStruct(const Json& j, void* out, std::type_index type, ReadContext& ctx) {
    const TypeInfo* info = ctx.registry().FindStruct(type);
    GA_ASSERT(info, "a struct used as a field must be registered with Registry::Struct");
    // Where the assertion lets execution go on, the read still fails with an error line instead of
    // using a null pointer.
    if (!info) return ctx.FailMessage("internal: unregistered struct type");
    return info->ReadObject(out, j, ctx);
}

std::string StructName(std::type_index type) {
    // No context is passed in, so the name comes from the global registry, even if a read is using
    // another one.
    const TypeInfo* info = Registry::Global().FindStruct(type);
    return info ? info->name : "struct";
}

std::string AssetTypeName(std::type_index type) {
    const AssetReader* reader = Registry::Global().FindReader(type);
    return reader ? reader->name : "asset";
}

bool Codec<Color>::Read(const Json& j, Color& out, ReadContext& ctx) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        // Alpha starts at 255, so six digits give an opaque colour: "#FF8000" becomes 255, 128, 0,
        // 255 and then about 1, 0.502, 0, 1.
        unsigned v[4] = {0, 0, 0, 255};
        const bool six = s.size() == 7, eight = s.size() == 9;
        bool hex = (six || eight) && s[0] == '#';
        // Each digit is checked before std::stoul sees it, because stoul would throw on "zz" and
        // accept a sign or a leading space.
        for (std::size_t i = 1; hex && i < s.size(); ++i) hex = std::isxdigit(static_cast<unsigned char>(s[i])) != 0;
        if (hex) {
            for (int i = 0; i < (eight ? 4 : 3); ++i)
                v[i] = static_cast<unsigned>(std::stoul(s.substr(1 + 2 * i, 2), nullptr, 16));
            out = {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
            return true;
        }
        return ctx.Fail(Expected(), j);
    }
    float c[4] = {out.r, out.g, out.b, 1.0f};
    if (!detail::ReadFloats<4>(j, c, ctx, "a colour [r, g, b(, a)] in 0..1 or \"#RRGGBB(AA)\"", 3)) return false;
    // Three numbers mean opaque; the alpha `out` had before is not kept.
    if (j.size() == 3) c[3] = 1.0f;
    // The negated test also refuses NaN, for which both comparisons are false. `out` is assigned
    // only after this loop, so a refused colour leaves it unchanged.
    for (float x : c)
        if (!(x >= 0.0f && x <= 1.0f)) return ctx.Fail("colour components in 0..1", j);
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

}  // namespace engine::data
