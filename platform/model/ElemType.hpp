#pragma once
// Element type: the element class GUID and a 32-bit variation signature (0 for the base
// type). Variation signatures are four-character codes, most significant byte first.
#include <functional>
#include <string>

#include "base/Guid.hpp"
#include "base/Types.hpp"

namespace MirelElem {

using Tavi::Guid;
using Tavi::UInt32;
using Tavi::UInt8;
using Tavi::UInt16;

constexpr UInt32 FourCharCode (const char (&code)[5])
{
    return (UInt32 (UInt8 (code[0])) << 24) | (UInt32 (UInt8 (code[1])) << 16) | (UInt32 (UInt8 (code[2])) << 8) |
           UInt32 (UInt8 (code[3]));
}

// "CRWD" for 0x43525744; non-printable bytes become '?'.
std::string FourCharCodeToString (UInt32 code);

class ElemType {
public:
    constexpr ElemType () = default;
    explicit ElemType (const Guid& classGuid, UInt32 variation = 0) : classGuid (classGuid), variation (variation) {}

    const Guid& GetClassGuid () const { return classGuid; }
    UInt32 GetVariation () const { return variation; }
    bool IsBaseType () const { return variation == 0; }
    ElemType GetBaseType () const { return ElemType (classGuid, 0); }

    // The invalid element type has the null class GUID; composite tool choices carry it.
    bool IsValid () const { return !classGuid.IsNull (); }

    UInt32 GenerateHashValue () const { return classGuid.GenerateHashValue () + variation * 31u; }

    bool operator== (const ElemType& other) const = default;
    bool operator< (const ElemType& other) const
    {
        return classGuid == other.classGuid ? variation < other.variation : classGuid < other.classGuid;
    }

private:
    Guid   classGuid;
    UInt32 variation = 0;
};

inline const ElemType InvalidElemType {};

}  // namespace MirelElem

template <>
struct std::hash<MirelElem::ElemType> {
    std::size_t operator() (const MirelElem::ElemType& t) const noexcept { return t.GenerateHashValue (); }
};
