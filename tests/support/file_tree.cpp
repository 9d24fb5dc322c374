/*
 * Walks the whole folder and maps each regular file's relative path to its exact bytes;
 * directories and other entries are skipped, so an empty subfolder leaves no trace.
 */
#include "file_tree.hpp"

#include <fstream>
#include <sstream>

namespace velt::test {

std::map<std::string, std::string> file_tree(const std::filesystem::path& root) {
    std::map<std::string, std::string> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        out[std::filesystem::relative(e.path(), root).generic_string()] = bytes.str();
    }
    return out;
}

}  // namespace velt::test
