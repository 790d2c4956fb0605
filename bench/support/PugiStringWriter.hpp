#pragma once
// A pugixml writer into a string: the bare-pugixml baseline the XML benchmarks compare with.
#include <cstddef>
#include <pugixml.hpp>
#include <string>

namespace BenchSupport {

struct StringWriter : pugi::xml_writer {
    std::string text;
    void write (const void* data, std::size_t size) override { text.append (static_cast<const char*> (data), size); }
};

}  // namespace BenchSupport
