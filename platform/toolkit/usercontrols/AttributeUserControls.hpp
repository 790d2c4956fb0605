#pragma once
// The attribute user controls of kinds 257 and 261: a swatch button that opens a list of
// attributes (pens, materials, zone categories, ...). The callback lists the choices from
// the user data (an attribute access, an attribute set or pen control data); the value is
// the chosen pen number or attribute index.
#include "base/Containers.hpp"
#include "model/AttributeSet.hpp"
#include "toolkit/UserControl.hpp"
#include "toolkit/usercontrols/AttributeControlSetup.hpp"

namespace UC {

struct AttributeChoice {
    Int32 value = 0;
    Tavi::UniString text;
    DG::Color color;
    DG::Icon icon;
};

class AttributeUserControl;

// Lists the choices of a control.
using AttributeControlCallback = void (*) (const AttributeUserControl& control, Tavi::Array<AttributeChoice>& choices);

class AttributeUserControl : public DG::UserControl {
public:
    AttributeUserControl (DG::Panel& panel, Int16 itemId);
    AttributeUserControl (DG::Panel& panel, const DG::Rect& rect);
    const char* GetTypeName () const override { return "AttributeUserControl"; }

    // Control types: 1 pens, 4 materials, 8 zone categories (others as the callback reads them).
    void SetControlType (Int16 type) { controlType = type; StateChanged (); }
    Int16 GetControlType () const { return controlType; }
    void SetHeaderType (Int16 type) { headerType = type; StateChanged (); }
    Int16 GetHeaderType () const { return headerType; }
    void SetButtonType (Int16 type) { buttonType = type; StateChanged (); }
    Int16 GetButtonType () const { return buttonType; }
    void SetCallback (AttributeControlCallback newCallback) { callback = newCallback; StateChanged (); }
    AttributeControlCallback GetCallback () const { return callback; }

    // The choices the callback gives for the current user data (none without a callback).
    Tavi::Array<AttributeChoice> GetChoices () const;
    bool OffersValue (Int32 value) const;

    ADB::AttributeIndex GetAttributeIndex () const { return ADB::CreateAttributeIndex (GetValue ()); }
    void SetAttributeIndex (ADB::AttributeIndex index) { SetValue (index.ToInt32 ()); }

    // The attribute set named by the user data, or nullptr.
    const ADB::AttributeSet* GetAttributeSet () const;
    // The pen control data of the user data, or nullptr.
    const PenControlData* GetPenControlData () const;

    Tavi::UniString GetText () const override;
    void Describe (DG::SnapshotNode& node) const override;

private:
    Int16 controlType = 0;
    Int16 headerType = 0;
    Int16 buttonType = 0;
    AttributeControlCallback callback = nullptr;
};

class UC257 : public AttributeUserControl {
public:
    using AttributeUserControl::AttributeUserControl;
    const char* GetTypeName () const override { return "UC257"; }
};

class UC261 : public AttributeUserControl {
public:
    using AttributeUserControl::AttributeUserControl;
    const char* GetTypeName () const override { return "UC261"; }
};

void SetAttributeIndexToUserControl (DG::UserControl& control, ADB::AttributeIndex index);

// Pens 1 to 255 of the active pen table and the pseudo pens of the pen control data.
void PenControlCallBack (const AttributeUserControl& control, Tavi::Array<AttributeChoice>& choices);
// As PenControlCallBack, with the empty pens -1 (background) and 0 (transparent) first.
void GMPenWNullControlCallBack (const AttributeUserControl& control, Tavi::Array<AttributeChoice>& choices);
// The surfaces (materials) of the attribute set.
void MaterialControlCallBack (const AttributeUserControl& control, Tavi::Array<AttributeChoice>& choices);
// As MaterialControlCallBack, with the general entry (value 0) first.
void MaterialWithGeneralControlCallBack (const AttributeUserControl& control, Tavi::Array<AttributeChoice>& choices);
// The zone categories of the attribute set.
void OrvanZoneCatControlCallBack (const AttributeUserControl& control, Tavi::Array<AttributeChoice>& choices);

}  // namespace UC
