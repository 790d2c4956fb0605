/*
 * Checks how a descriptor turns an environment type and a sub-element edit mode into one state
 * number. The mode matters only for type 0, where a few element classes have states of their own,
 * the null guid gives 2 and other guids give 14. Types 1 to 8 each have one fixed state, and types
 * outside 0 to 8 fall back to 2. A second test changes the mode after construction and expects the
 * state to follow.
 */
#include <gtest/gtest.h>

#include "CriteriaEnvironmentDescriptor.hpp"
#include "model/ElemClasses.hpp"

using namespace CriteriaSetEditor;
using namespace MirelEF;

TEST (CriteriaEnvironmentDescriptor, MapsTypeAndSubElemEditModeToState)
{
    const Tavi::Guid other ("{3B82E8FE-90A0-4F6F-8883-6F886F72E080}");
    struct Case {
        Tavi::Int32 type;
        Tavi::Guid mode;
        Tavi::Int32 state;
    } cases[] = {
        { 0, MirelElem::CurtainWall::GetClassInfo ().GetClassGuid (), 3 },
        { 0, MirelElem::Stair::GetClassInfo ().GetClassGuid (), 4 },
        { 0, MirelElem::Railing::GetClassInfo ().GetClassGuid (), 5 },
        { 0, MirelElem::Beam::GetClassInfo ().GetClassGuid (), 8 },
        { 0, MirelElem::Column::GetClassInfo ().GetClassGuid (), 9 },
        { 0, Tavi::NullGuid, 2 },
        { 0, other, 14 },
        { 0, MirelElem::Wall::GetClassInfo ().GetClassGuid (), 14 },   // no sub-element mode of its own
        { 1, Tavi::NullGuid, 0 },
        { 2, Tavi::NullGuid, 1 },
        { 3, Tavi::NullGuid, 6 },
        { 4, Tavi::NullGuid, 7 },
        { 5, Tavi::NullGuid, 10 },
        { 6, Tavi::NullGuid, 11 },
        { 7, Tavi::NullGuid, 12 },
        { 8, Tavi::NullGuid, 13 },
        // Outside type 0 the mode does not matter.
        { 1, MirelElem::Column::GetClassInfo ().GetClassGuid (), 0 },
        { 8, other, 13 },
        { 9, Tavi::NullGuid, 2 },
        { 9, MirelElem::Column::GetClassInfo ().GetClassGuid (), 2 },
        { 1000, other, 2 },
        { -1, Tavi::NullGuid, 2 },
    };
    for (const Case& c : cases) {
        // The cast lets the table pass numbers such as -1 and 1000 that lie outside the tested
        // types 0 to 8, to reach the fallback.
        const CriteriaEnvironmentDescriptor descriptor (CriteriaEnvironmentType (c.type), c.mode);
        EXPECT_EQ (descriptor.GetCriteriaEnvironmentState (), c.state) << "type " << c.type << " mode " << c.mode.ToString ();
    }
}

TEST (CriteriaEnvironmentDescriptor, SubElemEditModeIsSetAndTested)
{
    const Tavi::Guid column = MirelElem::Column::GetClassInfo ().GetClassGuid ();
    CriteriaEnvironmentDescriptor descriptor (CriteriaEnvironmentType0, Tavi::NullGuid);
    EXPECT_FALSE (descriptor.IsSubElemEditMode ());
    descriptor.SetSubElemEditMode (column);
    EXPECT_TRUE (descriptor.IsSubElemEditMode ());
    EXPECT_EQ (descriptor.GetSubElemEditMode (), column);
    // The state follows the mode set just before, although the object was built with the null
    // guid, while the type stays as constructed.
    EXPECT_EQ (descriptor.GetCriteriaEnvironmentState (), ColumnSubElemState);
    EXPECT_EQ (descriptor.GetCriteriaEnvironmentType (), CriteriaEnvironmentType0);

    const CriteriaEnvironmentDescriptor copy = descriptor;
    descriptor.SetSubElemEditMode (Tavi::NullGuid);
    EXPECT_FALSE (descriptor.IsSubElemEditMode ());
    EXPECT_TRUE (copy.IsSubElemEditMode ());   // a value: the copy keeps its own mode
}
