// The libFuzzer entry of one target; GA_FUZZ_TARGET names it (see fuzz_targets.h).
#include "fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return ga_fuzz::GA_FUZZ_TARGET(data, size);
}
