/*
 * Implements the IFC callback interface with bodies that ignore their arguments. IsDummyInterface
 * answers true silently; the other queries pass their own name and line to ReportMisuse and then
 * return a fixed result: Tavi::Error for statuses, false for tests, and an empty or default-built
 * object for the rest. Output parameters are not written, so a caller has to look at the status
 * before it reads them. There is no state to set up, and no answer depends on an earlier call.
 */
#include "DummyIFCCriteriaCallbackSet.hpp"

#include <string>

namespace {

// Every call but IsDummyInterface is misuse: callers must test IsDummyInterface first.
void ReportMisuse (const char* operation, Tavi::Int32 line)
{
    // The name is joined at run time, for example "DummyIFCCriteriaCallbackSet::GetIFCType", so
    // operation must be a non-null, terminated string. The line comes in as a parameter because
    // __LINE__ expands where it is written: used here, it would give the same number for all
    // callers.
    Tavi::ReportAssertion ("DummyIFCCriteriaCallbackSet", std::string ("DummyIFCCriteriaCallbackSet::") + operation, line,
                           "This is a dummy implementation! This function should not be called!");
}

}  // namespace

namespace FindAndSelect {

// Defaulted here and not in the header, which makes the destructor the first virtual function with
// an out-of-line body. Compilers that follow the Itanium C++ ABI then emit the class's vtable with
// this source file only.
DummyIFCCriteriaCallbackSet::~DummyIFCCriteriaCallbackSet () = default;

bool DummyIFCCriteriaCallbackSet::IsDummyInterface () const
{
    // The one answer given without a report, since callers need it to decide whether the other
    // methods may be used.
    return true;
}

Tavi::GSErrCode DummyIFCCriteriaCallbackSet::GetIFCType (const EDB::GeneralElem&, IFCType&) const
{
    ReportMisuse ("GetIFCType", __LINE__);
    // The IFCType output keeps whatever the caller had in it.
    return Tavi::Error;
}

bool DummyIFCCriteriaCallbackSet::IsIFCTypeSubtypeOf (IFCType, IFCType) const
{
    ReportMisuse ("IsIFCTypeSubtypeOf", __LINE__);
    // Even a type compared with itself gets false here, although the interface counts equal types
    // as a match.
    return false;
}

Tavi::Array<IFCType> DummyIFCCriteriaCallbackSet::GetUsedIFCTypes () const
{
    ReportMisuse ("GetUsedIFCTypes", __LINE__);
    return {};
}

Tavi::Array<IFCType> DummyIFCCriteriaCallbackSet::GetAllIFCTypes () const
{
    ReportMisuse ("GetAllIFCTypes", __LINE__);
    return {};
}

bool DummyIFCCriteriaCallbackSet::GetChangeState () const
{
    ReportMisuse ("GetChangeState", __LINE__);
    // A caller that polls for changes is told that there are none.
    return false;
}

Tavi::GSErrCode DummyIFCCriteriaCallbackSet::GetIFCTypeProductTypeAndName (const EDB::GeneralElem&, IFCType&,
                                                                           Tavi::UniString&) const
{
    ReportMisuse ("GetIFCTypeProductTypeAndName", __LINE__);
    // Neither the type nor the name is filled in.
    return Tavi::Error;
}

bool DummyIFCCriteriaCallbackSet::IsIFCTypeProductCriteriaValidForElement (const EDB::GeneralElem&,
                                                                           const IFCTypeProductForIES&) const
{
    ReportMisuse ("IsIFCTypeProductCriteriaValidForElement", __LINE__);
    return false;
}

IFCTypeProductForIES DummyIFCCriteriaCallbackSet::GetIFCTypeProductFromDialog () const
{
    ReportMisuse ("GetIFCTypeProductFromDialog", __LINE__);
    // No dialog opens. The result has both type numbers 0 and an empty name, and there is no
    // status to tell it from a user's choice.
    return {};
}

bool DummyIFCCriteriaCallbackSet::IsIFCAssignmentCriteriaValidForElement (const EDB::GeneralElem&,
                                                                          const IFCAssignmentForIES&) const
{
    ReportMisuse ("IsIFCAssignmentCriteriaValidForElement", __LINE__);
    return false;
}

IFCAssignmentForIES DummyIFCCriteriaCallbackSet::GetIFCAssignmentFromDialog () const
{
    ReportMisuse ("GetIFCAssignmentFromDialog", __LINE__);
    // As with the type product, the caller gets type 0 and an empty name without any dialog.
    return {};
}

bool DummyIFCCriteriaCallbackSet::ElementHasIFCClassification (const EDB::GeneralElem&, const ClassificationReferenceForIES&,
                                                               PropertyAttributeForIES::OperatorType) const
{
    ReportMisuse ("ElementHasIFCClassification", __LINE__);
    // The operator is ignored, so negated tests such as IsNotEqual and DoesNotContain are false as
    // well.
    return false;
}

Tavi::Optional<ClassificationReferenceForIES> DummyIFCCriteriaCallbackSet::GetIFCClassificationOf (const EDB::GeneralElem&,
                                                                                                   const Tavi::UniString&) const
{
    ReportMisuse ("GetIFCClassificationOf", __LINE__);
    return {};
}

ClassificationReferenceForIES DummyIFCCriteriaCallbackSet::GetIFCClassificationFromDialog (const ClassificationReferenceForIES&) const
{
    ReportMisuse ("GetIFCClassificationFromDialog", __LINE__);
    // The reference passed in is not handed back: a caller that assigns this result over its
    // current reference replaces it with empty strings.
    return {};
}

bool DummyIFCCriteriaCallbackSet::ElementHasIFCPropertyWithValue (const EDB::GeneralElem&, const Tavi::UniString&,
                                                                  const Tavi::UniString&, const Tavi::UniString&, IFCType,
                                                                  PropertyAttributeForIES::OperatorType) const
{
    ReportMisuse ("ElementHasIFCPropertyWithValue", __LINE__);
    // False for HasNoValue too, so "has no value" does not hold for any element.
    return false;
}

bool DummyIFCCriteriaCallbackSet::ElementHasIFCAttributeWithValue (const EDB::GeneralElem&, const Tavi::UniString&,
                                                                   const Tavi::UniString&, IFCType,
                                                                   PropertyAttributeForIES::OperatorType) const
{
    ReportMisuse ("ElementHasIFCAttributeWithValue", __LINE__);
    return false;
}

Tavi::GSErrCode DummyIFCCriteriaCallbackSet::GetIFCPropertyValue (const EDB::GeneralElem&, const Tavi::UniString&,
                                                                  const Tavi::UniString&, IFCType, IFCPropertyValue&) const
{
    ReportMisuse ("GetIFCPropertyValue", __LINE__);
    // A default-built IFCPropertyValue passed in stays as it was: empty text, with value type
    // Text.
    return Tavi::Error;
}

Tavi::GSErrCode DummyIFCCriteriaCallbackSet::GetIFCAttributeValue (const EDB::GeneralElem&, const Tavi::UniString&, IFCType,
                                                                   Tavi::UniString&) const
{
    ReportMisuse ("GetIFCAttributeValue", __LINE__);
    return Tavi::Error;
}

Tavi::GSErrCode DummyIFCCriteriaCallbackSet::GetIFCPropertiesAndClassificationsFromDialog (
    Tavi::Array<PropertyAttributeForIES>&, Tavi::Array<ClassificationReferenceForIES>&) const
{
    ReportMisuse ("GetIFCPropertiesAndClassificationsFromDialog", __LINE__);
    // Both arrays are left alone, neither cleared nor extended.
    return Tavi::Error;
}

}  // namespace FindAndSelect
