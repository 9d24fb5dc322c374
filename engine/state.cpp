// The workspace and the season state: where the util and simulator directories are, and which
// race of the season is current.
#include <vector>

#include "engine.hpp"
#include "formats/dos_join.hpp"
#include "formats/race_text.hpp"
#include "formats/trucks_dir.hpp"
#include "notices/notices.hpp"
#include "notices/state_notices.hpp"
#include "notices/trust_notices.hpp"

namespace velt {
namespace {

bool write_byte(host& h, file_id f, std::size_t at, std::uint8_t v) {
    return h.write_at(f, at, std::span<const std::uint8_t>(&v, 1)) == 1;
}

}  // namespace

// The util directory by the name the system gives it: two folders whose names differ only in
// letter case are two folders, and the program works in the one it was started in.
void engine::get_util_path() {
    ws.current_dir = hs.current_directory();
}

int engine::change_path(std::string& path) {
    return hs.change_directory(path);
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
    return dos_join(ws.current_dir, ed.state_file);
}

std::string workspace_state::util_file(std::string_view name) const {
    return dos_join(current_dir, name);
}

std::string engine::util_file(std::string_view name) const {
    return ws.util_file(name);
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
    return shown_in(shown_in(path, ws.current_dir), ws.start_path);
}

std::string engine::shown_text(std::string text) const {
    // A path in a text ends where the text does, or at a separator, a quote or a line end.
    constexpr std::string_view path_ends = "\\'\"\n";
    for (std::string_view dir :
         {std::string_view(ws.current_dir), std::string_view(ws.start_path)}) {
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
    current.no = race_text(current.race_number);
}

void engine::close_state_file() {
    if (ws.ini_file != no_file) hs.close(ws.ini_file);
    ws.ini_file = no_file;
}

namespace {

// A simulator path the engine can split: a directory part ending in "\" and a file name.
bool splittable(std::string_view path) {
    std::size_t slash = path.rfind('\\');
    return slash != std::string_view::npos && slash + 1 < path.size();
}

}  // namespace

outcome engine::hold_season(std::string_view program) {
    get_util_path();
    season_lock::attempt a = season_lock::take(hs, ws.current_dir, program);
    if (a.state == lock_state::taken) {
        ws.season_hold = std::move(a.lock);
        return outcome::done;
    }
    if (a.state == lock_state::held) {
        show(trust_notice::season_held(ws.current_dir, a.holder));
        return outcome::refused;
    }
    // Without the lock another program could change the season under this one's hands; a holder's
    // line that could not be written is a failed write of the lock file.
    show(trust_notice::write_failed(season_lock::lock_path(ws.current_dir), a.reason));
    return outcome::write_failed;
}

outcome engine::load_state() {
    hs.operation_starts();
    get_util_path();
    ws.start_path = ws.current_dir;  // one question to the system: it is the same directory
    const std::string state = state_path();
    // The simulator as the user typed it or the state file holds it: its folder and file name.
    std::string simulator_path;

    // The state file is opened first, and looked for only when it does not open: a first start
    // finds none.
    file_id opened = hs.open(state, open_mode::read_write);
    const std::string refused = opened == no_file ? hs.last_error() : std::string();
    if (opened == no_file && !hs.exists(state)) {
        // First start: byte 0 goes down at once, the rest once the simulator is known.
        ws.ini_file = hs.open(state, open_mode::create_truncate);
        // A state file that cannot be written would start every later run wrongly.
        auto give_up_writing = [&] {
            int r = files.write_failed(state);
            close_state_file();
            hs.remove(state);
            return outcome_of(r, outcome::refused);
        };
        if (ws.ini_file == no_file || !write_byte(hs, ws.ini_file, state_file::race_number,
                                                  std::uint8_t(1 + state_file::race_bias)))
            return give_up_writing();
        std::string answer;
        for (;;) {
            fe.ask_simulator_path(answer, ed.path_width);
            // A host path typed as the system shows it ("/home/me/sim/nascar") means the same
            // file as its DOS form.
            if (!answer.empty() && answer.front() == '/') answer = dos_path_from_native(answer);
            simulator_path = lower(answer);
            if (simulator_path.size() <= state_file::max_path && splittable(simulator_path) &&
                hs.exists(simulator_path))
                break;
            int reply = show(simulator_missing_notice(simulator_path));
            bool give_up = ed.dos_frontend ? reply == key_escape : reply != answer_retry;
            if (give_up) {
                close_state_file();
                hs.remove(state);
                return outcome::refused;
            }
        }
        std::span<const std::uint8_t> bytes(
            reinterpret_cast<const std::uint8_t*>(simulator_path.data()), simulator_path.size());
        if (!write_byte(hs, ws.ini_file, state_file::bgnsep, 1) ||
            !write_byte(hs, ws.ini_file, state_file::path_length,
                        std::uint8_t(simulator_path.size())) ||
            hs.write_at(ws.ini_file, state_file::path, bytes) != std::int64_t(bytes.size()) ||
            hs.sync(ws.ini_file) != 0)
            return give_up_writing();
        current.race_number = 1;
        current.bgnsep = 1;
    } else {
        ws.ini_file = opened;
        // A file that cannot be opened for writing (read-only, held by another program) is read
        // all the same: only its bytes can show it damaged.
        const bool writable = ws.ini_file != no_file;
        if (!writable) ws.ini_file = hs.open(state, open_mode::read_only);
        std::int64_t size = ws.ini_file == no_file ? -1 : hs.length(ws.ini_file);
        if (size < 0) {
            // Neither its length nor its bytes can be had: nothing shows it damaged, so it stays.
            show(trust_notice::write_failed(state, writable ? hs.last_error() : refused));
            close_state_file();
            return outcome::write_failed;
        }
        std::vector<std::uint8_t> bytes;
        if (size > std::int64_t(state_file::min_length) - 1) {
            bytes.resize(std::size_t(size));
            std::int64_t n = hs.read_at(ws.ini_file, 0, bytes);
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
            return outcome::refused;
        }
        if (!writable) {
            // A sound state file the season cannot be advanced in: the start fails and the file
            // stays as it is.
            show(trust_notice::write_failed(state, refused));
            close_state_file();
            return outcome::write_failed;
        }
        current.race_number = std::uint8_t(bytes[state_file::race_number] - state_file::race_bias);
        current.bgnsep = bytes[state_file::bgnsep];
        simulator_path = stored;
    }

    simulator_path = lower(simulator_path);
    const std::size_t tail = find_string(simulator_path, "\\");
    ws.game_exe = simulator_path.substr(tail);
    // The folder's name without the closing "\" that the cut leaves.
    ws.simulator_dir = simulator_path.substr(0, tail - 1);
    return outcome::done;
}

outcome engine::store_next_race() {
    // The race number moves on only once the state file says so: after a failed write the merge
    // mark of this race stays in the journal, and the next start completes the advance.
    const std::uint8_t next = std::uint8_t(current.race_number + 1);
    const std::string state = state_path();
    file_id f = hs.open(state, open_mode::read_write);
    if (f == no_file) return outcome_of(files.write_failed(state), outcome::refused);
    bool ok =
        write_byte(hs, f, state_file::race_number, std::uint8_t(next + state_file::race_bias)) &&
        hs.sync(f) == 0;
    hs.close(f);
    if (!ok) return outcome_of(files.write_failed(state), outcome::refused);
    current.race_number = next;
    // The season has moved on: the merge mark of the race just finished has done its work. Its
    // removal is not synced: a mark that comes back names a race passed, which the season tools
    // and the next start pass over (journal::contents::session_open_at), and the next race's
    // first append syncs the journal.
    return outcome_of(journal_drop(journal::record_kind::merge, name_sync::later),
                      outcome::refused);
}

}  // namespace velt
