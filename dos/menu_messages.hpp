// The message windows of the menu loop, in the edition's own words.
#pragma once

#include <array>
#include <string_view>

#include "bgi.hpp"

namespace velt::dos {

// Has the parts that screen_kit::message draws: a title on the top edge and up to four centred
// lines. The views point at string literals, which last as long as the program.
struct menu_message {
    std::string_view title;
    int colour;  // of the second line
    // An unused fourth line is left empty, and the window then skips it.
    std::array<std::string_view, 4> lines;
};

inline constexpr menu_message qualifying_unsuccessful = {
    "Question !!",
    bgi::WHITE,
    {"Qualification session was unsuccessful !", "Would you like to try again ?",
     "Press 'y' key if YES", ""}};

inline constexpr menu_message qualifying_successful = {
    "Question !!",
    bgi::WHITE,
    {"Qualification session was successful and results !",
     "Would you like to start the Race session ?", "Press 'y' key if YES", ""}};

inline constexpr menu_message qualifying_not_completed = {
    "Warning !!",
    bgi::RED,
    {"Qualification session was not completed !", "You should qualify before the race !!!",
     "Press any key to return to qualify session", ""}};

// The second line is the longest with 70 characters, so it sets the window's width: 560 pixels in
// the default 8-pixel font, plus a margin of 5 on each side.
inline constexpr menu_message race_unsuccessful = {
    "Question !!",
    bgi::WHITE,
    {"Race session was unsuccessful !",
     "You probably exit the race before the end or results file is incorrect",
     "Would you like to try again ?", "Press 'y' key if YES"}};

inline constexpr menu_message race_successful = {
    "Question !!",
    bgi::WHITE,
    {"Race session was successful !", "Would you like to generate the Statistics and Standings ?",
     "Press 'y' key if YES", ""}};

inline constexpr menu_message standings_impossible = {
    "Info !!",
    bgi::WHITE,
    {"Standings can't be generate before running the Race !",
     "Run your Race before generate the Statistics and Standings ?", "Press any key to continue",
     ""}};

// The second line is the standings report's name.
inline constexpr menu_message standings_made = {
    "Info !!",
    bgi::RED,
    {"Standings were sucessfully generated and written to file:", "",
     "Now you will exit the util and you may watch your results", "Press any key to continue"}};

// The prompt's length also sets the width of the editor box. Its 63 characters take 504 pixels in
// the default font, which gives a box 544 wide that shows 65 typed characters before the start of
// the path scrolls out of view.
inline constexpr std::string_view simulator_path_prompt =
    "Please input full path to your Nascar 99 including the filename";
// Top edge of the editor box, which reaches three text heights further down.
inline constexpr int simulator_path_y = 50;

inline constexpr std::string_view farewell = "\n\nBye for now ! See you soon !\n";

}  // namespace velt::dos
