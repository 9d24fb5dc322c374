// The engine's benchmarks, each beside its floor: every operation of a race weekend on a 40-truck
// workspace (engine/...), and the same host calls replayed with plain POSIX calls (floor/...),
// in one run. The standings also run over season files of 40 to 10,000 drivers, and at races 5,
// 10 and 30 of a 1,000-driver season, each with the fitted complexity, and the career page over
// 5 and 20 archived seasons of 1,000 drivers.
//
// The whole weekends run apart (`--weekends`, weekend_rows below): the engine and its three
// floors in turn, round after round, each round's ratios taken within the round.
//
// The program's exit status is not 0 when an operation failed or a replay did other work than
// the engine did, so that the test run that runs every benchmark once finds a benchmark gone
// stale.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <regex>

#include "bench_season.hpp"
#include "file_tree.hpp"
#include "formats/undo_copy.hpp"
#include "peak_memory.hpp"
#include "replay.hpp"
#include "trace_file.hpp"
#include "tracing_host.hpp"
#include "trust/journal.hpp"

using namespace velt;
using namespace velt::bench;

namespace {

int failures = 0;

// A benchmark's failure (`state` null outside Google Benchmark's runs).
void fail(benchmark::State* state, const std::string& why) {
    if (failures++ < 10) std::fprintf(stderr, "engine_bench: %s\n", why.c_str());
    if (state) state->SkipWithError(why.c_str());
}
void fail(benchmark::State& state, const std::string& why) {
    fail(&state, why);
}

// One engine of the edition over the recording host, as one run of the program has it.
struct program {
    explicit program(season_workspace& w, recording_host& h) : e(w.ws.ed, fe, h) {}
    // The program's end closes the state file where an operation left it open (the floor's runs
    // leave it so after load_state); repeated runs must not pile up descriptors.
    ~program() { e.close_state_file(); }
    silent_frontend fe;
    engine e;
};

struct fixture;
extern fixture* the_fixture;
void next_phase();

// An operation: `prepare` brings the files and the engine to where the operation starts (not
// timed), `run` is the operation (timed) and returns its outcome.
struct operation {
    std::string name;
    std::function<int(engine&)> prepare;
    std::function<int(engine&)> run;
};

int nothing(engine&) {
    return 0;
}

std::vector<operation> weekend_operations() {
    return {
        {"check_race_start", [](engine& e) { return code(e.load_state()); },
         [](engine& e) { return code(e.check_race_start()); }},
        {"make_car_patches",
         [](engine& e) { return e.load_state() != outcome::done ? 1 : code(e.check_race_start()); },
         [](engine& e) { return code(e.make_car_patches()); }},
        {"qualifying evaluation", [](engine& e) { return start(e) != 0 ? 1 : e.qualify(); },
         evaluation},
        {"race patch and restore", [](engine& e) { return start(e) != 0 ? 1 : qualifying(e); },
         [](engine& e) { return e.race(); }},
        {"copy_file", [](engine& e) { return start(e) != 0 || qualifying(e) != 0 ? 1 : e.race(); },
         [](engine& e) {
             e.copy_file(e.paths.stn_race_path);
             return 0;
         }},
        {"weekend", nothing, [](engine& e) { return weekend(e, next_phase); }},
    };
}

// The season over which the standings run at several races: its drivers.
constexpr int races_season_drivers = 1000;

struct fixture {
    const edition ed = edition::veltwin();
    season_workspace weekend_ws{ed};
    season_workspace season_ws{ed};
    season_workspace long_ws{ed};
    season_workspace career_ws{ed};
    recording_host host{native_host()};
    // A season of races_season_drivers at the start of each race benchmarked, made when first
    // run: driving the races before it takes a while.
    std::map<int, std::unique_ptr<season_workspace>> at_race;
    // The same late in a season (the weekend rows' race 100 and 250), the earlier races written
    // rather than driven.
    std::map<int, std::unique_ptr<season_workspace>> late;

