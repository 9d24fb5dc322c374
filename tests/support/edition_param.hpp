// Runs a parameterised suite once per edition, each instance named after its edition.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "formats/edition.hpp"

namespace velt {
// Failure messages name the edition instead of dumping its bytes.
inline void PrintTo(const edition& e, std::ostream* os) {
    *os << e.name;
}
}  // namespace velt

#define VELTORA_EDITIONS(suite)                                                                \
    INSTANTIATE_TEST_SUITE_P(editions, suite, ::testing::ValuesIn(::velt::all_editions()),     \
                             [](const ::testing::TestParamInfo<::velt::edition>& param_info) { \
                                 return std::string(param_info.param.name);                    \
                             })
