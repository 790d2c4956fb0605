#include "engine/Evaluation.hpp"

#include "engine/IOServices.hpp"

namespace MirelEF {

IElemDataGetter::~IElemDataGetter () = default;
IEvaluationSettings::~IEvaluationSettings () = default;
IXMLIOServices::~IXMLIOServices () = default;
IUpdateServices::~IUpdateServices () = default;

ElemDataGetter::ElemDataGetter (const EDB::ElemPartRef& part, const void*, bool, const void*)
    : keepAlive (part.GetElem ()), elem (part.GetElem ().Get ()), subGroupId (part.GetSubGroupId ())
{
}

}  // namespace MirelEF
