// printf-style formatting into a string, for the report lines whose layout is given as C
// format texts. The compiler checks each format against its arguments.
#pragma once

#include <string>

namespace velt {

#if defined(__GNUC__)
__attribute__((format(printf, 1, 2)))
#endif
std::string
formatted(const char* f, ...);

}  // namespace velt
