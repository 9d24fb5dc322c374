/*
 * Compares the peak memory of an engine weekend with that of a bare replay of the same host calls.
 * The measuring process first runs the weekend itself to record and save its trace, then starts
 * both kinds of child in turn on a freshly reset workspace. A child hands its figure back through
 * a temporary file named in its environment, and its exit status says whether that figure counts.
 * The medians go to the JSON file and to standard output.
 */
#include "peak_memory.hpp"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_season.hpp"
#include "own_peak.hpp"
#include "replay.hpp"
#include "trace_file.hpp"
#include "tracing_host.hpp"

extern char** environ;

namespace velt::bench {
namespace {

constexpr int runs = 3;  // the median of three children of each kind

// The peak resident set of a child running `program` with `args`, in kB; -1 when it failed.
long child_peak_kb(const std::string& program, const std::vector<std::string>& args) {
    // Owns the argument strings. It must be complete before pointers into it are taken, since
    // growing the vector may move them.
    std::vector<std::string> copies = {program};
    copies.insert(copies.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The child's environment, with the file it tells its own peak in (own_peak.hpp).
    const std::string peak_path = std::filesystem::temp_directory_path() /
                                  ("veltora-peak-" + std::to_string(::getpid()) + ".txt");
    std::vector<std::string> env_copies;
    for (char** e = environ; *e != nullptr; ++e) env_copies.emplace_back(*e);
    env_copies.push_back(std::string(peak_file_variable) + "=" + peak_path);
    std::vector<char*> envp;
    for (auto& e : env_copies) envp.push_back(e.data());
    envp.push_back(nullptr);
    // With any older file gone, a child that writes none leaves kb at -1.
    std::filesystem::remove(peak_path);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    long kb = -1;
    std::ifstream(peak_path) >> kb;
    std::filesystem::remove(peak_path);
    return kb;
}

// {5200, 5000, 5100} sorts to 5000, 5100, 5200 and gives index 1, 5100. The list must not be
// empty.
long median(std::vector<long> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

int weekend_child(const char* util_dir) {
    std::filesystem::current_path(util_dir);
    silent_frontend f;
    engine e(edition::veltwin(), f, native_host());
    int rc = weekend(e) == 0 && f.errors == 0 ? 0 : 1;
    // Must follow the weekend, so that the peak includes it.
    write_own_peak();
    return rc;
}

int measure(const char* out_path) {
    season_workspace w(edition::veltwin());
    const std::string util = w.ws.util.string();
    const std::string trace_path = (w.ws.root / "weekend.trace").string();

    // The trace of the weekend, as the floor process will replay it.
    w.reset();
    std::filesystem::current_path(w.ws.util);
    recording_host h(native_host());
    {
        silent_frontend f;
        engine e(w.ws.ed, f, h);
        h.start_recording();
        if (weekend(e) != 0) return 1;
        // Switched off before the engine and its frontend are destroyed, so that the recording
        // covers the weekend only.
        h.recording = false;
    }
    if (!save_trace(h.trace, trace_path)) return 1;

    // The stand-alone replay beside this program (bench/trace_replay.cpp).
    const std::string replay_program =
        (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "trace_replay").string();
    std::vector<long> veltora, floor;
    for (int i = 0; i < runs; ++i) {
        w.reset();
        // The link is resolved in the child before its image is replaced, so it still names this
        // program.
        veltora.push_back(child_peak_kb("/proc/self/exe", {"--weekend-child", util}));
        w.reset();
        floor.push_back(child_peak_kb(replay_program, {trace_path}));
    }
    // One failed run spoils the whole measurement: the median of {-1, 5000, 5100} would be 5000
    // and hide it.
    if (std::min(*std::min_element(veltora.begin(), veltora.end()),
                 *std::min_element(floor.begin(), floor.end())) < 0) {
        std::fprintf(stderr, "engine_bench: a peak-memory child failed\n");
        return 1;
    }
    std::ofstream out(out_path);
    out << "{\"weekend\": {\"veltora_kb\": " << median(veltora)
        << ", \"floor_kb\": " << median(floor) << "}}\n";
    std::printf("weekend peak memory: Veltora %ld kB, floor %ld kB\n", median(veltora),
                median(floor));
    return out ? 0 : 1;
}

}  // namespace

bool is_peak_memory_mode(std::string_view arg) {
    return arg == "--peak-memory" || arg == "--weekend-child";
}

int peak_memory_main(int argc, char** argv) {
    // Needs argc of at least 2, as argv[1] is read before the count is checked.
    const std::string_view mode = argv[1];
    if (argc != 3) {
        std::fprintf(stderr, "engine_bench %s: one argument\n", argv[1]);
        return 2;
    }
    try {
        if (mode == "--weekend-child") return weekend_child(argv[2]);
        return measure(argv[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "engine_bench: %s\n", e.what());
        return 1;
    }
}

}  // namespace velt::bench
