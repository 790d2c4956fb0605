#pragma once
// A criterion expression: one root composite criterion, evaluated against elements,
// stored as XML (element "CriterionExpression": class version, "HasCriterion", then the
// root as a dynamic criterion) or in binary form.
//
// NOTE: criteria keep what they look up (attributes, property definitions) between
// evaluations, so one expression is evaluated by one thread at a time; copies may be
// evaluated in parallel.
#include "engine/Criterion.hpp"
#include "engine/IOServices.hpp"

namespace MirelEF {

class CriterionExpression : public Tavi::Object {
public:
    static const Tavi::ClassInfo classInfo;

    CriterionExpression () = default;
    explicit CriterionExpression (Tavi::Owner<CompositeCriterion> root) : root (std::move (root)) {}
    CriterionExpression (const CriterionExpression& other);
    CriterionExpression& operator= (const CriterionExpression& other);
    ~CriterionExpression () override;

    // A new copy; the caller owns it.
    CriterionExpression* Clone () const { return new CriterionExpression (*this); }
    const Tavi::ClassInfo& GetClassInfo () const override { return classInfo; }

    // The root; null when the expression has none.
    const CompositeCriterion* GetCriterion () const { return root.get (); }
    CompositeCriterion* GetCriterion () { return root.get (); }
    // Takes ownership of the new root.
    void SetCriterion (Tavi::Owner<CompositeCriterion> newRoot) { root = std::move (newRoot); }
    void SetCriterion (CompositeCriterion* newRoot) { root.reset (newRoot); }
    Tavi::Owner<CompositeCriterion> ReleaseCriterion () { return std::move (root); }

    // An expression without a root matches nothing.
    bool Evaluate (const IElemDataGetter& elemData, const IEvaluationSettings& settings,
                   EvaluationResults* results = nullptr) const;
    bool IsUsableIn (CriteriaEnvironmentType type) const;
    bool IsCompatibleWithVersion (UInt32 version) const;
    bool IsSupportedSubElemEditMode (const Tavi::Guid& subElemEditMode) const;
    void Reindex (const IAttributeNewIndexTable& table, const Property::PropertyQuery& propertyQuery);
    Tavi::HashSet<Tavi::Guid> CollectUsedAttrs () const;

    // Reads into this expression; on failure it is left as it was. The criteria read are
    // brought up to date with the update services.
    GSErrCode ReadXML (Tavi::XMLIChannel& ic, const IXMLIOServices& ioServices, const IUpdateServices& updateServices);
    GSErrCode WriteXML (Tavi::XMLOChannel& oc, const IXMLIOServices& ioServices) const;

    GSErrCode Read (Tavi::MemoryIChannel& ic) override;
    GSErrCode Write (Tavi::MemoryOChannel& oc) const override;

private:
    Tavi::Owner<CompositeCriterion> root;
};

}  // namespace MirelEF
