#pragma once
// Operator texts: the words a row shows for its operators. Each row owns a getter; the
// getters are stateless strategies, so a clone is simply a new object of the same kind.
#include "base/Ref.hpp"
#include "base/UniString.hpp"
#include "model/CriteriaEnvironment.hpp"

namespace Property {
class PropertyDefinition;
}

namespace CriteriaSetEditor {

class OperatorTextGetter {
public:
    virtual ~OperatorTextGetter ();
    virtual OperatorTextGetter* Clone () const = 0;
    // Throws the logic error "Unknown operator for this operatorTextGetter!" (-7003) for an
    // operator outside 0 to 21.
    virtual Tavi::UniString GetText (MirelEF::CriteriaOperatorEnum op) const = 0;
};

class DefaultOperatorTextGetter : public OperatorTextGetter {
public:
    OperatorTextGetter* Clone () const override;
    Tavi::UniString GetText (MirelEF::CriteriaOperatorEnum op) const override;
};

// Lengths read "equals", "shorter than", ... for operators 0 to 5.
class LengthOperatorTextGetter : public DefaultOperatorTextGetter {
public:
    OperatorTextGetter* Clone () const override;
    Tavi::UniString GetText (MirelEF::CriteriaOperatorEnum op) const override;
};

// Plain numbers use the comparison words for operators 0 and 1.
class NumberOperatorTextGetter : public DefaultOperatorTextGetter {
public:
    OperatorTextGetter* Clone () const override;
    Tavi::UniString GetText (MirelEF::CriteriaOperatorEnum op) const override;
};

Tavi::Owner<OperatorTextGetter> GetDefaultOperatorTextGetter ();
Tavi::Owner<OperatorTextGetter> GetLengthOperatorTextGetter ();
Tavi::Owner<OperatorTextGetter> GetNumberOperatorTextGetter ();

// Which getter a property's row uses, from the definition's collection, value and measure
// types. Empty when the combination has no operators of its own (or without a definition).
enum class OperatorTextGetterKind { None, Default, Length, Number };
OperatorTextGetterKind SelectOperatorTextGetterKind (Tavi::Int32 collectionType, Tavi::Int32 valueType, Tavi::Int32 measureType);
Tavi::Owner<OperatorTextGetter> CreateOperatorTextGetter (OperatorTextGetterKind kind);
Tavi::Owner<OperatorTextGetter> GetOperatorTextGetterForProperty (const Property::PropertyDefinition* definition);

}  // namespace CriteriaSetEditor
