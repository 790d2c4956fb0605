#pragma once
// What an evaluation is given: the element (or the element part) being tested, and the
// settings of the evaluation (the context it runs in, the tool registry, the properties).
#include "base/Ref.hpp"
#include "engine/Forward.hpp"
#include "model/CriteriaEnvironment.hpp"
#include "model/ElemPartRef.hpp"
#include "model/GeneralElem.hpp"

namespace MirelElem {
class IToolRegistry;
}

namespace MirelEF {

class IElemDataGetter {
public:
    virtual ~IElemDataGetter ();

    // The element being tested; null when the reference holds no element.
    virtual const EDB::GeneralElem* GetElem () const = 0;
    // The sub-group of the element being tested; EDB::NoSubGroupId for the whole element.
    virtual Tavi::Int32 GetSubGroupId () const = 0;
};

// The element data getter over one element or element part. The renovation status filter
// and the phasing cache of the host are not modelled; the arguments are accepted so that
// callers read as the host's do.
class ElemDataGetter : public IElemDataGetter {
public:
    explicit ElemDataGetter (const EDB::ElemPartRef& part, const void* renovationFilter = nullptr, bool flag = false,
                             const void* phasingCache = nullptr);
    // Over an element that outlives the getter; no reference is counted.
    explicit ElemDataGetter (const EDB::GeneralElem& elem, Tavi::Int32 subGroupId = EDB::NoSubGroupId)
        : elem (&elem), subGroupId (subGroupId) {}

    const EDB::GeneralElem* GetElem () const override { return elem; }
    Tavi::Int32 GetSubGroupId () const override { return subGroupId; }

private:
    Tavi::ConstRef<EDB::GeneralElem> keepAlive;
    const EDB::GeneralElem* elem = nullptr;
    Tavi::Int32 subGroupId = EDB::NoSubGroupId;
};

class IEvaluationSettings {
public:
    virtual ~IEvaluationSettings ();

    virtual CriteriaEnvironmentType GetEnvironmentType () const = 0;
    // Null when the evaluation runs without one (element classes then come from the
    // built-in classes).
    virtual const MirelElem::IToolRegistry* GetToolRegistry () const = 0;
};

}  // namespace MirelEF
