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
namespace ADB {
class AttributeSet;
}
namespace EDB {
class FloorStructure;
}
namespace Property {
class PropertyDefinitionSet;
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

// What property values are computed with: the project's own definitions (besides the
// built-in ones), its attribute set and its stories. Any of them may be missing.
struct PropertyEvaluationEnvironment {
    const Property::PropertyDefinitionSet* definitions = nullptr;
    const ADB::AttributeSet* attributes = nullptr;
    const EDB::FloorStructure* floors = nullptr;
};

// Settings of one evaluation run. Criteria may cache what they look up for a run (property
// definitions, for instance) by the run's id, so a settings object stands for one state of
// the project: make a new one after the project changed.
class IEvaluationSettings {
public:
    IEvaluationSettings ();
    IEvaluationSettings (const IEvaluationSettings&);
    IEvaluationSettings& operator= (const IEvaluationSettings&);
    virtual ~IEvaluationSettings ();

    virtual CriteriaEnvironmentType GetEnvironmentType () const = 0;
    // Null when the evaluation runs without one (element classes then come from the
    // built-in classes).
    virtual const MirelElem::IToolRegistry* GetToolRegistry () const = 0;
    virtual PropertyEvaluationEnvironment GetPropertyEvaluationEnvironment () const = 0;

    // Unique for every settings object made in the process.
    Tavi::UInt64 GetRunId () const { return runId; }

private:
    Tavi::UInt64 runId;
};

// Settings from plain values.
class EvaluationSettings : public IEvaluationSettings {
public:
    explicit EvaluationSettings (CriteriaEnvironmentType type = CriteriaEnvironmentType0,
                                 const MirelElem::IToolRegistry* toolRegistry = nullptr,
                                 const PropertyEvaluationEnvironment& properties = {})
        : type (type), toolRegistry (toolRegistry), properties (properties) {}

    CriteriaEnvironmentType GetEnvironmentType () const override { return type; }
    const MirelElem::IToolRegistry* GetToolRegistry () const override { return toolRegistry; }
    PropertyEvaluationEnvironment GetPropertyEvaluationEnvironment () const override { return properties; }

private:
    CriteriaEnvironmentType type;
    const MirelElem::IToolRegistry* toolRegistry;
    PropertyEvaluationEnvironment properties;
};

}  // namespace MirelEF
