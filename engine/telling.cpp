// How the engine tells the user: each notice of the tables rendered for this edition, with the
// util folder named as the texts have always named it.
#include "engine.hpp"
#include "formats/ascii.hpp"

namespace velt {

int engine::show(const notice_text& row) {
    return fe.message(
        render(row, ed, [this](std::string text) { return shown_text(std::move(text)); }));
}

std::string engine::lower(std::string_view s) {
    return ascii::lower(s);
}

}  // namespace velt
