// The opening anchor, wall reference line offset and reveal depth rows as the registry
// creates them: edited through their controls and the story dialog, turned into criteria
// that find the sample building's openings and walls, and set up again.
#include "RegisteredRows.hpp"
#include "UI/CriteriaList/CriteriaColumnIds.hpp"
#include "UI/CriteriaList/OpeningAnchorCriteriaListItem.hpp"
#include "UI/CriteriaList/WallRefLineOffsetCriteriaListItem.hpp"
#include "UI/CriteriaList/WindowDoorRevealDepthCriteriaListItem.hpp"
#include "engine/AttributeGuids.hpp"
#include "engine/AttributedCriterion.hpp"
#include "engine/EngineAttributes.hpp"
#include "model/ElemClasses.hpp"
#include "project/ProjectEvaluationSettings.hpp"
#include "toolkit/Edits.hpp"
#include "toolkit/UserControl.hpp"
#include "toolkit/usercontrols/AttributeControlSetup.hpp"
#include "toolkit/usercontrols/SelectStoryDialog.hpp"

using namespace CriteriaSetEditor;
using namespace RegistryTests;
using MirelEF::RealSimpleCondition;
using MirelEF::RevealAnchorCondition;
using Tavi::UniString;

namespace {

// A test drives a row through the shared controls or its setters, reads the row's state back, and
// turns it into a criterion. The elements that criterion matches are compared with a list or count
// that ElemsWhere works out directly from the elements' own attributes and geometry, so the two
// sides do not share the matching code. The criterion then goes into the Setup of a second, fresh
// row to show that the values survive the round trip. Two tests also fill a row from a door of the
// building. The helpers below read integer attributes as optionals, so an element without the
// attribute simply fails the comparison.
class GeometryRows : public RegisteredRows {};

// Gives an empty optional both when the attribute is missing and when it holds something other
// than an integer. An empty optional is unequal to every number, so callers can compare the result
// with == and need no check of their own.
Tavi::Optional<Tavi::Int32> IntOf (const EDB::GeneralElem& elem, const Tavi::Guid& guid)
{
    const Tavi::DynamicValue* value = elem.GetValue (guid);
    // The null test has to come first, since GetKind is called through the pointer. The integer is
    // read only once the kind is known to match.
    if (value == nullptr || value->GetKind () != Tavi::DynamicValue::Kind::Integer)
        return {};
    return Tavi::Int32 (Tavi::IntValue::Get (*value));
}

// Without a story only the anchor counts; with one, both must agree. HasAnchor (e, 5, 2) therefore
// rejects an opening with anchor 5 on story 1, as well as one that has no story attribute.
bool HasAnchor (const EDB::GeneralElem& elem, Tavi::Int32 anchor, Tavi::Optional<Tavi::Int32> story = {})
{
    // The !story test must stay in front: it lets an omitted story pass, and it means the last
    // comparison always has a real number on its right side. Two empty optionals would compare
    // equal there.
    return IntOf (elem, MirelEF::OpeningAnchorGuid) == anchor && (!story || IntOf (elem, MirelEF::OpeningAnchorStoryGuid) == story);
}

bool IsOfClass (const EDB::GeneralElem& elem, const MirelElem::ClassInfo& info)
{
    return elem.GetClassGuid () == info.GetClassGuid ();
}

// The cast is to a reference, so a condition of another class throws std::bad_cast and fails the
// test at once. The result refers to the criterion's condition: keep the criterion alive while
// using it.
const MirelEF::OpeningAnchorCondition& AnchorCondition (const MirelEF::RefCriterion& criterion)
{
    return dynamic_cast<const MirelEF::OpeningAnchorCondition&> (*criterion.GetCondition ());
}

}  // namespace

