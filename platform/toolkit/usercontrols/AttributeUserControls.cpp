/*
 * Implements swatch controls whose choices come from a callback and are rebuilt on each request
 * instead of being stored. The control decodes its user data into an attribute set or pen control
 * data; the callbacks read these back through the control and append value, text, colour and icon
 * to the array they are given. The text, offer test and snapshot then compare those choices with
 * the control's value, so both callback and suitable user data must be set before attributes can
 * be listed.
 */
#include "toolkit/usercontrols/AttributeUserControls.hpp"

#include "toolkit/Snapshot.hpp"

namespace UC {

namespace {

DG::Color ToColor (const ADB::Color& c)
{
    return DG::Color (c.red, c.green, c.blue);
}

}  // namespace

AttributeUserControl::AttributeUserControl (DG::Panel& panel, Int16 itemId) : UserControl (panel, itemId) {}

AttributeUserControl::AttributeUserControl (DG::Panel& panel, const DG::Rect& rect) : UserControl (panel, rect) {}

// Tries the user data against one supported pointer type after another, const and non-const
// separately because they are distinct types. The first type that matches settles the answer, even
// if the stored pointer is null. Pen control data is tried last and lends its own attribute set.
const ADB::AttributeSet* AttributeUserControl::GetAttributeSet () const
{
    const Tavi::GenericAny& data = GetUserData ();
    if (auto p = data.GetPtr<const ADB::AttributeAccess*> ())
        return *p != nullptr ? (*p)->GetAttributeSetPtr () : nullptr;
    if (auto p = data.GetPtr<ADB::AttributeAccess*> ())
        return *p != nullptr ? (*p)->GetAttributeSetPtr () : nullptr;
    if (auto p = data.GetPtr<const ADB::AttributeSet*> ())
        return *p;
    if (auto p = data.GetPtr<ADB::AttributeSet*> ())
        return *p;
    if (const PenControlData* pens = GetPenControlData ())
        return pens->GetAttributeSet ();
    return nullptr;
}

// Accepts a raw pointer or a Ref. The result is a plain pointer that keeps nothing alive, so it
// should not be held beyond the user data it came from.
const PenControlData* AttributeUserControl::GetPenControlData () const
{
    const Tavi::GenericAny& data = GetUserData ();
    if (auto p = data.GetPtr<const PenControlData*> ())
        return *p;
    if (auto p = data.GetPtr<PenControlData*> ())
        return *p;
    if (auto p = data.GetPtr<Tavi::Ref<PenControlData>> ())
        return p->Get ();
    return nullptr;
}

Tavi::Array<AttributeChoice> AttributeUserControl::GetChoices () const
{
    Tavi::Array<AttributeChoice> choices;
    if (callback != nullptr)
        callback (*this, choices);
    return choices;
}

// Runs the callback again on each call, so the answer follows the present user data; in a loop
// over many values it is cheaper to call GetChoices once.
bool AttributeUserControl::OffersValue (Int32 value) const
{
    for (const AttributeChoice& choice : GetChoices ())
        if (choice.value == value)
            return true;
    return false;
}

// The first choice with the control's value gives the text; a value that is not among the choices
// gives an empty text.
Tavi::UniString AttributeUserControl::GetText () const
{
    for (const AttributeChoice& choice : GetChoices ())
        if (choice.value == GetValue ())
            return choice.text;
    return {};
}

void AttributeUserControl::Describe (DG::SnapshotNode& node) const
{
    UserControl::Describe (node);
    node.Set ("controlType", Int32 (controlType));
    // Header and button types are written only when set, so a missing entry in the snapshot stands
    // for 0.
    if (headerType != 0)
        node.Set ("headerType", Int32 (headerType));
    if (buttonType != 0)
        node.Set ("buttonType", Int32 (buttonType));
    // The choices are fetched once here and serve both the shown text and the table below.
    const Tavi::Array<AttributeChoice> choices = GetChoices ();
    for (const AttributeChoice& choice : choices)
        if (choice.value == GetValue () && !choice.text.IsEmpty ())
            node.Set ("shows", choice.text);
    // What the control's list offers, so that a snapshot can be chosen from like the control.
    if (!choices.empty ()) {
        // The heading row goes in only when there are choices, so an empty list leaves no table
        // rows. Colours are two hex digits per component: 255, 128, 0 becomes "#ff8000".
        node.table.push_back ({ "value", "text", "color" });
        for (const AttributeChoice& choice : choices)
            node.table.push_back ({ Tavi::UniString::Printf ("%d", Int32 (choice.value)), choice.text,
                                    Tavi::UniString::Printf ("#%02x%02x%02x", Int32 (choice.color.red), Int32 (choice.color.green),
                                                             Int32 (choice.color.blue)) });
    }
}

void SetAttributeIndexToUserControl (DG::UserControl& control, ADB::AttributeIndex index)
{
    control.SetValue (index.ToInt32 ());
}

void PenControlCallBack (const AttributeUserControl& control, Tavi::Array<AttributeChoice>& choices)
{
    if (const ADB::AttributeSet* set = control.GetAttributeSet ()) {
        // Pen numbers start at 1 and the upper bound is included. Numbers without a pen in the
        // table are skipped, so a choice's position in the array need not match its pen number.
        for (Int32 number = 1; number <= ADB::MaxPenIndex; ++number)
            if (const ADB::Pen* pen = set->GetPen (number))
                choices.push_back ({ number, Tavi::UniString::Printf ("%d", number), ToColor (pen->color), {} });
    }
    // Runs independently of the attribute set above, so additional pens are listed even when no
    // set is found.
    if (const PenControlData* data = control.GetPenControlData ())
        for (const AdditionalPen& pen : data->GetAdditionalPens ())
            choices.push_back ({ pen.index, pen.text, DG::Colors::Black, pen.icon });
}

void GMPenWNullControlCallBack (const AttributeUserControl& control, Tavi::Array<AttributeChoice>& choices)
{
    // Without setup data the two empty pens are still offered, only with empty texts, so the
    // values -1 and 0 stay selectable.
    const AttributeControlSetupData* setup = GetAttributeControlSetupData ();
    choices.push_back ({ -1, setup != nullptr ? setup->backgroundPenText : Tavi::UniString (), DG::Colors::White,
                         DG::Icon (AttributeControlResModule, BackgroundPenIconId) });
    choices.push_back ({ 0, setup != nullptr ? setup->transparentPenText : Tavi::UniString (), DG::Colors::White,
                         DG::Icon (AttributeControlResModule, TransparentPenIconId) });
    PenControlCallBack (control, choices);
}

void MaterialControlCallBack (const AttributeUserControl& control, Tavi::Array<AttributeChoice>& choices)
{
    if (const ADB::AttributeSet* set = control.GetAttributeSet ())
        set->Enumerate<ADB::Surface> ([&] (const ADB::Surface& surface) {
            choices.push_back ({ surface.GetIndex ().ToInt32 (), surface.GetName (), ToColor (surface.GetColor ()), {} });
        });
}

void MaterialWithGeneralControlCallBack (const AttributeUserControl& control, Tavi::Array<AttributeChoice>& choices)
{
    const AttributeControlSetupData* setup = GetAttributeControlSetupData ();
    // Goes in before the surfaces and does not depend on an attribute set: with no set found, this
    // is the only choice.
    choices.push_back ({ 0, setup != nullptr ? setup->generalMaterialText : Tavi::UniString (), DG::Colors::White, {} });
    MaterialControlCallBack (control, choices);
}

void OrvanZoneCatControlCallBack (const AttributeUserControl& control, Tavi::Array<AttributeChoice>& choices)
{
    if (const ADB::AttributeSet* set = control.GetAttributeSet ())
        set->Enumerate<ADB::RoomCategory> ([&] (const ADB::RoomCategory& category) {
            choices.push_back ({ category.GetIndex ().ToInt32 (), category.GetName (), ToColor (category.GetColor ()), {} });
        });
}

}  // namespace UC
