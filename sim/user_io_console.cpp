// The terminal build: the interactive mode on stdin and stdout, refusals on stderr.
#include <cstdio>
#include <iostream>

#include "console_dialog.hpp"
#include "user_io.hpp"

namespace velt::sim {

int run_interactive(host& h, std::string_view sim_dir, const control& c, const inputs& in) {
    return console_dialog(h, sim_dir, c, in, std::cin, std::cout);
}

void tell_refusal(const std::string& why, bool) {
    std::fprintf(stderr, "velsim: %s\n", why.c_str());
}

}  // namespace velt::sim
