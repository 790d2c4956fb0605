#pragma once
// The display handlers of property rows: each shows the row's value in one value column,
// as a text (numbers by value kind in the user's units, texts, enumeration texts, attribute
// names, pen names) or as a picture (swatches, icons, previews).
#include "UI/Property/ListItemHandler.hpp"
#include "UI/Property/SingleEnumCriteriaHelper.hpp"
#include "model/Attributes.hpp"

namespace UC {
class PenControlData;
}

namespace ADB {
class AttributeSet;
}

namespace CriteriaSetEditor {

class ICriteriaSetEditorEnvironment;

// Shared by the attribute display and edit handlers.
namespace AttributeHandlers {
// The project's attributes; null when the environment gives no access to them.
const ADB::AttributeSet* AttributesOf (const ICriteriaSetEditorEnvironment& environment);
// The fill picker preset (which fills it offers) for a row's fill kind.
Tavi::Int32 FillPresetOf (Tavi::UInt32 fillKind);
}  // namespace AttributeHandlers

using PenControlDataRef = Tavi::Ref<UC::PenControlData>;
// 1 while the text style handlers offer all six style bits, 0 with three (dimensions).
using TextStyleModeRef = Tavi::Ref<Tavi::Int32>;

// A handler of column 3 whose text depends on the value only.
class TextDisplayHandler : public DisplayHandler {
public:
    explicit TextDisplayHandler (Tavi::Int16 column = 3) : DisplayHandler (column) {}
    Tavi::Owner<DisplayUpdater> CreateDisplayUpdater (bool enabledOnUI, const Tavi::DynamicValue& value) const override;

protected:
    virtual Tavi::UniString GetValueText (const Tavi::DynamicValue& value) const = 0;
};

#define MIREL_TEXT_DISPLAY_HANDLER(Name)                                                \
    class Name : public TextDisplayHandler {                                            \
    protected:                                                                          \
        Tavi::UniString GetValueText (const Tavi::DynamicValue& value) const override; \
    };

MIREL_TEXT_DISPLAY_HANDLER (MissingDisplayHandler)
MIREL_TEXT_DISPLAY_HANDLER (IntDisplayHandler)
MIREL_TEXT_DISPLAY_HANDLER (NumDisplayHandler)
MIREL_TEXT_DISPLAY_HANDLER (LengthDisplayHandler)
MIREL_TEXT_DISPLAY_HANDLER (AreaDisplayHandler)
MIREL_TEXT_DISPLAY_HANDLER (VolumeDisplayHandler)
MIREL_TEXT_DISPLAY_HANDLER (AngleDisplayHandler)
MIREL_TEXT_DISPLAY_HANDLER (FontDisplayHandler)
MIREL_TEXT_DISPLAY_HANDLER (LeadingDisplayHandler)
MIREL_TEXT_DISPLAY_HANDLER (StringDisplayHandler)
MIREL_TEXT_DISPLAY_HANDLER (MultiEnumValueDisplayHandler)
MIREL_TEXT_DISPLAY_HANDLER (ClassificationNameDisplayHandler)
MIREL_TEXT_DISPLAY_HANDLER (TextAlignmentTextDisplayHandler)

#undef MIREL_TEXT_DISPLAY_HANDLER

// The generic display text of any value, in the narrow column 5.
class DefaultValueDisplayHandler : public TextDisplayHandler {
public:
    DefaultValueDisplayHandler () : TextDisplayHandler (5) {}

protected:
    Tavi::UniString GetValueText (const Tavi::DynamicValue& value) const override;
};

class ForceDisplayHandler : public TextDisplayHandler {
public:
    // Kinds 0 force, 1 linear force, 2 area force.
    explicit ForceDisplayHandler (Tavi::UInt32 forceKind) : forceKind (forceKind) {}
    Tavi::UInt32 GetKind () const { return forceKind; }

protected:
    Tavi::UniString GetValueText (const Tavi::DynamicValue& value) const override;

private:
    Tavi::UInt32 forceKind;
};

class MomentDisplayHandler : public TextDisplayHandler {
public:
    // Kinds 0 moment, 1 linear moment.
    explicit MomentDisplayHandler (Tavi::UInt32 momentKind) : momentKind (momentKind) {}
    Tavi::UInt32 GetKind () const { return momentKind; }

protected:
    Tavi::UniString GetValueText (const Tavi::DynamicValue& value) const override;

private:
    Tavi::UInt32 momentKind;
};

class FontSizeDisplayHandler : public TextDisplayHandler {
public:
    explicit FontSizeDisplayHandler (const ICriteriaSetEditorEnvironment& environment) : environment (environment) {}

protected:
    Tavi::UniString GetValueText (const Tavi::DynamicValue& value) const override;

private:
    const ICriteriaSetEditorEnvironment& environment;
};

class SingleEnumValueDisplayHandler : public TextDisplayHandler {
public:
    explicit SingleEnumValueDisplayHandler (Tavi::Ref<SingleEnumCriteriaHelper> helper);
    const Tavi::Ref<SingleEnumCriteriaHelper>& GetHelper () const { return helper; }

protected:
    Tavi::UniString GetValueText (const Tavi::DynamicValue& value) const override;

private:
    Tavi::Ref<SingleEnumCriteriaHelper> helper;
};

class EnumControlledStringDisplayHandler : public TextDisplayHandler {
public:
    explicit EnumControlledStringDisplayHandler (Tavi::Ref<SingleEnumCriteriaHelper> helper);
    const Tavi::Ref<SingleEnumCriteriaHelper>& GetHelper () const { return helper; }

protected:
    Tavi::UniString GetValueText (const Tavi::DynamicValue& value) const override;

private:
    Tavi::Ref<SingleEnumCriteriaHelper> helper;
};

// The text of a free text or of one of the keys of an enumeration: the key's display text.
Tavi::UniString GetEnumControlledText (SingleEnumCriteriaHelper& helper, const PropertyDefinitionPtr& definition,
                                       const Tavi::DynamicValue& value);

// ---- attributes ---------------------------------------------------------------------------

// Handlers that name or draw an attribute of the project.
class EnvironmentTextDisplayHandler : public TextDisplayHandler {
public:
    explicit EnvironmentTextDisplayHandler (const ICriteriaSetEditorEnvironment& environment) : environment (environment) {}

protected:
    const ICriteriaSetEditorEnvironment& GetEnvironment () const { return environment; }

private:
    const ICriteriaSetEditorEnvironment& environment;
};

class DefaultAttributeNameDisplayHandler : public EnvironmentTextDisplayHandler {
public:
    DefaultAttributeNameDisplayHandler (const ICriteriaSetEditorEnvironment& environment, Tavi::UInt16 attributeTypeId)
        : EnvironmentTextDisplayHandler (environment), attributeTypeId (attributeTypeId) {}
    Tavi::UInt16 GetAttributeTypeId () const { return attributeTypeId; }

protected:
    Tavi::UniString GetValueText (const Tavi::DynamicValue& value) const override;

private:
    Tavi::UInt16 attributeTypeId;
};

#define MIREL_ATTRIBUTE_NAME_DISPLAY_HANDLER(Name)                                      \
    class Name : public EnvironmentTextDisplayHandler {                                 \
    public:                                                                             \
        using EnvironmentTextDisplayHandler::EnvironmentTextDisplayHandler;             \
                                                                                        \
    protected:                                                                          \
        Tavi::UniString GetValueText (const Tavi::DynamicValue& value) const override; \
    };

MIREL_ATTRIBUTE_NAME_DISPLAY_HANDLER (LayerNameDisplayHandler)
MIREL_ATTRIBUTE_NAME_DISPLAY_HANDLER (SurfaceNameDisplayHandler)
MIREL_ATTRIBUTE_NAME_DISPLAY_HANDLER (ProfileNameDisplayHandler)
MIREL_ATTRIBUTE_NAME_DISPLAY_HANDLER (CompositeNameDisplayHandler)

#undef MIREL_ATTRIBUTE_NAME_DISPLAY_HANDLER

// Handlers that only draw (column 4); their updaters give no text.
class IconDisplayHandler : public DisplayHandler {
public:
    IconDisplayHandler () : DisplayHandler (4) {}
    Tavi::Owner<DisplayUpdater> CreateDisplayUpdater (bool enabledOnUI, const Tavi::DynamicValue& value) const override;

protected:
    // Draws the picture of the value into the cell.
    virtual void Draw (DG::DrawContext& context, const DG::ListBoxTabItemUpdateEvent& ev, bool enabledOnUI,
                       const Tavi::DynamicValue& value) const = 0;
};

#define MIREL_ATTRIBUTE_ICON_DISPLAY_HANDLER(Name)                                                                      \
    class Name : public IconDisplayHandler {                                                                            \
    public:                                                                                                             \
        explicit Name (const ICriteriaSetEditorEnvironment& environment) : environment (environment) {}                 \
                                                                                                                        \
    protected:                                                                                                          \
        void Draw (DG::DrawContext& context, const DG::ListBoxTabItemUpdateEvent& ev, bool enabledOnUI,                 \
                   const Tavi::DynamicValue& value) const override;                                                     \
                                                                                                                        \
    private:                                                                                                            \
        const ICriteriaSetEditorEnvironment& environment;                                                               \
    };

MIREL_ATTRIBUTE_ICON_DISPLAY_HANDLER (BuildingMaterialIconDisplayHandler)
MIREL_ATTRIBUTE_ICON_DISPLAY_HANDLER (CompositeIconDisplayHandler)
MIREL_ATTRIBUTE_ICON_DISPLAY_HANDLER (LayerIconDisplayHandler)
MIREL_ATTRIBUTE_ICON_DISPLAY_HANDLER (SurfaceIconDisplayHandler)
MIREL_ATTRIBUTE_ICON_DISPLAY_HANDLER (RoomCategoryIconDisplayHandler)
MIREL_ATTRIBUTE_ICON_DISPLAY_HANDLER (LineTypeIconDisplayHandler)

#undef MIREL_ATTRIBUTE_ICON_DISPLAY_HANDLER

class FillIconDisplayHandler : public IconDisplayHandler {
public:
    FillIconDisplayHandler (const ICriteriaSetEditorEnvironment& environment, Tavi::UInt32 fillKind)
        : environment (environment), fillKind (fillKind) {}

protected:
    void Draw (DG::DrawContext& context, const DG::ListBoxTabItemUpdateEvent& ev, bool enabledOnUI,
               const Tavi::DynamicValue& value) const override;

private:
    const ICriteriaSetEditorEnvironment& environment;
    Tavi::UInt32 fillKind;
};

class TextAlignmentIconDisplayHandler : public IconDisplayHandler {
protected:
    void Draw (DG::DrawContext& context, const DG::ListBoxTabItemUpdateEvent& ev, bool enabledOnUI,
               const Tavi::DynamicValue& value) const override;
};

class TextStyleIconDisplayHandler : public IconDisplayHandler {
public:
    explicit TextStyleIconDisplayHandler (TextStyleModeRef mode);
    const TextStyleModeRef& GetMode () const { return mode; }

protected:
    void Draw (DG::DrawContext& context, const DG::ListBoxTabItemUpdateEvent& ev, bool enabledOnUI,
               const Tavi::DynamicValue& value) const override;

private:
    TextStyleModeRef mode;
};

// ---- pens ---------------------------------------------------------------------------------

class PenNameDisplayHandler : public TextDisplayHandler {
public:
    explicit PenNameDisplayHandler (PenControlDataRef penControlData);
    const PenControlDataRef& GetPenControlData () const { return penControlData; }

protected:
    Tavi::UniString GetValueText (const Tavi::DynamicValue& value) const override;

private:
    PenControlDataRef penControlData;
};

class PenIndexDisplayHandler : public DisplayHandler {
public:
    explicit PenIndexDisplayHandler (PenControlDataRef penControlData);
    Tavi::Owner<DisplayUpdater> CreateDisplayUpdater (bool enabledOnUI, const Tavi::DynamicValue& value) const override;
    const PenControlDataRef& GetPenControlData () const { return penControlData; }

private:
    PenControlDataRef penControlData;
};

class PenIconDisplayHandler : public IconDisplayHandler {
public:
    explicit PenIconDisplayHandler (PenControlDataRef penControlData);
    const PenControlDataRef& GetPenControlData () const { return penControlData; }

protected:
    void Draw (DG::DrawContext& context, const DG::ListBoxTabItemUpdateEvent& ev, bool enabledOnUI,
               const Tavi::DynamicValue& value) const override;

private:
    PenControlDataRef penControlData;
};

// Replaces the pseudo pens of the data by the one the pen number stands for (RGB, custom
// or no-outline pen), or none.
void RebuildAdditionalPens (UC::PenControlData& data, Tavi::Int64 penNumber);

// ---- shared tables ------------------------------------------------------------------------

struct TextAlignmentEntry {
    Tavi::Int32 value;
    Tavi::Int32 iconId;
    Tavi::UniString text;
};
// Left, centre, right, justified; built once.
const Tavi::Array<TextAlignmentEntry>& GetTextAlignmentTable ();
// The position of the value in the table; 0 when it is not there.
Tavi::USize FindTextAlignmentPosition (Tavi::Int64 value);

// The style bits of the six style slots, in slot order.
inline constexpr Tavi::Int32 TextStyleBits[6] = { 1, 2, 4, 512, 1024, 256 };
// Toggles a style bit; superscript (512) and subscript (1024) exclude each other.
Tavi::Int64 ToggleTextStyle (Tavi::Int64 styles, Tavi::Int32 bit);

// The value kinds of the force and moment kinds; throws IllegalReferenceException for a kind
// outside the tables.
Tavi::Int32 GetForceValueKind (Tavi::UInt32 forceKind);
Tavi::Int32 GetMomentValueKind (Tavi::UInt32 momentKind);

// The generic display text of a value with the toolkit's real display digits.
Tavi::UniString GetGenericDisplayText (const Tavi::DynamicValue& value);

}  // namespace CriteriaSetEditor
