// The veltora command's side of the engine: notices printed on the terminal (paths in the form
// this system writes them) and the yes-or-no question before a change to the season.
#pragma once

#include <string>
#include <string_view>

#include "notices/frontend.hpp"

namespace velt::cli {

// `text` with every DOS path in it ("z:\home\me\util\veltora.pts") written as a native path.
std::string native_text(std::string_view text);

// Prints each notice: information on the standard output, warnings and errors on the standard
// error. Questions are never asked through it: it answers Cancel.
class console_frontend final : public notices_only_frontend {
  public:
    int message(const notice& n) override;
};

// Asks `question` on the terminal; true for an answer beginning with y or Y. Without a terminal
// to answer (the input at its end) the answer is no.
bool confirm(const std::string& question);

}  // namespace velt::cli
