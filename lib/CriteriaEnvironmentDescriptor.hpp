#pragma once
// In which context a criteria list runs: the kind of host dialog and the sub-element edit
// mode (the class GUID of the element whose sub-elements are edited; null when none).
#include "base/Guid.hpp"
#include "model/CriteriaEnvironment.hpp"

namespace CriteriaSetEditor {

class CriteriaEnvironmentDescriptor {
public:
    CriteriaEnvironmentDescriptor (MirelEF::CriteriaEnvironmentType environmentType, const Tavi::Guid& subElemEditMode)
        : environmentType (environmentType), subElemEditMode (subElemEditMode) {}

    MirelEF::CriteriaEnvironmentType GetCriteriaEnvironmentType () const { return environmentType; }
    const Tavi::Guid& GetSubElemEditMode () const { return subElemEditMode; }
    bool IsSubElemEditMode () const { return !subElemEditMode.IsNull (); }
    void SetSubElemEditMode (const Tavi::Guid& mode) { subElemEditMode = mode; }

    MirelEF::CriteriaEnvironmentState GetCriteriaEnvironmentState () const;

private:
    MirelEF::CriteriaEnvironmentType environmentType;
    Tavi::Guid subElemEditMode;
};

}  // namespace CriteriaSetEditor
