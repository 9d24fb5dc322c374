// One libFuzzer target: VELTORA_FUZZ_TARGET names the reader (fuzz_bench.hpp).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_bench.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    velt::fuzz::run(velt::fuzz::target::VELTORA_FUZZ_TARGET,
                    std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
