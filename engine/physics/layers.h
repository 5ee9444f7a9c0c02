#pragma once
// Collision layers. Every collider is on one of 32 layers (its own `layer` field, or its scene
// object's layer when that field is -1). Queries take a mask of the layers they look at.
//
// Layer 2, "IgnoreQueries", is for colliders that block character movers but that sweeps
// leave alone by default (decorations, helper volumes). Pass a mask that includes it to see them.

#include <cstdint>

namespace engine {

using LayerMask = std::uint32_t;

inline constexpr int kLayerCount = 32;
inline constexpr int kDefaultLayer = 0;
inline constexpr int kIgnoreQueriesLayer = 2;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
// What a query looks at when it does not say: every layer but the ignored one.
inline constexpr LayerMask kDefaultQueryMask = kAllLayers & ~(LayerMask{1} << kIgnoreQueriesLayer);

constexpr LayerMask LayerBit(int layer) { return LayerMask{1} << layer; }

}  // namespace engine
