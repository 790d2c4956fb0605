#include <gtest/gtest.h>

#include "model/ElemClasses.hpp"
#include "model/FloorStructure.hpp"
#include "model/Selection.hpp"

using namespace EDB;
using Tavi::IntValue;
using Tavi::StringValue;

namespace {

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
    wall.SetValue (fireRating, StringValue ("EI 90"));
    wall.SetPen (PenKind::Contour, 5);

    ASSERT_NE (copy.GetValue (fireRating), nullptr);
    EXPECT_EQ (StringValue::Get (*copy.GetValue (fireRating)), "EI 60");
    EXPECT_EQ (copy.GetPen (PenKind::Contour), 3);
    EXPECT_EQ (copy.GetGeometry (GeometryKind::Height), 2.7);
    EXPECT_FALSE (copy.GetGeometry (GeometryKind::Area).has_value ());
    EXPECT_EQ (copy.GetValue (Tavi::Guid::Generate ()), nullptr);

    copy = wall;
    EXPECT_EQ (StringValue::Get (*copy.GetValue (fireRating)), "EI 90");
    EXPECT_TRUE (copy.RemoveValue (fireRating));
    EXPECT_EQ (copy.GetValue (fireRating), nullptr);
    EXPECT_NE (wall.GetValue (fireRating), nullptr);
}

TEST (ElemPartRef, NamesTheSubGroupOfItsElement)
{
    const auto freeShape = MakeElem (MirelElem::FreeShape::GetClassInfo ());
    const ElemPartRef face (freeShape, FreeShapeFaceSubGroupId, 4);
    ASSERT_NE (face.GetSubGroup (), nullptr);
    EXPECT_EQ (face.GetSubGroup ()->guid, FreeShapeFaceSubGroupGuid);
    EXPECT_EQ (face.GetWholeElem ().GetSubGroupId (), NoSubGroupId);
    EXPECT_EQ (face.GetWholeElem ().GetSubGroup (), nullptr);

    // The same id on a class without sub-groups names nothing.
    EXPECT_EQ (ElemPartRef (MakeElem (MirelElem::Wall::GetClassInfo ()), FreeShapeFaceSubGroupId).GetSubGroup (), nullptr);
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
    EXPECT_FALSE (selection.GetLastSelectedNeig ().HasElem ());

    SelectionData& data = selection.GetSelectionDataForModification (0);
    data.Add (ElemPartRef (a));
    data.Add (ElemPartRef (b));
    EXPECT_EQ (selection.GetLastSelectedNeig ().GetElemId (), b->GetId ());
    // Selecting again moves it to the end.
    data.Add (ElemPartRef (a));
    EXPECT_EQ (data.GetCount (), 2u);
    EXPECT_EQ (selection.GetLastSelectedNeig ().GetElemId (), a->GetId ());

    const Tavi::UInt32 second = selection.AddSelectionData ();
    selection.SetCurrentSelectionDataIndex (second);
    EXPECT_TRUE (selection.GetCurrentSelectionData ().IsValid ());
    EXPECT_TRUE (selection.GetCurrentSelectionData ().IsEmpty ());
    EXPECT_FALSE (selection.GetSelectionData (7).IsValid ());
    EXPECT_THROW (selection.GetSelectionDataForModification (7), Tavi::IllegalArgumentException);
}

TEST (FloorStructure, KeepsIndicesContiguous)
{
    FloorStructure floors;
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
    EXPECT_EQ (floors.FindFloorAtLevel (4.0), 1);
    EXPECT_EQ (floors.FindFloorAtLevel (-10.0), -1);

    floors.SetDisplayOffset (1);
    EXPECT_EQ (floors.FloorIndexToDisplayNumber (0), 1);
    EXPECT_TRUE (floors.RemoveFloor (-1));
    EXPECT_EQ (floors.GetFirstFloorIndex (), 0);
}
