// A host that passes every call to the machine's own host and, while `recording` is set, writes
// each call into a trace with the native path it resolved to and the sizes it moved. With
// recording off it is the plain pass-through the engine benchmarks run on, so that the engine is
// timed over the same virtual calls whether or not a trace is being taken.
#pragma once

#include <functional>
#include <map>

#include "host.hpp"
#include "trace.hpp"

namespace velt::bench {

class recording_host final : public host {
  public:
    explicit recording_host(host& base) : base_(base) {}

    bool recording = false;
    int phase = 0;  // given to every call recorded from now on
    bench::trace trace;
    // The simulator run: the benchmarks leave its files in place beforehand, so it does nothing
    // unless a benchmark says otherwise.
    std::function<void()> on_spawn;

    // Starts an empty trace and records from now on.
    void start_recording();

    std::string current_directory() override;
    int change_directory(std::string_view dos_path) override;
    bool exists(std::string_view dos_path) override;
    file_id open(std::string_view dos_path, open_mode mode) override;
    std::int64_t length(file_id f) override;
    std::int64_t read_at(file_id f, std::uint64_t offset, std::span<std::uint8_t> out) override;
    std::int64_t write_at(file_id f, std::uint64_t offset,
                          std::span<const std::uint8_t> data) override;
    int sync(file_id f) override;
    void close(file_id f) override;
    int remove(std::string_view dos_path) override;
    int rename(std::string_view from, std::string_view to) override;
    int set_read_only(std::string_view dos_path, bool read_only) override;
    int sync_directory(std::string_view dos_dir) override;
    // Not traced: no operation the benchmarks time makes a directory.
    int make_directory(std::string_view dos_dir) override { return base_.make_directory(dos_dir); }
    int spawn_and_wait(std::string_view program, const std::vector<std::string>& args) override;
    // Not traced: the operations the benchmarks time run after the lock is taken.
    file_lock take_lock(std::string_view dos_path) override { return base_.take_lock(dos_path); }
    void operation_starts() override { base_.operation_starts(); }
    std::string last_error() override { return base_.last_error(); }
    bool link_outside(std::string_view dos_path) override { return base_.link_outside(dos_path); }
    entry_kind kind_of(std::string_view dos_path) override { return base_.kind_of(dos_path); }
    // Traced as the stat of each name it is: 0 for a regular file, -1 for none.
    std::vector<std::int64_t> regular_sizes(std::span<const std::string> dos_paths) override;

  private:
    event& add(call c, std::string path = {});
    int traced(file_id f) const;  // the trace's number of an open file, or -1

    host& base_;
    std::map<file_id, int> files_;  // host's file -> trace's file
};

// The native path a DOS path resolves to on this machine, as the host itself resolves it.
std::string native_path(std::string_view dos_path);

}  // namespace velt::bench
