/*
 * Keeps one IFC classification reference, shows its filled parts as preview text and builds a
 * criterion from it. The reference can be handed in, picked in the host dialog, read from an
 * element or taken from an existing criterion. One table pairs row operators with condition types
 * and serves the constructor, the reading of a criterion and the building of one. The row's title
 * is derived from the reference.
 */
#include "UI/CriteriaList/IFCClassificationCriteriaListItem.hpp"

#include "CommonAttributes.hpp"
#include "MirelElemFilterUIMain.hpp"
#include "engine/AttributeGuids.hpp"
#include "engine/AttributeRegistry.hpp"

namespace CriteriaSetEditor {

namespace {

constexpr int RowNameList = 2301;
constexpr int ClassificationWord = 189;

// Row operator and condition type: is, is not, contains.
constexpr struct {
    // The pairs are searched from either side, so each operator and each type may appear only
    // once; a new pair is offered, read and built without further changes.
    MirelEF::CriteriaOperatorEnum op;
    FindAndSelect::IFCClassificationCondition::Type type;
} OperatorTypes[] = {
    { MirelEF::Equal, FindAndSelect::IFCClassificationCondition::IsEqual },
    { MirelEF::NotEqual, FindAndSelect::IFCClassificationCondition::IsNotEqual },
    { MirelEF::Contains, FindAndSelect::IFCClassificationCondition::Contains },
};

}  // namespace

// The title starts empty, as no reference is known yet; Initialize or the criterion Setup fills it
// in.
IFCClassificationCriteriaListItem::IFCClassificationCriteriaListItem (const ICriteriaSetEditorEnvironment& environment)
    : IFCDataButtonCriteriaListItem (environment, Tavi::UniString ())
{
    for (const auto& entry : OperatorTypes)
        AddOperator (entry.op);
    SelectOperator (MirelEF::Equal, false);
}

IFCClassificationCriteriaListItem::~IFCClassificationCriteriaListItem () = default;

void IFCClassificationCriteriaListItem::RefreshName ()
{
    // Uses the current reference, so callers assign it first. A classification named "ABC" gives
    // "ABC (word)", where the word is string 189.
    SetName (classification.ClassificationName + " (" + MirelElemFilterUI::GetResourceString (RowNameList, ClassificationWord) +
             ")");
}

void IFCClassificationCriteriaListItem::Initialize (const ClassificationReferenceForIES& reference)
{
    classification = reference;
    RefreshName ();
}

void IFCClassificationCriteriaListItem::IFCDataButtonClicked (const DG::ButtonClickEvent&)
{
    ICriteriaIFCCallbackInterface* callback = GetIFCCallback ();
    if (callback == nullptr)
        return;
    // The current reference is passed in, so the dialog knows what the row holds when it opens.
    classification = callback->GetIFCClassificationFromDialog (classification);
    RefreshListAfterDialog ();
}

Tavi::Optional<Tavi::UniString> IFCClassificationCriteriaListItem::GetPreviewColumn1Text () const
{
    const ClassificationReferenceForIES& c = classification;
    Tavi::UniString text;
    // Empty parts are skipped together with their separator: a Location "A" and a Source "B" give
    // "A; B; ". ClassificationName is left out here because the title carries it. A reference with
    // no filled part gives an empty text, not the fallback text.
    for (const Tavi::UniString* part : { &c.Location, &c.Identification, &c.ReferenceName, &c.Source, &c.Edition,
                                         &c.EditionDate, &c.SourceName, &c.SourceDescription, &c.SourceLocation })
        if (!part->IsEmpty ())
            text += *part + "; ";
    return text;
}

bool IFCClassificationCriteriaListItem::Setup (const EDB::ElemPartRef& elemPart, const MirelEF::IEvaluationSettings& settings)
{
    // A row without its own attribute GUID uses the general IFC classification attribute.
    const Tavi::Guid& guid = GetReferredAttributeGuid ().IsNull () ? MirelEF::IFCClassificationGuid : GetReferredAttributeGuid ();
    const auto* attribute = MirelEF::AttributeRegistry::GetInstance ().SearchAttributeAs<MirelEF::StringAttribute> (guid);
    if (attribute == nullptr)
        return false;
    // The attribute works on a local condition that starts from the row's reference, so a failed
    // pick-up leaves the row unchanged and does not refresh the list.
    FindAndSelect::IFCClassificationCondition condition;
    condition.Setup (classification);
    const bool taken = attribute->SetupCondition (elemPart, condition, settings);
    if (taken) {
        classification = condition.GetClassification ();
        FullRefreshList ();
    }
    return taken;
}

void IFCClassificationCriteriaListItem::Setup (const MirelEF::IAttributedCriterion& criterion)
{
    const auto* ifcCriterion = dynamic_cast<const FindAndSelect::IFCClassificationCriterion*> (&criterion);
    if (ifcCriterion == nullptr)
        return;
    const auto* condition = dynamic_cast<const FindAndSelect::IFCClassificationCondition*> (ifcCriterion->GetCondition ());
    if (condition == nullptr)
        return;
    classification = condition->GetClassification ();
    RefreshName ();
    // A type that is not in the table leaves the selected operator alone.
    for (const auto& entry : OperatorTypes)
        if (entry.type == condition->GetType ())
            SelectOperator (entry.op, false);
}

IFCClassificationCriteriaListItem* IFCClassificationCriteriaListItem::Clone () const
{
    return new IFCClassificationCriteriaListItem (*this);
}

MirelEF::ICriterion* IFCClassificationCriteriaListItem::CreateCriterion () const
{
    FindAndSelect::IFCClassificationCondition condition;
    condition.SetClassification (classification);
    for (const auto& entry : OperatorTypes)
        if (entry.op == GetSelectedOperator ())
            condition.SetType (entry.type);
    return new FindAndSelect::IFCClassificationCriterion (condition);
}

}  // namespace CriteriaSetEditor
