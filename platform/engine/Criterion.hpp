#pragma once
// Criteria: the nodes of a criterion expression. A criterion is a serialisable object that
// evaluates one element; composites join criteria by or (operator type 1) or and (2).
#include "base/Containers.hpp"
#include "base/Guid.hpp"
#include "base/Object.hpp"
#include "base/Ref.hpp"
#include "engine/Forward.hpp"
#include "model/CriteriaEnvironment.hpp"

namespace Property {
class PropertyQuery;
}

namespace MirelEF {

using Tavi::GSErrCode;
using Tavi::Int32;
using Tavi::UInt32;

// Renumbered attribute indices, by attribute type (the four-character codes of the
// attribute sets: 'PTBL' pens, 'MAT2' surfaces, 'LAYR' layers, ...).
class IAttributeNewIndexTable {
public:
    virtual ~IAttributeNewIndexTable ();
    // False when the index of that type keeps its number.
    virtual bool GetNewIndex (UInt32 attributeType, Int32 oldIndex, Int32& newIndex) const = 0;
};

class ICriterion : public Tavi::Object {
public:
    ~ICriterion () override;

    // A new copy; the caller owns it.
    virtual ICriterion* Clone () const = 0;

    // Whether the criterion can be stored in a file of the given host format version.
    virtual bool IsCompatibleWithVersion (UInt32 version) const;
    virtual bool IsUsableIn (CriteriaEnvironmentType type) const;
    // Whether the criterion may open a composite (element type criteria may).
    virtual bool CanBeFirst () const;
    // Whether the criterion is allowed while the list edits sub-elements of the class
    // `subElemEditMode` (the null GUID: not editing sub-elements).
    virtual bool IsSupportedSubElemEditMode (const Tavi::Guid& subElemEditMode) const;

    virtual bool Evaluate (const IElemDataGetter& elemData, const IEvaluationSettings& settings,
                           EvaluationResults* results) const = 0;

    // Follows renumbered attributes.
    virtual void Reindex (const IAttributeNewIndexTable& table, const Property::PropertyQuery& propertyQuery);
    // Adds the GUIDs of the attributes (and properties) the criterion reads.
    virtual void CollectUsedAttrs (Tavi::HashSet<Tavi::Guid>& attributeGuids) const;

    // An element named after the class, holding its class version and fields.
    virtual GSErrCode ReadXML (Tavi::XMLIChannel& ic, const IXMLIOServices& services) = 0;
    virtual GSErrCode WriteXML (Tavi::XMLOChannel& oc, const IXMLIOServices& services) const = 0;
    // False for criteria that must not be stored (they are left out when writing).
    virtual bool NeedToWrite () const;
    // Brings a criterion that was read up to date with the host (tools, ...).
    virtual void UpdateCriterion (const IUpdateServices& services);
};

class IAttributedCriterion : public ICriterion {
public:
    IAttributedCriterion* Clone () const override = 0;
    virtual const Tavi::Guid& GetAttributeGuid () const = 0;
    // The condition the criterion tests; null when it has none.
    virtual const ICondition* GetCondition () const = 0;

    void CollectUsedAttrs (Tavi::HashSet<Tavi::Guid>& attributeGuids) const override;
    // Not where the attribute's validator (when it has one) refuses the environment.
    bool IsUsableIn (CriteriaEnvironmentType type) const override;
};

// One item of a flattened composite: a leaf criterion and the operator type that joins it
// to the next leaf (0 after the last one).
using SubTreeItem = Tavi::Pair<const ICriterion*, Int32>;

class CompositeCriterion : public ICriterion {
public:
    enum OperatorType : Int32 { NoOperator = 0, Or = 1, And = 2 };

    static const Tavi::ClassInfo classInfo;

    // Any operator type other than 1 is taken as and.
    explicit CompositeCriterion (Int32 operatorType = And);
    CompositeCriterion (const CompositeCriterion& other);
    CompositeCriterion& operator= (const CompositeCriterion& other);
    ~CompositeCriterion () override;

    CompositeCriterion* Clone () const override;
    const Tavi::ClassInfo& GetClassInfo () const override { return classInfo; }

    // How strongly an operator type binds: and before or. Only the order is meaningful.
    static Int32 GetOperatorPrecedence (Int32 operatorType);

    Int32 GetOperatorType () const { return operatorType; }
    void SetOperatorType (Int32 type);

    // Takes ownership; a null criterion is ignored.
    void AddCriterion (Tavi::Owner<ICriterion> criterion);
    void AddCriterion (ICriterion* criterion) { AddCriterion (Tavi::Owner<ICriterion> (criterion)); }
    // Hands the criterion at the index back to the caller; null for an index out of range.
    Tavi::Owner<ICriterion> RemoveCriterion (Tavi::USize index);
    void Clear () { criteria.Clear (); }