    season_workspace& season_at(int race) {
        auto& w = at_race[race];
        if (!w) w = std::make_unique<season_workspace>(ed, race, races_season_drivers);
        return *w;
    }
    season_workspace& late_in_season(int race) {
        auto& w = late[race];
        if (!w)
            w = std::make_unique<season_workspace>(ed, race, races_season_drivers,
                                                   earlier_races::written);
        return *w;
    }
};
fixture* the_fixture = nullptr;

void next_phase() {
    ++the_fixture->host.phase;
}

// The floors a trace is measured against: the replay of the engine's own calls (its overhead
// floor), and the physical floor (trace.hpp).
enum class floor_kind { overhead, physical };

// One untimed preparation: the files back to the start of the workspace's race, a new engine,
// `prepare`.
std::unique_ptr<program> prepared(season_workspace& w, const operation& op, benchmark::State* s) {
    w.reset();
    std::filesystem::current_path(w.ws.util);  // the program starts in the util directory
    auto p = std::make_unique<program>(w, the_fixture->host);
    if (op.prepare(p->e) == 0) return p;
    fail(s, "the preparation failed");
    return nullptr;
}
std::unique_ptr<program> prepared(season_workspace& w, const operation& op, benchmark::State& s) {
    return prepared(w, op, &s);
}

void run_engine(benchmark::State& state, season_workspace& w, const operation& op) {
    for (auto _ : state) {
        state.PauseTiming();
        auto p = prepared(w, op, state);
        if (!p) break;
        state.ResumeTiming();
        int rc = op.run(p->e);
        state.PauseTiming();
        if (rc != 0 || p->fe.errors != 0) {
            fail(state, "the operation failed");
            break;
        }
        p.reset();
        state.ResumeTiming();
    }
}

// The trace of one run of the operation, taken once.
trace record(season_workspace& w, const operation& op, benchmark::State* state) {
    recording_host& h = the_fixture->host;
    auto p = prepared(w, op, state);
    if (!p) return {};
    h.start_recording();
    if (op.run(p->e) != 0) fail(state, "the recorded operation failed");
    h.recording = false;
    return std::move(h.trace);
}

void run_floor(benchmark::State& state, season_workspace& w, const operation& op,
               floor_kind kind = floor_kind::overhead) {
    const trace recorded = record(w, op, &state);
    const trace t = kind == floor_kind::physical ? physical_floor(recorded) : recorded;
    replayer floor(t, kind == floor_kind::overhead);
    for (auto _ : state) {
        state.PauseTiming();
        auto p = prepared(w, op, state);
        if (!p) break;
        state.ResumeTiming();
        int differing = floor.run();
        state.PauseTiming();
        if (differing != 0) {
            fail(state, std::to_string(differing) + " calls came out otherwise");
            break;
        }
        p.reset();
        state.ResumeTiming();
    }
    state.SetLabel(t.summary());
}

// The standings of the workspace's race, after its race report was filed.
operation standings_of_race() {
    return {"standings",
            [](engine& e) {
                if (start(e) != 0 || qualifying(e) != 0 || e.race() != 0) return 1;
                e.copy_file(e.paths.stn_race_path);
                return 0;
            },
            [](engine& e) { return e.standings(); }};
}

// Runs the engine (kind empty) or one of its floors.
void run_kind(benchmark::State& state, season_workspace& w, const operation& op,
              std::optional<floor_kind> kind) {
    if (kind)
        run_floor(state, w, op, *kind);
    else
        run_engine(state, w, op);
}

// The standings over a season file of state.range(0) drivers.
void season_family(benchmark::State& state, std::optional<floor_kind> kind) {
    const int drivers = int(state.range(0));
    season_workspace& w = the_fixture->season_ws;
    w.season_of(drivers);
    run_kind(state, w, standings_of_race(), kind);
    state.SetComplexityN(drivers);
}

// The standings (and the season page they write) at race state.range(0) of a season of
// races_season_drivers: the page shows every race so far, so it grows with the races.
void races_family(benchmark::State& state, std::optional<floor_kind> kind) {
    const int race = int(state.range(0));
    run_kind(state, the_fixture->season_at(race), standings_of_race(), kind);
    state.SetComplexityN(race);
}

// The career page over state.range(0) archived seasons of career_drivers drivers and the season
// under way, as `veltora career` makes it: every season's files read once, both files written.
constexpr int career_drivers = 1000;

void career_family(benchmark::State& state, std::optional<floor_kind> kind) {
    season_workspace& w = the_fixture->career_ws;
    w.archived_seasons(int(state.range(0)), career_drivers);
    const operation career = {"career", [](engine& e) { return code(e.load_state()); },
                              [](engine& e) {
                                  e.career_page(e.current.race_number - 1, name_sync::now);
                                  return 0;
                              }};
    run_kind(state, w, career, kind);
    state.SetComplexityN(state.range(0));
}

constexpr int long_results_lines = 100000;

struct kind_name {
    const char* prefix;
    std::optional<floor_kind> kind;
};
const kind_name kinds[] = {{"engine/", std::nullopt},
                           {"floor/", floor_kind::overhead},
                           {"physical/", floor_kind::physical}};

void register_all() {
    for (const kind_name& k : kinds) {
        auto kind = k.kind;
        for (const operation& op : weekend_operations()) {
            if (op.name == "weekend") continue;  // the weekend rows run apart (weekend_rows)
            benchmark::RegisterBenchmark(
                (k.prefix + op.name).c_str(),
                [op, kind](benchmark::State& s) { run_kind(s, the_fixture->weekend_ws, op, kind); })
                ->UseRealTime()
                ->Unit(benchmark::kMicrosecond);
        }
        benchmark::RegisterBenchmark((std::string(k.prefix) + "standings").c_str(),
                                     [kind](benchmark::State& s) { season_family(s, kind); })
            ->Arg(40)
            ->Arg(100)
            ->Arg(400)
            ->Arg(1000)
            ->Arg(10000)
            ->Complexity()
            ->UseRealTime()
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((std::string(k.prefix) + "career").c_str(),
                                     [kind](benchmark::State& s) { career_family(s, kind); })
            ->Arg(5)
            ->Arg(20)
            ->Complexity()
            ->UseRealTime()
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((std::string(k.prefix) + "standings_races").c_str(),
                                     [kind](benchmark::State& s) { races_family(s, kind); })
            ->Arg(5)
            ->Arg(10)
            ->Arg(30)
            ->Complexity()
            ->UseRealTime()
            ->Unit(benchmark::kMicrosecond);
    }
}

// ---- The weekend rows: the engine and its three floors in turn ----
//
// A weekend is some 70 syncs, and its time moves with the machine's load by 10 to 20 % from one
// run to the next. So each round runs the engine and every floor once, one right after the
// other (the order reversed every other round, so that none always follows the engine), and
// the ratios are taken within each round: a change of load falls on the four runs of a round
// alike. The times of every round are written out; table.py gives the medians and their spread.

struct weekend_row {
    std::string key;  // as table.py names the row
    std::function<season_workspace&()> workspace;
    bool waste = false;  // also the least-I/O floor with each of the engine's ways put back
};

// The engine's ways of today that the least-I/O floor does without, each put back on its own.
const std::vector<std::pair<std::string, least_io_options>> waste_variants = {
    {"with_engine_directory_syncs", {.engine_directory_syncs = true}},
    {"with_engine_journal", {.journal_as_engine = true}},
    {"with_undo_copy", {.undo_as_copy = true}},
    {"with_engine_calls", {.calls_as_engine = true}},
};

// The weekend late in a season: race `race` of a season of races_season_drivers.
constexpr int late_races[] = {100, 250};

std::vector<weekend_row> weekend_rows() {
    fixture& f = *the_fixture;
    std::vector<weekend_row> rows = {
        {"weekend", [&f]() -> season_workspace& { return f.weekend_ws; }, true}};
    for (int drivers : {40, 1000, 10000, 100000})
        rows.push_back(
            {"weekend_season/" + std::to_string(drivers), [&f, drivers]() -> season_workspace& {
                 f.season_ws.season_of(drivers);
                 return f.season_ws;
             }});
    rows.push_back({"weekend_long_results", [&f]() -> season_workspace& {
                        f.long_ws.long_results(long_results_lines);
                        return f.long_ws;
                    }});
    for (int race : late_races)
        rows.push_back({"weekend_race/" + std::to_string(race),
                        [&f, race]() -> season_workspace& { return f.late_in_season(race); },
                        race == late_races[std::size(late_races) - 1]});
    return rows;
}

using seconds = std::chrono::duration<double>;

// One timed run of the weekend by the engine, in microseconds (negative: it failed).
double time_engine(season_workspace& w, const operation& op) {
    auto p = prepared(w, op, nullptr);
    if (!p) return -1;
    auto t0 = std::chrono::steady_clock::now();
    int rc = op.run(p->e);
    auto t1 = std::chrono::steady_clock::now();
    if (rc != 0 || p->fe.errors != 0) {
        fail(nullptr, "the weekend failed");
        return -1;
    }
    return seconds(t1 - t0).count() * 1e6;
}

// One timed run of a floor; `setup` (when given) is done first, untimed.
double time_floor(season_workspace& w, const operation& op, replayer& floor, replayer* setup) {
    auto p = prepared(w, op, nullptr);
    if (!p) return -1;
    if (setup && setup->run() != 0) {
        fail(nullptr, "the least-I/O floor's journal could not be made");
        return -1;
    }
    auto t0 = std::chrono::steady_clock::now();
    int differing = floor.run();
    auto t1 = std::chrono::steady_clock::now();
    if (differing != 0) {
        fail(nullptr, std::to_string(differing) + " calls of a weekend's floor came out otherwise");
        return -1;
    }
    return seconds(t1 - t0).count() * 1e6;
}

// The least-I/O floor must do the weekend's work: every file it leaves must hold what the
// engine's weekend left, but the journal (the engine's is emptied at the end, the floor's keeps
// its records) and the undo copy (a link to the season file, without the copy's header). A floor
// that fails this has gone stale with the engine.
void leaves_the_same_files(season_workspace& w, const operation& op, const least_io& floor,
                           const std::map<std::string, std::string>& engine_files,
                           const std::string& row) {
    auto p = prepared(w, op, nullptr);
    if (!p) return;
    replayer setup(floor.setup, true), work(floor.work, false);
    if (setup.run() != 0 || work.run() != 0) return;  // told by the timed runs
    auto own = [](const std::string& path) {
        std::string_view name(path);
        name.remove_prefix(std::min(name.size(), name.rfind('/') + 1));
        return name == journal::file_name || name.ends_with(undo_copy::undo_ending);
    };
    const auto floor_files = test::file_tree(w.ws.root);
    std::vector<std::string> differing;
    for (const auto& [path, bytes] : engine_files) {
        if (own(path)) continue;
        auto it = floor_files.find(path);
        if (it == floor_files.end() || it->second != bytes) differing.push_back(path);
    }
    for (const auto& [path, bytes] : floor_files)
        if (!own(path) && engine_files.count(path) == 0) differing.push_back(path);
    if (!differing.empty())
        fail(nullptr, "the least-I/O floor of " + row + " leaves " +
                          std::to_string(differing.size()) + " files otherwise than the engine, " +
                          differing.front() + " first");
}

// A trace's calls by kind, as docs/benchmarks.md counts them.
std::string counts_json(const trace& t) {
    auto n = [&](call c) { return std::to_string(t.count(c)); };
    return "{\"opens\": " + std::to_string(t.files) + ", \"reads\": " + n(call::read) +
           ", \"writes\": " + n(call::write) + ", \"file_syncs\": " + n(call::sync) +
           ", \"directory_syncs\": " + n(call::sync_directory) +
           ", \"renames\": " + n(call::rename) + ", \"links\": " + n(call::link) +
           ", \"removes\": " + n(call::remove) +
           ", \"read_bytes\": " + std::to_string(t.bytes(call::read)) +
           ", \"written_bytes\": " + std::to_string(t.bytes(call::write)) + "}";
}

std::string times_json(const std::vector<double>& v) {
    std::string out = "[";
    for (std::size_t k = 0; k < v.size(); ++k) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%s%.1f", k ? ", " : "", v[k]);
        out += buf;
    }
    return out + "]";
}

