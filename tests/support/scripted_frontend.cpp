/*
 * Answers are taken from the front of queues, and each call is logged in `events` before its
 * answer is chosen, so the log also holds calls that found no answer ready.
 */
#include "scripted_frontend.hpp"

namespace velt::test {

int scripted_frontend::message(const notice& n) {
    notices.push_back(n);
    events.push_back("notice " + n.title);
    if (answers.empty()) return default_answer;
    int a = answers.front();
    answers.pop_front();
    return a;
}

void scripted_frontend::ask_simulator_path(std::string& path, std::size_t width) {
    events.push_back("path prompt");
    if (path_answers.empty()) return;
    auto a = path_answers.front();
    path_answers.pop_front();
    // The width counts a terminator: with width 5, abcdef becomes abcd. An empty optional uses up
    // its turn and leaves `path` as it was.
    if (a) path = a->substr(0, width > 0 ? width - 1 : 0);
}

std::string scripted_frontend::editor_line(int posy, const std::string& title, std::size_t size) {
    events.push_back("editor_line " + std::to_string(posy) + " " + title);
    if (typed_lines.empty()) return {};
    std::string s = typed_lines.front();
    typed_lines.pop_front();
    return s.substr(0, size > 0 ? size - 1 : 0);
}

std::vector<std::string> scripted_frontend::titles() const {
    std::vector<std::string> out;
    for (const auto& n : notices) out.push_back(n.title);
    return out;
}

}  // namespace velt::test