    Tavi::USize GetSize () const { return criteria.GetSize (); }
    bool IsEmpty () const { return criteria.IsEmpty (); }
    const ICriterion* GetCriterion (Tavi::USize index) const;
    ICriterion* GetCriterion (Tavi::USize index);
    const Tavi::Array<Tavi::Owner<ICriterion>>& GetCriteria () const { return criteria; }

    // The leaves in order, each with the operator that follows it. A nested composite
    // contributes its own leaves; its last leaf is followed by this composite's operator
    // (or by whatever follows this composite when it is the last child).
    Tavi::Array<SubTreeItem> GetSubTreeItems () const;

    bool IsCompatibleWithVersion (UInt32 version) const override;
    bool IsUsableIn (CriteriaEnvironmentType type) const override;
    bool IsSupportedSubElemEditMode (const Tavi::Guid& subElemEditMode) const override;
    // Or: any child matches; and: every child matches. An empty or matches nothing, an empty
    // and everything.
    bool Evaluate (const IElemDataGetter& elemData, const IEvaluationSettings& settings,
                   EvaluationResults* results) const override;
    void Reindex (const IAttributeNewIndexTable& table, const Property::PropertyQuery& propertyQuery) override;
    void CollectUsedAttrs (Tavi::HashSet<Tavi::Guid>& attributeGuids) const override;
    void UpdateCriterion (const IUpdateServices& services) override;

    GSErrCode Read (Tavi::MemoryIChannel& ic) override;
    GSErrCode Write (Tavi::MemoryOChannel& oc) const override;
    GSErrCode ReadXML (Tavi::XMLIChannel& ic, const IXMLIOServices& services) override;
    GSErrCode WriteXML (Tavi::XMLOChannel& oc, const IXMLIOServices& services) const override;

    // Composites nest no deeper than this in what is read, so hostile input cannot exhaust
    // the stack.
    static constexpr Int32 MaxReadDepth = 128;

private:
    void AppendSubTreeItems (Tavi::Array<SubTreeItem>& items, Int32 followingOperator) const;

    Int32 operatorType = And;
    Tavi::Array<Tavi::Owner<ICriterion>> criteria;
};

// Writes a criterion of any registered class: its class GUID ("ClassGuid"), then its own
// element. Criteria that need not be written are left out by the callers.
GSErrCode WriteCriterionXML (Tavi::XMLOChannel& oc, const ICriterion& criterion, const IXMLIOServices& services);
// Reads what WriteCriterionXML wrote, re-creating the criterion through the class registry.
// An unknown class GUID gives Tavi::Error; on any failure result is left empty.
GSErrCode ReadCriterionXML (Tavi::XMLIChannel& ic, const IXMLIOServices& services, Tavi::Owner<ICriterion>& result);
// The same for conditions, used by criteria that hold one.
GSErrCode WriteConditionXML (Tavi::XMLOChannel& oc, const ICondition& condition);
GSErrCode ReadConditionXML (Tavi::XMLIChannel& ic, Tavi::Owner<ICondition>& result);
// Binary forms of the same, over the base library's dynamic objects.
GSErrCode WriteCriterion (Tavi::MemoryOChannel& oc, const ICriterion& criterion);
GSErrCode ReadCriterion (Tavi::MemoryIChannel& ic, Tavi::Owner<ICriterion>& result);
GSErrCode WriteCondition (Tavi::MemoryOChannel& oc, const ICondition& condition);
GSErrCode ReadCondition (Tavi::MemoryIChannel& ic, Tavi::Owner<ICondition>& result);

// Typed forms of the readers: Tavi::Error when the object read is of another class.
template <typename T>
GSErrCode ReadConditionXMLAs (Tavi::XMLIChannel& ic, Tavi::Owner<T>& result)
{
    Tavi::Owner<ICondition> condition;
    const GSErrCode err = ReadConditionXML (ic, condition);
    if (err != Tavi::NoError)
        return err;
    if (dynamic_cast<T*> (condition.get ()) == nullptr)
        return Tavi::Error;
    result.reset (static_cast<T*> (condition.release ()));
    return Tavi::NoError;
}
template <typename T>
GSErrCode ReadConditionAs (Tavi::MemoryIChannel& ic, Tavi::Owner<T>& result)
{
    Tavi::Owner<ICondition> condition;
    const GSErrCode err = ReadCondition (ic, condition);
    if (err != Tavi::NoError)
        return err;
    if (dynamic_cast<T*> (condition.get ()) == nullptr)
        return Tavi::Error;
    result.reset (static_cast<T*> (condition.release ()));
    return Tavi::NoError;
}

// Owner of a copy, for the Clone operations that hand out new objects.
template <typename T>
Tavi::Owner<T> CloneOwner (const T& object)
{
    return Tavi::Owner<T> (static_cast<T*> (object.Clone ()));
}

}  // namespace MirelEF