// engine_bench --weekends OUT.json ROUNDS [FILTER]: every weekend row (those whose key the
// regular expression FILTER matches, or, with a leading '-', does not), ROUNDS rounds each.
int weekend_main(const std::string& out_path, int rounds, const std::string& filter) {
    fixture f;
    the_fixture = &f;
    const bool negate = !filter.empty() && filter[0] == '-';
    const std::regex pattern(negate ? filter.substr(1) : filter.empty() ? "." : filter);
    const operation op = weekend_operations().back();
    std::string json = "{\"rounds\": " + std::to_string(rounds) + ", \"rows\": [";
    bool first = true;
    for (const weekend_row& row : weekend_rows()) {
        if (std::regex_search(row.key, pattern) == negate) continue;
        season_workspace& w = row.workspace();
        const trace recorded = record(w, op, nullptr);
        const auto engine_files = test::file_tree(w.ws.root);
        const trace physical = physical_floor(recorded);
        const least_io least = least_io_floor(recorded);
        leaves_the_same_files(w, op, least, engine_files, row.key);
        // The runs of a round: the engine (no replay), then the floors. Rows with `waste` also
        // run the least-I/O floor with each of the engine's ways put back.
        struct kind {
            std::string name;
            std::unique_ptr<replayer> floor, setup;
            std::vector<double> times;
        };
        std::vector<least_io> kept;  // the variants' traces, alive while replayed
        kept.reserve(waste_variants.size());
        std::vector<kind> run;
        run.push_back({"engine", nullptr, nullptr, {}});
        auto add = [&](const std::string& name, const trace& work, const trace* setup, bool exact) {
            run.push_back({name,
                           std::make_unique<replayer>(work, exact),
                           setup ? std::make_unique<replayer>(*setup, true) : nullptr,
                           {}});
        };
        add("least", least.work, &least.setup, false);
        add("overhead", recorded, nullptr, true);
        add("physical", physical, nullptr, false);
        if (row.waste)
            for (const auto& [name, options] : waste_variants) {
                const least_io& v = kept.emplace_back(least_io_floor(recorded, options));
                add(name, v.work, &v.setup, false);
            }
        const std::size_t count = run.size();
        for (int round = 0; round < rounds && failures == 0; ++round) {
            for (std::size_t step = 0; step < count; ++step) {
                kind& k = run[round % 2 == 0 ? step : count - 1 - step];
                double t =
                    k.floor ? time_floor(w, op, *k.floor, k.setup.get()) : time_engine(w, op);
                if (t < 0) break;
                k.times.push_back(t);
            }
        }
        json += std::string(first ? "" : ",") + "\n  {\"key\": \"" + row.key + "\"";
        for (const kind& k : run) json += ", \"" + k.name + "\": " + times_json(k.times);
        json += ",\n   \"calls\": {\"engine\": " + counts_json(recorded) +
                ", \"least\": " + counts_json(least.work) +
                ", \"physical\": " + counts_json(physical);
        for (std::size_t k = 0; k < kept.size(); ++k)
            json += ", \"" + waste_variants[k].first + "\": " + counts_json(kept[k].work);
        json += "}}";
        first = false;
    }
    json += "\n]}\n";
    the_fixture = nullptr;
    std::FILE* out = std::fopen(out_path.c_str(), "w");
    if (!out || std::fputs(json.c_str(), out) < 0 || std::fclose(out) != 0) {
        std::fprintf(stderr, "engine_bench: cannot write %s\n", out_path.c_str());
        return 1;
    }
    if (failures != 0) std::fprintf(stderr, "engine_bench: %d failures\n", failures);
    return failures == 0 ? 0 : 1;
}

