// Everything that differs between the three deliverables, as one plain value. Tests run the same
// case over all three editions by iterating over all_editions().
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace velt {

enum class edition_id { veltwin, veltdos, corvel_t };

struct edition {
    edition_id id;
    std::string_view name;        // "veltwin", "veltdos", "corvel_t"
    std::string_view state_file;  // the season state in the util directory
    std::string_view saved_game;  // the simulator's saved game in the track directory
    std::uint32_t slot_base;      // first lap-time slot of the saved game
    int int_bits;                 // width of the records' integer fields
    std::size_t path_width;       // path buffer width of the design; bounds what the user types
    bool tab_headings;            // report headings led by tabs instead of blanks
    bool simulator_arguments;     // the user types two arguments for the simulator
    bool dos_frontend;            // notices are message windows with lines, not message boxes

    bool is(edition_id e) const { return id == e; }

    // A value stored in one of the records' integer fields: 16-bit editions wrap it as a 16-bit
    // signed integer would.
    std::int32_t record_int(std::int64_t v) const {
        if (int_bits == 16) return std::int32_t(std::int16_t(std::uint16_t(v & 0xffff)));
        return std::int32_t(std::uint32_t(v & 0xffffffff));
    }
    // The same for the unsigned integer fields (car_number).
    std::uint32_t record_uint(std::uint64_t v) const {
        return int_bits == 16 ? std::uint32_t(v & 0xffff) : std::uint32_t(v & 0xffffffff);
    }

    static constexpr edition veltwin() {
        return {edition_id::veltwin,
                "veltwin",
                "veltora.ini",
                "truksave.biw",
                36,
                32,
                260,
                false,
                false,
                false};
    }
    static constexpr edition veltdos() {
        return {edition_id::veltdos,
                "veltdos",
                "corvel.ini",
                "racesave.bin",
                314,
                32,
                260,
                false,
                false,
                false};
    }
    static constexpr edition corvel_t() {
        return {edition_id::corvel_t,
                "corvel_t",
                "corvel.ini",
                "truksave.bin",
                314,
                16,
                80,
                true,
                true,
                true};
    }
};

inline constexpr std::array<edition, 3> all_editions() {
    return {edition::veltwin(), edition::veltdos(), edition::corvel_t()};
}

}  // namespace velt
