// The standings sort by a radix sort of their keys, a byte a pass, greater first and equal keys
// in their order, the records moved to their places after it; these tests hold them to the order
// of the exchange sorts they replaced (kept here, step by step, as the reference) on tables full
// of ties, where the two could part.
#include <gtest/gtest.h>

#include <random>

#include "engine.hpp"
#include "scripted_frontend.hpp"

using namespace velt;

namespace {

// The exchange sorts as the standings first had them: neighbours exchanged through one spare
// record, only when the later one is strictly ahead.
void exchange_sort_laps_led(std::vector<drivers>& t, int start, int count) {
    drivers spare;
    for (int i = start; i <= count - 2; ++i)
        for (int j = count - 1; j >= i + 1; --j)
            if (t[std::size_t(j)].laps_led > t[std::size_t(j - 1)].laps_led) {
                spare = t[std::size_t(j - 1)];
                t[std::size_t(j - 1)] = t[std::size_t(j)];
                t[std::size_t(j)] = spare;
            }
}

void exchange_sort_points(std::vector<drivers>& t, int start, int count) {
    drivers spare;
    for (int i = count - 1; i >= start + 1; --i)
        for (int j = start; j <= count - 2; ++j)
            if (t[std::size_t(j)].points < t[std::size_t(j + 1)].points) {
                spare = t[std::size_t(j)];
                t[std::size_t(j)] = t[std::size_t(j + 1)];
                t[std::size_t(j + 1)] = spare;
            }
}

struct table_case {
    int size;
    int distinct_keys;  // keys drawn from this many values: few values, many ties
    int start;
};

// Records numbered in table order, with keys for both sorts drawn independently (negative ones
// too: a 16-bit edition's totals can wrap).
std::vector<drivers> random_table(const table_case& c, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> key(-c.distinct_keys / 3, c.distinct_keys - 1);
    std::vector<drivers> t(std::size_t(std::max(c.size, int(season_table))));
    for (std::size_t i = 0; i < t.size(); ++i) {
        t[i].driver_number = std::int32_t(i);
        t[i].driver_name = "Driver " + std::to_string(i);
        t[i].points = key(rng);
        t[i].laps_led = key(rng);
    }
    return t;
}

std::vector<std::int32_t> numbers(const std::vector<drivers>& t) {
    std::vector<std::int32_t> out;
    for (const drivers& d : t) out.push_back(d.driver_number);
    return out;
}

std::string case_name(const ::testing::TestParamInfo<table_case>& p) {
    return "n" + std::to_string(p.param.size) + "_keys" + std::to_string(p.param.distinct_keys) +
           "_from" + std::to_string(p.param.start);
}

class sorts_test : public ::testing::TestWithParam<table_case> {
  protected:
    test::scripted_frontend fe;
    engine eng{edition::veltwin(), fe, native_host()};
};

}  // namespace

TEST_P(sorts_test, the_same_order_as_the_exchange_sorts) {
    const table_case c = GetParam();
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::vector<drivers> reference = random_table(c, seed);

        eng.scores.drivers_data = reference;
        eng.sort_points(c.start, c.size);
        exchange_sort_points(reference, c.start, c.size);
        ASSERT_EQ(numbers(eng.scores.drivers_data), numbers(reference)) << "sort_points";

        eng.scores.drivers_data = reference;
        eng.sort_laps_led(c.start, c.size);
        exchange_sort_laps_led(reference, c.start, c.size);
        ASSERT_EQ(numbers(eng.scores.drivers_data), numbers(reference)) << "sort_laps_led";
    }
}

INSTANTIATE_TEST_SUITE_P(
    tables, sorts_test,
    ::testing::Values(table_case{0, 3, 0}, table_case{1, 3, 0}, table_case{2, 1, 0},
                      table_case{2, 2, 0}, table_case{3, 2, 0}, table_case{7, 2, 0},
                      table_case{40, 1, 0}, table_case{40, 3, 0}, table_case{40, 12, 0},
                      table_case{40, 400, 0}, table_case{100, 5, 0}, table_case{257, 4, 0},
                      table_case{1000, 6, 0}, table_case{1000, 100, 0}, table_case{40, 3, 5},
                      table_case{100, 4, 39}, table_case{100, 4, 99}, table_case{10, 3, 12},
                      table_case{300, 2000000000, 0}, table_case{300, 70000, 3}),
    case_name);
