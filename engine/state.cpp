// The workspace and the season state: where the util and simulator directories are, and which
// race of the season is current.
#include <vector>

#include "engine.hpp"
#include "notices.hpp"
#include "race_text.hpp"
#include "state_notices.hpp"
#include "trucks_dir.hpp"
#include "trust_notices.hpp"

namespace velt {
namespace {

// A directory and a name joined with one "\" (the root "z:\" already ends with one).
std::string join(const std::string& dir, std::string_view name) {
    std::string out = dir;
    if (out.empty() || out.back() != '\\') out += '\\';
    out += name;
    return out;
}

bool write_byte(host& h, file_id f, std::size_t at, std::uint8_t v) {
    return h.write_at(f, at, std::span<const std::uint8_t>(&v, 1)) == 1;
}

}  // namespace

void engine::add_path(std::string& destination, std::string_view source,
                      std::string_view addition) {
    destination = std::string(source) + std::string(addition);
}

// The util directory by the name the system gives it: two folders whose names differ only in
// letter case are two folders, and the program works in the one it was started in.
void engine::get_util_path() {
    current_dir = hs.current_directory();
}

int engine::change_path(std::string& path) {
    return hs.change_directory(path);
}

std::string engine::add_name(int race, std::string_view file_name) const {
    std::string nn = race_text(race);
    return start_path + lower("\\races\\" + nn + "\\" + nn + std::string(file_name));
}

std::size_t engine::find_string(std::string_view s, std::string_view pattern) {
    std::size_t first = s.find(pattern);
    if (first == std::string_view::npos) return std::string_view::npos;
    std::size_t pos = first + 1;
    for (std::size_t slash = s.find('\\', pos); slash != std::string_view::npos;
         slash = s.find('\\', pos))
        pos = slash + 1;
    return pos;
}

std::string engine::state_path() const {
    return join(current_dir, ed.state_file);
}

std::string engine::util_file(std::string_view name) const {
    return join(current_dir, name);
}

std::string engine::shown_in(std::string_view path, std::string_view dir) {
    std::string out(path);
    while (!dir.empty() && dir.back() == '\\') dir.remove_suffix(1);
    if (dir.empty() || out.size() < dir.size() || lower(out.substr(0, dir.size())) != lower(dir))
        return out;
    if (out.size() > dir.size() && out[dir.size()] != '\\') return out;
    out.replace(0, dir.size(), lower(dir));
    return out;
}

std::string engine::shown(std::string_view path) const {
    return shown_in(shown_in(path, current_dir), start_path);
}

std::string engine::shown_text(std::string text) const {
    // A path in a text ends where the text does, or at a separator, a quote or a line end.
    constexpr std::string_view path_ends = "\\'\"\n";
    for (std::string_view dir : {std::string_view(current_dir), std::string_view(start_path)}) {
        while (!dir.empty() && dir.back() == '\\') dir.remove_suffix(1);
        if (dir.empty()) continue;
        const std::string low = lower(dir);
        const std::string text_low = lower(text);
        for (std::size_t at = text_low.find(low); at != std::string::npos;
             at = text_low.find(low, at + low.size())) {
            const std::size_t end = at + low.size();
            if (end == text.size() || path_ends.find(text[end]) != std::string_view::npos)
                text.replace(at, low.size(), low);
        }
    }
    return text;
}

void engine::make_race_number_text() {
    no = race_text(race_number);
}

void engine::close_state_file() {
    if (ini_file != no_file) hs.close(ini_file);
    ini_file = no_file;
}

namespace {

// A simulator path the engine can split: a directory part ending in "\" and a file name.
bool splittable(std::string_view path) {
    std::size_t slash = path.rfind('\\');
    return slash != std::string_view::npos && slash + 1 < path.size();
}

}  // namespace

int engine::hold_season(std::string_view program) {
    get_util_path();
    season_lock::attempt a = season_lock::take(hs, current_dir, program);
    if (a.state == lock_state::taken) {
        season_hold = std::move(a.lock);
        return 0;
    }
    if (a.state == lock_state::held) {
        show(trust_notice::season_held(current_dir, a.holder));
        return 1;
    }
    // Without the lock another program could change the season under this one's hands; a holder's
    // line that could not be written is a failed write of the lock file.
    show(trust_notice::write_failed(season_lock::lock_path(current_dir), a.reason));
    return outcome_write_failed;
}

int engine::load_state() {
    hs.operation_starts();
    start_path = hs.current_directory();
    get_util_path();
    const std::string state = state_path();

    if (!hs.exists(state)) {
        // First start: byte 0 goes down at once, the rest once the simulator is known.
        ini_file = hs.open(state, open_mode::create_truncate);
        // A state file that cannot be written would start every later run wrongly.
        auto give_up_writing = [&] {
            int r = write_failed(state);
            close_state_file();
            hs.remove(state);
            return r;
        };
        if (ini_file == no_file || !write_byte(hs, ini_file, state_file::race_number,
                                               std::uint8_t(1 + state_file::race_bias)))
            return give_up_writing();
        std::string answer;
        for (;;) {
            fe.ask_simulator_path(answer, ed.path_width);
            // A host path typed as the system shows it ("/home/me/sim/nascar") means the same
            // file as its DOS form.
            if (!answer.empty() && answer.front() == '/') answer = dos_path_from_native(answer);
            game_path = lower(answer);
            if (game_path.size() <= state_file::max_path && splittable(game_path) &&
                hs.exists(game_path))
                break;
            int reply = show(simulator_missing_notice(game_path));
            bool give_up = ed.dos_frontend ? reply == key_escape : reply != answer_retry;
            if (give_up) {
                close_state_file();
                hs.remove(state);
                return 1;
            }
        }
        std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(game_path.data()),
                                            game_path.size());
        if (!write_byte(hs, ini_file, state_file::bgnsep, 1) ||
            !write_byte(hs, ini_file, state_file::path_length, std::uint8_t(game_path.size())) ||
            hs.write_at(ini_file, state_file::path, bytes) != std::int64_t(bytes.size()) ||
            hs.sync(ini_file) != 0)
            return give_up_writing();
        race_number = 1;
        bgnsep = 1;
    } else {
        ini_file = hs.open(state, open_mode::read_write);
        // A file that cannot be opened for writing (read-only, held by another program) is read
        // all the same: only its bytes can show it damaged.
        const bool writable = ini_file != no_file;
        const std::string refused = writable ? std::string() : hs.last_error();
        if (!writable) ini_file = hs.open(state, open_mode::read_only);
        std::int64_t size = ini_file == no_file ? -1 : hs.length(ini_file);
        if (size < 0) {
            // Neither its length nor its bytes can be had: nothing shows it damaged, so it stays.
            show(trust_notice::write_failed(state, writable ? hs.last_error() : refused));
            close_state_file();
            return outcome_write_failed;
        }
        std::vector<std::uint8_t> bytes;
        if (size > std::int64_t(state_file::min_length) - 1) {
            bytes.resize(std::size_t(size));
            std::int64_t n = hs.read_at(ini_file, 0, bytes);
            bytes.resize(n < 0 ? 0 : std::size_t(n));
        }
        std::size_t length =
            bytes.size() > state_file::path_length ? bytes[state_file::path_length] : 0;
        std::string stored;
        if (bytes.size() > state_file::path) {
            std::size_t avail = std::min(length, bytes.size() - state_file::path);
            stored.assign(reinterpret_cast<const char*>(bytes.data()) + state_file::path, avail);
        }
        // A file too short to hold a path, or a stored path that cannot be split into a
        // directory and a file name, cannot be worked with: both are damaged.
        if (bytes.size() < state_file::min_length || !splittable(lower(stored))) {
            show(damaged_state_notice());
            close_state_file();
            hs.remove(state);
            return 1;
        }
        if (!writable) {
            // A sound state file the season cannot be advanced in: the start fails and the file
            // stays as it is.
            show(trust_notice::write_failed(state, refused));
            close_state_file();
            return outcome_write_failed;
        }
        race_number = std::uint8_t(bytes[state_file::race_number] - state_file::race_bias);
        bgnsep = bytes[state_file::bgnsep];
        game_path = stored;
    }

    game_path = lower(game_path);
    std::size_t tail = find_string(game_path, "\\");
    game_exe = game_path.substr(tail);
    game_path.resize(tail);
    simulator_dir = game_path.substr(0, game_path.size() - 1);
    stn_qual_path = game_path;
    stn_race_path = game_path;
    add_path(nascar_path, trucks_dir_of(simulator_dir), "ct1999.lst");
    return 0;
}

int engine::store_next_race() {
    // The race number moves on only once the state file says so: after a failed write the merge
    // mark of this race stays in the journal, and the next start completes the advance.
    const std::uint8_t next = std::uint8_t(race_number + 1);
    const std::string state = state_path();
    file_id f = hs.open(state, open_mode::read_write);
    if (f == no_file) return write_failed(state);
    bool ok =
        write_byte(hs, f, state_file::race_number, std::uint8_t(next + state_file::race_bias)) &&
        hs.sync(f) == 0;
    hs.close(f);
    if (!ok) return write_failed(state);
    race_number = next;
    // The season has moved on: the merge mark of the race just finished has done its work.
    return journal_drop(journal::record_kind::merge);
}

}  // namespace velt