TEST_F (GeometryRows, AnchorChosenInThePopupFindsTheOpeningsWithIt)
{
    OpeningAnchorCriteriaListItem& row = Add<OpeningAnchorCriteriaListItem> (MirelEF::OpeningAnchorGuid);
    DG::TextPopup& popup = *Controls ().textPopup;
    ASSERT_EQ (popup.GetItemCount (), 7);
    // The separator takes up a position of its own, so the seven items offer six anchors, numbered
    // 0 to 5.
    EXPECT_TRUE (popup.IsSeparator (4));
    // Texts run on without a gap while positions skip the separator, hence the extra 1 taken off
    // above item 4: item 3 has text 54 + 3 = 57, item 5 has 54 + 5 - 1 = 58.
    for (Tavi::Int16 item : { 1, 2, 3, 5, 6, 7 })
        EXPECT_EQ (popup.GetItemText (item), Res (5210, 54 + item - (item > 4 ? 1 : 0)));
    EXPECT_EQ (row.GetPreviewText1 (), Res (5210, 55));

    // Positions count from 1 and anchors from 0, so item 2 is anchor 1. Past the separator the
    // difference grows to two: item 5 is anchor 3 and item 7 is anchor 5.
    driver.ChoosePopupItem (popup, 2);
    EXPECT_EQ (row.GetAnchor (), 1u);
    EXPECT_EQ (row.GetLinkedStory (), EDB::InvalidFloorNumber);
    EXPECT_EQ (row.GetPreviewText1 (), Res (5210, 56));
    const Tavi::Owner<MirelEF::RefCriterion> criterion = CriterionOf<MirelEF::RefCriterion> (row);
    ASSERT_NE (criterion, nullptr);
    EXPECT_EQ (AnchorCondition (*criterion).GetAnchor (), 1u);
    // The type carries the operator: 0 here for "is", and 1 in the story test below, where "is
    // not" is chosen.
    EXPECT_EQ (AnchorCondition (*criterion).GetType (), 0);
    const Tavi::Array<Tavi::Id> expected = ElemsWhere ([] (const EDB::GeneralElem& e) { return HasAnchor (e, 1); });
    // Stops the test if the building has too few such openings; otherwise two empty lists would
    // compare equal and prove nothing.
    ASSERT_GE (expected.GetSize (), 4u);
    EXPECT_EQ (Matches (*criterion), expected);

    OpeningAnchorCriteriaListItem again (BuildingEnvironment (), "Anchor");
    again.Setup (*criterion);
    EXPECT_EQ (again.GetAnchor (), 1u);
    EXPECT_EQ (again.GetLinkedStory (), EDB::InvalidFloorNumber);
    // A condition of another class, or an anchor the row does not know, leaves it alone.
    again.Setup (MirelEF::RefCriterion (MirelEF::XRefCondition (MirelEF::AnyReference, Tavi::NullGuid), MirelEF::OpeningAnchorGuid));
    // Anchor 7 lies beyond the known 0 to 5. The condition also carries type 1, which would turn
    // the operator to NotEqual, so the two checks below show that neither part was taken over.
    again.Setup (MirelEF::RefCriterion (MirelEF::OpeningAnchorCondition (7, 0, 1), MirelEF::OpeningAnchorGuid));
    EXPECT_EQ (again.GetAnchor (), 1u);
    EXPECT_EQ (again.GetSelectedOperator (), MirelEF::Equal);
}

TEST_F (GeometryRows, StoryAnchorComesFromTheStoryDialog)
{
    OpeningAnchorCriteriaListItem& row = Add<OpeningAnchorCriteriaListItem> (MirelEF::OpeningAnchorGuid);
    DG::TextPopup& popup = *Controls ().textPopup;
    // The answer has to be queued before the pop-up choice, because the dialog opens and closes
    // inside ChoosePopupItem.
    driver.AnswerNextDialog<OrvanUserInterface::SelectStoryDialog> ([this] (OrvanUserInterface::SelectStoryDialog& dialog) {
        EXPECT_EQ (dialog.GetStoryList ().GetItemCount (), 4);
        EXPECT_EQ (dialog.GetStoryList ().GetTabItemText (1, 1), UniString ("2. Second Floor"));
        driver.SelectListBoxLine (dialog.GetStoryList (), dialog.FindStoryLine (2));
        driver.PressButton (dialog.GetOKButton ());
    });
    driver.ChoosePopupItem (popup, 7);
    // The expectations inside the answer run only if the dialog really opened. This check fails if
    // the answer was left unused.
    driver.ExpectNoPendingAnswers ();
    EXPECT_EQ (row.GetAnchor (), 5u);
    EXPECT_EQ (row.GetLinkedStory (), 2);
    // The preview uses its own format text, 62, with the story name filled in, and not the
    // pop-up's text for item 7, which is 60.
    EXPECT_EQ (row.GetPreviewText1 (), UniString::Printf (Res (5210, 62), UniString ("2. Second Floor")));

    ChooseOperator (row, MirelEF::NotEqual);
    const Tavi::Owner<MirelEF::RefCriterion> criterion = CriterionOf<MirelEF::RefCriterion> (row);
    ASSERT_NE (criterion, nullptr);
    EXPECT_EQ (AnchorCondition (*criterion).GetStory (), 2);
    EXPECT_EQ (AnchorCondition (*criterion).GetType (), 1);
    const Tavi::Array<Tavi::Id> headerToSecond = ElemsWhere ([] (const EDB::GeneralElem& e) { return HasAnchor (e, 5, 2); });
    ASSERT_FALSE (headerToSecond.IsEmpty ());
    // "Is not" holds for every opening with an anchor of another kind or story; one without an
    // anchor (the plain opening) has no such attribute at all.
    const Tavi::Array<Tavi::Id> openings =
        ElemsWhere ([] (const EDB::GeneralElem& e) { return IntOf (e, MirelEF::OpeningAnchorGuid).has_value (); });
    // Compared by count: with ten anchored openings, three of them at anchor 5 on story 2, the
    // criterion would have to find seven.
    EXPECT_EQ (Matches (*criterion).GetSize (), openings.GetSize () - headerToSecond.GetSize ());
    OpeningAnchorCriteriaListItem again (BuildingEnvironment (), "Anchor");
    again.Setup (*criterion);
    EXPECT_EQ (again.GetAnchor (), 5u);
    EXPECT_EQ (again.GetLinkedStory (), 2);
    EXPECT_EQ (again.GetSelectedOperator (), MirelEF::NotEqual);

    // A cancelled dialog changes nothing; a plain anchor drops the story.
    driver.CancelNextDialog ();
    // Item 3 is anchor 2, the other one that asks for a story, so it opens the dialog too.
    // Cancelling must keep the earlier pair of anchor 5 and story 2, not store an anchor without
    // its story.
    driver.ChoosePopupItem (popup, 3);
    EXPECT_EQ (row.GetAnchor (), 5u);
    EXPECT_EQ (row.GetLinkedStory (), 2);
    driver.ChoosePopupItem (popup, 5);
    EXPECT_EQ (row.GetAnchor (), 3u);
    EXPECT_EQ (row.GetLinkedStory (), EDB::InvalidFloorNumber);
}

