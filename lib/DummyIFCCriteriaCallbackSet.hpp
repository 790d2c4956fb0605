/*
 * Declares a concrete class that overrides each pure virtual of ICriteriaIFCCallbackInterface, so
 * an instance can be passed wherever the interface is expected. Callers go through the base class
 * and ask IsDummyInterface first; the remaining methods exist to complete the type. A new pure
 * virtual in the interface makes this class abstract until it is overridden here too, and override
 * lets the compiler reject a signature that no longer matches. The using declaration at the end
 * also makes the class reachable by its plain name.
 */
#pragma once
// The IFC callback of hosts without IFC support: it says that it is a dummy, and every
// other call reports misuse and answers "nothing", so IFC criteria never match.
#include "ICriteriaIFCCallbackInterface.hpp"

namespace FindAndSelect {

// Has no data members, so all instances behave alike and copies are interchangeable.
class DummyIFCCriteriaCallbackSet : public ICriteriaIFCCallbackInterface {
public:
    // Has to be spelled out: the copy constructor declared below suppresses the implicit default
    // constructor.
    DummyIFCCriteriaCallbackSet () = default;
    DummyIFCCriteriaCallbackSet (const DummyIFCCriteriaCallbackSet&) = default;
    ~DummyIFCCriteriaCallbackSet () override;

    bool IsDummyInterface () const override;

    Tavi::GSErrCode GetIFCType (const EDB::GeneralElem& elem, IFCType& ifcType) const override;
    // Both parameters have the same type, so swapped arguments compile without a warning; the
    // element's type comes first.
    bool IsIFCTypeSubtypeOf (IFCType elemType, IFCType criterionType) const override;
    Tavi::Array<IFCType> GetUsedIFCTypes () const override;
    Tavi::Array<IFCType> GetAllIFCTypes () const override;
    bool GetChangeState () const override;

    Tavi::GSErrCode GetIFCTypeProductTypeAndName (const EDB::GeneralElem& elem, IFCType& ifcType,
                                                  Tavi::UniString& name) const override;
    bool IsIFCTypeProductCriteriaValidForElement (const EDB::GeneralElem& elem,
                                                  const IFCTypeProductForIES& typeProduct) const override;
    IFCTypeProductForIES GetIFCTypeProductFromDialog () const override;

    bool IsIFCAssignmentCriteriaValidForElement (const EDB::GeneralElem& elem,
                                                 const IFCAssignmentForIES& assignment) const override;
    IFCAssignmentForIES GetIFCAssignmentFromDialog () const override;

    bool ElementHasIFCClassification (const EDB::GeneralElem& elem, const ClassificationReferenceForIES& reference,
                                      PropertyAttributeForIES::OperatorType operatorType) const override;
    Tavi::Optional<ClassificationReferenceForIES> GetIFCClassificationOf (const EDB::GeneralElem& elem,
                                                                          const Tavi::UniString& classificationName) const override;
    ClassificationReferenceForIES GetIFCClassificationFromDialog (const ClassificationReferenceForIES& current) const override;

    // The order is value, property name, set name. All three are strings, so the compiler does not
    // notice a mix-up.
    bool ElementHasIFCPropertyWithValue (const EDB::GeneralElem& elem, const Tavi::UniString& value,
                                         const Tavi::UniString& propertyName, const Tavi::UniString& propertySetName,
                                         IFCType ifcType, PropertyAttributeForIES::OperatorType operatorType) const override;
    bool ElementHasIFCAttributeWithValue (const EDB::GeneralElem& elem, const Tavi::UniString& value,
                                          const Tavi::UniString& attributeName, IFCType ifcType,
                                          PropertyAttributeForIES::OperatorType operatorType) const override;
    // Here the property set name comes before the property name, the reverse of
    // ElementHasIFCPropertyWithValue.
    Tavi::GSErrCode GetIFCPropertyValue (const EDB::GeneralElem& elem, const Tavi::UniString& propertySetName,
                                         const Tavi::UniString& propertyName, IFCType ifcType,
                                         IFCPropertyValue& value) const override;
    Tavi::GSErrCode GetIFCAttributeValue (const EDB::GeneralElem& elem, const Tavi::UniString& attributeName,
                                          IFCType ifcType, Tavi::UniString& value) const override;

    Tavi::GSErrCode GetIFCPropertiesAndClassificationsFromDialog (
        Tavi::Array<PropertyAttributeForIES>& properties,
        Tavi::Array<ClassificationReferenceForIES>& classifications) const override;
};

}  // namespace FindAndSelect

using FindAndSelect::DummyIFCCriteriaCallbackSet;
