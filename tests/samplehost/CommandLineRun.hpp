#pragma once
// Runs the mirel command line in the test's process and keeps what it wrote.
#include <sstream>
#include <string>
#include <vector>

#include "samplehost/CommandLine.hpp"

namespace SampleHostTest {

struct MirelRun {
    int code;
    std::string out;
    std::string err;
};

inline MirelRun Mirel (const std::vector<std::string>& arguments)
{
    std::ostringstream out;
    std::ostringstream err;
    const int code = SampleHost::RunCommandLine (arguments, out, err);
    return { code, out.str (), err.str () };
}

}  // namespace SampleHostTest
