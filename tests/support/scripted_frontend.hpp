// A front-end for tests: answers every notice and prompt from lists given in advance and records
// everything the user would have seen, so tests can assert the exact texts.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "notices/frontend.hpp"

namespace velt::test {

class scripted_frontend : public frontend {
  public:
    // Answers to message(), in order; when it runs dry, default_answer is given.
    std::deque<int> answers;
    int default_answer = answer_ok;
    // Answers to the simulator path prompt; std::nullopt leaves the dialog without a choice.
    std::deque<std::optional<std::string>> path_answers;
    // Lines typed into editor_line.
    std::deque<std::string> typed_lines;

    // What the user saw: every notice, and the other services in call order
    // ("path prompt", "editor_line 150 <title>", "simulator starting", "view qualify", ...).
    std::vector<notice> notices;
    std::vector<std::string> events;

    int message(const notice& n) override;
    void ask_simulator_path(std::string& path, std::size_t width) override;
    std::string editor_line(int posy, const std::string& title, std::size_t size) override;
    void simulator_starting() override { events.push_back("simulator starting"); }
    void simulator_ended() override { events.push_back("simulator ended"); }
    void display_qualify_results() override { events.push_back("view qualify"); }
    void display_race_results() override { events.push_back("view race"); }
    void display_standings() override { events.push_back("view standings"); }

    // The titles of the notices shown, in order.
    std::vector<std::string> titles() const;
};

}  // namespace velt::test
