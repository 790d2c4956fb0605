/*
 * Cuts a source path down to its bare stem, "/a/b.cpp" to "b"; a leading dot stays, so ".x"
 * remains ".x".
 */
#include "Exceptions.hpp"

#include <cstring>

namespace Tavi {

std::string SourceFileStem (const char* path)
{
    std::string name (path != nullptr ? path : "");
    const auto slash = name.find_last_of ("/\\");
    if (slash != std::string::npos)
        name.erase (0, slash + 1);
    const auto dot = name.find_last_of ('.');
    if (dot != std::string::npos && dot > 0)
        name.erase (dot);
    return name;
}

}  // namespace Tavi
