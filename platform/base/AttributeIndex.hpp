#pragma once
// Index of an attribute (pen, layer, fill, line type, surface, composite, profile,
// building material, room category, ...). Indices start at 1; 0 is the invalid index.
#include <functional>

#include "Types.hpp"

namespace Tavi {

class AttributeIndex {
public:
    constexpr AttributeIndex () = default;
    constexpr explicit AttributeIndex (Int32 value) : value (value) {}

    constexpr Int32 ToInt32 () const { return value; }
    constexpr bool IsValid () const { return value > 0; }

    constexpr bool operator== (const AttributeIndex& other) const = default;
    constexpr auto operator<=> (const AttributeIndex& other) const = default;

private:
    Int32 value = 0;
};

inline constexpr AttributeIndex InvalidAttributeIndex {};

constexpr AttributeIndex CreateAttributeIndex (Int32 value)
{
    return AttributeIndex (value);
}

}  // namespace Tavi

template <>
struct std::hash<Tavi::AttributeIndex> {
    std::size_t operator() (const Tavi::AttributeIndex& i) const noexcept { return std::hash<Tavi::Int32> {}(i.ToInt32 ()); }
};
