#include <string>
#include <vector>

#include "Grabber.h"

int main(int argc, char* argv[])
{
    // Every argument arrives as it was given; none passes through a shell.
    return gleanix::Run(std::vector<std::string>(argv + 1, argv + argc));
}
