// Every file under a folder with its bytes, read past any host: a test compares the trees before
// and after a program that must change nothing.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace velt::test {

// By path relative to `root`, in generic form ("util/races/01/01.set").
std::map<std::string, std::string> file_tree(const std::filesystem::path& root);

}  // namespace velt::test
