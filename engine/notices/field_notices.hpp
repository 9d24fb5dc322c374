// What the field module tells the user: the missing-trucks report, a truck file that cannot be
// read, and a calendar race with more trucks than a field can hold. "%s" marks the values.
#pragma once

#include <string>
#include <string_view>

#include "notices/notices.hpp"

namespace velt {

// When the missing-trucks report is given.
enum class missing_occasion { qualifying, race };

}  // namespace velt

namespace velt::field_notices {

// The missing-trucks report for its occasion; "%s" is `missing_cars`.
const notice_text& missing_trucks(missing_occasion occasion);

// A car file that exists but cannot be opened or ends before its fields; "%s" is its path.
extern const notice_text unreadable_truck;
// A car file that exists but cannot be opened for reading and writing, for `reason`.
notice_text unopenable_truck(const std::string& path, const std::string& reason);

// The calendar gives the race more trucks than a field has room for; "%s" is that number, then
// the most a field holds.
extern const notice_text too_many_trucks;

// The text of missing.txt (DOS edition), "\n" for each line end; "%s" is `missing_cars`.
inline constexpr std::string_view missing_file_text =
    "Following trucks are needed to run the util: \n%s"
    "\n\nPlease check if they were copied from distribution files or check if\n"
    "the number of trucks is not greater than 128 - \n"
    "then sim won't see some of the trucks !";

inline constexpr std::string_view missing_file_name = "missing.txt";

}  // namespace velt::field_notices
