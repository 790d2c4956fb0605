/*
 * Exercises the model layer through its public calls: an element with its values, pens, texts and
 * geometry, references to an element or a part of it, the selection filled with such references,
 * and the structure of floors. MakeElem supplies elements for the reference and selection tests,
 * while the element tests build theirs on the stack. The change stamp is read through a free
 * function and not from an element, so the stamp tests compare a reading taken before an operation
 * with one taken after it and expect no absolute number.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "model/ChangeStamp.hpp"
#include "model/ElemClasses.hpp"
#include "model/FloorStructure.hpp"
#include "model/Selection.hpp"

using namespace EDB;
using Tavi::IntValue;
using Tavi::StringValue;

namespace {

// Hands the element out in a Ref, the form in which ElemPartRef receives it. The id is generated
// on each call, so two elements of the same class still count as different parts in a selection.
Tavi::Ref<GeneralElem> MakeElem (const MirelElem::ClassInfo& cls)
{
    return Tavi::NewRef<GeneralElem> (Tavi::Id::Generate (), cls.GetBaseElemType ());
}

}  // namespace

TEST (GeneralElem, CopiesItsValuesDeeply)
{
    GeneralElem wall (Tavi::Id::Generate (), MirelElem::Wall::GetClassInfo ().GetBaseElemType ());
    const Tavi::Guid fireRating = Tavi::Guid::Generate ();
    wall.SetValue (fireRating, StringValue ("EI 60"));
    wall.SetPen (PenKind::Contour, 3);
    wall.SetGeometry (GeometryKind::Height, 2.7);

    GeneralElem copy (wall);
    // The source changes after the copy is made. If the two shared storage, the checks below would
    // read EI 90 and pen 5 where they expect EI 60 and pen 3.
    wall.SetValue (fireRating, StringValue ("EI 90"));
    wall.SetPen (PenKind::Contour, 5);

    ASSERT_NE (copy.GetValue (fireRating), nullptr);
    EXPECT_EQ (StringValue::Get (*copy.GetValue (fireRating)), "EI 60");
    EXPECT_EQ (copy.GetPen (PenKind::Contour), 3);
    EXPECT_EQ (copy.GetGeometry (GeometryKind::Height), 2.7);
    // A geometry kind that was not set is an empty optional and an unknown value guid gives a null
    // pointer, so a caller can tell a missing entry from a zero.
    EXPECT_FALSE (copy.GetGeometry (GeometryKind::Area).has_value ());
    EXPECT_EQ (copy.GetValue (Tavi::Guid::Generate ()), nullptr);

    // Assignment must replace a value the target already holds under the same guid: EI 60 gives
    // way to EI 90. Removing it from the copy must then leave the wall's value in place.
    copy = wall;
    EXPECT_EQ (StringValue::Get (*copy.GetValue (fireRating)), "EI 90");
    EXPECT_TRUE (copy.RemoveValue (fireRating));
    EXPECT_EQ (copy.GetValue (fireRating), nullptr);
    EXPECT_NE (wall.GetValue (fireRating), nullptr);
}

TEST (GeneralElem, EveryChangeAdvancesTheChangeStamp)
{
    // Used by the table and by the loop: each element starts with true under this guid, so setting
    // false replaces an existing value and the removal has something to remove.
    const Tavi::Guid flag = Tavi::Guid::Generate ();
    const MirelElem::ElemType slab = MirelElem::Slab::GetClassInfo ().GetBaseElemType ();
    // Each entry pairs a name for the failure message with one operation on a fresh element. The
    // last entries cover copying, moving, making and destroying, which must advance the stamp even
    // where the element passed in keeps its content.
    const std::vector<std::pair<const char*, std::function<void (GeneralElem&)>>> changes {
        { "id", [] (GeneralElem& e) { e.SetId (Tavi::Id::Generate ()); } },
        { "type", [&] (GeneralElem& e) { e.SetElemType (slab); } },
        { "story", [] (GeneralElem& e) { e.SetFloorIndex (3); } },
        { "layer", [] (GeneralElem& e) { e.SetLayer (Tavi::AttributeIndex (4)); } },
        { "owner", [] (GeneralElem& e) { e.SetOwnerElemId (Tavi::Id::Generate ()); } },
        { "pen", [] (GeneralElem& e) { e.SetPen (PenKind::Line, 9); } },
        { "text", [] (GeneralElem& e) { e.SetText (TextKind::Name, "N-1"); } },
        { "geometry", [] (GeneralElem& e) { e.SetGeometry (GeometryKind::Width, 0.3); } },
        { "attribute reference", [] (GeneralElem& e) { e.SetAttributeRef (AttributeRefKind::BuildingMaterial, Tavi::AttributeIndex (2)); } },
        { "plan", [] (GeneralElem& e) { e.SetPlanGeometry (PlanGeometry {}); } },
        { "plan cleared", [] (GeneralElem& e) { e.ClearPlanGeometry (); } },
        { "new value", [&] (GeneralElem& e) { e.SetValue (Tavi::Guid::Generate (), IntValue (1)); } },
        { "value set again", [&] (GeneralElem& e) { e.SetValue (flag, Tavi::BoolValue (false)); } },
        { "value removed", [&] (GeneralElem& e) { e.RemoveValue (flag); } },
        { "move assigned", [] (GeneralElem& e) { e = GeneralElem (Tavi::Id::Generate (), MirelElem::ElemType ()); } },
        { "copy assigned", [] (GeneralElem& e) { const GeneralElem other; e = other; } },
        { "moved from", [] (GeneralElem& e) { const GeneralElem moved (std::move (e)); } },
        { "copied", [] (GeneralElem& e) { const GeneralElem copy (e); } },
        { "made and gone", [] (GeneralElem&) { const GeneralElem made; } },
    };
    for (const auto& [name, change] : changes) {
        GeneralElem elem (Tavi::Id::Generate (), MirelElem::Wall::GetClassInfo ().GetBaseElemType ());
        elem.SetValue (flag, Tavi::BoolValue (true));
        // Read after the element is built and given its value, as both steps advance the stamp
        // themselves. Only the operation under test lies between the two readings.
        const Tavi::UInt64 before = GetChangeStamp ();
        change (elem);
        // Asks for greater and not for exactly one more, since an entry such as the move
        // assignment builds a temporary, assigns it and destroys it.
        EXPECT_GT (GetChangeStamp (), before) << name;
    }
    // Reading changes nothing.
    const GeneralElem elem (Tavi::Id::Generate (), MirelElem::Wall::GetClassInfo ().GetBaseElemType ());
    // Taken after the element is made, because making one advances the stamp too.
    const Tavi::UInt64 before = GetChangeStamp ();
    (void) elem.GetText (TextKind::Name);
    (void) elem.GetValue (flag);
    (void) elem.GetPen (PenKind::Line);
    EXPECT_EQ (GetChangeStamp (), before);
}

// A reader fills a fresh element without a note per field; what it filled reads back.
TEST (GeneralElem, FillingAFreshElementNotesNoChange)
{
    const Tavi::Guid rating = Tavi::Guid::Generate ();
    const Tavi::Id owner = Tavi::Id::Generate ();
    GeneralElem elem (Tavi::Id::Generate (), MirelElem::Wall::GetClassInfo ().GetBaseElemType ());
    const Tavi::UInt64 before = GetChangeStamp ();
    // The filler writes straight into elem, which is why the values are read back from elem below.
    // It is made after the stamp was read, so making it must not advance the stamp either.
    GeneralElem::Filler fill (elem);
    fill.SetFloorIndex (2);
    fill.SetLayer (Tavi::AttributeIndex (5));
    fill.SetOwnerElemId (owner);
    fill.SetPen (PenKind::Line, 7);
    fill.SetText (TextKind::Name, "W-1");
    fill.SetText (TextKind::Content, UniString ("load-bearing"));
    // The number stored is derived from the enumerator, so kinds with different enumerator values
    // hold different numbers and a mix-up shows when Volume is read back.
    for (const GeometryKind kind : { GeometryKind::Length, GeometryKind::Width, GeometryKind::Height, GeometryKind::Area,
                                     GeometryKind::Volume })
        fill.SetGeometry (kind, double (kind) + 0.5);
    fill.SetAttributeRef (AttributeRefKind::BuildingMaterial, Tavi::AttributeIndex (3));
    fill.SetPlanGeometry (PlanGeometry {});
    fill.SetValue (rating, StringValue ("EI 60"));
    // A named constant is passed here and a temporary above, so SetValue is called with both kinds
    // of argument.
    const Tavi::BoolValue flag (true);
    fill.SetValue (Tavi::Guid::Generate (), flag);
    EXPECT_EQ (GetChangeStamp (), before);

    EXPECT_EQ (elem.GetFloorIndex (), 2);
    EXPECT_EQ (elem.GetLayer (), Tavi::AttributeIndex (5));
    EXPECT_EQ (elem.GetOwnerElemId (), owner);
    EXPECT_EQ (elem.GetPen (PenKind::Line), 7);
    EXPECT_EQ (elem.GetText (TextKind::Name), UniString ("W-1"));
    EXPECT_EQ (elem.GetText (TextKind::Content), UniString ("load-bearing"));
    EXPECT_EQ (elem.GetGeometry (GeometryKind::Volume), double (GeometryKind::Volume) + 0.5);
    EXPECT_EQ (elem.GetAttributeRef (AttributeRefKind::BuildingMaterial), Tavi::AttributeIndex (3));
    EXPECT_NE (elem.GetPlanGeometry (), nullptr);
    EXPECT_EQ (StringValue::Get (*elem.GetValue (rating)), "EI 60");
}

TEST (ElemPartRef, NamesTheSubGroupOfItsElement)
{
    const auto freeShape = MakeElem (MirelElem::FreeShape::GetClassInfo ());
    // The sub-group id says what kind of part is meant and 4 says which one of them.
    const ElemPartRef face (freeShape, FreeShapeFaceSubGroupId, 4);
    ASSERT_NE (face.GetSubGroup (), nullptr);
    EXPECT_EQ (face.GetSubGroup ()->guid, FreeShapeFaceSubGroupGuid);
    // Going to the whole element drops the sub-group, so the result has no sub-group to look up.
    EXPECT_EQ (face.GetWholeElem ().GetSubGroupId (), NoSubGroupId);
    EXPECT_EQ (face.GetWholeElem ().GetSubGroup (), nullptr);

    // The same id on a class without sub-groups names nothing.
    EXPECT_EQ (ElemPartRef (MakeElem (MirelElem::Wall::GetClassInfo ()), FreeShapeFaceSubGroupId).GetSubGroup (), nullptr);
    // A reference without an element can still be asked for its id and answers with the null id.
    const ElemPartRef empty;
    EXPECT_FALSE (empty.HasElem ());
    EXPECT_TRUE (empty.GetElemId ().IsNull ());
    EXPECT_EQ (FindElemSubGroupByGuid (FreeShapeEdgeSubGroupGuid)->id, FreeShapeEdgeSubGroupId);
}

TEST (Selection, LastSelectedIsTheLastOneAdded)
{
    Selection selection;
    const auto a = MakeElem (MirelElem::Wall::GetClassInfo ());
    const auto b = MakeElem (MirelElem::Slab::GetClassInfo ());
    // With nothing selected, a reference without an element comes back, so callers ask HasElem.
    EXPECT_FALSE (selection.GetLastSelectedNeig ().HasElem ());

    // Set 0 exists in a new Selection and is the current one, as GetLastSelectedNeig reads from it
    // without further calls.
    SelectionData& data = selection.GetSelectionDataForModification (0);
    data.Add (ElemPartRef (a));
    data.Add (ElemPartRef (b));
    EXPECT_EQ (selection.GetLastSelectedNeig ().GetElemId (), b->GetId ());
    // Selecting again moves it to the end.
    data.Add (ElemPartRef (a));
    // Still two: a part that compares equal to one already held is moved, not added a second time.
    EXPECT_EQ (data.GetCount (), 2u);
    EXPECT_EQ (selection.GetLastSelectedNeig ().GetElemId (), a->GetId ());

    const Tavi::UInt32 second = selection.AddSelectionData ();
    selection.SetCurrentSelectionDataIndex (second);
    // Valid and empty are separate questions. The added set exists without parts, while index 7
    // was not added: reading it gives an invalid set, and asking to modify it throws.
    EXPECT_TRUE (selection.GetCurrentSelectionData ().IsValid ());
    EXPECT_TRUE (selection.GetCurrentSelectionData ().IsEmpty ());
    EXPECT_FALSE (selection.GetSelectionData (7).IsValid ());
    EXPECT_THROW (selection.GetSelectionDataForModification (7), Tavi::IllegalArgumentException);
}

TEST (FloorStructure, KeepsIndicesContiguous)
{
    FloorStructure floors;
    // A floor is accepted when it touches the range of indices already there. After 0 and 1, index
    // -1 extends the range downward, 3 is refused because 2 is missing, and a second 0 is refused
    // as taken.
    EXPECT_TRUE (floors.AddFloor ({ 0, "Ground Floor", 0.0, 3.0 }));
    EXPECT_TRUE (floors.AddFloor ({ 1, "First Floor", 3.0, 3.0 }));
    EXPECT_TRUE (floors.AddFloor ({ -1, "Basement", -3.0, 3.0 }));
    EXPECT_FALSE (floors.AddFloor ({ 3, "Gap", 9.0, 3.0 }));
    EXPECT_FALSE (floors.AddFloor ({ 0, "Twice", 0.0, 3.0 }));
    EXPECT_EQ (floors.GetFirstFloorIndex (), -1);
    EXPECT_EQ (floors.GetLastFloorIndex (), 1);
    EXPECT_EQ (floors.FindFloor (-1)->name, "Basement");
    EXPECT_EQ (floors.FindFloor (2), nullptr);
    EXPECT_FALSE (floors.RemoveFloor (0));   // would leave a gap
    // Level 4.0 lies above 3.0, where floor 1 starts, and no floor is higher, so 1 is found. Level
    // -10.0 is below even the basement at -3.0 and gets the lowest floor.
    EXPECT_EQ (floors.FindFloorAtLevel (4.0), 1);
    EXPECT_EQ (floors.FindFloorAtLevel (-10.0), -1);

    floors.SetDisplayOffset (1);
    // The offset is added for display only, 0 + 1 = 1; the removal below still goes by the index.
    EXPECT_EQ (floors.FloorIndexToDisplayNumber (0), 1);
    // Removing at an end of the range leaves no gap, so -1 may go where 0 could not.
    EXPECT_TRUE (floors.RemoveFloor (-1));
    EXPECT_EQ (floors.GetFirstFloorIndex (), 0);
}

TEST (FloorStructure, NoFloorTakesTheInvalidNumber)
{
    // Neither directly nor as the wrapped-round neighbour of the highest or lowest index,
    // which would break the order that FindFloor relies on.
    FloorStructure floors;
    EXPECT_FALSE (floors.AddFloor ({ InvalidFloorNumber, "Invalid", 0.0, 3.0 }));
    // The highest 16-bit index. One more would wrap round to -32768, so a neighbour check done in
    // 16 bits would take the next floor as adjacent and put the lowest index after the highest.
    EXPECT_TRUE (floors.AddFloor ({ 32767, "Top", 0.0, 3.0 }));
    EXPECT_FALSE (floors.AddFloor ({ Tavi::Int16 (-32768), "Wrapped", 3.0, 3.0 }));
    EXPECT_EQ (floors.GetFloorCount (), 1u);
    ASSERT_NE (floors.FindFloor (32767), nullptr);
    EXPECT_EQ (floors.FindFloor (32767)->name, "Top");
    EXPECT_EQ (floors.FindFloor (InvalidFloorNumber), nullptr);

    FloorStructure low;
    EXPECT_TRUE (low.AddFloor ({ -32767, "Bottom", 0.0, 3.0 }));
    EXPECT_FALSE (low.AddFloor ({ InvalidFloorNumber, "Below", -3.0, 3.0 }));
    EXPECT_EQ (low.GetFirstFloorIndex (), -32767);

    low.SetDisplayOffset (2);
    EXPECT_EQ (low.FloorNumberToDisplayNumber (-32767), -32765);
}

TEST (Selection, RemovedAndClearedPartsAreSelectedAfreshAtTheEnd)
{
    const auto a = MakeElem (MirelElem::Wall::GetClassInfo ());
    const auto b = MakeElem (MirelElem::Slab::GetClassInfo ());
    const auto freeShape = MakeElem (MirelElem::FreeShape::GetClassInfo ());
    SelectionData data;
    data.Add (ElemPartRef (a));
    data.Add (ElemPartRef (freeShape, FreeShapeFaceSubGroupId, 1));
    data.Add (ElemPartRef (freeShape, FreeShapeFaceSubGroupId, 2));   // another face: its own part
    EXPECT_EQ (data.GetCount (), 3u);

    EXPECT_TRUE (data.Remove (ElemPartRef (a)));
    EXPECT_FALSE (data.Remove (ElemPartRef (a)));
    // The set holds face 1 and face 2 here. Adding b and a appends them, and adding face 1 again
    // moves it from the front to the end: face 2, b, a, face 1.
    data.Add (ElemPartRef (b));
    data.Add (ElemPartRef (a));
    data.Add (ElemPartRef (freeShape, FreeShapeFaceSubGroupId, 1));
    ASSERT_EQ (data.GetCount (), 4u);
    EXPECT_EQ (data.GetItems ()[0], ElemPartRef (freeShape, FreeShapeFaceSubGroupId, 2));
    EXPECT_EQ (data.GetItems ()[1].GetElemId (), b->GetId ());
    EXPECT_EQ (data.GetItems ()[2].GetElemId (), a->GetId ());
    EXPECT_EQ (data.GetLastSelected (), ElemPartRef (freeShape, FreeShapeFaceSubGroupId, 1));

    // Clear must also forget which parts were selected, or a could not be added again; the second
    // Add must then find it and leave one entry.
    data.Clear ();
    data.Add (ElemPartRef (a));
    data.Add (ElemPartRef (a));
    EXPECT_EQ (data.GetCount (), 1u);
}
