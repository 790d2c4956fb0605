/*
 * Translates the environment type into the state the criteria engine works with. Only
 * CriteriaEnvironmentType0 also looks at the sub-element edit mode; for the other types that mode
 * has no influence on the result.
 */
#include "CriteriaEnvironmentDescriptor.hpp"

#include "model/ElemClasses.hpp"

namespace CriteriaSetEditor {

using namespace MirelEF;

CriteriaEnvironmentState CriteriaEnvironmentDescriptor::GetCriteriaEnvironmentState () const
{
    switch (environmentType) {
        case CriteriaEnvironmentType0: {
            // The classes whose sub-elements have an edit mode of their own, in this order.
            const struct {
                const MirelElem::ClassInfo& classInfo;
                CriteriaEnvironmentState state;
            } subElemModes[] = {
                { MirelElem::CurtainWall::GetClassInfo (), CurtainWallSubElemState },
                { MirelElem::Stair::GetClassInfo (), StairSubElemState },
                { MirelElem::Railing::GetClassInfo (), RailingSubElemState },
                { MirelElem::Beam::GetClassInfo (), BeamSubElemState },
                { MirelElem::Column::GetClassInfo (), ColumnSubElemState },
            };
            // Each class has one row, so at most one can match. A Stair GUID fails the first row
            // and returns StairSubElemState from the second.
            for (const auto& mode : subElemModes) {
                if (subElemEditMode == mode.classInfo.GetClassGuid ())
                    return mode.state;
            }
            // No row matched: a null GUID means that no sub-element is being edited, while any
            // other GUID belongs to a class without a row.
            return subElemEditMode.IsNull () ? CriteriaEnvironmentState2 : OtherSubElemState;
        }
        case CriteriaEnvironmentType1: return CriteriaEnvironmentState0;
        case VisualOverrideEnvironment: return CriteriaEnvironmentState1;
        case CollisionDetectionEnvironment: return CriteriaEnvironmentState6;
        case NotificationEnvironment: return CriteriaEnvironmentState7;
        case ModelComparison3DEnvironment: return CriteriaEnvironmentState10;
        case GenerationRulesEnvironment: return CriteriaEnvironmentState11;
        case CriteriaEnvironmentType7: return CriteriaEnvironmentState12;
        case FloorPlanDisplayOverrideEnvironment: return CriteriaEnvironmentState13;
    }
    // Reached only for a type value without a case; it gives the same state as
    // CriteriaEnvironmentType0 outside sub-element editing.
    return CriteriaEnvironmentState2;
}

}  // namespace CriteriaSetEditor
