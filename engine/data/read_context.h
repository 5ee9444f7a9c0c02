#pragma once
// ReadContext: where a designer value is being read from (file and JSON pointer), the error
// lines found so far, and the references to resolve once the object tree exists.
//
// Every error is one line: "<file>: <json pointer>: expected <what>, got <value>".

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {
class SceneObject;
}

namespace engine::data {

class AssetDatabase;
class Registry;
struct ObjectKind;

using Json = nlohmann::json;

// A reference from a field to an object of the same template or scene, by path
// ("." is the template's root; "Body/Hook" a path below it; in a scene the first name is a root).
struct PendingReference {
    std::string pointer;  // of the field, for the error line
    std::string path;
    std::string expected;  // e.g. "a crown (an object tagged \"Crown\")"
    // Binds the field to the object found at `path`; returns false when the object does not
    // qualify (for component references: it lacks the component).
    std::function<bool(SceneObject&)> bind;
    // For references to components, instead of `expected`: what the field needs, named with the
    // registry's names ("a path to an object with a HookController"); the error line then says
    // what the object found carries.
    std::function<std::string(const Registry&)> expectedComponent;
};

class ReadContext {
  public:
    ReadContext(std::string file, std::vector<std::string>& errors, AssetDatabase* assets, Registry& registry)
        : file_(std::move(file)), errors_(&errors), assets_(assets), registry_(&registry) {}

    const std::string& file() const { return file_; }
    void SetFile(std::string file) { file_ = std::move(file); }
    void SetPointer(std::string pointer) { pointer_ = std::move(pointer); }
    const std::string& pointer() const { return pointer_; }
    Registry& registry() const { return *registry_; }
    AssetDatabase* assets() const { return assets_; }
    std::vector<std::string>& errors() const { return *errors_; }
    std::size_t errorCount() const { return errors_->size(); }
    // Values of a file that may hold a secret are described by kind and length only.
    void SetMaskValues(bool mask) { maskValues_ = mask; }
    bool maskValues() const { return maskValues_; }

    // Scoped descent into a member or an element: the pointer grows and shrinks back.
    class Scope {
      public:
        Scope(ReadContext& ctx, std::string_view key) : ctx_(ctx), size_(ctx.pointer_.size()) {
            ctx.pointer_ += '/';
            for (char c : key) {  // JSON pointer escaping
                if (c == '~')
                    ctx.pointer_ += "~0";
                else if (c == '/')
                    ctx.pointer_ += "~1";
                else
                    ctx.pointer_ += c;
            }
        }
        Scope(ReadContext& ctx, std::size_t index) : Scope(ctx, std::to_string(index)) {}
        ~Scope() { ctx_.pointer_.resize(size_); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        ReadContext& ctx_;
        std::size_t size_;
    };

    // Records "<file>: <pointer>: expected <what>, got <value>" and returns false.
    bool Fail(std::string_view expected, const Json& got);
    // The same with " (<detail>)" after the value.
    bool Fail(std::string_view expected, const Json& got, std::string_view detail);
    // Records "<file>: <pointer>: <message>" and returns false.
    bool FailMessage(std::string_view message);
    // Records the warning "<file>: <pointer>: <message>" where warnings are collected (see
    // SetWarnings); elsewhere (building a scene to play) it is dropped.
    void Warn(std::string_view message);
    void SetWarnings(std::vector<std::string>* warnings) { warnings_ = warnings; }

    // References are collected only while a tree is being built or validated.
    void CollectReferences(std::vector<PendingReference>* refs) { refs_ = refs; }
    void AddReference(PendingReference ref) {
        if (refs_) refs_->push_back(std::move(ref));
    }
    // Reading a value into a temporary that may be thrown away (a list that failed): the
    // references recorded since `ReferenceMark()` point into it and must go with it.
    std::size_t ReferenceMark() const { return refs_ ? refs_->size() : 0; }
    void DropReferencesSince(std::size_t mark) {
        if (refs_ && refs_->size() > mark) refs_->resize(mark);
    }

    // The references recorded since `mark` must also name an object of `kind` (which must
    // outlive the references).
    void RequireKindSince(std::size_t mark, const ObjectKind& kind);

    // Loads an asset of the given type by its path under the assets root (see AssetDatabase).
    std::shared_ptr<void> LoadAsset(std::string_view path, std::type_index type, std::string_view typeName);

  private:
    std::string file_;
    std::string pointer_;
    std::vector<std::string>* errors_;
    AssetDatabase* assets_;
    Registry* registry_;
    std::vector<PendingReference>* refs_ = nullptr;
    std::vector<std::string>* warnings_ = nullptr;
    bool maskValues_ = false;
};

// Short text form of a JSON value for error lines: at most about 60 characters, built from the
// value's first level only (never a walk of the whole value).
std::string Describe(const Json& value);
// The same by kind and size only ("a string of 86 characters"), for values that may be secret.
std::string DescribeMasked(const Json& value);
// A text quoted for an error line, shortened to about 60 characters.
std::string Quote(std::string_view text);

}  // namespace engine::data
