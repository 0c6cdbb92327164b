// The libFuzzer entry of one target; the build names it with SLEIGH_FUZZ_TARGET.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzTarget.h"
#include "platform/core/Log.h"

namespace {

const sleigh::FuzzTarget& Target() {
    static const sleigh::FuzzTarget* target = sleigh::FindFuzzTarget(SLEIGH_FUZZ_TARGET);
    if (!target) sleigh::FuzzFault("no fuzz target " SLEIGH_FUZZ_TARGET);
    return *target;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The game logs every bad input it turns away; millions of them would drown the fuzzer's own output.
    sleigh::Log::SetSink([](sleigh::LogLevel, std::string_view) {});
    Target();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Target().run(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
