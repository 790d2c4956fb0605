/*
 * Translates between positions in a pop-up list of the project's X-refs and the X-ref condition of
 * a criterion. Both Setup methods rebuild the list first, then look up the condition's GUID in it
 * and select the position found; CreateCriterion reads the selected position and goes the other
 * way. Position 0 is shared ground: it is kept free of a GUID and also receives a GUID the list
 * does not hold.
 */
#include "UI/CriteriaList/XrefCriteriaListItem.hpp"

#include "CriteriaSetEditorEnvironment.hpp"
#include "UI/CriteriaList/LinkPopupPositions.hpp"
#include "engine/RefConditions.hpp"
#include "project/Project.hpp"
#include "project/SourceReferences.hpp"

namespace CriteriaSetEditor {

XrefCriteriaListItem::XrefCriteriaListItem (const ICriteriaSetEditorEnvironment& environment, const Tavi::UniString& name)
    : LinkCriteriaListItem (environment, name, 3)
{
}

// NOTE: the clone keeps the X-ref list, so that it still builds the criterion of the X-ref
// it shows.
XrefCriteriaListItem::XrefCriteriaListItem (const XrefCriteriaListItem& source) = default;

XrefCriteriaListItem::~XrefCriteriaListItem () = default;

Tavi::UInt32 XrefCriteriaListItem::CalculateTrackedIndexFromIndex (Tavi::UInt32 index)
{
    return LinkPopup::TrackedIndexFromIndex (index);
}

// Const because only the mutable list changes. Positions may shift when the project's X-refs have
// changed, so a selection made before a rebuild has to be made again, as both Setup methods do.
void XrefCriteriaListItem::InitializeArray () const
{
    xrefList.Clear ();
    // Pushed before the project is asked for, so that entry 0 exists even without a project.
    xrefList.Push (XrefData ());
    Tavi::ConstRef<PRJ::Project> project;
    GetEnvironment ().GetProject (project);
    if (project == nullptr)
        return;
    const Tavi::UniString projectPath = Tavi::UniString (project->GetLocation ().ToString ());
    Tavi::HashSet<Tavi::Guid> seen;
    for (const Tavi::Ref<PRJ::SourceNode>& node : project->GetProjectData ().GetSourceReferenceRoot ().GetNodes ()) {
        // HasSourceReference is tested before the reference is dereferenced below.
        if (node == nullptr || !node->IsXRefNode () || !node->HasSourceReference ())
            continue;
        const PRJ::SourceReference& reference = *node->GetSourceReference ();
        // A null GUID stands for "no X-ref": an entry with it could not be told from "any".
        if (reference.GetObjectGuid ().IsNull () || seen.Contains (reference.GetObjectGuid ()))
            continue;
        // Two nodes that share a reference GUID give one entry, named after the first.
        seen.Add (reference.GetObjectGuid ());
        // The name falls back to the node's location and then to the GUID text, which keeps blank
        // lines out of the pop-up.
        Tavi::UniString name = reference.ComposeDisplayName (projectPath);
        if (name.IsEmpty ())
            name = node->GetNameFromLocation ();
        if (name.IsEmpty ())
            name = reference.GetObjectGuid ().ToString ();
        xrefList.Push ({ name, reference.GetObjectGuid () });
    }
}

// Starts at 1, so the entry without a GUID is not a match. With entries any, A and B, the GUID of
// B gives 2 and an unknown GUID gives an empty result, which the callers turn into 0.
Tavi::Optional<Tavi::UInt32> XrefCriteriaListItem::FindEntry (const Tavi::Guid& guid) const
{
    for (Tavi::USize i = 1; i < xrefList.GetSize (); ++i)
        if (xrefList[i].guid == guid)
            return Tavi::UInt32 (i);
    return {};
}

Tavi::USize XrefCriteriaListItem::GetEntryCount () const
{
    return xrefList.GetSize ();
}

Tavi::UniString XrefCriteriaListItem::GetEntryText (Tavi::USize index) const
{
    return xrefList[index].name;
}

bool XrefCriteriaListItem::Setup (const EDB::ElemPartRef& elemPart, const MirelEF::IEvaluationSettings& settings)
{
    InitializeArray ();
    MirelEF::XRefCondition condition;
    if (!SetupConditionFromElem (elemPart, settings, condition))
        return false;
    const bool specific = condition.GetRelation () == MirelEF::SpecificReference;
    SelectEntry (specific ? FindEntry (condition.GetGuid ()).value_or (0) : 0, condition.GetRelation () == MirelEF::NoReference);
    return true;
}

void XrefCriteriaListItem::Setup (const MirelEF::IAttributedCriterion& criterion)
{
    InitializeArray ();
    // The cast also gives null when RefConditionOf returns null, so one test covers both cases;
    // the list is then rebuilt but nothing is selected.
    const auto* condition = dynamic_cast<const MirelEF::XRefCondition*> (RefConditionOf (criterion));
    if (condition == nullptr)
        return;
    const bool specific = condition->GetRelation () == MirelEF::SpecificReference;
    SelectEntry (specific ? FindEntry (condition->GetGuid ()).value_or (0) : 0, condition->GetType () == 1);
}

XrefCriteriaListItem* XrefCriteriaListItem::Clone () const
{
    return new XrefCriteriaListItem (*this);
}

MirelEF::ICriterion* XrefCriteriaListItem::CreateCriterion () const
{
    MirelEF::XRefCondition condition;
    const Tavi::UInt32 selectedIndex = GetSelected ();
    // The bounds test protects the access below: with 3 entries, position 2 gives a specific
    // X-ref, while 0 or 3 gives the "any" condition with a null GUID.
    if (selectedIndex == 0 || selectedIndex >= xrefList.GetSize ()) {
        condition.SetRelation (MirelEF::AnyReference);
        condition.SetGuid (Tavi::NullGuid);
    } else {
        condition.SetRelation (MirelEF::SpecificReference);
        condition.SetGuid (xrefList[selectedIndex].guid);
    }
    return CreateRefCriterion (condition);
}

}  // namespace CriteriaSetEditor
