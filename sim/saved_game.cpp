#include "saved_game.hpp"

#include <algorithm>
#include <span>

#include "le.hpp"

namespace velt::sim {

namespace L = saved_game_layout;

std::string saved_game_bytes(const game_file& g, int race, std::string_view track,
                             const std::vector<std::uint32_t>& lap_ms) {
    std::size_t size = std::max<std::size_t>(L::header_size, g.slot_base + L::slots * L::slot_size);
    std::vector<std::uint8_t> b(size, 0);
    std::copy(L::magic_text.begin(), L::magic_text.end(), b.begin() + L::magic);
    le::put_u32(b, L::version, L::version_value);
    le::put_u32(b, L::race, std::uint32_t(race));
    le::put_u32(b, L::trucks, std::uint32_t(lap_ms.size()));
    std::string_view name = track.substr(0, std::min(track.size(), L::track_size - 1));
    std::copy(name.begin(), name.end(), b.begin() + L::track);
    le::put_u32(b, L::slot_base, g.slot_base);
    for (std::size_t k = 0; k < L::slots; ++k)
        le::put_u32(b, g.slot_base + L::slot_size * k, k < lap_ms.size() ? lap_ms[k] : 0);
    return std::string(b.begin(), b.end());
}

std::vector<std::uint32_t> slot_times(std::string_view bytes, std::uint32_t slot_base,
                                      std::size_t count) {
    std::span<const std::uint8_t> b(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                    bytes.size());
    std::vector<std::uint32_t> out;
    for (std::size_t k = 0; k < count; ++k) {
        std::size_t at = slot_base + L::slot_size * k;
        out.push_back(at + L::slot_size <= b.size() ? le::get_u32(b, at) : 0);
    }
    return out;
}

std::vector<std::size_t> grid_order(const std::vector<std::uint32_t>& times) {
    std::vector<std::size_t> order(times.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if ((times[a] == 0) != (times[b] == 0)) return times[b] == 0;
        return times[a] < times[b];
    });
    return order;
}

}  // namespace velt::sim
