/*
 * Gives each settings object its run id and binds an element data getter to the element of a part.
 */
#include "engine/Evaluation.hpp"

#include <atomic>

#include "engine/IOServices.hpp"

namespace MirelEF {

IElemDataGetter::~IElemDataGetter () = default;
IEvaluationSettings::~IEvaluationSettings () = default;

namespace {

Tavi::UInt64 NextRunId ()
{
    // Atomic, so settings made on several threads at once still get different ids.
    static std::atomic<Tavi::UInt64> next { 1 };
    return next.fetch_add (1);
}

}  // namespace

IEvaluationSettings::IEvaluationSettings () : runId (NextRunId ())
{
}

// A copy is another settings object: it gets its own run id.
IEvaluationSettings::IEvaluationSettings (const IEvaluationSettings&) : runId (NextRunId ())
{
}

IEvaluationSettings& IEvaluationSettings::operator= (const IEvaluationSettings&)
{
    // The object now stands for other settings, so what was cached under its old id must no longer
    // match.
    runId = NextRunId ();
    return *this;
}
IXMLIOServices::~IXMLIOServices () = default;
IUpdateServices::~IUpdateServices () = default;

// The counted reference keeps the raw pointer valid as long as the getter lives.
ElemDataGetter::ElemDataGetter (const EDB::ElemPartRef& part, const void*, bool, const void*)
    : keepAlive (part.GetElem ()), elem (part.GetElem ().Get ()), subGroupId (part.GetSubGroupId ())
{
}

}  // namespace MirelEF
