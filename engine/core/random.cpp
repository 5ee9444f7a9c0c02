#include "engine/core/random.h"

#include "engine/core/world_context.h"

#include <cmath>
#include <numbers>
#include <random>

namespace engine::random {
namespace {

// The source of one world: a slot of its context.
struct SourceSlot {
    std::mt19937_64 engine{0x6a09e667f3bcc908ull};
};

std::mt19937_64& Source() { return CurrentContext().Slot<SourceSlot>().engine; }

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

float Normal(float mean, float deviation) {
    if (deviation == 0.0f) return mean;
    std::uniform_real_distribution<double> d(0.0, 1.0);
    const double u1 = 1.0 - d(Source());  // in (0, 1]: the logarithm stays finite
    const double u2 = d(Source());
    const double z = std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * std::numbers::pi * u2);
    return mean + deviation * static_cast<float>(z);
}

glm::vec3 InsideUnitSphere() {
    std::uniform_real_distribution<float> d(-1.0f, 1.0f);
    for (;;) {
        glm::vec3 p(d(Source()), d(Source()), d(Source()));
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
    }
}

}  // namespace engine::random
