#pragma once
// Tools of the element database: a tool identifier (two 16-bit halves), the host tool type
// (element type, composite kind, unique id) and the tool information shown in tool lists.
#include <functional>

#include "base/UniString.hpp"
#include "model/ElemType.hpp"

namespace MirelElem {

using Tavi::Int16;
using Tavi::Int32;

// Unique id of a tool or of a library part subtype; the null GUID for none.
using UnID = Tavi::Guid;

class Tool {
public:
    constexpr Tool () = default;
    constexpr Tool (Int16 typeId, Int16 subId) : typeId (typeId), subId (subId) {}

    constexpr Int16 GetTypeId () const { return typeId; }
    constexpr Int16 GetSubId () const { return subId; }
    // The zero tool stands for "no tool".
    constexpr bool IsZero () const { return typeId == 0 && subId == 0; }
    constexpr bool IsInvalid () const { return IsZero (); }

    constexpr bool operator== (const Tool& other) const = default;

private:
    Int16 typeId = 0;
    Int16 subId = 0;
};

inline constexpr Tool ZeroTool {};

// Kind of a tool choice: one tool, or a composite choice over many element types.
enum CompositeElemTypes : Int32 {
    SingleToolType = 0,
    AllElemTypes = 1,
    DrawingElemTypes = 2,
    ModelElemTypes = 3,
    MoreToolsEntry = 4
};

class ToolType {
public:
    // A composite choice of all element types.
    ToolType () = default;
    ToolType (const ElemType& elemType, CompositeElemTypes compositeKind, const UnID& uniqueId)
        : elemType (elemType), compositeKind (compositeKind), uniqueId (uniqueId) {}
    static ToolType Single (const ElemType& elemType, const UnID& uniqueId) { return ToolType (elemType, SingleToolType, uniqueId); }
    // Composite choices carry the invalid element type and the null unique id.
    static ToolType Composite (CompositeElemTypes kind) { return ToolType (InvalidElemType, kind, Tavi::NullGuid); }

    const ElemType& GetElemType () const { return elemType; }
    CompositeElemTypes GetCompositeKind () const { return compositeKind; }
    const UnID& GetUniqueId () const { return uniqueId; }
    bool IsComposite () const { return !elemType.IsValid (); }

    void SetElemType (const ElemType& type) { elemType = type; }
    void SetCompositeKind (CompositeElemTypes kind) { compositeKind = kind; }
    void SetUniqueId (const UnID& id) { uniqueId = id; }

    bool operator== (const ToolType& other) const = default;

private:
    ElemType           elemType;
    CompositeElemTypes compositeKind = AllElemTypes;
    UnID               uniqueId;
};

// What a tool list shows for a tool.
struct ToolInfo {
    Tavi::UniString name;
    Int32           iconId = 0;        // icon resource id of the host's resources
    Int32           popupGroup = 0;    // tools of one group are listed together
    bool            standard = true;   // listed in the standard (short) tool list
};

}  // namespace MirelElem

template <>
struct std::hash<MirelElem::Tool> {
    std::size_t operator() (const MirelElem::Tool& t) const noexcept
    {
        return (std::size_t (Tavi::UInt16 (t.GetTypeId ())) << 16) | Tavi::UInt16 (t.GetSubId ());
    }
};
