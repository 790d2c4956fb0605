#pragma once
// Class information of serialisable objects: a name, a class GUID and a class version.
#include <compare>
#include <string>

#include "Guid.hpp"
#include "Types.hpp"

namespace Tavi {

// Major and minor byte of a class version. A new major changes the layout; a new minor
// only appends, so a reader of an older minor can skip what it does not know.
struct ClassVersion {
    UInt8 major = 0;
    UInt8 minor = 0;

    constexpr ClassVersion () = default;
    constexpr ClassVersion (UInt8 major, UInt8 minor) : major (major), minor (minor) {}

    auto operator<=> (const ClassVersion&) const = default;
};

class ClassInfo {
public:
    ClassInfo (std::string name, const Guid& guid, ClassVersion version)
        : name (std::move (name)), guid (guid), version (version) {}
    ClassInfo (std::string name, const char* guidText, ClassVersion version)
        : ClassInfo (std::move (name), Guid (guidText), version) {}

    const std::string& GetName () const { return name; }
    const Guid& GetGuid () const { return guid; }
    ClassVersion GetVersion () const { return version; }
    UInt8 GetMainVersion () const { return version.major; }
    UInt8 GetSubVersion () const { return version.minor; }

private:
    std::string name;
    Guid guid;
    ClassVersion version;
};

}  // namespace Tavi