TEST_F (GeometryRows, StoryAnchorWithoutAKnownStoryShowsWhatItCan)
{
    OpeningAnchorCriteriaListItem row (BuildingEnvironment (), "Anchor");
    row.Setup (MirelEF::RefCriterion (MirelEF::OpeningAnchorCondition (2, EDB::InvalidFloorNumber, 0), MirelEF::OpeningAnchorGuid));
    EXPECT_EQ (row.GetAnchor (), 2u);
    // With no story number there is no name to put into the format, so the row shows the general
    // fallback text.
    EXPECT_EQ (row.GetPreviewText1 (), UC::AttributeControlSetupData ().fallbackText);
    // A story the floor structure lacks: the host's own text for it.
    row.SetLinkedStory (9);
    EXPECT_EQ (row.GetPreviewText1 (), UniString::Printf (Res (5210, 61), UniString ("Story 9")));
    const Tavi::Owner<MirelEF::RefCriterion> criterion = CriterionOf<MirelEF::RefCriterion> (row);
    ASSERT_NE (criterion, nullptr);
    // An unknown story still gives a valid criterion; it just matches no element of the building.
    EXPECT_TRUE (Matches (*criterion).IsEmpty ());
    OpeningAnchorCriteriaListItem again (BuildingEnvironment (), "Anchor");
    again.Setup (*criterion);
    EXPECT_EQ (again.GetLinkedStory (), 9);

    // Pick-up from a door anchored to a story.
    const PRJ::ProjectEvaluationSettings settings (Building (), MirelEF::CriteriaEnvironmentType1, &BuildingEnvironment ().GetToolRegistry ());
    again.SetReferredAttributeGuid (MirelEF::OpeningAnchorGuid);
    const Tavi::ConstRef<EDB::GeneralElem> door =
        FirstElemWhere ([] (const EDB::GeneralElem& e) { return IsOfClass (e, MirelElem::Door::GetClassInfo ()) && HasAnchor (e, 2); });
    EXPECT_TRUE (again.Setup (EDB::ElemPartRef (door), settings));
    EXPECT_EQ (again.GetAnchor (), 2u);
    // The row held story 9 until now, and no element matched that, so this value can only have
    // come from the door.
    EXPECT_EQ (again.GetLinkedStory (), *IntOf (*door, MirelEF::OpeningAnchorStoryGuid));
}

