#include <iostream>

#include "samplehost/CommandLine.hpp"

int main (int argc, char** argv)
{
    try {
        return SampleHost::RunCommandLine (std::vector<std::string> (argv + 1, argv + argc), std::cout, std::cerr);
    } catch (const std::exception& e) {
        std::cerr << "mirel: " << e.what () << "\n";
        return 1;
    }
}
