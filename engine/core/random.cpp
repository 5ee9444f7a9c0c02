#include "engine/core/random.h"

#include "engine/core/world_context.h"

#include <random>

namespace engine::random {
namespace {

// The source of one world: a slot of its context.
struct Source {
    std::mt19937_64 engine{0x6a09e667f3bcc908ull};
};

std::mt19937_64& Source() { return CurrentContext().Slot<struct Source>().engine; }

}  // namespace

void Seed(std::uint64_t seed) { Source().seed(seed); }

int Range(int min, int max) {
    if (max <= min) return min;
    return std::uniform_int_distribution<int>(min, max - 1)(Source());
}

float Range(float min, float max) {
    if (max <= min) return min;
    // uniform_real_distribution is half-open; nextafter makes the upper bound reachable.
    return std::uniform_real_distribution<float>(min, std::nextafter(max, max + 1.0f))(Source());
}

glm::vec3 InsideUnitSphere() {
    std::uniform_real_distribution<float> d(-1.0f, 1.0f);
    for (;;) {
        glm::vec3 p(d(Source()), d(Source()), d(Source()));
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
    }
}

}  // namespace engine::random
