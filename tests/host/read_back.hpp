// What a file holds on the disk, read past the host under test.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace velt::test {

inline std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace velt::test
