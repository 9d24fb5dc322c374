// corvel_t: the DOS edition's menu program, shown in an SDL2 window.
#include <iostream>

#include "corvel_t.hpp"
#include "host.hpp"
#include "sdl_presenter.hpp"

int main() {
    velt::bgi::sdl_presenter window("Corvel_t");
    velt::bgi::use_presenter(&window);
    velt::dos::corvel_t_program program(velt::native_host(), std::cout);
    int status = program.run();
    velt::bgi::use_presenter(nullptr);
    return status;
}
