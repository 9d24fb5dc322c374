// Notice tables: each engine module that tells the user something keeps its notices as rows of
// this shape, with the system's own words, so a notice's text is data and not code.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "formats/edition.hpp"
#include "notices/frontend.hpp"

namespace velt {

struct notice_text {
    std::string title_win;           // Windows editions' title
    std::string title_dos;           // DOS edition's title
    std::string text_veltwin;        // Windows text of veltwin
    std::string text_veltdos;        // Windows text of veltdos (empty: as veltwin)
    std::vector<std::string> lines;  // DOS lines (up to four)
    int colour = colour_black;       // DOS colour of the second line
    notice_icon icon = notice_icon::error;
    notice_buttons buttons = notice_buttons::ok;
};

// "%s" stands in notice texts where a value goes; this fills them in order.
std::string fill(std::string_view text, std::initializer_list<std::string_view> values);

// The row with fill() applied to its Windows texts and its DOS lines alike.
notice_text fill_row(notice_text row, std::initializer_list<std::string_view> values);

// The notice as `ed` shows it, each text passed through `shown` (which names paths as the texts
// name them).
notice render(const notice_text& row, const edition& ed,
              const std::function<std::string(std::string)>& shown);

// Whoever tells the user: the engine, which knows how its paths are named. The parts below the
// engine's top tell through this, knowing nothing of the season.
class teller {
  public:
    virtual ~teller() = default;
    virtual int show(const notice_text& row) = 0;

  protected:
    teller() = default;
    teller(const teller&) = default;
    teller& operator=(const teller&) = default;
};

}  // namespace velt
