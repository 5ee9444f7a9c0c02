/*
 * Prints a failed assertion to stderr and aborts, flushing first because abort may not flush
 * streams.
 */
#include "engine/core/assert.h"

#include <cstdio>
#include <cstdlib>

namespace engine::detail {

void AssertFailed(const char* condition, const char* why, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: assertion failed: %s (%s)\n", file, line, condition, why);
    std::fflush(stderr);
    std::abort();
}

}  // namespace engine::detail
