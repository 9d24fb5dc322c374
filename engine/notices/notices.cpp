/*
 * Turns a table row into the notice a front-end shows: fill() and fill_row() put values in place
 * of "%s", then render() picks the texts of one edition.
 */
#include "notices/notices.hpp"

#include "formats/ascii.hpp"
#include "formats/edition.hpp"

namespace velt {

// Inserted values are not scanned again, so a "%s" inside a path stays as it is. When the values
// run out the marker is copied unchanged: "%s of %s" with only "3" gives "3 of %s". Surplus values
// are ignored.
std::string fill(std::string_view text, std::initializer_list<std::string_view> values) {
    std::string out;
    auto next = values.begin();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == 's' && next != values.end()) {
            out += *next++;
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Each text starts again at the first value, so the Windows texts and every DOS line must take the
// values in the same order. The titles are not filled.
notice_text fill_row(notice_text row, std::initializer_list<std::string_view> values) {
    row.text_veltwin = fill(row.text_veltwin, values);
    row.text_veltdos = fill(row.text_veltdos, values);
    for (auto& line : row.lines) line = fill(line, values);
    return row;
}

// Only the fields of the chosen front-end are set; the others keep their defaults. Titles bypass
// `shown`, so a path in a title would not be renamed.
notice render(const notice_text& row, const edition& ed,
              const std::function<std::string(std::string)>& shown) {
    notice n;
    n.icon = row.icon;
    n.buttons = row.buttons;
    if (ed.dos_frontend) {
        n.title = row.title_dos;
        for (const std::string& line : row.lines) n.lines.push_back(shown(line));
        n.colour = row.colour;
    } else {
        // An edition can be veltdos and still have a Windows front-end, so the text is chosen by
        // edition id here and not by dos_frontend.
        n.title = row.title_win;
        n.text = shown(ed.is(edition_id::veltdos) && !row.text_veltdos.empty() ? row.text_veltdos
                                                                               : row.text_veltwin);
    }
    return n;
}

}  // namespace velt
