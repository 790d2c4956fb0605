/*
 * Compares file names without regard to case; equality goes through the ordering, so the two
 * cannot disagree.
 */
#include "project/FileNames.hpp"

Tavi::Int32 CHCompareFileNames (const Tavi::UniString& a, const Tavi::UniString& b)
{
    const int folded = a.Compare (b, Tavi::CaseSensitivity::CaseInsensitive);
    return folded < 0 ? -1 : (folded > 0 ? 1 : 0);
}

bool CHEqualFileNames (const Tavi::UniString& a, const Tavi::UniString& b)
{
    return CHCompareFileNames (a, b) == 0;
}
