#pragma once
// The library's resource files, compiled in: one entry per language.
#include <cstddef>

namespace MirelElemFilterUI::Detail {

struct EmbeddedResource {
    const char* language;
    const char* text;
    std::size_t size;
};

extern const EmbeddedResource EmbeddedResources[];
extern const std::size_t EmbeddedResourceCount;

}  // namespace MirelElemFilterUI::Detail