TEST_F (GeometryRows, OffsetTypedFindsTheWallsAndOperatorsMapBothWays)
{
    WallRefLineOffsetCriteriaListItem& row = Add<WallRefLineOffsetCriteriaListItem> (MirelEF::WallRefLineOffsetGuid);
    DG::LengthEdit& edit = *Controls ().lengthEdit;
    ASSERT_TRUE (edit.IsVisible ());
    driver.TypeText (edit, "0.2");
    EXPECT_DOUBLE_EQ (row.GetOffset (), 0.2);
    EXPECT_EQ (row.GetPreviewText1 (), GetLengthValueText (0.2));
    const Tavi::Owner<MirelEF::RealCriterion> equal = CriterionOf<MirelEF::RealCriterion> (row);
    ASSERT_NE (equal, nullptr);
    const auto offsetOf = [] (const EDB::GeneralElem& e) { return e.GetGeometry (EDB::GeometryKind::RefLineOffset); };
    const Tavi::Array<Tavi::Id> offCentre = ElemsWhere ([&] (const EDB::GeneralElem& e) {
        // The optional is tested before it is read, since a wall may lack the offset. The
        // tolerance of 1e-9 absorbs rounding in the stored geometry.
        return IsOfClass (e, MirelElem::Wall::GetClassInfo ()) && offsetOf (e) && std::abs (*offsetOf (e) - 0.2) < 1e-9;
    });
    ASSERT_GE (offCentre.GetSize (), 8u);
    EXPECT_EQ (Matches (*equal), offCentre);

    ChooseOperator (row, MirelEF::Less);
    // The comparison is strict, so walls with an offset of exactly 0 are not expected.
    row.SetOffset (0.0);
    const Tavi::Array<Tavi::Id> negative = ElemsWhere ([&] (const EDB::GeneralElem& e) {
        return IsOfClass (e, MirelElem::Wall::GetClassInfo ()) && offsetOf (e) && *offsetOf (e) < 0.0;
    });
    ASSERT_EQ (negative.GetSize (), 4u);   // the module walls
    // CreateCriterion hands over ownership. The temporary Owner keeps the criterion alive until
    // Matches has returned and then frees it.
    EXPECT_EQ (Matches (*Tavi::Owner<MirelEF::ICriterion> (row.CreateCriterion ())), negative);

    // Pairs each operator with the number its condition stores. The numbers do not follow the
    // order of the table: NotEqual is 4, while Less is 2 and Greater is 3.
    struct Case {
        MirelEF::CriteriaOperatorEnum op;
        Tavi::Int32 operationType;
    };
    for (const Case& c : { Case { MirelEF::Equal, 1 }, Case { MirelEF::NotEqual, 4 }, Case { MirelEF::Less, 2 }, Case { MirelEF::Greater, 3 },
                           Case { MirelEF::LessOrEqual, 5 }, Case { MirelEF::GreaterOrEqual, 6 } }) {
        SCOPED_TRACE (Tavi::Int32 (c.op));
        WallRefLineOffsetCriteriaListItem offset ("Offset");
        offset.SetOffset (-0.1);
        offset.SelectOperator (c.op, false);
        const Tavi::Owner<MirelEF::RealCriterion> criterion = CriterionOf<MirelEF::RealCriterion> (offset);
        ASSERT_NE (criterion, nullptr);
        EXPECT_EQ (dynamic_cast<const RealSimpleCondition&> (*criterion->GetCondition ()).GetOperationType (), c.operationType);
        // A fresh row starts with Equal and 0.0, so the -0.1 and any other operator must have come
        // out of the criterion.
        WallRefLineOffsetCriteriaListItem again ("Offset");
        again.Setup (*criterion);
        EXPECT_EQ (again.GetSelectedOperator (), c.op);
        EXPECT_DOUBLE_EQ (again.GetOffset (), -0.1);
    }
    // A reveal depth condition is not this row's: nothing changes.
    WallRefLineOffsetCriteriaListItem offset ("Offset");
    // The condition holds 0.3 and operation 4, which is NotEqual. Had the row accepted it, both of
    // the following checks would fail.
    offset.Setup (MirelEF::RealCriterion (RevealAnchorCondition (0.3, 4, 1), MirelEF::WallRefLineOffsetGuid));
    EXPECT_DOUBLE_EQ (offset.GetOffset (), 0.0);
    EXPECT_EQ (offset.GetSelectedOperator (), MirelEF::Equal);

    // The row has no pop-up: a click in the pop-up column opens none.
    const Tavi::Int32 opened = Controls ().textPopup->GetShowAndTrackCount ();
    driver.ClickListBoxCell (Lines (), list->SearchItem (row), ElemTypePopupColumn);
    // Compared with the count taken before the click, not with zero, so earlier openings do not
    // matter.
    EXPECT_EQ (Controls ().textPopup->GetShowAndTrackCount (), opened);
}

