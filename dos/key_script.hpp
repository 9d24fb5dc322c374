// Keys for a run without a keyboard: a script of keys in one text, as a scripted check of the
// program gives it (VELTORA_HEADLESS_KEYS). Every character stands for its own key, except the
// names in angle brackets: <enter>, <esc>, <backspace>, <up>, <down>, <lt> (a "<").
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "headless_presenter.hpp"

namespace velt::dos {

// Puts the keys of `script` into the presenter's script; the name of an unknown key when there
// is one (and nothing is put in then).
std::optional<std::string> load_key_script(bgi::headless_presenter& p, std::string_view script);

}  // namespace velt::dos
