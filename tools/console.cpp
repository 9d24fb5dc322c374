/*
 * Prints notices and asks for confirmation on the terminal. Both send their text through
 * native_text, which copies characters until path_start recognises a DOS path, converts that
 * stretch and goes on after it.
 */
#include "console.hpp"

#include <cctype>
#include <cstdio>
#include <iostream>

#include "host.hpp"

namespace velt::cli {
namespace {

// The character before must be a delimiter, so in "abc:\x" the c does not start a path.
bool path_start(std::string_view text, std::size_t i) {
    return i + 2 < text.size() && std::isalpha(static_cast<unsigned char>(text[i])) &&
           text[i + 1] == ':' && text[i + 2] == '\\' &&
           (i == 0 || text[i - 1] == ' ' || text[i - 1] == '\'' || text[i - 1] == '"' ||
            text[i - 1] == '\n' || text[i - 1] == '(');
}

}  // namespace

std::string native_text(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        if (!path_start(text, i)) {
            out += text[i++];
            continue;
        }
        // A quoted path runs to its quote; an unquoted one to the next blank.
        const bool quoted = i > 0 && (text[i - 1] == '\'' || text[i - 1] == '"');
        // path_start has matched three characters that cannot end a path, so end moves at least
        // three on and the outer loop advances.
        std::size_t end = i;
        while (end < text.size() && text[end] != '\n' && text[end] != '\'' && text[end] != '"' &&
               (quoted || text[end] != ' '))
            ++end;
        out += native_path_from_dos(text.substr(i, end - i));
        i = end;
    }
    return out;
}

int console_frontend::message(const notice& n) {
    std::FILE* to = n.icon == notice_icon::information ? stdout : stderr;
    std::string body = n.text;
    // The separate lines count only when text is empty; the key prompt is dropped because nothing
    // here waits for a key.
    if (body.empty()) {
        for (const std::string& line : n.lines)
            if (!line.starts_with("Press any key")) body += line + "\n";
    }
    while (!body.empty() && (body.back() == '\n' || body.back() == ' ')) body.pop_back();
    std::fprintf(to, "%s\n", native_text(body).c_str());
    std::fflush(to);
    return n.buttons == notice_buttons::ok ? answer_ok : answer_cancel;
}

bool confirm(const std::string& question) {
    std::cout << native_text(question) << " [y/N] " << std::flush;
    std::string answer;
    // At the end of input no Enter was echoed, so the line is ended here.
    if (!std::getline(std::cin, answer)) {
        std::cout << "\n";
        return false;
    }
    return !answer.empty() && (answer[0] == 'y' || answer[0] == 'Y');
}

}  // namespace velt::cli