TEST_F (GeometryRows, RevealDepthFromTheChosenFaceFindsTheOpenings)
{
    WindowDoorRevealDepthCriteriaListItem& row = Add<WindowDoorRevealDepthCriteriaListItem> (MirelEF::RevealDepthGuid);
    DG::TextPopup& popup = *Controls ().textPopup;
    ASSERT_EQ (popup.GetItemCount (), 2);
    EXPECT_EQ (popup.GetItemText (2), Res (2326, 2));
    EXPECT_EQ (popup.GetValue (), 1);
    driver.TypeText (*Controls ().lengthEdit, "0.12");
    driver.ChoosePopupItem (popup, 2);
    EXPECT_EQ (row.GetRevealDepthLocation (), MirelElem::RevealDepthFromInsideFace);
    EXPECT_EQ (row.GetPreviewText2 (), UniString::Printf (Res (2326, 3), Res (2326, 2)));
    // Selecting the row again fills the shared controls from it, which shows that the chosen face
    // is kept in the row and not just in the pop-up.
    Select (row);
    EXPECT_EQ (Controls ().textPopup->GetValue (), 2);

    const Tavi::Owner<MirelEF::RealCriterion> criterion = CriterionOf<MirelEF::RealCriterion> (row);
    ASSERT_NE (criterion, nullptr);
    const auto& condition = dynamic_cast<const RevealAnchorCondition&> (*criterion->GetCondition ());
    EXPECT_EQ (condition.GetRevealAnchorType (), 2);
    EXPECT_EQ (condition.GetOperationType (), RealSimpleCondition::Equal);
    const Tavi::Array<Tavi::Id> expected = ElemsWhere ([] (const EDB::GeneralElem& e) {
        const auto depth = e.GetGeometry (EDB::GeometryKind::RevealDepth);
        // The inside face has different numbers: 1 in the element's attribute, 2 in the condition
        // and in the pop-up. In the attribute 0 is the outside face, whereas in the condition 0
        // names no face.
        return depth && std::abs (*depth - 0.12) < 1e-9 && IntOf (e, MirelEF::RevealAnchorGuid) == 1;
    });
    ASSERT_GE (expected.GetSize (), 4u);
    EXPECT_EQ (Matches (*criterion), expected);

    WindowDoorRevealDepthCriteriaListItem again ("Reveal");
    again.Setup (*criterion);
    EXPECT_DOUBLE_EQ (again.GetDepth (), 0.12);
    EXPECT_EQ (again.GetRevealDepthLocation (), MirelElem::RevealDepthFromInsideFace);
    // Reveal anchor type 0 leaves the location; a plain real condition is not this row's.
    again.Setup (MirelEF::RealCriterion (RevealAnchorCondition (0.2, 5, 0), MirelEF::RevealDepthGuid));
    EXPECT_DOUBLE_EQ (again.GetDepth (), 0.2);
    // Operation 5 reads back as LessOrEqual, as in the table of the offset test.
    EXPECT_EQ (again.GetSelectedOperator (), MirelEF::LessOrEqual);
    EXPECT_EQ (again.GetRevealDepthLocation (), MirelElem::RevealDepthFromInsideFace);
    again.Setup (MirelEF::RealCriterion (RealSimpleCondition (0.5), MirelEF::RevealDepthGuid));
    EXPECT_DOUBLE_EQ (again.GetDepth (), 0.2);

    // Pick-up takes the depth and the face it is measured from.
    const PRJ::ProjectEvaluationSettings settings (Building (), MirelEF::CriteriaEnvironmentType1, &BuildingEnvironment ().GetToolRegistry ());
    again.SetReferredAttributeGuid (MirelEF::RevealDepthGuid);
    const Tavi::ConstRef<EDB::GeneralElem> door = FirstElemWhere ([] (const EDB::GeneralElem& e) {
        // A door measured from the outside face is picked because the row still holds the inside
        // one, so a change can be seen. Requiring a depth makes it valid to read the optional
        // below.
        return IsOfClass (e, MirelElem::Door::GetClassInfo ()) && IntOf (e, MirelEF::RevealAnchorGuid) == 0 &&
               e.GetGeometry (EDB::GeometryKind::RevealDepth).has_value ();
    });
    EXPECT_TRUE (again.Setup (EDB::ElemPartRef (door), settings));
    EXPECT_DOUBLE_EQ (again.GetDepth (), *door->GetGeometry (EDB::GeometryKind::RevealDepth));
    EXPECT_EQ (again.GetRevealDepthLocation (), MirelElem::RevealDepthFromOutsideFace);
    // Picking up also resets the operator, which was LessOrEqual before.
    EXPECT_EQ (again.GetSelectedOperator (), MirelEF::Equal);
}
