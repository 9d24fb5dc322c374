// The engine's benchmarks, each beside its floor: every operation of a race weekend on a 40-truck
// workspace (engine/...), and the same host calls replayed with plain POSIX calls (floor/...),
// in one run. The standings also run over season files of 40 to 10,000 drivers, and at races 5,
// 10 and 30 of a 1,000-driver season, each with the fitted complexity, and the career page over
// 5 and 20 archived seasons of 1,000 drivers.
//
// The program's exit status is not 0 when an operation failed or a replay did other work than
// the engine did, so that the test run that runs every benchmark once finds a benchmark gone
// stale.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "bench_season.hpp"
#include "peak_memory.hpp"
#include "replay.hpp"
#include "trace_file.hpp"
#include "tracing_host.hpp"

using namespace velt;
using namespace velt::bench;

namespace {

int failures = 0;

void fail(benchmark::State& state, const std::string& why) {
    if (failures++ < 10) std::fprintf(stderr, "engine_bench: %s\n", why.c_str());
    state.SkipWithError(why.c_str());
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
        {"check_race_start", [](engine& e) { return e.load_state(); },
         [](engine& e) { return e.check_race_start(); }},
        {"make_car_patches",
         [](engine& e) { return e.load_state() != 0 ? 1 : e.check_race_start(); },
         [](engine& e) { return e.make_car_patches(); }},
        {"qualifying evaluation", [](engine& e) { return start(e) != 0 ? 1 : e.qualify(); },
         evaluation},
        {"race patch and restore", [](engine& e) { return start(e) != 0 ? 1 : qualifying(e); },
         [](engine& e) { return e.race(); }},
        {"copy_file", [](engine& e) { return start(e) != 0 || qualifying(e) != 0 ? 1 : e.race(); },
         [](engine& e) {
             e.copy_file(e.stn_race_path);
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

    season_workspace& season_at(int race) {
        auto& w = at_race[race];
        if (!w) w = std::make_unique<season_workspace>(ed, race, races_season_drivers);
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
std::unique_ptr<program> prepared(season_workspace& w, const operation& op, benchmark::State& s) {
    w.reset();
    std::filesystem::current_path(w.ws.util);  // the program starts in the util directory
    auto p = std::make_unique<program>(w, the_fixture->host);
    if (op.prepare(p->e) == 0) return p;
    fail(s, "the preparation failed");
    return nullptr;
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
trace record(season_workspace& w, const operation& op, benchmark::State& state) {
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
    const trace recorded = record(w, op, state);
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
                e.copy_file(e.stn_race_path);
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
    const operation career = {"career", [](engine& e) { return e.load_state(); },
                              [](engine& e) {
                                  e.career_page(e.race_number - 1, name_sync::now);
                                  return 0;
                              }};
    run_kind(state, w, career, kind);
    state.SetComplexityN(state.range(0));
}

// The whole weekend over a season file of state.range(0) drivers.
void weekend_family(benchmark::State& state, std::optional<floor_kind> kind) {
    season_workspace& w = the_fixture->season_ws;
    w.season_of(int(state.range(0)));
    run_kind(state, w, weekend_operations().back(), kind);
}

constexpr int long_results_lines = 100000;

// The weekend with results files of 100,000 lines.
void long_weekend(benchmark::State& state, std::optional<floor_kind> kind) {
    run_kind(state, the_fixture->long_ws, weekend_operations().back(), kind);
}

struct kind_name {
    const char* prefix;
    std::optional<floor_kind> kind;
};
const kind_name kinds[] = {{"engine/", std::nullopt},
                           {"floor/", floor_kind::overhead},
                           {"physical/", floor_kind::physical}};

// The weekend rows' own number of repetitions (0: the command line's). A weekend is some 70 syncs
// and its repetitions spread by 10 to 20 %, so their medians need more of them than the
// standings' do; they cost a few seconds a repetition, the standings half a minute.
int weekend_repetitions = 0;

benchmark::internal::Benchmark* weekend_row(benchmark::internal::Benchmark* b) {
    b->UseRealTime()->Unit(benchmark::kMicrosecond);
    if (weekend_repetitions > 0) b->Repetitions(weekend_repetitions);
    return b;
}

void register_all() {
    the_fixture->long_ws.long_results(long_results_lines);
    for (const kind_name& k : kinds) {
        auto kind = k.kind;
        for (const operation& op : weekend_operations()) {
            weekend_row(benchmark::RegisterBenchmark(
                (k.prefix + op.name).c_str(), [op, kind](benchmark::State& s) {
                    run_kind(s, the_fixture->weekend_ws, op, kind);
                }));
        }
        weekend_row(
            benchmark::RegisterBenchmark((std::string(k.prefix) + "weekend_season").c_str(),
                                         [kind](benchmark::State& s) { weekend_family(s, kind); })
                ->Arg(40)
                ->Arg(1000)
                ->Arg(10000));
        weekend_row(
            benchmark::RegisterBenchmark((std::string(k.prefix) + "weekend_long_results").c_str(),
                                         [kind](benchmark::State& s) { long_weekend(s, kind); }));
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
    int rc = e.load_state();
    if (rc == 0) rc = e.recover();
    if (rc == 0) rc = e.check_race_start();
    if (rc == 0) rc = e.make_car_patches();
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
    // engine_bench --weekend-repetitions=N [benchmark flags]
    constexpr std::string_view weekend_flag = "--weekend-repetitions=";
    if (argc >= 2 && std::string_view(argv[1]).starts_with(weekend_flag)) {
        weekend_repetitions = std::clamp(std::atoi(argv[1] + weekend_flag.size()), 0, 1000);
        argv[1] = argv[0];
        --argc;
        ++argv;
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
