#pragma once
// Enumerations of the filter engine that the element database and everything above it
// share: the kind of dialog that hosts the editor, the finer state it runs in, and the
// criteria operators.
#include "base/Types.hpp"

namespace MirelEF {

// The kind of host dialog or palette that hosts the editor. 0, 1 and 7 are pages the host
// builds itself (0 has sub-element edit modes); 2 visual override; 3 collision detection;
// 4 notification; 5 model comparison in 3D; 6 generation rules; 8 floor plan display override.
enum CriteriaEnvironmentType : Tavi::Int32 {
    CriteriaEnvironmentType0 = 0,
    CriteriaEnvironmentType1 = 1,
    VisualOverrideEnvironment = 2,
    CollisionDetectionEnvironment = 3,
    NotificationEnvironment = 4,
    ModelComparison3DEnvironment = 5,
    GenerationRulesEnvironment = 6,
    CriteriaEnvironmentType7 = 7,
    FloorPlanDisplayOverrideEnvironment = 8
};

// A finer context that also encodes the sub-element being edited; values 0 to 14.
enum CriteriaEnvironmentState : Tavi::Int32 {
    CriteriaEnvironmentState0 = 0,
    CriteriaEnvironmentState1 = 1,
    CriteriaEnvironmentState2 = 2,
    CurtainWallSubElemState = 3,
    StairSubElemState = 4,
    RailingSubElemState = 5,
    CriteriaEnvironmentState6 = 6,
    CriteriaEnvironmentState7 = 7,
    BeamSubElemState = 8,
    ColumnSubElemState = 9,
    CriteriaEnvironmentState10 = 10,
    CriteriaEnvironmentState11 = 11,
    CriteriaEnvironmentState12 = 12,
    CriteriaEnvironmentState13 = 13,
    OtherSubElemState = 14
};

// Operators of criteria rows; values up to 21 have operator texts.
enum CriteriaOperatorEnum : Tavi::Int32 {
    Equal = 0,
    NotEqual = 1,
    Less = 2,
    Greater = 3,
    LessOrEqual = 4,
    GreaterOrEqual = 5,
    Contains = 6,
    DoesNotContain = 7,
    BeginsWith = 8,
    EndsWith = 9,
    HasValue = 10,
    HasNoValue = 11,
    CriteriaOperator12 = 12,
    CriteriaOperator13 = 13,
    CriteriaOperator14 = 14,
    CriteriaOperator15 = 15,
    CriteriaOperator16 = 16,
    CriteriaOperator17 = 17,
    CriteriaOperator18 = 18,
    CriteriaOperator19 = 19,
    CriteriaOperator20 = 20,
    CriteriaOperator21 = 21
};

}  // namespace MirelEF
