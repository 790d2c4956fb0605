#include <iostream>

#include "samplehost/Tour.hpp"

int main ()
{
    return SampleHost::PrintTour (std::cout);
}
