#pragma once
// The seedable source of random numbers. Each world has its own (a slot of the current world's
// context, world_context.h), seeded by whoever starts the world; headless runs seed it from the
// command line so matches repeat. Nothing in the game uses another source.

#include <cstdint>
#include <glm/vec3.hpp>

namespace engine::random {

void Seed(std::uint64_t seed);

// Uniform integer in [min, max): the upper bound is excluded. Returns min when max <= min.
int Range(int min, int max);

// Uniform float in [min, max]: both bounds included.
float Range(float min, float max);

// Normally distributed float (Box-Muller on two uniform draws, so every platform draws the same):
// `deviation` 0 returns `mean` and draws nothing.
float Normal(float mean, float deviation);

// Uniform point inside the unit sphere (rejection sampling).
glm::vec3 InsideUnitSphere();

}  // namespace engine::random