// The disk work of a program's start in the current directory (a util directory), saved as a
// trace for trace_replay: the floor of a start-up row that does the start's own disk work.
// The start as the front-ends make it: load_state, recover, check_race_start, make_car_patches.
int record_start(const std::string& edition_name, const std::string& out_path) {
    const edition ed = edition_name == "corvel_t"  ? edition::corvel_t()
                       : edition_name == "veltdos" ? edition::veltdos()
                                                   : edition::veltwin();
    recording_host h(native_host());
    silent_frontend f;
    engine e(ed, f, h);
    h.start_recording();
    int rc = code(e.load_state());
    if (rc == 0) rc = code(e.recover());
    if (rc == 0) rc = code(e.check_race_start());
    if (rc == 0) rc = code(e.make_car_patches());
    h.recording = false;
    e.close_state_file();
    if (rc != 0) std::fprintf(stderr, "engine_bench: the start failed (%d)\n", rc);
    return rc == 0 && save_trace(h.trace, out_path) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && is_peak_memory_mode(argv[1])) return peak_memory_main(argc, argv);
    // engine_bench --record-start EDITION OUT.trace (in the util directory to start in)
    if (argc == 4 && std::string_view(argv[1]) == "--record-start")
        return record_start(argv[2], argv[3]);
    // engine_bench --weekends OUT.json ROUNDS [FILTER]
    if ((argc == 4 || argc == 5) && std::string_view(argv[1]) == "--weekends") {
        try {
            return weekend_main(argv[2], std::clamp(std::atoi(argv[3]), 1, 1000),
                                argc == 5 ? argv[4] : "");
        } catch (const std::exception& e) {
            std::fprintf(stderr, "engine_bench: %s\n", e.what());
            return 1;
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    try {
        fixture f;
        the_fixture = &f;
        register_all();
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        the_fixture = nullptr;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "engine_bench: %s\n", e.what());
        return 1;
    }
    if (failures != 0) std::fprintf(stderr, "engine_bench: %d failures\n", failures);
    return failures == 0 ? 0 : 1;
}
