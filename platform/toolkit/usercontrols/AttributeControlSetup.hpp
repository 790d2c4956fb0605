#pragma once
// What the attribute-control library knows of its own: its resource module and icons, the
// fixed texts of its set-up data, and the data of pen controls (the pen table's pens plus
// pseudo pens that stand for other choices).
#include "base/Containers.hpp"
#include "base/UniString.hpp"
#include "model/AttributeSet.hpp"
#include "toolkit/Resources.hpp"

namespace UC {

using DG::Int16;
using DG::Int32;

// Resource module of the attribute-control library and the icons it draws.
inline constexpr DG::ResModule AttributeControlResModule = 32000;
inline constexpr Int32 TransparentPenIconId = 32012;    // pen 0
inline constexpr Int32 BackgroundPenIconId = 32014;     // pen -1
inline constexpr Int32 RGBPenIconId = 32016;
inline constexpr Int32 CustomPenIconId = 32017;
inline constexpr Int32 NoOutlinePenIconId = 32018;

struct AttributeControlSetupData {
    Tavi::UniString backgroundPenText = "Background";     // pen -1
    Tavi::UniString transparentPenText = "Transparent";   // pen 0
    Tavi::UniString millimeterUnitText = "mm";
    Tavi::UniString pointUnitText = "pt";
    Tavi::UniString fallbackText = "Undefined";           // what stands for a missing attribute
    Tavi::UniString generalMaterialText = "General";
    Tavi::UniString customProfileText = "Custom Profile";
};

// The set-up data in force; nullptr while the library is not set up.
const AttributeControlSetupData* GetAttributeControlSetupData ();
// Replaces the set-up data (empty: not set up). Returns whether it was set up before.
bool SetAttributeControlSetupData (Tavi::Optional<AttributeControlSetupData> data);

// Pseudo pens offered beside the pen table.
inline constexpr Int32 RGBPenIndex = 1008;
inline constexpr Int32 CustomPenIndex = 1017;
inline constexpr Int32 NoOutlinePenIndex = 1018;

struct AdditionalPen {
    Int32 index = 0;
    Tavi::UniString text;
    DG::Icon icon;
};

class PenControlData {
public:
    // The provider gives the attribute set whose active pen table holds the pens.
    explicit PenControlData (const ADB::AttributeAccess* attributeSetProvider = nullptr);

    const ADB::AttributeAccess* GetAttributeSetProvider () const { return provider; }
    void SetAttributeSetProvider (const ADB::AttributeAccess* newProvider) { provider = newProvider; }
    // Null without a provider or when it has no attribute set.
    const ADB::AttributeSet* GetAttributeSet () const;

    void RemoveAdditionalPens () { additionalPens.clear (); }
    // Replaces a pseudo pen of the same index.
    void AddAdditionalPen (const AdditionalPen& pen);
    bool IsAdditionalPen (Int32 index) const { return GetAdditionalPen (index) != nullptr; }
    const AdditionalPen* GetAdditionalPen (Int32 index) const;
    const Tavi::Array<AdditionalPen>& GetAdditionalPens () const { return additionalPens; }

private:
    const ADB::AttributeAccess* provider;
    Tavi::Array<AdditionalPen> additionalPens;
};

void AddRGBPseudoPen (PenControlData& data);
void AddCustomPseudoPen (PenControlData& data);
void AddNoOutlinePseudoPen (PenControlData& data);

}  // namespace UC
