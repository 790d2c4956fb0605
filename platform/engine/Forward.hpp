#pragma once
// Names of the filter engine that headers only point to.
#include "base/Containers.hpp"

namespace Tavi {
class XMLIChannel;
class XMLOChannel;
class MemoryIChannel;
class MemoryOChannel;
}  // namespace Tavi

namespace EDB {
class GeneralElem;
class ElemPartRef;
}  // namespace EDB

namespace MirelEF {

class ICondition;
class IStringCondition;
class IIntCondition;
class IRealCondition;
class IGuidCondition;
class IRefCondition;
class ICriterion;
class IAttributedCriterion;
class CompositeCriterion;
class CriterionExpression;
class IAttribute;
class AttributeRegistry;
class IEvaluationSettings;
class IElemDataGetter;
class IXMLIOServices;
class IUpdateServices;
class IAttributeNewIndexTable;
class PropertyCondition;
class PropertyCriterion;

// Sub-element results of an evaluation: the part and whether it matched.
using EvaluationResults = Tavi::Array<Tavi::Pair<EDB::ElemPartRef, bool>>;

}  // namespace MirelEF

namespace FindAndSelect {
class NamedExpression;
class NamedExpressionContainer;
class NamedExpressionContainerObserver;
}  // namespace FindAndSelect
