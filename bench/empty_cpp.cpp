// The C++ runtime alone: a program that maps libstdc++ and calls into it
// once (it sets the runtime's own terminate handler again) and does nothing
// else, to tell the runtime's cost from the work of the programs compared
// with the floor, which maps the C library alone.
#include <exception>

int main()
{
    std::set_terminate(std::get_terminate());
    return 0;
}
