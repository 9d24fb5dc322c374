// A screen kit on a headless display, reading its race values from an engine the test fills in.
#pragma once

#include <sstream>

#include "engine.hpp"
#include "engine_paths.hpp"
#include "host.hpp"
#include "screen_kit.hpp"
#include "screen_support.hpp"
#include "scripted_frontend.hpp"

namespace velt::dos::test {

class kit_test : public headless_test {
  protected:
    void SetUp() override {
        headless_test::SetUp();
        eng.current = velt::test::race_part(7, 0, "Mesa Ridge 200", "mesaridg");
        kit.initialize_graphic_mode();
    }

    velt::test::scripted_frontend unused;
    engine eng{edition::corvel_t(), unused, native_host()};
    std::ostringstream out;
    screen_kit kit{eng, out};
};

}  // namespace velt::dos::test
