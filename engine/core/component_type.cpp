#include "engine/core/component_type.h"

namespace engine {
namespace {

std::atomic<std::uint32_t> nextIndex{0};

}  // namespace

std::uint32_t ComponentType::NextIndex() {
    const std::uint32_t index = nextIndex.fetch_add(1);
    // Checked in every build: past the table, the answers of Is would be written out of bounds.
    if (index >= kMaxTypes)
        detail::AssertFailed("index < kMaxTypes", "more types looked up than ComponentType::kMaxTypes", __FILE__,
                             __LINE__);
    return index;
}

}  // namespace engine
