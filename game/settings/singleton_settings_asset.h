#pragma once
// SingletonSettingsAsset<T>: the loaded settings asset of a class, reached as T::Instance().
// Found on first use among the assets the current asset database has loaded (the first one in
// load order); looked up again once that asset is gone. The registration does not keep the
// asset alive: whatever refers to it (the game root's GameSettings field) does. The registration
// belongs to the current world (a slot of its context, engine/core/world_context.h), like the
// current asset database.

#include "engine/core/world_context.h"
#include "engine/data/asset_database.h"

#include <memory>

template <class T>
class SingletonSettingsAsset {
  public:
    static std::shared_ptr<T> Instance() {
        std::weak_ptr<T>& instance_ = Registered();
        if (auto live = instance_.lock()) return live;
        std::shared_ptr<T> found;
        if (auto* db = engine::data::AssetDatabase::current()) {
            auto all = db->FindAll<T>();
            if (!all.empty()) found = all.front();
        }
        instance_ = found;
        return found;
    }

    // Makes `asset` the instance (the game root does this with its own GameSettings field, so
    // that the field and Instance() always yield the same asset).
    static void Prefer(const std::shared_ptr<T>& asset) {
        if (asset) Registered() = asset;
    }

  private:
    struct Registration {
        std::weak_ptr<T> instance;
    };
    static std::weak_ptr<T>& Registered() { return engine::CurrentContext().Slot<Registration>().instance; }
};
