// The carset `veltora`: the race update's entry list copied into the TRUCKS directory, the
// simulator's options pointed at it around each simulator run, and the car values put back
// after the race.
#include <algorithm>
#include <span>
#include <vector>

#include "binary_field.hpp"
#include "car_file.hpp"
#include "carset_notices.hpp"
#include "engine.hpp"
#include "le.hpp"

namespace velt {

int engine::make_car_patches() {
    std::string source =
        lower(start_path + "\\races\\" + no + "\\" + std::string(entry_list::file_name));
    if (copy_files(drivers_path, source, 1) == 1) return 1;
    show(carset_notices::carset_in_place);

    // The player's name is only shown on the DOS result screens: a missing or short player file
    // leaves it empty and changes nothing else.
    file_id f = hs.open(trucks_dir() + std::string(car_file::player_file), open_mode::read_write);
    if (f == no_file) return 0;
    std::uint32_t length = 0;
    std::string name;
    if (binary_field::read_counted_text(hs, f, car_file::full_name_len, user_name_chars, length,
                                        name))
        user_name = name;
    hs.close(f);
    return 0;
}

// Only byte-for-byte copies exist (`mode` is always 1): no line ends are translated.
int engine::copy_files(const std::string& dst_p, const std::string& src_p,
                       [[maybe_unused]] int mode) {
    file_id src = hs.open(src_p, open_mode::read_write);
    if (src == no_file) {
        show(fill_row(carset_notices::not_found, {src_p}));
        return 1;
    }
    // A read-only list left by an earlier run is replaced all the same.
    if (hs.exists(dst_p)) {
        hs.set_read_only(dst_p, false);
        hs.remove(dst_p);
    }
    file_id dst = hs.open(dst_p, open_mode::create_truncate);
    bool ok = dst != no_file;
    if (ok) {
        std::vector<std::uint8_t> buffer(copy_chunk);
        std::uint64_t at = 0;
        for (;;) {
            std::int64_t n = hs.read_at(src, at, buffer);
            if (n < 0) {
                ok = false;
                break;
            }
            std::span<const std::uint8_t> chunk(buffer.data(), std::size_t(n));
            if (hs.write_at(dst, at, chunk) != n) {
                ok = false;
                break;
            }
            at += std::uint64_t(n);
            if (std::size_t(n) < copy_chunk) break;
        }
        // A full disk may only show when the data goes out.
        ok = ok && hs.sync(dst) == 0;
        hs.close(dst);
    }
    hs.close(src);
    if (ok) return 0;
    // A cut entry list would give the simulator a wrong field: none is better.
    if (dst != no_file) hs.remove(dst_p);
    show(fill_row(carset_notices::not_written, {dst_p}));
    return 1;
}

void engine::store_old_carset_name(std::uint8_t opt) {
    file_id f = hs.open(gameopts_path, open_mode::read_write);
    if (f == no_file) return;  // the simulator runs with its options as they are
    std::int64_t length = hs.length(f);
    std::size_t have = std::size_t(std::clamp<std::int64_t>(length, 0, options_file::image_size));
    std::size_t count = 0;
    if (opt != 0) {
        std::int64_t n = hs.read_at(f, 0, std::span<std::uint8_t>(g_opts.data(), have));
        count = n < 0 ? 0 : std::size_t(n);
        old_g_opts = g_opts;
        old_g_opts_size = count;
        le::put_u32(g_opts, options_file::ai_strength, AI_strength);
        le::put_u32(g_opts, options_file::number_of_cars, number_of_cars);
        le::put_u32(g_opts, options_file::zero_field, 0);
        le::put_u32(g_opts, options_file::temperature, temperature);
        le::put_u32(g_opts, options_file::wind_speed, wind_speed);
        g_opts[options_file::wind_dir] = wind_dir;
        le::put_u32(g_opts, options_file::one_field, 1);
        auto name = g_opts.begin() + options_file::carset_name;
        std::fill_n(name, options_file::carset_name_size, std::uint8_t(0));
        std::copy(options_file::carset.begin(), options_file::carset.end(), name);
    } else {
        g_opts = old_g_opts;
        // Only what the patch saved goes back; a restore without a patch writes nothing.
        count = std::min(have, old_g_opts_size);
    }
    // A short options file is patched and restored only as far as it goes: it never grows.
    hs.write_at(f, 0, std::span<const std::uint8_t>(g_opts.data(), count));
    hs.close(f);
}

void engine::restore_values() {
    std::string dir = trucks_dir();
    std::uint32_t limit = std::min<std::uint32_t>(number_of_cars, max_field);
    for (std::uint32_t i = 0; i < limit; ++i)
        car_file_io::write_values(hs, dir, car[i].CAR_name, car_backup[i]);
}

}  // namespace velt
