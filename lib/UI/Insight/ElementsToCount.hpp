#pragma once
// The elements that live match counts run over, with the settings they are evaluated with.
// The host fills it (ICriteriaSetEditorEnvironment::GetElementsToCount); the counter keeps
// it until the host says the elements changed.
#include "base/Containers.hpp"
#include "base/Ref.hpp"
#include "engine/Evaluation.hpp"
#include "model/GeneralElem.hpp"

namespace CriteriaSetEditor {

struct ElementsToCount {
    Tavi::Array<Tavi::ConstRef<EDB::GeneralElem>> elements;
    // One state of the project (see IEvaluationSettings); null: nothing can be counted.
    Tavi::Owner<MirelEF::IEvaluationSettings> settings;
};

}  // namespace CriteriaSetEditor
