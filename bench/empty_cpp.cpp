// The C++ runtime alone: a program that links libstdc++ and does nothing,
// to tell its cost from the work of the programs compared with the floor.
#include <iostream>

int main()
{
    std::cout.flush();
    return 0;
}
