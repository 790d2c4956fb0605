/*
 * Answers yes-or-no questions about an element class by looking up its GUID among the built-in
 * classes and then checking its owner, kinship or traits. The small helpers hold the lookup and
 * its null checks, and the public tests pick a helper and a class or trait.
 * IsClassAllowedInSubElemEditMode combines these tests to decide what a given edit mode accepts.
 * No state is kept between calls.
 */
#include "engine/ElemClassification.hpp"

#include "model/ElemClasses.hpp"

namespace MirelEF {

using MirelElem::ClassInfo;
using Tavi::Guid;

namespace {

// Null means the class is not built in, and the helpers below turn that into false.
const ClassInfo* Find (const Guid& classGuid)
{
    return MirelElem::FindBuiltInClassInfo (classGuid);
}

// Looks at the direct owner and uses IsCompatibleWith on it, so the test is one of class kinship
// and not of equal GUIDs. A class without an owner fails.
bool IsOwnedBy (const Guid& classGuid, const ClassInfo& owner)
{
    const ClassInfo* info = Find (classGuid);
    return info != nullptr && info->GetOwnerClass () != nullptr && info->GetOwnerClass ()->IsCompatibleWith (owner);
}

bool IsOf (const Guid& classGuid, const ClassInfo& kind)
{
    const ClassInfo* info = Find (classGuid);
    return info != nullptr && info->IsCompatibleWith (kind);
}

// The trait of the class, or of its owner for a sub-element.
bool HasTraitOrOwnerTrait (const Guid& classGuid, MirelElem::ElemClassTrait trait)
{
    const ClassInfo* info = Find (classGuid);
    if (info == nullptr)
        return false;
    // The class's own trait settles the matter; the owner is asked when it is missing, so a part
    // without the trait still counts if its owner has it.
    if (info->HasTrait (trait))
        return true;
    return info->GetOwnerClass () != nullptr && info->GetOwnerClass ()->HasTrait (trait);
}

// The owner is deliberately left out: a sub-element does not inherit the room, floor plan or
// selection traits tested through this helper.
bool HasOwnTrait (const Guid& classGuid, MirelElem::ElemClassTrait trait)
{
    const ClassInfo* info = Find (classGuid);
    return info != nullptr && info->HasTrait (trait);
}

}  // namespace

bool IsSubElem (const Guid& classGuid)
{
    const ClassInfo* info = Find (classGuid);
    return info != nullptr && info->IsSubElem ();
}

bool IsCurtainWallSubElem (const Guid& classGuid)
{
    return IsOwnedBy (classGuid, MirelElem::CurtainWall::GetClassInfo ());
}

bool IsStairSubElem (const Guid& classGuid)
{
    return IsOwnedBy (classGuid, MirelElem::Stair::GetClassInfo ());
}

bool IsRailingSubElemUsedInCriteria (const Guid& classGuid)
{
    // Ownership alone is not enough: a railing part without RailingCriteriaTrait is rejected,
    // which also keeps it out of the railing edit mode below.
    return IsOwnedBy (classGuid, MirelElem::Railing::GetClassInfo ()) && HasOwnTrait (classGuid, MirelElem::RailingCriteriaTrait);
}

bool IsBeamSubElem (const Guid& classGuid)
{
    return IsOwnedBy (classGuid, MirelElem::Beam::GetClassInfo ());
}

bool IsColumnSubElem (const Guid& classGuid)
{
    return IsOwnedBy (classGuid, MirelElem::Column::GetClassInfo ());
}

bool IsBeam (const Guid& classGuid)
{
    return IsOf (classGuid, MirelElem::Beam::GetClassInfo ());
}

bool IsColumn (const Guid& classGuid)
{
    return IsOf (classGuid, MirelElem::Column::GetClassInfo ());
}

bool IsAny3DTool (const Guid& classGuid)
{
    return HasTraitOrOwnerTrait (classGuid, MirelElem::ModelElemTrait);
}

bool IsModelElem (const Guid& classGuid)
{
    return HasTraitOrOwnerTrait (classGuid, MirelElem::ModelElemTrait);
}

bool IsDrawingElem (const Guid& classGuid)
{
    return HasTraitOrOwnerTrait (classGuid, MirelElem::DrawingElemTrait);
}

bool IsRoomTool (const Guid& classGuid)
{
    return HasOwnTrait (classGuid, MirelElem::RoomToolTrait);
}

bool IsFloorPlanDisplayOverridableTool (const Guid& classGuid)
{
    return HasOwnTrait (classGuid, MirelElem::FloorPlanOverridableTrait);
}

bool IsSelectionTool (const Guid& classGuid)
{
    return HasOwnTrait (classGuid, MirelElem::SelectionToolTrait);
}

bool IsClassAllowedInSubElemEditMode (const Guid& classGuid, const Guid& subElemEditMode)
{
    // IsSubElem is false for an unknown class, so the null mode accepts such a class, while the
    // other modes reject it.
    if (subElemEditMode.IsNull ())
        return !IsSubElem (classGuid);
    if (subElemEditMode == MirelElem::CurtainWall::GetClassInfo ().GetClassGuid ())
        return IsCurtainWallSubElem (classGuid);
    if (subElemEditMode == MirelElem::Stair::GetClassInfo ().GetClassGuid ())
        return IsStairSubElem (classGuid);
    if (subElemEditMode == MirelElem::Railing::GetClassInfo ().GetClassGuid ())
        return IsRailingSubElemUsedInCriteria (classGuid);
    // Beam and column modes accept the whole element as well as its parts. The curtain wall, stair
    // and railing modes above accept parts alone.
    if (subElemEditMode == MirelElem::Beam::GetClassInfo ().GetClassGuid ())
        return IsBeamSubElem (classGuid) || IsBeam (classGuid);
    if (subElemEditMode == MirelElem::Column::GetClassInfo ().GetClassGuid ())
        return IsColumnSubElem (classGuid) || IsColumn (classGuid);
    // Other owner classes are handled generically, here by exact GUID of the direct owner. The
    // five modes above must be tested first, because their rules differ from this one.
    const ClassInfo* info = Find (classGuid);
    return info != nullptr && info->GetOwnerClass () != nullptr && info->GetOwnerClass ()->GetClassGuid () == subElemEditMode;
}

}  // namespace MirelEF
