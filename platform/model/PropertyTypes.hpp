#pragma once
// Codes of the property system: collection, value and measure types, definition kinds,
// owner categories and usage contexts.
#include <memory>

#include "base/Guid.hpp"
#include "base/Types.hpp"

namespace Property {

using Tavi::Guid;
using Tavi::Int32;
using Tavi::UInt32;

template <typename T>
using ConstSharedPtr = std::shared_ptr<const T>;

enum CollectionType : Int32 {
    UndefinedCollectionType = 0,
    SingleValueCollectionType = 1,
    ListCollectionType = 2,
    EnumerationCollectionType = 3
};

enum ValueType : Int32 {
    UndefinedValueType = 0,
    IntegerValueType = 1,
    RealValueType = 2,
    StringValueType = 3,
    BoolValueType = 4,
    GuidValueType = 5
};

// What a value measures; it decides units, editors and pickers.
enum MeasureType : Int32 {
    MeasureUndefined = 0,
    MeasureDefault = 2,                 // plain number, text, bool or enumeration
    MeasureAngle = 3,
    MeasureLength = 4,
    MeasureArea = 5,
    MeasureVolume = 6,
    MeasureInteger = 7,
    MeasureFill = 8,
    MeasureSurface = 9,
    MeasureBuildingMaterial = 10,
    MeasureComposite = 11,
    MeasureProfile = 12,
    MeasureLayer = 13,
    MeasureLayerCombination = 14,
    MeasureHomeStory = 15,              // shown with story names
    MeasureAbsoluteTopLinkStory = 16,
    MeasureRelativeTopLinkStory = 17,
    MeasureIFCIdentifier = 19,
    MeasureCutFill = 20,
    MeasurePen = 21,
    MeasurePenSetIndex = 23,
    MeasureTextContent = 24,
    MeasureRoomCategory = 25,
    MeasureTextLines = 26,
    MeasureFont = 27,
    MeasureLeading = 28,
    MeasureTextAlignment = 29,
    MeasureTextStyle = 30,
    MeasureFontSize = 31,
    MeasureCWAccessory = 32,
    MeasureCWFrameType = 33,
    MeasureCWJunction = 34,
    MeasureCWPanelType = 35,
    MeasureClassification = 36,
    MeasureIdentifierText = 38,
    MeasureLineType = 39,
    MeasureHotlinkSource = 40,
    MeasureMEPSystem = 42,
    MeasureHomeStoryNumber = 50,        // shown with story numbers only
    MeasureForce = 52,
    MeasureMoment = 53,
    MeasureLinearForce = 54,
    MeasureLinearMoment = 55,
    MeasureAreaForce = 56
};

class Measure {
public:
    Measure () = default;
    explicit Measure (MeasureType type) : type (type) {}
    MeasureType GetMeasureType () const { return type; }
    bool operator== (const Measure& other) const = default;

private:
    MeasureType type = MeasureUndefined;
};

// How a definition came to be. The numbers are the classification the editor uses:
// 0 custom (or none), 1 built-in, 2 dynamic built-in.
enum DefinitionKind : Int32 {
    CustomDefinition = 0,
    BuiltInDefinition = 1,
    DynamicBuiltInDefinition = 2
};

// Lookup flags of a property query: which kinds of definitions to search.
enum LookupFlags : UInt32 {
    LookupCustom = 1,
    LookupBuiltIn = 2,
    LookupDynamicBuiltIn = 4,
    LookupAll = 7
};

// The property system's id of an element class: the class GUID.
using ClassId = Guid;

// What a property belongs to; element-based categories are one per element class.
class OwnerCategory {
public:
    OwnerCategory () = default;
    static OwnerCategory ElemBased (const ClassId& classId) { return OwnerCategory (classId); }
    const ClassId& GetClassId () const { return classId; }
    bool IsElemBased () const { return !classId.IsNull (); }
    bool operator== (const OwnerCategory& other) const = default;

private:
    explicit OwnerCategory (const ClassId& classId) : classId (classId) {}
    ClassId classId;
};

// Where a definition handled the non-GUID way may be used; a bit set.
enum UsageContext : UInt32 {
    DefaultUsageContext = 0,
    CriteriaUsageContext = 1,
    ScheduleUsageContext = 2,
    LabelUsageContext = 4
};

}  // namespace Property

template <>
struct std::hash<Property::OwnerCategory> {
    std::size_t operator() (const Property::OwnerCategory& c) const noexcept { return c.GetClassId ().GenerateHashValue (); }
};
