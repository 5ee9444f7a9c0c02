#pragma once
// Designer-data helpers for the recolouring components.
//
// NamedHandle<C>: a component handle that also remembers whether the designer named a target.
// References are bound only after every field was read and checked, so a limit such as "a
// renderer whenever a filter is set" can only be checked at load through this flag.

#include "engine/core/handle.h"
#include "engine/data/codecs.h"

namespace Corvel::Runtime::MeshUtility {

template <class C>
struct NamedHandle : engine::Handle<C> {
    using engine::Handle<C>::operator=;
    bool named = false;  // the designer data gave a path (not null)
};

}  // namespace Corvel::Runtime::MeshUtility

namespace engine::data {

template <class C>
struct Codec<Corvel::Runtime::MeshUtility::NamedHandle<C>> {
    static std::string Expected() { return Codec<Handle<C>>::Expected(); }
    static std::string ExpectedNow() { return Codec<Handle<C>>::ExpectedNow(); }
    static bool Read(const Json& j, Corvel::Runtime::MeshUtility::NamedHandle<C>& out, ReadContext& ctx) {
        if (!Codec<Handle<C>>::Read(j, out, ctx)) return false;
        out.named = !j.is_null();
        return true;
    }
};

}  // namespace engine::data
