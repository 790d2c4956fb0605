/*
 * Checks an attribute set through its public calls: lookup by index and by name, typed access,
 * index assignment, notification of observers and copying. The fixture fills a fresh set for each
 * of its tests, and the expected indices and counts follow from the order in which SetUp adds the
 * attributes. Pens are asked of the set but come from whichever pen table is active at that
 * moment. The last two tests do without the fixture and cover the register codes of the attribute
 * types and the wrapper that gives access to a set.
 */
#include <gtest/gtest.h>

#include <limits>

#include "model/AttributeSet.hpp"
#include "model/ElemType.hpp"

using namespace ADB;

namespace {

// Turns each notification into one line of text, so a single comparison of the vector checks the
// kind, the target and the order of the events together.
struct RecordingObserver : AttributeSetObserver {
    std::vector<std::string> events;
    void AttributeCreated (AttributeTypeId t, AttributeIndex i) override { Record ("created", t, i); }
    void AttributeChanged (AttributeTypeId t, AttributeIndex i) override { Record ("changed", t, i); }
    void AttributeDeleted (AttributeTypeId t, AttributeIndex i) override { Record ("deleted", t, i); }
    void Record (const char* what, AttributeTypeId t, AttributeIndex i)
    {
        // The type is written as its number, so the expected texts depend on the numeric values of
        // the type ids.
        events.push_back (std::string (what) + " " + std::to_string (t) + ":" + std::to_string (i.ToInt32 ()));
    }
};

class AttributeSetTest : public ::testing::Test {
protected:
    void SetUp () override
    {
        // Each type counts its own indices from 1: General is layer 1, Walls layer 2, Brick
        // surface 1 and Architectural pen table 1. Changing this order breaks the literal indices
        // in the tests.
        set.AddAttribute (Tavi::NewOwner<Layer> ("General"));
        set.AddAttribute (Tavi::NewOwner<Layer> ("Walls", true, false));
        set.AddAttribute (Tavi::NewOwner<Surface> ("Brick", Color { 170, 60, 40 }));
        auto penTable = Tavi::NewOwner<PenTable> ("Architectural");
        // The pen is set before the table moves into the set, as the local owner must not be used
        // after that.
        penTable->SetPen (7, Pen { Color { 0, 0, 255 }, 0.35, "Blue 0.35" });
        set.SetActivePenTable (set.AddAttribute (std::move (penTable)));
    }
    AttributeSet set;
};

}  // namespace

TEST_F (AttributeSetTest, NamesAttributesByIndexAndRefusesUnknownIndices)
{
    struct Case {
        AttributeTypeId type;
        Tavi::Int32     index;
        Tavi::GSErrCode error;
        const char*     name;
    };
    // The failing rows cover one past the last layer, zero, a type with no attributes and a pen
    // number without a pen. The PenTypeId rows take the index as a pen number in the active pen
    // table.
    const Case cases[] = {
        { LayerTypeId, 1, Tavi::NoError, "General" },
        { LayerTypeId, 2, Tavi::NoError, "Walls" },
        { SurfaceTypeId, 1, Tavi::NoError, "Brick" },
        { PenTypeId, 7, Tavi::NoError, "Blue 0.35" },
        { LayerTypeId, 3, AttributeNotFoundError, "unchanged" },
        { LayerTypeId, 0, AttributeNotFoundError, "unchanged" },
        { FillTypeId, 1, AttributeNotFoundError, "unchanged" },
        { PenTypeId, 256, AttributeNotFoundError, "unchanged" },
    };
    for (const Case& c : cases) {
        // Filled beforehand, so the failing rows also prove that the output name is left
        // untouched.
        Tavi::UniString name ("unchanged");
        EXPECT_EQ (set.AttributeIndexToName (c.type, CreateAttributeIndex (c.index), name), c.error) << c.type << ":" << c.index;
        EXPECT_EQ (name, c.name);
    }
    EXPECT_EQ (set.FindByName (LayerTypeId, "Walls"), CreateAttributeIndex (2));
    // Names are compared with case, and a miss gives the invalid index rather than an error code.
    EXPECT_EQ (set.FindByName (LayerTypeId, "walls"), InvalidAttributeIndex);
    EXPECT_EQ (GeneralLayerIndex, CreateAttributeIndex (1));
}

