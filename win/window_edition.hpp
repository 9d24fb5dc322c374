// What differs between the two Windows editions in their windows: the main window's caption and
// the About box's version label with its place. Everything else of the editions is the engine's
// edition value.
#pragma once

#include <string>

#include "formats/edition.hpp"

namespace velt::win {

struct window_edition {
    std::string application_title;  // the task bar's text
    std::string caption;            // the main window's caption
    std::string version;            // the About box's version label
    int version_left, version_top, version_width, version_height;
};

inline window_edition window_edition_of(const edition& ed) {
    if (ed.is(edition_id::veltdos))
        return {"Veltora",
                "Veltora 1.0a WIn for DOS",
                "Version 1.1 (99-05-10) - Win for DOS",
                36,
                57,
                273,
                20};
    return {"Veltora", "Veltora 1.0", "Version 1.0 CTS (99-05-10) for Win", 44, 57, 259, 20};
}

}  // namespace velt::win
