#include "corvel_t.hpp"

#include <array>
#include <ostream>

#include "bgi.hpp"
#include "formats/qual_report.hpp"
#include "formats/standings_report.hpp"
#include "menu_messages.hpp"
#include "presenter.hpp"

namespace velt::dos {
namespace {

constexpr int key_qualify = '1';
constexpr int key_race = '2';
constexpr int key_standings = '3';
// ENTER stands for the key of the highlighted option.
constexpr std::array<int, menu_options> option_keys = {key_qualify, key_race, key_standings,
                                                       bgi::key_escape};
constexpr int qualify_option = 0;
constexpr int race_option = 1;
constexpr int standings_option = 2;

bool yes(int k) {
    return k == 'y' || k == 'Y';
}

}  // namespace

corvel_t_program::corvel_t_program(host& h, std::ostream& out)
    : fe(kit, results),
      eng(edition::corvel_t(), fe, h),
      kit(eng, out),
      results(kit, eng),
      out_(out) {}

int corvel_t_program::show(const menu_message& m, std::string_view second_line) {
    return kit.message(m.title, m.colour, m.lines[0],
                       second_line.empty() ? m.lines[1] : second_line, m.lines[2], m.lines[3]);
}

int corvel_t_program::run() {
    try {
        kit.initialize_graphic_mode();
        kit.write_header();
        // No other program may work on the season while this one runs.
        if (eng.hold_season(edition::corvel_t().name) != outcome::done) {
            bgi::closegraph();
            return 1;
        }
        // A failed write (3) at the first start ends the run as a refusal does; the journal is
        // read before the race checks, so what a crash left is put back even when one fails.
        outcome loaded = eng.load_state();
        if (loaded == outcome::refused || loaded == outcome::write_failed ||
            eng.recover() != outcome::done) {
            bgi::closegraph();
            return 1;
        }
        outcome start = eng.check_race_start();
        if (start == outcome::refused) {
            bgi::closegraph();
            return 1;
        }
        if (start == outcome::missing_race_files) {
            go_out = true;
        } else {
            eng.make_race_number_text();
            kit.show_menu();
            outcome patched = eng.make_car_patches();
            if (patched == outcome::refused || patched == outcome::write_failed) {
                bgi::closegraph();
                return 1;
            }
        }
        menu_loop();
    } catch (const program_end& e) {
        return e.status;
    } catch (const bgi::display_closed&) {
        // The user closed the window: the program ends as after Escape.
    }
    eng.close_state_file();
    bgi::closegraph();
    out_ << farewell << std::flush;
    return 0;
}

void corvel_t_program::menu_loop() {
    while (!go_out) {
        key = std::uint8_t(bgi::getch());
        if (key == bgi::key_enter) key = std::uint8_t(option_keys[kit.current_option]);
        int next = 0;
        switch (key) {
            case bgi::key_extended: {
                int scan = bgi::getch();
                if (scan == bgi::scan_up || scan == bgi::scan_down) {
                    kit.show_option(kit.current_option, option_text[kit.current_option]);
                    int step = scan == bgi::scan_up ? menu_options - 1 : 1;
                    kit.current_option = std::int16_t((kit.current_option + step) % menu_options);
                }
                kit.set_active_option(kit.current_option, option_text[kit.current_option]);
                break;
            }
            case bgi::key_escape:
                move_highlight(exit_option);
                go_out = true;
                break;
            case key_qualify:
            case key_race:
            case key_standings:
                next = key;
                break;
            default:
                break;
        }
        while (next != 0) {
            if (next == key_qualify)
                next = qualification();
            else if (next == key_race)
                next = race_session();
            else
                next = standings_session();
        }
    }
}

void corvel_t_program::move_highlight(int option) {
    if (kit.current_option == option) return;
    kit.show_option(kit.current_option, option_text[kit.current_option]);
    kit.current_option = std::int16_t(option);
    kit.set_active_option(option, option_text[option]);
}

void corvel_t_program::check_graphics() const {
    if (fe.graphics_lost()) throw program_end{1};
}

bool corvel_t_program::run_session(outcome (engine::*session)(), const menu_message& try_again) {
    for (;;) {
        // The engine has given the menu again after the simulator's run (session_goes_on).
        outcome o = (eng.*session)();
        check_graphics();
        if (o == outcome::unsuccessful) {
            key1 = std::uint8_t(show(try_again));
            if (yes(key1)) continue;
            return false;
        }
        // Anything else but done has been told by the engine (a failed write: the session can be
        // run again once the disk is fixed).
        return o == outcome::done;
    }
}

int corvel_t_program::qualification() {
    move_highlight(qualify_option);
    if (!run_session(&engine::qualifying_session, qualifying_unsuccessful)) return 0;
    results.display_qualify_results();
    key1 = std::uint8_t(show(qualifying_successful));
    return yes(key1) ? key_race : 0;
}

int corvel_t_program::race_session() {
    move_highlight(race_option);
    if (!eng.qualifying_filed()) {
        show(qualifying_not_completed);
        kit.show_option(race_option, option_text[race_option]);
        kit.current_option = qualify_option;
        kit.set_active_option(qualify_option, option_text[qualify_option]);
        return 0;
    }
    if (!run_session(&engine::race_session, race_unsuccessful)) return 0;
    results.display_race_results();
    key1 = std::uint8_t(show(race_successful));
    return yes(key1) ? key_standings : 0;
}

int corvel_t_program::standings_session() {
    move_highlight(standings_option);
    outcome scored = eng.standings_session();
    // Only a race without its report sends the user back to the race; any other failure the
    // engine has told, and the menu stays where it is.
    if (scored != outcome::done && scored != outcome::no_race_report) return 0;
    if (scored != outcome::done) {
        show(standings_impossible);
        kit.show_option(standings_option, option_text[standings_option]);
        kit.current_option = race_option;
        kit.set_active_option(race_option, option_text[race_option]);
        return 0;
    }
    results.display_standings();
    show(standings_made,
         std::string(eng.view().race_text) + std::string(standings_report::file_ending));
    // A failed advance has been told; the race is in the season all the same, and the journal's
    // merge mark lets the next start complete the advance. The run ends as after a successful
    // one, so the standings of this race are never made twice.
    eng.store_next_race();
    kit.current_option = exit_option;
    kit.show_menu();
    go_out = true;
    return 0;
}

}  // namespace velt::dos
