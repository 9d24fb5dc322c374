// A host that passes every call to another one, except that writes into the files it is told to
// break stop short, as on a full disk. Tests use it for failures a real disk will not make.
#pragma once

#include <map>
#include <string>

#include "forwarding_host.hpp"

namespace velt::test {

class faulty_host : public forwarding_host {
  public:
    explicit faulty_host(host& inner) : forwarding_host(inner) {}

    // Writes into files whose DOS path contains this text (case as given) fail once
    // `write_budget` bytes have gone into the file. Empty: nothing fails.
    std::string break_writes_to;
    std::uint64_t write_budget = 0;

    // Opens for writing (read_write, create_truncate) of files whose DOS path contains this
    // text fail as for a file the user may not write ("Permission denied"); opens for reading
    // work. Empty: nothing is refused.
    std::string refuse_writing_to;

    file_id open(std::string_view p, open_mode m) override;
    std::string last_error() override;
    std::int64_t write_at(file_id f, std::uint64_t at, std::span<const std::uint8_t> data) override;
    void close(file_id f) override;

  private:
    std::map<file_id, std::uint64_t> written_;  // bytes written so far into each broken file
    bool refused_ = false;                      // the last failure was a refused open
};

}  // namespace velt::test
