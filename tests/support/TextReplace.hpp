#pragma once
// Damaging a good fixture text in one place: the tests of bad input start from a file that
// loads and change one thing in it.
#include <cstddef>
#include <string>

#include <gtest/gtest.h>

namespace TestSupport {

// The first occurrence of `what` at or after `after` replaced; a test fails when there is none,
// so a fixture edit that no longer applies cannot pass unnoticed.
inline std::string Replace (std::string text, const std::string& what, const std::string& with, std::size_t after = 0)
{
    const std::size_t at = text.find (what, after);
    EXPECT_NE (at, std::string::npos) << what;
    if (at != std::string::npos)
        text.replace (at, what.size (), with);
    return text;
}

}  // namespace TestSupport
