// The race car settings file NN.set, beside NNqual.txt in the race directory: one line per
// truck, its number and the eight performance values in fixed columns. Its one reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/records.hpp"

namespace velt::race_settings {

inline constexpr std::size_t line_chars = 119;

// NN.set beside NNqual.txt: the qualifying file's name cut at its "qual". Only the file name is
// searched, so a util directory whose own name holds "qual" does not move the cut. Empty when
// the name has no "qual".
std::string settings_path(const std::string& qual_path);

// The truck number a line is for.
std::int64_t truck_number(std::string_view line);

// The line's eight values into the truck's record.
void take_values(cars& c, std::string_view line);

}  // namespace velt::race_settings
