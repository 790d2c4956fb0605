/*
 * Checks how prototypes, groups and sub-groups are stored in the attribute UI registry and found
 * again. The lookup tests each work on a local registry, so they cannot disturb one another. The
 * last test covers registrator processes instead, which are handed the shared instance.
 */
#include <gtest/gtest.h>

#include "AttributeUIRegistry.hpp"
#include "TestRows.hpp"
#include "base/Exceptions.hpp"
#include "model/ElemClasses.hpp"

using namespace CriteriaListTests;
using MirelEF::AttributeUIRegistry;

namespace {

const Tavi::Guid Attribute ("{B2000000-0000-0000-0000-000000000001}");
const Tavi::Guid Unregistered ("{B2000000-0000-0000-0000-000000000002}");
const MirelEF::UIGroupId FirstGroup = MirelEF::NonPropertyBasedGroupId (Tavi::Guid ("{B2000000-0000-0000-0000-0000000000A1}"));
const MirelEF::UIGroupId SecondGroup = MirelEF::PropertyGroupId (Tavi::Guid ("{B2000000-0000-0000-0000-0000000000A2}"));

}  // namespace

TEST (AttributeUIRegistry, FirstRegistrationOfAGuidWins)
{
    AttributeUIRegistry registry;
    // The row is built with a null attribute GUID, so finding Attribute on the prototype later
    // shows that registration itself sets it.
    registry.RegisterAttributeUI (Attribute, Tavi::NewOwner<LetterRow> ('A'), FirstGroup);
    registry.RegisterAttributeUI (Attribute, Tavi::NewOwner<LetterRow> ('B'), SecondGroup);

    const CriteriaSetEditor::SingleCriteriaItem* prototype = registry.SearchUI (Attribute);
    ASSERT_NE (prototype, nullptr);
    EXPECT_EQ (prototype->GetName (), "A");
    EXPECT_EQ (prototype->GetReferredAttributeGuid (), Attribute);
    EXPECT_EQ (registry.SearchGroupId (Attribute), FirstGroup);
}

TEST (AttributeUIRegistry, AnUnregisteredGuidHasNoUIAndNoGroup)
{
    AttributeUIRegistry registry;
    EXPECT_EQ (registry.SearchUI (Unregistered), nullptr);
    // A group id has no null value to return, so an unknown GUID throws here, whereas SearchUI
    // answers with null. ADD_FAILURE catches the case where the call returns normally.
    try {
        registry.SearchGroupId (Unregistered);
        ADD_FAILURE () << "no exception";
    } catch (const Tavi::IllegalArgumentException& e) {
        EXPECT_EQ (e.GetCode (), -50);
    }
}

TEST (AttributeUIRegistry, SubGroupsKeepRegistrationOrder)
{
    AttributeUIRegistry registry;
    const MirelElem::ElemType freeShape (MirelElem::FreeShape::GetClassInfo ().GetClassGuid ());
    const Tavi::Guid face ("{B2000000-0000-0000-0000-0000000000F1}");
    const Tavi::Guid edge ("{B2000000-0000-0000-0000-0000000000F2}");
    registry.RegisterSubGroupType (face, freeShape, "Face", DG::Icon (0, 25922));
    registry.RegisterSubGroupType (edge, freeShape, "Edge", DG::Icon (0, 25921));
    // Asserted rather than expected, because the indexing below would run past the end of a
    // shorter list.
    ASSERT_EQ (registry.EnumerateSubGroups ().size (), 2u);
    EXPECT_EQ (registry.EnumerateSubGroups ()[0].id, face);
    EXPECT_EQ (registry.EnumerateSubGroups ()[1].name, "Edge");
    EXPECT_EQ (registry.FindSubGroup (edge)->icon, DG::Icon (0, 25921));
    EXPECT_EQ (registry.FindSubGroup (Unregistered), nullptr);
}

TEST (AttributeUIRegistry, RegistratorProcessesRegisterInConstructionOrder)
{
    // Holds the vector by reference, so the record survives the processes that write to it.
    struct Process : MirelEF::AttributeUIRegistratorProcess {
        Process (std::vector<int>& calls, int id) : calls (calls), id (id) {}
        void Register (AttributeUIRegistry& registry) override
        {
            EXPECT_EQ (&registry, &AttributeUIRegistry::GetInstance ());
            calls.push_back (id);
        }
        std::vector<int>& calls;
        int id;
    };
    std::vector<int> calls;
    {
        // Constructing a process is enough to enrol it; nothing is passed to RegisterAll. The
        // inner scope ends both processes before the second call, which must leave the count at 2.
        Process first (calls, 1);
        Process second (calls, 2);
        MirelEF::AttributeUIRegistratorProcess::RegisterAll ();
        EXPECT_EQ (calls, (std::vector<int> { 1, 2 }));
    }
    // Processes that are gone are not called any more.
    MirelEF::AttributeUIRegistratorProcess::RegisterAll ();
    EXPECT_EQ (calls.size (), 2u);
}
