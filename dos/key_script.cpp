/*
 * Turns a key script into presses in two passes: the whole text is parsed into a list first, and
 * the presenter gets the keys, in order, only after the last name has proved known.
 */
#include "key_script.hpp"

#include <vector>

namespace velt::dos {

std::optional<std::string> load_key_script(bgi::headless_presenter& p, std::string_view script) {
    struct key {
        bool extended;
        int code;
    };
    std::vector<key> keys;
    for (std::size_t i = 0; i < script.size(); ++i) {
        if (script[i] != '<') {
            // The cast keeps characters above 127 from becoming negative codes where char is
            // signed.
            keys.push_back({false, static_cast<unsigned char>(script[i])});
            continue;
        }
        std::size_t end = script.find('>', i);
        // For "<up>" at i = 0, end is 3 and the name is the 2 characters from 1.
        std::string_view name =
            script.substr(i + 1, end == std::string_view::npos ? end : end - i - 1);
        // An unclosed bracket returns the rest of the script: "a<ent" gives "<ent".
        if (end == std::string_view::npos) return std::string(script.substr(i));
        if (name == "enter")
            keys.push_back({false, bgi::key_enter});
        else if (name == "esc")
            keys.push_back({false, bgi::key_escape});
        else if (name == "backspace")
            keys.push_back({false, bgi::key_backspace});
        else if (name == "lt")
            keys.push_back({false, '<'});
        else if (name == "up")
            keys.push_back({true, bgi::scan_up});
        else if (name == "down")
            keys.push_back({true, bgi::scan_down});
        else
            return "<" + std::string(name) + ">";
        // Stops on the '>'; the loop's ++i then steps past it.
        i = end;
    }
    for (const auto& k : keys) {
        if (k.extended)
            p.press_extended(k.code);
        else
            p.press(k.code);
    }
    return std::nullopt;
}

}  // namespace velt::dos
