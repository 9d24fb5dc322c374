/*
 * Packs a record of overwritten slot bytes into a checksummed file image, reads it back, and uses
 * it to undo the overwrite in a saved game. After a grid is written, remember builds the record
 * from the game before and after, and encode serialises it. On a later run parse yields the record
 * or nothing, and simulator_game takes that result as it is, returning the game unchanged when
 * there is no match.
 */
#include "formats/grid_memory.hpp"

#include <span>

#include "formats/checksum.hpp"
#include "le.hpp"

namespace velt::grid_memory {
namespace {

constexpr std::string_view magic = "VG";
constexpr std::size_t offset_at = 2;
constexpr std::size_t size_at = 6;
constexpr std::size_t crc_at = 10;
constexpr std::size_t slot_bytes_at = 14;
constexpr std::size_t path_length_at = 16;
constexpr std::size_t path_at = head_size;

std::span<std::uint8_t> bytes_of(std::string& s) {
    return {reinterpret_cast<std::uint8_t*>(s.data()), s.size()};
}
std::span<const std::uint8_t> bytes_of(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

}  // namespace

std::string encode(const record& r) {
    const std::size_t n = r.simulator.size();
    std::string out(path_at, '\0');
    out.replace(0, magic.size(), magic);
    le::put_u32(bytes_of(out), offset_at, r.offset);
    le::put_u32(bytes_of(out), size_at, r.game_size);
    le::put_u32(bytes_of(out), crc_at, r.game_crc);
    // Both lengths are stored in 16 bits and not checked here; remember keeps them within the
    // limits that parse accepts.
    le::put_u16(bytes_of(out), slot_bytes_at, std::uint16_t(n));
    le::put_u16(bytes_of(out), path_length_at, std::uint16_t(r.path.size()));
    out += r.path;
    out += r.simulator;
    // One count serves both slot areas, so veltora must hold at least n bytes or parse will reject
    // the size.
    out += r.veltora.substr(0, n);
    out.resize(out.size() + checksum_size);
    le::put_u32(bytes_of(out), out.size() - checksum_size,
                crc32(std::string_view(out).substr(0, out.size() - checksum_size)));
    return out;
}

std::optional<record> parse(std::string_view file) {
    // The size test comes first: the fixed fields read below need these 22 bytes.
    if (file.size() < path_at + checksum_size || file.substr(0, magic.size()) != magic)
        return std::nullopt;
    auto b = bytes_of(file);
    const std::size_t n = le::get_u16(b, slot_bytes_at);
    const std::size_t l = le::get_u16(b, path_length_at);
    if (n > max_slot_bytes || l > max_path) return std::nullopt;
    const std::size_t body = path_at + l + 2 * n;
    // The size must match exactly: a 20-byte path and 160 slot bytes give a body of 358 and a file
    // of 362.
    if (file.size() != body + checksum_size) return std::nullopt;
    if (le::get_u32(b, body) != crc32(file.substr(0, body))) return std::nullopt;
    record r;
    r.offset = le::get_u32(b, offset_at);
    r.game_size = le::get_u32(b, size_at);
    r.game_crc = le::get_u32(b, crc_at);
    r.path = std::string(file.substr(path_at, l));
    r.simulator = std::string(file.substr(path_at + l, n));
    r.veltora = std::string(file.substr(path_at + l + n, n));
    return r;
}

std::string simulator_game(const std::optional<record>& memory, std::string_view path,
                           std::uint32_t offset, std::string game) {
    // The slot size is compared with the game's before it is subtracted, since the unsigned
    // difference would otherwise wrap.
    if (!memory || memory->path != path || memory->offset != offset ||
        memory->game_size != game.size() || memory->simulator.size() > game.size() ||
        offset > game.size() - memory->simulator.size())
        return game;
    std::string own = game;
    for (std::size_t i = 0; i < memory->simulator.size(); ++i) {
        const char now = game[offset + i];
        // A byte that matches neither copy means the slots were written again since, so the game
        // is returned untouched.
        if (now != memory->simulator[i] && now != memory->veltora[i]) return game;
        own[offset + i] = memory->simulator[i];
    }
    // The checksum covers the whole restored game, so a change outside the slots also rejects the
    // restoration.
    return crc32(own) == memory->game_crc ? own : game;
}

std::optional<record> remember(std::string_view path, std::uint32_t offset, std::size_t slot_bytes,
                               std::string_view simulator_game, std::string_view patched) {
    if (slot_bytes > max_slot_bytes || path.size() > max_path ||
        patched.size() != simulator_game.size() || offset > simulator_game.size() ||
        slot_bytes > simulator_game.size() - offset)
        return std::nullopt;
    record r;
    r.path = std::string(path);
    r.offset = offset;
    r.game_size = std::uint32_t(simulator_game.size());
    // Taken before the patch, because simulator_game compares it with the game after the slots are
    // put back.
    r.game_crc = crc32(simulator_game);
    r.simulator = std::string(simulator_game.substr(offset, slot_bytes));
    r.veltora = std::string(patched.substr(offset, slot_bytes));
    return r;
}

}  // namespace velt::grid_memory
