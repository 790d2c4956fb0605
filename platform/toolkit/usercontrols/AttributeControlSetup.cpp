/*
 * Holds one process-wide set of texts for the attribute controls and manages the pseudo pens that
 * pen controls offer beside the pen table. The texts start out set up with their defaults and can
 * be replaced or removed at run time, so callers must handle a null result.
 */
#include "toolkit/usercontrols/AttributeControlSetup.hpp"

namespace UC {

namespace {

Tavi::Optional<AttributeControlSetupData>& SetupData ()
{
    static Tavi::Optional<AttributeControlSetupData> data { AttributeControlSetupData () };
    return data;
}

}  // namespace

const AttributeControlSetupData* GetAttributeControlSetupData ()
{
    auto& data = SetupData ();
    // The pointer leads into the shared static, so it must not be kept across a call that replaces
    // or empties the data.
    return data.has_value () ? &*data : nullptr;
}

bool SetAttributeControlSetupData (Tavi::Optional<AttributeControlSetupData> data)
{
    const bool wasSetUp = SetupData ().has_value ();
    SetupData () = std::move (data);
    return wasSetUp;
}

PenControlData::PenControlData (const ADB::AttributeAccess* attributeSetProvider) : provider (attributeSetProvider) {}

const ADB::AttributeSet* PenControlData::GetAttributeSet () const
{
    return provider != nullptr ? provider->GetAttributeSetPtr () : nullptr;
}

void PenControlData::AddAdditionalPen (const AdditionalPen& pen)
{
    // Indices stay unique: a pen with a known index is overwritten in place and keeps its
    // position, so adding the same pseudo pen twice leaves one entry.
    for (AdditionalPen& existing : additionalPens) {
        if (existing.index == pen.index) {
            existing = pen;
            return;
        }
    }
    additionalPens.push_back (pen);
}

// The result points into the array, so use it before adding or removing pens.
const AdditionalPen* PenControlData::GetAdditionalPen (Int32 index) const
{
    for (const AdditionalPen& pen : additionalPens)
        if (pen.index == index)
            return &pen;
    return nullptr;
}

void AddRGBPseudoPen (PenControlData& data)
{
    data.AddAdditionalPen ({ RGBPenIndex, "RGB Color", DG::Icon (AttributeControlResModule, RGBPenIconId) });
}

void AddCustomPseudoPen (PenControlData& data)
{
    data.AddAdditionalPen ({ CustomPenIndex, "Custom", DG::Icon (AttributeControlResModule, CustomPenIconId) });
}

void AddNoOutlinePseudoPen (PenControlData& data)
{
    data.AddAdditionalPen ({ NoOutlinePenIndex, "No Outline", DG::Icon (AttributeControlResModule, NoOutlinePenIconId) });
}

}  // namespace UC