TEST_F (AttributeSetTest, GivesTypedAttributesAndPensOfTheActivePenTable)
{
    ASSERT_NE (set.Get<Layer> (CreateAttributeIndex (2)), nullptr);
    EXPECT_TRUE (set.Get<Layer> (CreateAttributeIndex (2))->IsLocked ());
    // The outer parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ (set.Get<Surface> (CreateAttributeIndex (1))->GetColor (), (Color { 170, 60, 40 }));
    ASSERT_NE (set.GetPen (7), nullptr);
    EXPECT_DOUBLE_EQ (set.GetPen (7)->weight, 0.35);
    EXPECT_EQ (set.GetPen (0), nullptr);

    // Another pen table becomes active; its pens answer.
    auto second = Tavi::NewOwner<PenTable> ("Structural");
    // Both tables have a pen 7, so its description tells which table answered.
    second->SetPen (7, Pen { Color { 255, 0, 0 }, 0.5, "Red" });
    const AttributeIndex secondIndex = set.AddAttribute (std::move (second));
    EXPECT_EQ (set.SetActivePenTable (secondIndex), Tavi::NoError);
    EXPECT_EQ (set.GetPen (7)->description, "Red");
    // A refused switch keeps the table that was active before.
    EXPECT_EQ (set.SetActivePenTable (CreateAttributeIndex (99)), AttributeNotFoundError);
    EXPECT_EQ (set.GetActivePenTable (), secondIndex);
    // Deleting the active pen table leaves no pens rather than a dangling table.
    EXPECT_EQ (set.DeleteAttribute (PenTableTypeId, secondIndex), Tavi::NoError);
    // Architectural is still in the set with its own pen 7, but the set does not fall back to it.
    EXPECT_EQ (set.GetPen (7), nullptr);
}

TEST_F (AttributeSetTest, AssignsIndicesAndRefusesTakenOnes)
{
    EXPECT_EQ (set.GetIndices (LayerTypeId), (Tavi::Array<AttributeIndex> { CreateAttributeIndex (1), CreateAttributeIndex (2) }));
    auto explicitIndex = Tavi::NewOwner<Layer> ("Ten");
    // An index set beforehand is kept if it is free. Without one, the attribute gets the largest
    // index plus one: after 10 comes 11, and the gap from 3 to 9 stays open.
    explicitIndex->SetIndex (CreateAttributeIndex (10));
    EXPECT_EQ (set.AddAttribute (std::move (explicitIndex)), CreateAttributeIndex (10));
    EXPECT_EQ (set.AddAttribute (Tavi::NewOwner<Layer> ("Next")), CreateAttributeIndex (11));
    auto taken = Tavi::NewOwner<Layer> ("Taken");
    taken->SetIndex (CreateAttributeIndex (2));
    EXPECT_EQ (set.AddAttribute (std::move (taken)), InvalidAttributeIndex);
    EXPECT_EQ (set.Get<Layer> (CreateAttributeIndex (2))->GetName (), "Walls");
    // General, Walls, Ten and Next; the refused layer is not counted.
    EXPECT_EQ (set.GetCount (LayerTypeId), 4u);

    // Past the largest index there is no next one: refused rather than wrapped round.
    auto last = Tavi::NewOwner<Layer> ("Last");
    last->SetIndex (CreateAttributeIndex (std::numeric_limits<Tavi::Int32>::max ()));
    EXPECT_EQ (set.AddAttribute (std::move (last)), CreateAttributeIndex (std::numeric_limits<Tavi::Int32>::max ()));
    EXPECT_EQ (set.AddAttribute (Tavi::NewOwner<Layer> ("Beyond")), InvalidAttributeIndex);
    EXPECT_EQ (set.GetCount (LayerTypeId), 5u);
}

