/*
 * Answers IFC questions about elements from the data stored with the project, and lets the user
 * pick IFC criteria from a list dialog. A question about an element starts with a lookup of its
 * stored record by element id, and the values found there are compared by the helpers of the
 * unnamed namespace. For the dialogs, the choice methods walk the project's elements, collect
 * distinct entries and sort them; the 1-based line the user picks then leads back to the entry at
 * the same position, so texts and entries must stay in the same order. The callback works through
 * a pointer to the project, which has to outlive its use here, and a change flag that SetProject
 * raises and GetChangeState clears.
 */
#include "samplehost/SampleIFCCallback.hpp"
#include "base/Numbers.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "model/ElemClasses.hpp"
#include "model/GeneralElem.hpp"

using Tavi::Array;
using Tavi::GSErrCode;
using Tavi::Int16;
using Tavi::Int32;
using Tavi::NoError;
using Tavi::UniString;

namespace SampleHost {

namespace {

using Op = PropertyAttributeForIES::OperatorType;

// Names of property sets, properties, attributes, assignments and classifications are matched
// through this helper, so spellings that differ only in case count as the same name throughout.
bool SameText (const UniString& a, const UniString& b)
{
    return a.IsEqual (b, Tavi::CaseSensitivity::CaseInsensitive);
}

// A number as the IFC export writes it ("12", "2.5", "-0.25e1"); nothing for other text.
Tavi::Optional<double> ParseNumber (const UniString& text)
{
    const std::string s = text.Trimmed ().ToUtf8 ();
    // Blank text is no number, so it never reaches the numeric comparison as a zero.
    if (s.empty ())
        return {};
    double value = 0.0;
    if (!Tavi::ParseReal (s, value))
        return {};
    return value;
}

// Compares an element's value with a criterion's value. Numbers compare as numbers, other
// texts without regard to case.
bool CompareValue (const UniString& elemValue, const UniString& value, Op op)
{
    // Upper-casing both sides makes the text operators below ignore case. They work on the
    // untrimmed text, while the ordering operators further down trim it first.
    const UniString e = elemValue.ToUpperCase ();
    const UniString v = value.ToUpperCase ();
    switch (op) {
        case Op::Contains: return e.Contains (v);
        case Op::DoesNotContain: return !e.Contains (v);
        case Op::BeginsWith: return e.BeginsWith (v);
        case Op::EndsWith: return e.EndsWith (v);
        // A value made of blanks only counts as no value; the criterion's own value plays no part
        // in these two operators.
        case Op::HasValue: return !elemValue.Trimmed ().IsEmpty ();
        case Op::HasNoValue: return elemValue.Trimmed ().IsEmpty ();
        // The remaining operators need an ordering of the two values, which is worked out once
        // below and then read by the second switch.
        default: break;
    }
    int order = 0;
    const Tavi::Optional<double> en = ParseNumber (elemValue);
    const Tavi::Optional<double> vn = ParseNumber (value);
    // Both sides must be numbers for a numeric comparison. "12" and "12.0" are then equal, and "9"
    // is less than "10", which a text comparison would order the other way round. If only one side
    // parses, both are compared as text.
    if (en.has_value () && vn.has_value ()) {
        // The tolerance grows with the larger magnitude but never drops below 1e-9. For 1000000
        // and 1000000.0005 it is 0.001, so the difference of 0.0005 still counts as equal; the
        // same difference between 1 and 1.0005 does not.
        const double tolerance = 1e-9 * std::max ({ 1.0, std::fabs (*en), std::fabs (*vn) });
        order = std::fabs (*en - *vn) <= tolerance ? 0 : (*en < *vn ? -1 : 1);
    } else {
        order = e.Trimmed ().Compare (v.Trimmed ());
    }
    switch (op) {
        case Op::IsEqual:
        case Op::IsEqualValue: return order == 0;
        case Op::IsNotEqual:
        case Op::IsNotEqualValue: return order != 0;
        case Op::IsLess: return order < 0;
        case Op::IsGreater: return order > 0;
        case Op::IsLessOrEqual: return order <= 0;
        case Op::IsGreaterOrEqual: return order >= 0;
        // An operator that neither switch lists matches no element.
        default: return false;
    }
}

// The value of a stored (or missing) property or attribute under a test: an element
// without it only "has no value".
bool TestValue (const UniString* elemValue, const UniString& value, Op op)
{
    // A missing value fails the negative operators too: "is not equal" and "does not contain" are
    // false here, unlike in ElementHasIFCClassification, where an element without a matching
    // reference satisfies them.
    if (elemValue == nullptr)
        return op == Op::HasNoValue;
    return CompareValue (*elemValue, value, op);
}

ClassificationReferenceForIES ToReference (const PRJ::IFCClassificationRecord& r)
{
    // The values are assigned by position, so their order has to follow the order of the fields in
    // ClassificationReferenceForIES. Swapping two texts here would still compile.
    return { r.classificationName, r.location, r.identification, r.referenceName, r.source, r.edition, r.editionDate,
             r.sourceName, r.sourceDescription, r.sourceLocation, false };
}

// The key a classification reference is known by: its code, or its name without one.
const UniString& ReferenceKey (const ClassificationReferenceForIES& r)
{
    // The result refers into the argument, so the argument has to live as long as the key is used.
    return r.Identification.IsEmpty () ? r.ReferenceName : r.Identification;
}

// The comparison is one-sided: a criterion without a classification name accepts every system,
// while an element's reference without a name only meets a criterion that also has none. Keep the
// argument order.
bool SameSystem (const ClassificationReferenceForIES& element, const ClassificationReferenceForIES& criterion)
{
    return criterion.ClassificationName.IsEmpty () || SameText (element.ClassificationName, criterion.ClassificationName);
}

// Kind 1 to 8 of a criterion's assignment type (0 for "any assignment").
Int32 AssignmentKind (Int32 criterionType)
{
    // Types 1 to 6 ask for any assignment of a kind and 7 to 12 for a named one of the same six
    // kinds, so 9 gives kind 3. Kinds 7 and 8 have their types in pairs after that: 13 and 14 for
    // any, 15 and 16 for named.
    if (criterionType >= 1 && criterionType <= 6)
        return criterionType;
    if (criterionType >= 7 && criterionType <= 12)
        return criterionType - 6;
    if (criterionType == 13 || criterionType == 15)
        return 7;
    if (criterionType == 14 || criterionType == 16)
        return 8;
    // Types out of range end up here as well and look like "any assignment", so a caller that must
    // refuse them has to check the range beforehand, as IsIFCAssignmentCriteriaValidForElement
    // does.
    return 0;
}

// Indexed by the assignment kind. The empty first entry only keeps kind 1 at index 1.
const char* const AssignmentKindNames[] = { "", "Group", "System", "Zone", "Spatial Zone", "Building System",
                                            "Distribution System", "Structural Analysis Model", "Circuit" };

// A kind outside 1 to 8 gets the general word instead of reading past the table.
UniString AssignmentKindName (Int32 kind)
{
    return kind >= 1 && kind <= 8 ? UniString (AssignmentKindNames[kind]) : UniString ("Assignment");
}

// The criterion type that asks for any assignment of the kind, and the one that names one.
Int32 AnyOfKindType (Int32 kind)
{
    // The inverse of AssignmentKind for the "any" types: kind 3 stays 3, kind 7 becomes 13 and
    // kind 8 becomes 14.
    return kind <= 6 ? kind : kind + 6;
}
Int32 NamedOfKindType (Int32 kind)
{
    // The inverse of AssignmentKind for the named types: kind 3 becomes 9, kind 7 becomes 15 and
    // kind 8 becomes 16. The three functions have to be changed together.
    return kind <= 6 ? kind + 6 : kind + 8;
}

// The entity of a stored type product (IfcWallType, ...). Project files keep it as the
// record's type; records that only carry a specific type are read that way too.
IFCType TypeProductEntity (const PRJ::IFCTypeProductRecord& record)
{
    // The record's type wins whenever the schema knows it; the specific type is read only as the
    // fallback and is not checked against the schema itself.
    return IFCSchema::IsKnownType (IFCType (record.type)) ? IFCType (record.type) : IFCType (record.specificType);
}

// The most specific type that both are subtypes of.
IFCType CommonSuperType (IFCType a, IFCType b)
{
    // Climbs from the first type towards the root and stops at the first ancestor that also covers
    // the second, which is therefore the nearest one. If either type is undefined or they share no
    // ancestor, the result is undefined, which IsOfEntity reads as no restriction.
    for (IFCType t = a; t != IFCUndefinedType; t = IFCSchema::GetSuperType (t))
        if (IFCSchema::IsSubtypeOf (b, t))
            return t;
    return IFCUndefinedType;
}

void SortByText (Array<IFCType>& types)
{
    // Sorting by the displayed name rather than by the numeric type gives lists whose order a user
    // can follow.
    std::stable_sort (types.begin (), types.end (),
                      [] (IFCType a, IFCType b) { return IFCTypeToString (a) < IFCTypeToString (b); });
}

// Shows a choice dialog; the chosen lines, nothing when it was cancelled.
Tavi::Optional<Array<Int16>> ShowChoiceDialog (const UniString& title, const Array<UniString>& choices, bool multipleChoice,
                                               Int16 selectedLine = 0)
{
    IFCChoiceDialog dialog (title, choices, multipleChoice, selectedLine);
    // An empty optional means cancelled. That differs from an accepted dialog without any chosen
    // line, which gives an empty array, so callers have to check both cases before they take the
    // first line.
    if (!dialog.Invoke ())
        return {};
    return dialog.GetChosenLines ();
}

}  // namespace

// ---------------------------------------------------------------------------------------
// IFCChoiceDialog

IFCChoiceDialog::IFCChoiceDialog (const UniString& title, const Array<UniString>& choices, bool multipleChoice,
                                  Int16 selectedLine)
    : DG::ModalDialog (title, 420, 360),
      multipleChoice (multipleChoice),
      list (*this, DG::Rect::FromSize (10, 10, 400, 300)),
      okButton (*this, DG::Rect::FromSize (320, 320, 90, 28)),
      cancelButton (*this, DG::Rect::FromSize (220, 320, 90, 28)),
      addButton (*this, DG::Rect::FromSize (10, 320, 90, 28)),
      marked (choices.GetSize (), 0)
{
    okButton.SetText ("OK");
    cancelButton.SetText ("Cancel");
    addButton.SetText ("Add");
    // Without the Add button a single-choice dialog offers no way to mark lines, and the selected
    // line becomes the answer.
    if (!multipleChoice)
        addButton.Hide ();
    list.SetTabFieldCount (2);
    list.SetTabFieldProperties (MarkTab, 0, 20);
    list.SetTabFieldProperties (TextTab, 20, list.GetItemWidth ());
    // The item is appended first because the item count is then the 1-based number of the new
    // line. Lines thus follow the order of the choices, which callers rely on to map a line back
    // to its entry.
    for (const UniString& choice : choices) {
        list.AppendItem ();
        list.SetTabItemText (list.GetItemCount (), TextTab, choice);
    }
    // A preselection outside the list, including the default 0, falls back to the first line; an
    // empty list gets no selection.
    if (selectedLine >= 1 && selectedLine <= list.GetItemCount ())
        list.SelectItem (selectedLine);
    else if (list.GetItemCount () > 0)
        list.SelectItem (1);
    okButton.Attach (*this);
    SetDefaultButton (okButton);
    cancelButton.Attach (*this);
    addButton.Attach (*this);
    list.Attach (*this);
}

// The observers are detached in the reverse order of the constructor's attachments. This has to
// happen in the body, while the controls still exist, since members are destroyed only after it
// has run.
IFCChoiceDialog::~IFCChoiceDialog ()
{
    list.Detach (*this);
    addButton.Detach (*this);
    cancelButton.Detach (*this);
    okButton.Detach (*this);
}

bool IFCChoiceDialog::IsMarked (Int16 line) const
{
    return line >= 1 && line <= Int16 (marked.GetSize ()) && marked[Tavi::USize (line - 1)] != 0;
}

Array<Int16> IFCChoiceDialog::GetChosenLines () const
{
    Array<Int16> lines;
    for (Int16 line = 1; line <= Int16 (marked.GetSize ()); ++line)
        if (IsMarked (line))
            lines.Push (line);
    if (lines.IsEmpty () && list.GetSelectedItem () > 0)
        lines.Push (list.GetSelectedItem ());
    return lines;
}

void IFCChoiceDialog::ToggleMark (Int16 line)
{
    // The Add button passes the selected item on unchecked, which is 0 when nothing is selected,
    // so the range is checked here.
    if (line < 1 || line > Int16 (marked.GetSize ()))
        return;
    // Taken by reference so that the flag changes in the array itself; the text in the mark column
    // is then set from the new state, which keeps the two in step.
    Tavi::UInt8& mark = marked[Tavi::USize (line - 1)];
    mark = mark != 0 ? 0 : 1;
    list.SetTabItemText (line, MarkTab, mark != 0 ? "\xE2\x9C\x93" : "");   // check mark
}

// OK and Cancel ask the dialog to close with their result, while Add only toggles the mark of the
// selected line and leaves the dialog open for further choices.
void IFCChoiceDialog::ButtonClicked (const DG::ButtonClickEvent& event)
{
    if (event.GetSource () == &okButton)
        PostCloseRequest (Accept);
    else if (event.GetSource () == &cancelButton)
        PostCloseRequest (Cancel);
    else if (event.GetSource () == &addButton)
        ToggleMark (list.GetSelectedItem ());
}

void IFCChoiceDialog::ListBoxDoubleClicked (const DG::ListBoxDoubleClickEvent&)
{
    // In a multiple-choice dialog a double click does the work of the Add button. In a
    // single-choice dialog it accepts, but only with a line selected, so that it cannot close the
    // dialog with an empty answer.
    if (multipleChoice)
        ToggleMark (list.GetSelectedItem ());
    else if (list.GetSelectedItem () > 0)
        PostCloseRequest (Accept);
}

// ---------------------------------------------------------------------------------------
// SampleIFCCallback

SampleIFCCallback::SampleIFCCallback (const PRJ::Project& project) : project (&project) {}

SampleIFCCallback::~SampleIFCCallback () = default;

// Keeps only the address, so the new project must stay alive as long as the callback uses it. The
// flag is raised even if the same project is set again.
void SampleIFCCallback::SetProject (const PRJ::Project& newProject)
{
    project = &newProject;
    changed = true;
}

// The result is null for an element without stored IFC data, so each caller checks it before use.
const PRJ::ElemIFCData* SampleIFCCallback::FindData (const EDB::GeneralElem& elem) const
{
    return project->GetElemIFCData (elem.GetId ());
}

// Maps an element class to the IFC entity it stands for when the project stores none. Classes are
// compared by GUID, so a class has to be listed itself to be found; for others the result is
// undefined, which GetIFCType turns into an error.
IFCType SampleIFCCallback::GetDefaultIFCType (const MirelElem::ElemType& elemType)
{
    using namespace MirelElem;
    struct Default {
        const ClassInfo& info;
        IFCType type;
    };
    // Built once, on the first call. The entries refer to the class infos instead of copying them.
    static const Default defaults[] = {
        { Wall::GetClassInfo (), IfcWall },
        { Column::GetClassInfo (), IfcColumn },
        { Beam::GetClassInfo (), IfcBeam },
        { BeamSegment::GetClassInfo (), IfcBeam },
        { Slab::GetClassInfo (), IfcSlab },
        { Roof::GetClassInfo (), IfcRoof },
        { Shell::GetClassInfo (), IfcRoof },
        { Mesh::GetClassInfo (), IfcBuildingElementProxy },
        { FreeShape::GetClassInfo (), IfcBuildingElementProxy },
        { Door::GetClassInfo (), IfcDoor },
        { Window::GetClassInfo (), IfcWindow },
        { Skylight::GetClassInfo (), IfcWindow },
        { Lamp::GetClassInfo (), IfcLightFixture },
        { Object::GetClassInfo (), IfcFurnishingElement },
        { CurtainWall::GetClassInfo (), IfcCurtainWall },
        { CWSegment::GetClassInfo (), IfcCurtainWall },
        { CWFrame::GetClassInfo (), IfcMember },
        { CWJunction::GetClassInfo (), IfcMember },
        { CWAccessory::GetClassInfo (), IfcMember },
        { CWPanel::GetClassInfo (), IfcPlate },
    };
    for (const Default& d : defaults)
        if (d.info.GetClassGuid () == elemType.GetClassGuid ())
            return d.type;
    return IFCUndefinedType;
}

GSErrCode SampleIFCCallback::GetIFCType (const EDB::GeneralElem& elem, IFCType& ifcType) const
{
    // The class decides first: an element whose class has no default is refused even if the
    // project stores an entity for it, and ifcType is then left as it was.
    const IFCType classDefault = GetDefaultIFCType (elem.GetElemType ());
    if (classDefault == IFCUndefinedType)
        return Tavi::Error;   // not an element the host exports
    const PRJ::ElemIFCData* data = FindData (elem);
    // An entity type of 0 in the stored data means that none was set, so the class default
    // applies.
    ifcType = data != nullptr && data->entityType != 0 ? IFCType (data->entityType) : classDefault;
    return NoError;
}

bool SampleIFCCallback::IsIFCTypeSubtypeOf (IFCType elemType, IFCType criterionType) const
{
    return IFCSchema::IsSubtypeOf (elemType, criterionType);
}

Array<IFCType> SampleIFCCallback::GetUsedIFCTypes () const
{
    Tavi::HashSet<Int32> seen;
    Array<IFCType> used;
    project->EnumerateElems ([&] (const PRJ::ElemSet&, const Tavi::ConstRef<EDB::GeneralElem>& elem) {
        IFCType type = IFCUndefinedType;
        // The order of the conditions matters: GetIFCType fills in the type that the later ones
        // test, and the set is touched only for a usable type. Its answer lets a type into the
        // list the first time it is met.
        if (GetIFCType (*elem, type) == NoError && type != IFCUndefinedType && seen.Add (type))
            used.Push (type);
    });
    SortByText (used);
    return used;
}

// Draws on the schema rather than the project, so it also offers types that no element uses. Known
// types that are not products are left out.
Array<IFCType> SampleIFCCallback::GetAllIFCTypes () const
{
    Array<IFCType> all;
    for (IFCType type : IFCSchema::GetKnownTypes ())
        if (IFCSchema::IsSubtypeOf (type, IfcProduct))
            all.Push (type);
    SortByText (all);
    return all;
}

// Reading the state also clears it: after SetProject one call returns true and the next returns
// false. With several callers only the first would learn of the change.
bool SampleIFCCallback::GetChangeState () const
{
    const bool result = changed;
    changed = false;
    return result;
}

bool SampleIFCCallback::IsOfEntity (const EDB::GeneralElem& elem, IFCType entity) const
{
    // An undefined entity sets no restriction, so even an element for which GetIFCType fails
    // passes.
    if (entity == IFCUndefinedType)
        return true;
    IFCType type = IFCUndefinedType;
    return GetIFCType (elem, type) == NoError && IFCSchema::IsSubtypeOf (type, entity);
}

// ---- type products

GSErrCode SampleIFCCallback::GetIFCTypeProductTypeAndName (const EDB::GeneralElem& elem, IFCType& ifcType,
                                                           UniString& name) const
{
    const PRJ::ElemIFCData* data = FindData (elem);
    // Both results stay untouched on failure; an element can have IFC data and still no type
    // product.
    if (data == nullptr || !data->typeProduct.has_value ())
        return Tavi::Error;
    ifcType = TypeProductEntity (*data->typeProduct);
    name = data->typeProduct->name;
    return NoError;
}

bool SampleIFCCallback::IsIFCTypeProductCriteriaValidForElement (const EDB::GeneralElem& elem,
                                                                 const IFCTypeProductForIES& typeProduct) const
{
    const PRJ::ElemIFCData* data = FindData (elem);
    if (data == nullptr || !data->typeProduct.has_value ())
        return false;
    const IFCType entity = TypeProductEntity (*data->typeProduct);
    // Type 0 accepts any type product, 1 one whose entity is the given type or a subtype of it,
    // and 2 needs exactly the given entity together with the name. A subtype with the same name
    // therefore fails type 2.
    switch (typeProduct.TypeProductType) {
        case 0: return true;
        case 1: return IFCSchema::IsSubtypeOf (entity, IFCType (typeProduct.TypeProductSpecificType));
        case 2:
            return entity == typeProduct.TypeProductSpecificType && SameText (data->typeProduct->name, typeProduct.TypeProductName);
        default: return false;
    }
}

// Each type product found gives up to two entries, one for any product of its entity and one for
// the product by name. Two named products of one entity thus add three entries in all.
Array<IFCTypeProductForIES> SampleIFCCallback::GetTypeProductChoices () const
{
    Array<IFCTypeProductForIES> specific;
    Array<IFCTypeProductForIES> named;
    project->EnumerateElems ([&] (const PRJ::ElemSet&, const Tavi::ConstRef<EDB::GeneralElem>& elem) {
        const PRJ::ElemIFCData* data = FindData (*elem);
        if (data == nullptr || !data->typeProduct.has_value ())
            return;
        const IFCType entity = TypeProductEntity (*data->typeProduct);
        const IFCTypeProductForIES any { 1, entity, "" };
        const IFCTypeProductForIES one { 2, entity, data->typeProduct->name };
        if (!specific.Contains (any))
            specific.Push (any);
        if (!named.Contains (one))
            named.Push (one);
    });
    const auto byText = [] (const IFCTypeProductForIES& a, const IFCTypeProductForIES& b) {
        return GetTypeProductText (a) < GetTypeProductText (b);
    };
    std::stable_sort (specific.begin (), specific.end (), byText);
    std::stable_sort (named.begin (), named.end (), byText);
    // The general entry comes first, then the entities, then the named products. The two groups
    // are sorted separately so that the specific products do not mix with the broader choices.
    Array<IFCTypeProductForIES> choices { IFCTypeProductForIES { 0, 0, "" } };
    choices.insert (choices.end (), specific.begin (), specific.end ());
    choices.insert (choices.end (), named.begin (), named.end ());
    return choices;
}

// Serves both as the line shown in the dialog and as the sort key of the choices, so a change of
// wording can also change their order. An unlisted type gives an empty text.
UniString SampleIFCCallback::GetTypeProductText (const IFCTypeProductForIES& typeProduct)
{
    const UniString typeText = IFCTypeToString (IFCType (typeProduct.TypeProductSpecificType));
    switch (typeProduct.TypeProductType) {
        case 0: return "Any type product";
        case 1: return "Any " + typeText;
        case 2: return typeText + " - " + typeProduct.TypeProductName;
        default: return {};
    }
}

IFCTypeProductForIES SampleIFCCallback::GetIFCTypeProductFromDialog () const
{
    const Array<IFCTypeProductForIES> choices = GetTypeProductChoices ();
    Array<UniString> texts;
    for (const IFCTypeProductForIES& choice : choices)
        texts.Push (GetTypeProductText (choice));
    const Tavi::Optional<Array<Int16>> chosen = ShowChoiceDialog ("IFC Type Product", texts, false);
    // Cancelling gives a default-constructed type product, not the one the caller had before.
    if (!chosen.has_value () || chosen->IsEmpty ())
        return {};
    return choices[Tavi::USize (chosen->GetFirst () - 1)];
}

// ---- assignments

bool SampleIFCCallback::IsIFCAssignmentCriteriaValidForElement (const EDB::GeneralElem& elem,
                                                                const IFCAssignmentForIES& assignment) const
{
    const PRJ::ElemIFCData* data = FindData (elem);
    if (data == nullptr)
        return false;
    const Int32 type = assignment.AssignmentType;
    // Checked before the kind is derived, because AssignmentKind returns 0 for an unknown type and
    // kind 0 would accept any assignment.
    if (type < 0 || type > 16)
        return false;
    const Int32 kind = AssignmentKind (type);
    const bool named = (type >= 7 && type <= 12) || type == 15 || type == 16;
    for (const PRJ::IFCAssignmentRecord& record : data->assignments) {
        // One fitting record is enough. For type 15 the kind is 7 and the name counts, so a record
        // of kind 7 with another name is passed over; for type 0 the first record of whatever kind
        // succeeds. An element without assignments fails in every case.
        if (kind != 0 && record.type != kind)
            continue;
        if (!named || SameText (record.name, assignment.AssignmentName))
            return true;
    }
    return false;
}

Array<IFCAssignmentForIES> SampleIFCCallback::GetAssignmentChoices () const
{
    Tavi::HashSet<Int32> kinds;
    Array<IFCAssignmentForIES> named;
    project->EnumerateElems ([&] (const PRJ::ElemSet&, const Tavi::ConstRef<EDB::GeneralElem>& elem) {
        const PRJ::ElemIFCData* data = FindData (*elem);
        if (data == nullptr)
            return;
        for (const PRJ::IFCAssignmentRecord& record : data->assignments) {
            const Int32 kind = record.type;
            // No criterion type can express a kind outside 1 to 8, so such records offer no
            // choice.
            if (kind < 1 || kind > 8)
                continue;
            kinds.Add (kind);
            const IFCAssignmentForIES one { NamedOfKindType (kind), record.name };
            if (!named.Contains (one))
                named.Push (one);
        }
    });
    Array<IFCAssignmentForIES> choices { IFCAssignmentForIES { 0, "" } };
    // Walking the kinds by number gives the "any" entries a fixed order, independent of the order
    // in which the elements were met.
    for (Int32 kind = 1; kind <= 8; ++kind)
        if (kinds.Contains (kind))
            choices.Push ({ AnyOfKindType (kind), "" });
    std::stable_sort (named.begin (), named.end (), [] (const IFCAssignmentForIES& a, const IFCAssignmentForIES& b) {
        return GetAssignmentText (a) < GetAssignmentText (b);
    });
    choices.insert (choices.end (), named.begin (), named.end ());
    return choices;
}

// Types that ask for any assignment of a kind show the kind alone, named ones add the name: type 3
// reads "Any Zone", type 9 "Zone - " followed by the name.
UniString SampleIFCCallback::GetAssignmentText (const IFCAssignmentForIES& assignment)
{
    const Int32 type = assignment.AssignmentType;
    if (type == 0)
        return "Any assignment";
    if ((type >= 1 && type <= 6) || type == 13 || type == 14)
        return "Any " + AssignmentKindName (AssignmentKind (type));
    return AssignmentKindName (AssignmentKind (type)) + " - " + assignment.AssignmentName;
}

IFCAssignmentForIES SampleIFCCallback::GetIFCAssignmentFromDialog () const
{
    const Array<IFCAssignmentForIES> choices = GetAssignmentChoices ();
    Array<UniString> texts;
    for (const IFCAssignmentForIES& choice : choices)
        texts.Push (GetAssignmentText (choice));
    const Tavi::Optional<Array<Int16>> chosen = ShowChoiceDialog ("IFC Assignment", texts, false);
    // As with type products, cancelling gives a default-constructed assignment.
    if (!chosen.has_value () || chosen->IsEmpty ())
        return {};
    return choices[Tavi::USize (chosen->GetFirst () - 1)];
}

// ---- classifications

bool SampleIFCCallback::ElementHasIFCClassification (const EDB::GeneralElem& elem, const ClassificationReferenceForIES& reference,
                                                     PropertyAttributeForIES::OperatorType operatorType) const
{
    const PRJ::ElemIFCData* data = FindData (elem);
    const UniString& key = ReferenceKey (reference);
    bool equal = false;
    bool contains = false;
    if (data != nullptr) {
        // All records are looked at, since an element may carry several references and the
        // negative operators must hold against each of them. References of another system are
        // skipped.
        for (const PRJ::IFCClassificationRecord& record : data->classifications) {
            const ClassificationReferenceForIES own = ToReference (record);
            if (!SameSystem (own, reference))
                continue;
            equal = equal || SameText (ReferenceKey (own), key);
            // Equality compares only the keys, whereas containment looks into both the code and
            // the name. For the key "21" a reference with code "21.1" contains it but is not equal
            // to it.
            contains = contains || own.Identification.Contains (key, Tavi::CaseSensitivity::CaseInsensitive) ||
                       own.ReferenceName.Contains (key, Tavi::CaseSensitivity::CaseInsensitive);
        }
    }
    // Without IFC data or a reference in the asked system both flags are still false, so "is not
    // equal" and "does not contain" succeed. Operators other than these four match nothing.
    switch (operatorType) {
        case Op::IsEqual: return equal;
        case Op::IsNotEqual: return !equal;
        case Op::Contains: return contains;
        case Op::DoesNotContain: return !contains;
        default: return false;
    }
}

Tavi::Optional<ClassificationReferenceForIES> SampleIFCCallback::GetIFCClassificationOf (const EDB::GeneralElem& elem,
                                                                                         const UniString& classificationName) const
{
    const PRJ::ElemIFCData* data = FindData (elem);
    if (data == nullptr)
        return {};
    // A reference that carries only the system's name lets SameSystem do the matching, so an empty
    // name finds the element's first classification of any system.
    ClassificationReferenceForIES system;
    system.ClassificationName = classificationName;
    for (const PRJ::IFCClassificationRecord& record : data->classifications)
        if (SameSystem (ToReference (record), system))
            return ToReference (record);
    return {};
}

Array<ClassificationReferenceForIES> SampleIFCCallback::GetClassificationChoices () const
{
    Array<ClassificationReferenceForIES> choices;
    project->EnumerateElems ([&] (const PRJ::ElemSet&, const Tavi::ConstRef<EDB::GeneralElem>& elem) {
        const PRJ::ElemIFCData* data = FindData (*elem);
        if (data == nullptr)
            return;
        // References are compared as a whole, so two that share a code but differ in another
        // compared field stay separate choices.
        for (const PRJ::IFCClassificationRecord& record : data->classifications)
            if (!choices.Contains (ToReference (record)))
                choices.Push (ToReference (record));
    });
    std::stable_sort (choices.begin (), choices.end (),
                      [] (const ClassificationReferenceForIES& a, const ClassificationReferenceForIES& b) {
                          return GetClassificationText (a) < GetClassificationText (b);
                      });
    return choices;
}

// Reads as system, colon, key and then the name. With system "S", code "21" and name "Walls" it
// gives "S: 21 Walls"; without the code the name is already the key, and the check below keeps it
// from appearing twice.
UniString SampleIFCCallback::GetClassificationText (const ClassificationReferenceForIES& reference)
{
    UniString text = reference.ClassificationName;
    if (!ReferenceKey (reference).IsEmpty ())
        text += (text.IsEmpty () ? "" : ": ") + ReferenceKey (reference);
    if (!reference.ReferenceName.IsEmpty () && !reference.Identification.IsEmpty ())
        text += " " + reference.ReferenceName;
    return text;
}

ClassificationReferenceForIES SampleIFCCallback::GetIFCClassificationFromDialog (const ClassificationReferenceForIES& current) const
{
    // The system the row asks for comes first; the others follow.
    Array<ClassificationReferenceForIES> choices;
    Array<ClassificationReferenceForIES> others;
    // The choices arrive sorted, and splitting them keeps that order within both groups. If the
    // current reference names no system, all of them land in the first group.
    for (const ClassificationReferenceForIES& choice : GetClassificationChoices ())
        (SameSystem (choice, current) ? choices : others).Push (choice);
    choices.insert (choices.end (), others.begin (), others.end ());

    Array<UniString> texts;
    Int16 selected = 0;
    for (const ClassificationReferenceForIES& choice : choices) {
        texts.Push (GetClassificationText (choice));
        // Only the first match is taken. The text has been pushed already, so the size of the
        // array is the 1-based line of this choice; if nothing matches, 0 makes the dialog select
        // its first line.
        if (selected == 0 && SameText (choice.ClassificationName, current.ClassificationName) &&
            SameText (ReferenceKey (choice), ReferenceKey (current)))
            selected = Int16 (texts.GetSize ());
    }
    const Tavi::Optional<Array<Int16>> chosen = ShowChoiceDialog ("IFC Classification", texts, false, selected);
    // Unlike the type product and assignment dialogs, cancelling here keeps the caller's
    // reference.
    if (!chosen.has_value () || chosen->IsEmpty ())
        return current;
    return choices[Tavi::USize (chosen->GetFirst () - 1)];
}

// ---- properties and attributes

bool SampleIFCCallback::ElementHasIFCPropertyWithValue (const EDB::GeneralElem& elem, const UniString& value,
                                                        const UniString& propertyName, const UniString& propertySetName,
                                                        IFCType ifcType, PropertyAttributeForIES::OperatorType operatorType) const
{
    // An element of another entity fails under every operator. Without this check the lookup could
    // report it as having no value and so satisfy "has no value".
    if (!IsOfEntity (elem, ifcType))
        return false;
    const PRJ::ElemIFCData* data = FindData (elem);
    const PRJ::IFCPropertyRecord* record = nullptr;
    if (data != nullptr)
        for (const PRJ::IFCPropertyRecord& p : data->properties)
            if (SameText (p.propertySetName, propertySetName) && SameText (p.name, propertyName)) {
                // The first property that fits both names decides; the pointer stays null if there
                // is none, which TestValue reads as a missing value.
                record = &p;
                break;
            }
    return TestValue (record != nullptr ? &record->value : nullptr, value, operatorType);
}

bool SampleIFCCallback::ElementHasIFCAttributeWithValue (const EDB::GeneralElem& elem, const UniString& value,
                                                         const UniString& attributeName, IFCType ifcType,
                                                         PropertyAttributeForIES::OperatorType operatorType) const
{
    // GetIFCAttributeValue checks the entity too, but reports a wrong entity and a missing
    // attribute with the same error. Testing it here keeps an element of another entity from
    // passing "has no value".
    if (!IsOfEntity (elem, ifcType))
        return false;
    UniString own;
    const bool found = GetIFCAttributeValue (elem, attributeName, ifcType, own) == NoError;
    return TestValue (found ? &own : nullptr, value, operatorType);
}

GSErrCode SampleIFCCallback::GetIFCPropertyValue (const EDB::GeneralElem& elem, const UniString& propertySetName,
                                                  const UniString& propertyName, IFCType ifcType, IFCPropertyValue& value) const
{
    const PRJ::ElemIFCData* data = FindData (elem);
    if (data == nullptr || !IsOfEntity (elem, ifcType))
        return Tavi::Error;
    for (const PRJ::IFCPropertyRecord& p : data->properties) {
        if (!SameText (p.propertySetName, propertySetName) || !SameText (p.name, propertyName))
            continue;
        // Parsed up front for the two numeric kinds; logical and text values ignore the result and
        // keep the stored text.
        const Tavi::Optional<double> number = ParseNumber (p.value);
        switch (p.valueType) {
            case PRJ::IFCPropertyRecord::Integer:
                // The number must be whole and within the limit before it is narrowed, since
                // converting a double that does not fit into an Int32 is undefined. "12.0" gives
                // 12, while "2.5" and "3000000000" are errors.
                if (!number.has_value () || *number != std::floor (*number) || std::fabs (*number) > 2147483647.0)
                    return Tavi::Error;   // not what the export should have written
                value = IFCPropertyValue (Int32 (*number));
                return NoError;
            case PRJ::IFCPropertyRecord::Real:
                if (!number.has_value ())
                    return Tavi::Error;
                value = IFCPropertyValue (*number);
                return NoError;
            case PRJ::IFCPropertyRecord::Logical:
                // The type is passed along with the text, so that the value is kept apart from a
                // plain text property with the same content.
                value = IFCPropertyValue (p.value, PropertyAttributeForIES::Logical);
                return NoError;
            case PRJ::IFCPropertyRecord::Text:
                value = IFCPropertyValue (p.value);
                return NoError;
        }
        // The first property with fitting names settles the answer: if its value type is none of
        // the above, the search does not go on to a later one.
        return Tavi::Error;
    }
    return Tavi::Error;
}

GSErrCode SampleIFCCallback::GetIFCAttributeValue (const EDB::GeneralElem& elem, const UniString& attributeName,
                                                   IFCType ifcType, UniString& value) const
{
    const PRJ::ElemIFCData* data = FindData (elem);
    if (data == nullptr || !IsOfEntity (elem, ifcType))
        return Tavi::Error;
    // The value is written only when the attribute is found, so callers must look at the return
    // code before using it.
    for (const PRJ::IFCAttributeRecord& a : data->attributes)
        if (SameText (a.name, attributeName)) {
            value = a.value;
            return NoError;
        }
    return Tavi::Error;
}

Array<PropertyAttributeForIES> SampleIFCCallback::GetPropertyChoices () const
{
    Array<PropertyAttributeForIES> choices;
    // Adds an entry or merges it into a known one of the same kind, set and name. The first
    // spelling and value type met are kept; only the entity changes later. Each call searches the
    // list from the start.
    const auto add = [&] (Int32 contentKind, const UniString& setName, const UniString& name,
                          PropertyAttributeForIES::PropertyValueType valueType, IFCType entity) {
        for (PropertyAttributeForIES& known : choices)
            if (known.ContentKind == contentKind && SameText (known.PropertySetName, setName) && SameText (known.Name, name)) {
                // The entity is widened until it covers each element that has the property.
                // Otherwise a choice first met on a wall would exclude a slab carrying the same
                // property, because the value tests check the entity. Once undefined, it stays so.
                known.EntityType = CommonSuperType (known.EntityType, entity);
                return;
            }
        PropertyAttributeForIES choice;
        choice.ContentKind = contentKind;
        choice.PropertySetName = setName;
        choice.Name = name;
        choice.ValueType = valueType;
        choice.EntityType = entity;
        choices.Push (choice);
    };
    project->EnumerateElems ([&] (const PRJ::ElemSet&, const Tavi::ConstRef<EDB::GeneralElem>& elem) {
        const PRJ::ElemIFCData* data = FindData (*elem);
        IFCType entity = IFCUndefinedType;
        // Elements without an IFC type are left out, because a choice needs an entity to merge.
        if (data == nullptr || GetIFCType (*elem, entity) != NoError)
            return;
        // Attributes come without a value type, so it is judged from the value: "2.5" makes the
        // choice Real and other text makes it Text. As merging keeps the first type, the first
        // element met decides.
        for (const PRJ::IFCAttributeRecord& a : data->attributes)
            add (0, "", a.name, ParseNumber (a.value).has_value () ? PropertyAttributeForIES::Real : PropertyAttributeForIES::Text,
                 entity);
        // The cast carries the stored number over unchanged, so the value types of the record and
        // of PropertyAttributeForIES have to agree in their numbering.
        for (const PRJ::IFCPropertyRecord& p : data->properties)
            add (1, p.propertySetName, p.name, PropertyAttributeForIES::PropertyValueType (p.valueType), entity);
    });
    std::stable_sort (choices.begin (), choices.end (), [] (const PropertyAttributeForIES& a, const PropertyAttributeForIES& b) {
        if (a.ContentKind != b.ContentKind)
            return a.ContentKind < b.ContentKind;   // attributes first
        return a < b;
    });
    return choices;
}

// Content kind 0 is an attribute, which has no property set to show; the other kinds show set and
// name.
UniString SampleIFCCallback::GetPropertyText (const PropertyAttributeForIES& property)
{
    if (property.ContentKind == 0)
        return "Attribute " + property.Name;
    return property.PropertySetName + " / " + property.Name;
}

GSErrCode SampleIFCCallback::GetIFCPropertiesAndClassificationsFromDialog (
    Array<PropertyAttributeForIES>& properties, Array<ClassificationReferenceForIES>& classifications) const
{
    const Array<PropertyAttributeForIES> propertyChoices = GetPropertyChoices ();
    // One entry per classification system; the row picks the reference itself.
    Array<ClassificationReferenceForIES> systems;
    // Only the system's name is copied, so references that differ in code or name collapse into
    // one entry.
    for (const ClassificationReferenceForIES& reference : GetClassificationChoices ()) {
        ClassificationReferenceForIES system;
        system.ClassificationName = reference.ClassificationName;
        if (!systems.Contains (system))
            systems.Push (system);
    }
    // The texts of the properties come first and those of the systems after them, which the split
    // of the chosen lines below depends on.
    Array<UniString> texts;
    for (const PropertyAttributeForIES& p : propertyChoices)
        texts.Push (GetPropertyText (p));
    for (const ClassificationReferenceForIES& s : systems)
        texts.Push ("Classification " + s.ClassificationName);

    const Tavi::Optional<Array<Int16>> chosen = ShowChoiceDialog ("IFC Properties", texts, true);
    // Cancelling leaves both output arrays as they were. Accepting an empty list is a success that
    // empties them.
    if (!chosen.has_value ())
        return Tavi::Error;
    Array<PropertyAttributeForIES> chosenProperties;
    Array<ClassificationReferenceForIES> chosenSystems;
    for (Int16 line : *chosen) {
        const Tavi::USize index = Tavi::USize (line - 1);
        if (index < propertyChoices.GetSize ())
            chosenProperties.Push (propertyChoices[index]);
        else
            chosenSystems.Push (systems[index - propertyChoices.GetSize ()]);
    }
    // The results replace what the caller's arrays held rather than being added to it.
    properties = chosenProperties;
    classifications = chosenSystems;
    return NoError;
}

}  // namespace SampleHost
