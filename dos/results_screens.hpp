// The result screens of the DOS edition: the qualifying order as a starting grid, the race
// results report and the season standings report, each closed by a key and followed by the menu.
#pragma once

#include <string>

namespace velt {
class engine;
}

namespace velt::dos {

class screen_kit;

class results_screens {
  public:
    results_screens(screen_kit& kit, engine& race) : kit_(kit), race_(race) {}

    void display_qualify_results();
    void display_race_results();
    void display_standings();

    // The qualifying value as the grid shows it: at most 6 significant digits, then exactly
    // three decimals (28.5 -> "28.500", 143.2546 -> "143.255", 100 -> "100.000").
    static std::string three_decimals(double value);

  private:
    screen_kit& kit_;
    engine& race_;
};

}  // namespace velt::dos