TEST_F (AttributeSetTest, TellsObserversOfCreatedChangedAndDeletedAttributes)
{
    RecordingObserver observer;
    // Attached after SetUp, so the fixture's own additions are not recorded.
    set.Attach (observer);
    const AttributeIndex fill = set.AddAttribute (Tavi::NewOwner<Fill> ("Hatch", FillKind::Vector, CutFillUsage));
    EXPECT_EQ (set.ModifyAttribute<Layer> (CreateAttributeIndex (2), [] (Layer& l) { l.SetHidden (true); }), Tavi::NoError);
    EXPECT_EQ (set.ModifyAttribute<Layer> (CreateAttributeIndex (9), [] (Layer& l) { l.SetHidden (true); }), AttributeNotFoundError);
    auto replacement = Tavi::NewOwner<Surface> ("Glass", Color { 200, 220, 255 });
    // The replacement names its target by its own index, and observers hear one change rather than
    // a deletion and a creation.
    replacement->SetIndex (CreateAttributeIndex (1));
    EXPECT_EQ (set.ReplaceAttribute (std::move (replacement)), Tavi::NoError);
    // Setting a pen is reported as a change of the pen table that holds it, not of the pen.
    EXPECT_EQ (set.SetPen (set.GetActivePenTable (), 3, Pen {}), Tavi::NoError);
    EXPECT_EQ (set.SetPen (set.GetActivePenTable (), 300, Pen {}), Tavi::ErrParam);
    EXPECT_EQ (set.DeleteAttribute (FillTypeId, fill), Tavi::NoError);
    EXPECT_EQ (set.DeleteAttribute (FillTypeId, fill), AttributeNotFoundError);
    set.Detach (observer);
    set.AddAttribute (Tavi::NewOwner<Layer> ("Unheard"));

    // Only calls that succeeded left an event: layer 9, pen 300 and the second deletion left none.
    // The type numbers are 4 for fills, 2 for layers, 6 for surfaces and 11 for pen tables.
    EXPECT_EQ (observer.events, (std::vector<std::string> { "created 4:1", "changed 2:2", "changed 6:1", "changed 11:1", "deleted 4:1" }));
    EXPECT_TRUE (set.Get<Layer> (CreateAttributeIndex (2))->IsHidden ());
    EXPECT_EQ (set.Get<Surface> (CreateAttributeIndex (1))->GetName (), "Glass");
}

TEST_F (AttributeSetTest, CopyHasTheAttributesButNotTheObservers)
{
    RecordingObserver observer;
    set.Attach (observer);
    AttributeSet copy (set);
    copy.AddAttribute (Tavi::NewOwner<Layer> ("Only in copy"));
    EXPECT_TRUE (observer.events.empty ());
    EXPECT_EQ (copy.GetCount (LayerTypeId), 3u);
    EXPECT_EQ (set.GetCount (LayerTypeId), 2u);
    // The copy also knows which pen table is active, since pens are found only through that.
    EXPECT_EQ (copy.GetPen (7)->description, "Blue 0.35");
}

TEST (AttributeTypes, RegisterCodesMapBothWays)
{
    EXPECT_EQ (GetRegisterTypeCode (PenTableTypeId), MirelElem::FourCharCode ("PTBL"));
    EXPECT_EQ (GetRegisterTypeCode (SurfaceTypeId), MirelElem::FourCharCode ("MAT2"));
    EXPECT_EQ (GetRegisterTypeCode (RoomCategoryTypeId), MirelElem::FourCharCode ("RMC2"));
    // Needs type ids without gaps between the first and the last. The round trip also shows that
    // no two types share a code.
    for (Tavi::UInt16 t = FirstAttributeTypeId; t <= LastAttributeTypeId; ++t)
        EXPECT_EQ (FindTypeIdByRegisterCode (GetRegisterTypeCode (AttributeTypeId (t))), AttributeTypeId (t));
    EXPECT_FALSE (FindTypeIdByRegisterCode (MirelElem::FourCharCode ("NONE")).has_value ());
}

TEST (AttributeAccess, ThrowsWithoutAnAttributeSet)
{
    const AttributeAccess none;
    EXPECT_FALSE (none.HasAttributeSet ());
    EXPECT_THROW (none.GetAttributeSet (), Tavi::NullReferenceException);
    AttributeSet set;
    const AttributeAccess access (&set);
    // Comparing addresses shows that the wrapper refers to the given set and does not copy it, so
    // the set has to outlive it.
    EXPECT_EQ (&access.GetAttributeSet (), &set);
}
