/*
 * Evaluates and stores the search criteria that ask about an element's IFC data. The attribute
 * classes cast the condition to the kind they handle and put the question to the host's IFC
 * callback, which is reached through the environment and may be absent. The criterion classes pair
 * an attribute GUID with a condition and read and write that pair in binary and XML, bringing
 * older layouts up to date while reading. Reads work on local values, which reach the criterion
 * only on success. The criterion classes enter the class registry when the module loads.
 */
#include "CommonAttributes.hpp"

#include "CriteriaSetEditorEnvironment.hpp"
#include "base/Assertions.hpp"
#include "base/ClassRegistry.hpp"
#include "base/MemoryChannel.hpp"
#include "base/XMLChannel.hpp"
#include "engine/AttributeGuids.hpp"
#include "model/ElemPartRef.hpp"
#include "toolkit/Units.hpp"

using Tavi::ClassVersion;
using Tavi::GSErrCode;
using Tavi::Guid;
using Tavi::Int32;
using Tavi::NoError;
using Tavi::Owner;
using Tavi::UniString;

namespace FindAndSelect {

// The major version has to agree with the branch in Read and ReadXML that takes the current
// layout: 3 for this class, 2 for the three below. A new layout needs a higher number here and a
// branch that still reads the previous one.
const Tavi::ClassInfo IFCPropertyCriterion::classInfo ("IFCPropertyCriterion", "{428EC378-2945-4ff3-9050-9C0C8EB5DD3C}",
                                                       ClassVersion (3, 0));
const Tavi::ClassInfo IFCClassificationCriterion::classInfo ("IFCClassificationCriterion",
                                                             "{3B82E8FE-90A0-4f6f-8883-6F886F72E080}", ClassVersion (2, 0));
const Tavi::ClassInfo IFCAssignmentCriterion::classInfo ("IFCAssignmentCriterion", "{1154986d-2c7c-4d84-b820-f3250c3001c3}",
                                                         ClassVersion (2, 0));
const Tavi::ClassInfo IFCTypeProductCriterion::classInfo ("IFCTypeProductCriterion", "{8ffef67e-d310-4ace-b85c-eb9fab28c7e2}",
                                                          ClassVersion (2, 0));

namespace {

// Null stands for a part without an element; the SetupCondition methods that use it then give up
// and return false.
const EDB::GeneralElem* ElemOf (const EDB::ElemPartRef& part)
{
    return part.HasElem () ? part.GetElem ().Get () : nullptr;
}

// What the first property criteria kept beside their condition; later versions keep it in
// the condition itself.
struct OldPropertyFields {
    // The enums are held as Int32 because that is how they are read from the stream; ApplyTo
    // converts them.
    Int32 contentType = IFCPropertyCondition::IFCProperty;
    UniString propertyName;
    UniString propertySetName;
    Int32 ifcType = IFCUndefinedType;
    Int32 valueType = IFCPropertyCondition::Text;

    void ApplyTo (MirelEF::IStringCondition* condition) const
    {
        // A condition of another class has no place for these fields, so they are dropped. Casting
        // a null pointer gives null too, so a missing condition ends here as well.
        IFCPropertyCondition* property = dynamic_cast<IFCPropertyCondition*> (condition);
        if (property == nullptr)
            return;
        property->SetContentType (IFCPropertyCondition::ContentType (contentType));
        property->SetPropertyName (propertyName);
        property->SetPropertySetName (propertySetName);
        property->SetIFCType (IFCType (ifcType));
        property->SetValueType (IFCPropertyCondition::ValueType (valueType));
    }
};

void ApplyClassificationName (MirelEF::IStringCondition* condition, const UniString& name)
{
    IFCClassificationCondition* classification = dynamic_cast<IFCClassificationCondition*> (condition);
    if (classification == nullptr)
        return;
    // Works on a copy of the reference and sets it back whole, so its other members keep the
    // values that were read with the condition.
    ClassificationReferenceForIES reference = classification->GetClassification ();
    reference.ClassificationName = name;
    classification->SetClassification (reference);
}

// Reads named children in order, stopping at the first failure.
class XMLReader {
public:
    explicit XMLReader (Tavi::XMLIChannel& ic) : ic (ic) {}

    template <typename T>
    XMLReader& operator() (const char* name, T& value)
    {
        // After a failure the rest of the chain does nothing: value keeps what it held, and
        // GetStatus reports the first error instead of a later one caused by it.
        if (status == NoError)
            status = ic.Read (name, value);
        return *this;
    }
    XMLReader& Condition (Owner<MirelEF::IStringCondition>& condition)
    {
        // Follows the same rule as the named children, so a condition is not looked for once an
        // earlier child has failed.
        if (status == NoError)
            status = MirelEF::ReadConditionXMLAs<MirelEF::IStringCondition> (ic, condition);
        return *this;
    }
    XMLReader& AttributedPart (Guid& attributeGuid)
    {
        if (status == NoError)
            status = MirelEF::ReadAttributedCriterionPartXML (ic, attributeGuid);
        return *this;
    }
    GSErrCode GetStatus () const { return status; }

private:
    Tavi::XMLIChannel& ic;
    GSErrCode status = NoError;
};

// The frame of a criterion, of any version; read says what the version holds and returns
// its status (a version it does not know reads nothing). The criterion takes what was read
// only when everything succeeded.
template <typename Read>
GSErrCode ReadCriterionFrame (Tavi::MemoryIChannel& ic, const Tavi::ClassInfo& info, Read read)
{
    // Accepting any version leaves the choice of layout to read. With a stricter policy the
    // old-version branches of the criteria could not be reached.
    Tavi::IFrame frame (ic, info, Tavi::MemoryIChannel::VersionPolicy::AcceptAnyVersion);
    if (frame.GetStatus () != NoError)
        return frame.GetStatus ();
    GSErrCode err = read (frame.GetVersion ());
    // The frame is ended even when read failed. The error from reading takes precedence, and End's
    // status counts only if reading went well. For an unknown version read returns NoError, so the
    // outcome is whatever End reports.
    const GSErrCode end = frame.End ();
    return err != NoError ? err : end;
}

template <typename Read>
GSErrCode ReadCriterionElement (Tavi::XMLIChannel& ic, const Tavi::ClassInfo& info, Read read)
{
    Tavi::XMLITag tag (ic, info.GetName ());
    if (tag.GetStatus () != NoError)
        return tag.GetStatus ();
    ClassVersion version;
    // The version is read before anything else in the element because it decides which children
    // read will ask for.
    GSErrCode err = ic.ReadVersion (version);
    if (err == NoError)
        err = read (version);
    // As with the binary frame, the tag is closed on the failure path too, and the earlier error
    // is the one returned.
    const GSErrCode end = tag.End ();
    return err != NoError ? err : end;
}

// A condition stored as a dynamic object. One whose class this build cannot create (or
// whose version it cannot read) is the library's refusal.
GSErrCode ReadStringCondition (Tavi::MemoryIChannel& ic, Owner<MirelEF::IStringCondition>& condition)
{
    // ErrVersion becomes the general Error only while the channel itself is still sound. If the
    // channel has failed as well, ErrVersion is passed on unchanged, as is any other code.
    const GSErrCode err = MirelEF::ReadConditionAs<MirelEF::IStringCondition> (ic, condition);
    return err == Tavi::ErrVersion && ic.GetStatus () == NoError ? Tavi::Error : err;
}

// Current forms: the attributed part, then the condition as a dynamic object.
GSErrCode ReadCurrentBinary (Tavi::MemoryIChannel& ic, Guid& attributeGuid, Owner<MirelEF::IStringCondition>& condition)
{
    // The order is the stored order: the condition can be found only after the attributed part has
    // been consumed.
    GSErrCode err = MirelEF::ReadAttributedCriterionPart (ic, attributeGuid);
    if (err == NoError)
        err = ReadStringCondition (ic, condition);
    return err;
}

// Runs read into a fresh attribute GUID and condition; the criterion takes them only when
// the read succeeded with a condition, so a refused one is left as it was.
template <typename Read>
GSErrCode ReadInto (Guid& attributeGuid, Owner<MirelEF::IStringCondition>& condition, Read read)
{
    // Both results have to be right before anything is handed over. A read may return NoError and
    // still bring no condition: a binary property criterion of major version 4 does so, and then
    // the old GUID and condition stay while the caller sees NoError. Callers therefore cannot take
    // NoError as proof that the criterion changed.
    Guid guid;
    Owner<MirelEF::IStringCondition> newCondition;
    const GSErrCode err = read (guid, newCondition);
    if (err == NoError && newCondition != nullptr) {
        attributeGuid = guid;
        condition = std::move (newCondition);
    }
    return err;
}

bool IsUsableOutsideCollisionDetection (MirelEF::CriteriaEnvironmentType type)
{
    // Shared by the IsUsableIn methods of the four criteria, so a change here affects them all.
    return type != MirelEF::CollisionDetectionEnvironment;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Attributes

const ICriteriaIFCCallbackInterface* IFCAttributeEnvironment::GetIFCCallback () const
{
    // Null when there is no environment; the attribute methods below that use the callback answer
    // false in that case.
    return environment != nullptr ? environment->GetIFCCallbackInterface () : nullptr;
}

IFCPropertyAttribute::~IFCPropertyAttribute () = default;
IFCClassificationAttribute::~IFCClassificationAttribute () = default;
IFCAssignmentAttribute::~IFCAssignmentAttribute () = default;
IFCTypeProductAttribute::~IFCTypeProductAttribute () = default;
IFCTypeAttribute::~IFCTypeAttribute () = default;

bool IFCPropertyAttribute::Matches (const EDB::GeneralElem& elem, const MirelEF::IStringCondition& condition,
                                    const MirelEF::IEvaluationSettings&, MirelEF::EvaluationResults*) const
{
    // Two things can rule out an answer: a condition of another class, or a host without a
    // callback. Both count as no match, whatever operator the condition holds.
    const IFCPropertyCondition* property = dynamic_cast<const IFCPropertyCondition*> (&condition);
    const ICriteriaIFCCallbackInterface* callback = GetIFCCallback ();
    if (property == nullptr || callback == nullptr)
        return false;
    // The condition has its own operator type; the callback takes another enum, so it is converted
    // once for both branches.
    const PropertyAttributeForIES::OperatorType op = IFCPropertyCondition::ConvertOperator (property->GetType ());
    // An attribute is found by name and IFC type, while a property also needs the name of its
    // property set. A content type that is neither of the two leaves the switch and matches
    // nothing.
    switch (property->GetContentType ()) {
        case IFCPropertyCondition::IFCAttribute:
            return callback->ElementHasIFCAttributeWithValue (elem, property->GetValue (), property->GetPropertyName (),
                                                              property->GetIFCType (), op);
        case IFCPropertyCondition::IFCProperty:
            return callback->ElementHasIFCPropertyWithValue (elem, property->GetValue (), property->GetPropertyName (),
                                                             property->GetPropertySetName (), property->GetIFCType (), op);
    }
    return false;
}

// Takes a value from a sample element. What to look up comes from the condition itself, so its
// content type, names and IFC type have to be set before this call; the element supplies only the
// text that is passed to Setup.
bool IFCPropertyAttribute::SetupCondition (const EDB::ElemPartRef& part, MirelEF::IStringCondition& condition,
                                           const MirelEF::IEvaluationSettings&) const
{
    IFCPropertyCondition* property = dynamic_cast<IFCPropertyCondition*> (&condition);
    const ICriteriaIFCCallbackInterface* callback = GetIFCCallback ();
    const EDB::GeneralElem* elem = ElemOf (part);
    if (property == nullptr || callback == nullptr || elem == nullptr)
        return false;

    UniString text;
    if (property->GetContentType () == IFCPropertyCondition::IFCAttribute) {
        // An attribute the element lacks leaves the text empty, which says all.
        callback->GetIFCAttributeValue (*elem, property->GetPropertyName (), property->GetIFCType (), text);
    } else if (property->GetContentType () == IFCPropertyCondition::IFCProperty) {
        IFCPropertyValue value;
        // The property set name comes before the property name here, the reverse of
        // ElementHasIFCPropertyWithValue in Matches. Both are strings, so the compiler would not
        // notice a swap.
        callback->GetIFCPropertyValue (*elem, property->GetPropertySetName (), property->GetPropertyName (),
                                       property->GetIFCType (), value);
        // Setup takes text, so numbers are converted first: an integer 12 becomes "12". A real
        // goes through the toolkit's number formatting, and what is neither integer nor real is
        // taken as a string.
        if (value.Is<Int32> ())
            text = UniString::Printf ("%d", value.Get<Int32> ());
        else if (value.Is<double> ())
            text = DG::NumberToText (value.Get<double> (), DG::RealKind);
        else
            text = value.Get<UniString> ();
    }
    // An empty value and a missing one are treated alike. Returning before Setup leaves the
    // condition with the value it had.
    if (text.IsEmpty ())
        return false;
    property->Setup (text);
    return true;
}

bool IFCClassificationAttribute::Matches (const EDB::GeneralElem& elem, const MirelEF::IStringCondition& condition,
                                          const MirelEF::IEvaluationSettings&, MirelEF::EvaluationResults*) const
{
    const IFCClassificationCondition* classification = dynamic_cast<const IFCClassificationCondition*> (&condition);
    const ICriteriaIFCCallbackInterface* callback = GetIFCCallback ();
    if (classification == nullptr || callback == nullptr)
        return false;
    // The comparison is left to the callback, operator included. Nothing is negated on this side,
    // so a "false" from a host without IFC support stays no match, and the fallback test that
    // assignments need is not needed here.
    return callback->ElementHasIFCClassification (elem, classification->GetClassification (),
                                                  IFCClassificationCondition::ConvertOperator (classification->GetType ()));
}

bool IFCClassificationAttribute::SetupCondition (const EDB::ElemPartRef& part, MirelEF::IStringCondition& condition,
                                                 const MirelEF::IEvaluationSettings&) const
{
    IFCClassificationCondition* classification = dynamic_cast<IFCClassificationCondition*> (&condition);
    const ICriteriaIFCCallbackInterface* callback = GetIFCCallback ();
    const EDB::GeneralElem* elem = ElemOf (part);
    if (classification == nullptr || callback == nullptr || elem == nullptr)
        return false;
    // The classification name already in the condition selects which of the element's
    // classifications is asked for, so it has to be filled in beforehand.
    const Tavi::Optional<ClassificationReferenceForIES> reference =
        callback->GetIFCClassificationOf (*elem, classification->GetClassification ().ClassificationName);
    // With no such classification on the element there is nothing to copy, and the condition stays
    // as it was.
    if (!reference.has_value ())
        return false;
    classification->Setup (*reference);
    return true;
}

bool IFCAssignmentAttribute::Matches (const EDB::GeneralElem& elem, const MirelEF::IStringCondition& condition,
                                      const MirelEF::IEvaluationSettings&, MirelEF::EvaluationResults*) const
{
    const IFCAssignmentCondition* assignment = dynamic_cast<const IFCAssignmentCondition*> (&condition);
    const ICriteriaIFCCallbackInterface* callback = GetIFCCallback ();
    if (assignment == nullptr || callback == nullptr)
        return false;
    const bool valid = callback->IsIFCAssignmentCriteriaValidForElement (elem, assignment->GetIFCAssignment ());
    // NOTE: the fallback's "false" means "unknown", not "not assigned"; negating it would
    // let a negated criterion match every element of a host without IFC support.
    if (callback->IsDummyInterface ())
        return false;
    // The comparison doubles as negation. With HasAssignment the result is valid itself; with the
    // other type it is the opposite, so an element without the assignment (valid false) gives
    // false == false and matches.
    return (assignment->GetType () == IFCAssignmentCondition::HasAssignment) == valid;
}

bool IFCAssignmentAttribute::SetupCondition (const EDB::ElemPartRef&, MirelEF::IStringCondition&,
                                             const MirelEF::IEvaluationSettings&) const
{
    // No assignment is taken over from a sample element; the condition is left alone and the
    // caller is told that nothing was set up.
    return false;
}

bool IFCTypeProductAttribute::Matches (const EDB::GeneralElem& elem, const MirelEF::IStringCondition& condition,
                                       const MirelEF::IEvaluationSettings&, MirelEF::EvaluationResults*) const
{
    const IFCTypeProductCondition* typeProduct = dynamic_cast<const IFCTypeProductCondition*> (&condition);
    const ICriteriaIFCCallbackInterface* callback = GetIFCCallback ();
    if (typeProduct == nullptr || callback == nullptr)
        return false;
    const bool valid = callback->IsIFCTypeProductCriteriaValidForElement (elem, typeProduct->GetIFCTypeProduct ());
    if (callback->IsDummyInterface ())   // see IFCAssignmentAttribute::Matches
        return false;
    // Works as for assignments: HasTypeProduct returns valid, the other type its opposite. The
    // fallback test has to stay above this line, since afterwards an unknown answer could no
    // longer be told from a real "false".
    return (typeProduct->GetType () == IFCTypeProductCondition::HasTypeProduct) == valid;
}

bool IFCTypeProductAttribute::SetupCondition (const EDB::ElemPartRef& part, MirelEF::IStringCondition& condition,
                                              const MirelEF::IEvaluationSettings&) const
{
    IFCTypeProductCondition* typeProduct = dynamic_cast<IFCTypeProductCondition*> (&condition);
    const ICriteriaIFCCallbackInterface* callback = GetIFCCallback ();
    const EDB::GeneralElem* elem = ElemOf (part);
    if (typeProduct == nullptr || callback == nullptr || elem == nullptr)
        return false;
    IFCType specificType = IFCUndefinedType;
    UniString name;
    // Returning false does not mean untouched here: when the element has no type product to offer,
    // the condition's type is still set to HasTypeProduct, while its stored type product is not
    // replaced.
    if (callback->GetIFCTypeProductTypeAndName (*elem, specificType, name) != NoError) {
        typeProduct->SetType (IFCTypeProductCondition::HasTypeProduct);
        return false;
    }
    // Type 2: this specific type product, by its type and name.
    typeProduct->SetIFCTypeProduct (IFCTypeProductForIES { 2, specificType, name });
    // On this path SetType is not called, so whether the condition asks for having or lacking the
    // type product stays as the caller had it.
    return true;
}

bool IFCTypeAttribute::Matches (const EDB::GeneralElem& elem, const MirelEF::IntCondition& condition,
                                const MirelEF::IEvaluationSettings&, MirelEF::EvaluationResults*) const
{
    const ICriteriaIFCCallbackInterface* callback = GetIFCCallback ();
    if (callback == nullptr)
        return false;
    // An element whose IFC type cannot be told matches neither way. Without the early return it
    // would count as "not a subtype" and match NotEqual conditions.
    IFCType elemType = IFCUndefinedType;
    if (callback->GetIFCType (elem, elemType) != NoError)
        return false;
    // The test is for a subtype, not for equal numbers. If the condition names IfcWall and the
    // callback reports the element's IfcWallStandardCase as its subtype, the element matches, and
    // with NotEqual it does not. Operation types other than NotEqual are all treated as the plain
    // test.
    const bool isSubtype = callback->IsIFCTypeSubtypeOf (elemType, IFCType (condition.GetValue ()));
    return condition.GetOperationType () == MirelEF::IntCondition::NotEqual ? !isSubtype : isSubtype;
}

// The condition's value is an IFC type, not an index into the project's attributes, so a new index
// table has nothing to change in it.
void IFCTypeAttribute::Reindex (MirelEF::IntCondition&, const MirelEF::IAttributeNewIndexTable&) const {}

bool IFCTypeAttribute::SetupCondition (const EDB::ElemPartRef& part, MirelEF::IntCondition& condition,
                                       const MirelEF::IEvaluationSettings&) const
{
    // An IntCondition is passed in directly, so no cast is needed here; only the callback and the
    // element can be missing.
    const ICriteriaIFCCallbackInterface* callback = GetIFCCallback ();
    const EDB::GeneralElem* elem = ElemOf (part);
    if (callback == nullptr || elem == nullptr)
        return false;
    static const char* const function = "FindAndSelect::IFCTypeAttribute::SetupCondition";
    const MirelElem::ElemType& elemType = elem->GetElemType ();
    IFCType ifcType = IFCUndefinedType;
    // The two assertions in this method check one rule from both sides: the callback can tell the
    // IFC type exactly for registered element types. They report a mismatch and do not change the
    // result that follows.
    if (callback->GetIFCType (*elem, ifcType) != NoError) {
        // Only element types without IFC support may fail to tell their IFC type.
        if (IsElemTypeRegistered (elemType))
            Tavi::ReportAssertion ("CommonAttributes", function, __LINE__, "!IsElemTypeRegistered (elemType)");
        return false;
    }
    // The call can succeed and still leave the type undefined. That is no value to search for, so
    // the condition is not changed, and no assertion is reported.
    if (ifcType == IFCUndefinedType)
        return false;
    if (!IsElemTypeRegistered (elemType))
        Tavi::ReportAssertion ("CommonAttributes", function, __LINE__, "IsElemTypeRegistered (elemType)");
    // Only the value is replaced; an Equal or NotEqual chosen earlier stays in force.
    condition.SetValue (ifcType);
    return true;
}

// ---------------------------------------------------------------------------------------
// IFCPropertyCriterion

IFCPropertyCriterion::IFCPropertyCriterion (const IFCPropertyCondition& condition)
    : ConditionedCriterion (condition, MirelEF::IFCPropertyGuid)
{
}

GSErrCode IFCPropertyCriterion::Write (Tavi::MemoryOChannel& oc) const
{
    // classInfo carries version 3, so saving a criterion that was read from version 1 or 2 stores
    // it in the current form.
    return WriteForm (oc, classInfo);
}

GSErrCode IFCPropertyCriterion::Read (Tavi::MemoryIChannel& ic)
{
    // Three layers work together: ReadInto supplies the fresh guid and newCondition,
    // ReadCriterionFrame opens and ends the frame, and the innermost lambda reads one version's
    // layout. An early return inside therefore still ends the frame and leaves the members alone.
    return ReadInto (attributeGuid, condition, [&] (Guid& guid, Owner<MirelEF::IStringCondition>& newCondition) {
        return ReadCriterionFrame (ic, classInfo, [&] (ClassVersion version) -> GSErrCode {
            if (version.major == 3)
                return ReadCurrentBinary (ic, guid, newCondition);
            if (version.major != 1 && version.major != 2)
                return NoError;   // a layout this build does not know: nothing is read
            Guid storedGuid;
            OldPropertyFields old;
            // These reads are not checked one by one; the channel's status is tested once after
            // the last field, before the condition is read. The old layout has no names, so the
            // order of the calls is the format.
            ic.Read (storedGuid);
            // The two old layouts differ in this field only. Version 1 stored a flag, true for a
            // property and false for an attribute; version 2 stored the content type as a number.
            if (version.major == 1) {
                bool isProperty = false;
                ic.Read (isProperty);
                old.contentType = isProperty ? IFCPropertyCondition::IFCProperty : IFCPropertyCondition::IFCAttribute;
            } else {
                ic.Read (old.contentType);
            }
            ic.Read (old.propertyName);
            ic.Read (old.propertySetName);
            ic.Read (old.ifcType);
            ic.Read (old.valueType);
            if (ic.GetStatus () != NoError)
                return ic.GetStatus ();
            // The condition comes last in the old layouts, so its fields can be applied only after
            // this point.
            const GSErrCode condErr = ReadStringCondition (ic, newCondition);
            if (condErr != NoError)
                return condErr;
            // The stored GUID named the property; one attribute serves every property now.
            guid = MirelEF::IFCPropertyGuid;
            // Puts the separately stored fields into the new condition before ReadInto hands it
            // over, so the criterion never holds a half-converted one.
            old.ApplyTo (newCondition.get ());
            return NoError;
        });
    });
}

GSErrCode IFCPropertyCriterion::WriteXML (Tavi::XMLOChannel& oc, const MirelEF::IXMLIOServices&) const
{
    return WriteFormXML (oc, classInfo);
}

GSErrCode IFCPropertyCriterion::ReadXML (Tavi::XMLIChannel& ic, const MirelEF::IXMLIOServices&)
{
    // The layers are those of the binary Read, with ReadCriterionElement in place of the frame.
    return ReadInto (attributeGuid, condition, [&] (Guid& guid, Owner<MirelEF::IStringCondition>& newCondition) {
        return ReadCriterionElement (ic, classInfo, [&] (ClassVersion version) -> GSErrCode {
            if (version.major == 3)
                return XMLReader (ic).AttributedPart (guid).Condition (newCondition).GetStatus ();
            // An unknown version is an error in XML, whereas the binary Read passes over it with
            // NoError. A caller that handles both forms has to expect both outcomes.
            if (version.major != 1 && version.major != 2)
                return Tavi::Error;
            Guid storedGuid;
            OldPropertyFields old;
            // A named reader is used here because the version test splits the chain; it carries
            // its status across the branch, so a failed AttributeGuid also stops everything after
            // it.
            XMLReader reader (ic);
            reader ("AttributeGuid", storedGuid);
            if (version.major == 1) {
                bool isProperty = false;
                reader ("IsProperty", isProperty);
                old.contentType = isProperty ? IFCPropertyCondition::IFCProperty : IFCPropertyCondition::IFCAttribute;
            } else {
                reader ("ContentType", old.contentType);
            }
            reader ("PropertyName", old.propertyName) ("PropertySetName", old.propertySetName) ("IFCType", old.ifcType)
                ("ValueType", old.valueType)
                .Condition (newCondition);
            // A failure in any of the children ends the read here, so old fields are not applied
            // to a condition that was not fully read.
            if (reader.GetStatus () != NoError)
                return reader.GetStatus ();
            // storedGuid is read only to get past its element; the criterion gets the common
            // property attribute instead, as in the binary form.
            guid = MirelEF::IFCPropertyGuid;
            old.ApplyTo (newCondition.get ());
            return NoError;
        });
    });
}

bool IFCPropertyCriterion::IsCompatibleWithVersion (Tavi::UInt32 version) const
{
    // The first compatible version is 16: 15 gives false, 16 gives true.
    return version > 15;
}

bool IFCPropertyCriterion::IsUsableIn (MirelEF::CriteriaEnvironmentType type) const
{
    return IsUsableOutsideCollisionDetection (type);
}

// ---------------------------------------------------------------------------------------
// IFCClassificationCriterion

IFCClassificationCriterion::IFCClassificationCriterion (const IFCClassificationCondition& condition)
    : ConditionedCriterion (condition, MirelEF::IFCClassificationGuid)
{
}

GSErrCode IFCClassificationCriterion::Write (Tavi::MemoryOChannel& oc) const
{
    return WriteForm (oc, classInfo);
}

GSErrCode IFCClassificationCriterion::Read (Tavi::MemoryIChannel& ic)
{
    return ReadInto (attributeGuid, condition, [&] (Guid& guid, Owner<MirelEF::IStringCondition>& newCondition) {
        return ReadCriterionFrame (ic, classInfo, [&] (ClassVersion version) -> GSErrCode {
            if (version.major == 2)
                return ReadCurrentBinary (ic, guid, newCondition);
            if (version.major != 1)
                return NoError;
            // Version 1 kept the classification name beside the condition, version 2 keeps it
            // inside. The name is held here until the condition has been read and can take it.
            Guid storedGuid;
            UniString classificationName;
            ic.Read (storedGuid);
            ic.Read (classificationName);
            if (ic.GetStatus () != NoError)
                return ic.GetStatus ();
            const GSErrCode condErr = ReadStringCondition (ic, newCondition);
            if (condErr != NoError)
                return condErr;
            // The stored GUID is replaced by the one classification attribute; which
            // classification is meant is told by the name applied next.
            guid = MirelEF::IFCClassificationGuid;
            ApplyClassificationName (newCondition.get (), classificationName);
            return NoError;
        });
    });
}

GSErrCode IFCClassificationCriterion::WriteXML (Tavi::XMLOChannel& oc, const MirelEF::IXMLIOServices&) const
{
    return WriteFormXML (oc, classInfo);
}

GSErrCode IFCClassificationCriterion::ReadXML (Tavi::XMLIChannel& ic, const MirelEF::IXMLIOServices&)
{
    return ReadInto (attributeGuid, condition, [&] (Guid& guid, Owner<MirelEF::IStringCondition>& newCondition) {
        return ReadCriterionElement (ic, classInfo, [&] (ClassVersion version) -> GSErrCode {
            if (version.major == 2)
                return XMLReader (ic).AttributedPart (guid).Condition (newCondition).GetStatus ();
            // As with property criteria, XML refuses a version that the binary form would pass
            // over.
            if (version.major != 1)
                return Tavi::Error;
            Guid storedGuid;
            UniString classificationName;
            // The children are read in the order of the chain and the status is taken at its end,
            // so one test covers all three.
            const GSErrCode status = XMLReader (ic) ("AttributeGuid", storedGuid) ("ClassificationName", classificationName)
                                         .Condition (newCondition)
                                         .GetStatus ();
            if (status != NoError)
                return status;
            guid = MirelEF::IFCClassificationGuid;
            ApplyClassificationName (newCondition.get (), classificationName);
            return NoError;
        });
    });
}

bool IFCClassificationCriterion::IsCompatibleWithVersion (Tavi::UInt32 version) const
{
    // The limit is that of property criteria: 16 and above.
    return version > 15;
}

bool IFCClassificationCriterion::IsUsableIn (MirelEF::CriteriaEnvironmentType type) const
{
    return IsUsableOutsideCollisionDetection (type);
}

// ---------------------------------------------------------------------------------------
// IFCAssignmentCriterion and IFCTypeProductCriterion: version 1 held the attribute GUID
// itself where version 2 holds the attributed part.

namespace {

// Reads the contents of assignment and type product criteria, which share their layouts in both
// versions. Nothing has to be moved into the condition, so the old layout needs no conversion
// step.
GSErrCode ReadGuidAndConditionBinary (Tavi::MemoryIChannel& ic, ClassVersion version, Guid& guid,
                                      Owner<MirelEF::IStringCondition>& condition)
{
    if (version.major == 2)
        return ReadCurrentBinary (ic, guid, condition);
    if (version.major != 1)
        return NoError;
    Guid storedGuid;
    if (ic.Read (storedGuid) != NoError)
        return ic.GetStatus ();
    const GSErrCode err = ReadStringCondition (ic, condition);
    // Unlike property and classification criteria, these keep the GUID that was stored. It is
    // passed on only once the condition has been read too.
    if (err == NoError)
        guid = storedGuid;
    return err;
}

GSErrCode ReadGuidAndConditionXML (Tavi::XMLIChannel& ic, ClassVersion version, Guid& guid,
                                   Owner<MirelEF::IStringCondition>& condition)
{
    if (version.major == 2)
        return XMLReader (ic).AttributedPart (guid).Condition (condition).GetStatus ();
    if (version.major != 1)
        return Tavi::Error;
    // Reads straight into guid even though the condition may still fail. That is allowed because
    // guid is ReadInto's local value and not the criterion's member.
    return XMLReader (ic) ("AttributeGuid", guid).Condition (condition).GetStatus ();
}

// This overload and the next differ in the channel type, which picks the binary frame or the XML
// element. The class info is a parameter so that both criterion classes can use them.
GSErrCode ReadGuidAndConditionCriterion (Tavi::MemoryIChannel& ic, const Tavi::ClassInfo& info, Guid& attributeGuid,
                                         Owner<MirelEF::IStringCondition>& condition)
{
    return ReadInto (attributeGuid, condition, [&] (Guid& guid, Owner<MirelEF::IStringCondition>& newCondition) {
        return ReadCriterionFrame (
            ic, info, [&] (ClassVersion version) { return ReadGuidAndConditionBinary (ic, version, guid, newCondition); });
    });
}

GSErrCode ReadGuidAndConditionCriterion (Tavi::XMLIChannel& ic, const Tavi::ClassInfo& info, Guid& attributeGuid,
                                         Owner<MirelEF::IStringCondition>& condition)
{
    return ReadInto (attributeGuid, condition, [&] (Guid& guid, Owner<MirelEF::IStringCondition>& newCondition) {
        return ReadCriterionElement (
            ic, info, [&] (ClassVersion version) { return ReadGuidAndConditionXML (ic, version, guid, newCondition); });
    });
}

}  // namespace

IFCAssignmentCriterion::IFCAssignmentCriterion (const IFCAssignmentCondition& condition, const Guid& attribute)
    : ConditionedCriterion (condition, attribute)
{
}

GSErrCode IFCAssignmentCriterion::Write (Tavi::MemoryOChannel& oc) const
{
    return WriteForm (oc, classInfo);
}

GSErrCode IFCAssignmentCriterion::Read (Tavi::MemoryIChannel& ic)
{
    // The criterion's own members are passed by reference, but ReadInto writes to them only after
    // a complete read.
    return ReadGuidAndConditionCriterion (ic, classInfo, attributeGuid, condition);
}

GSErrCode IFCAssignmentCriterion::WriteXML (Tavi::XMLOChannel& oc, const MirelEF::IXMLIOServices&) const
{
    return WriteFormXML (oc, classInfo);
}

GSErrCode IFCAssignmentCriterion::ReadXML (Tavi::XMLIChannel& ic, const MirelEF::IXMLIOServices&)
{
    return ReadGuidAndConditionCriterion (ic, classInfo, attributeGuid, condition);
}

bool IFCAssignmentCriterion::IsCompatibleWithVersion (Tavi::UInt32 version) const
{
    // One version later than property and classification criteria: 16 gives false, 17 gives true.
    return version > 16;
}

bool IFCAssignmentCriterion::IsUsableIn (MirelEF::CriteriaEnvironmentType type) const
{
    return IsUsableOutsideCollisionDetection (type);
}

IFCTypeProductCriterion::IFCTypeProductCriterion (const MirelEF::IStringCondition& condition, const Guid& attribute)
    : ConditionedCriterion (condition, attribute)
{
}

GSErrCode IFCTypeProductCriterion::Write (Tavi::MemoryOChannel& oc) const
{
    // classInfo is this class's own, so the stored form differs from an assignment's in its class,
    // although the contents have the same layout.
    return WriteForm (oc, classInfo);
}

GSErrCode IFCTypeProductCriterion::Read (Tavi::MemoryIChannel& ic)
{
    return ReadGuidAndConditionCriterion (ic, classInfo, attributeGuid, condition);
}

GSErrCode IFCTypeProductCriterion::WriteXML (Tavi::XMLOChannel& oc, const MirelEF::IXMLIOServices&) const
{
    return WriteFormXML (oc, classInfo);
}

GSErrCode IFCTypeProductCriterion::ReadXML (Tavi::XMLIChannel& ic, const MirelEF::IXMLIOServices&)
{
    return ReadGuidAndConditionCriterion (ic, classInfo, attributeGuid, condition);
}

bool IFCTypeProductCriterion::IsCompatibleWithVersion (Tavi::UInt32 version) const
{
    // The same limit as for assignment criteria, 17 and above.
    return version > 16;
}

bool IFCTypeProductCriterion::IsUsableIn (MirelEF::CriteriaEnvironmentType type) const
{
    return IsUsableOutsideCollisionDetection (type);
}

// ---------------------------------------------------------------------------------------

void RegisterIFCClasses ()
{
    // Stored criteria hold their condition as a dynamic object, so the condition classes have to
    // be known as well before a criterion can be read in full.
    RegisterIFCConditionClasses ();
    Tavi::ClassRegistry& registry = Tavi::ClassRegistry::GetInstance ();
    // The test before each registration lets this function run more than once: at load through the
    // initialiser below, and again when it is called directly.
    if (!registry.IsRegistered (IFCPropertyCriterion::classInfo.GetGuid ()))
        registry.Register<IFCPropertyCriterion> ();
    if (!registry.IsRegistered (IFCClassificationCriterion::classInfo.GetGuid ()))
        registry.Register<IFCClassificationCriterion> ();
    if (!registry.IsRegistered (IFCAssignmentCriterion::classInfo.GetGuid ()))
        registry.Register<IFCAssignmentCriterion> ();
    if (!registry.IsRegistered (IFCTypeProductCriterion::classInfo.GetGuid ()))
        registry.Register<IFCTypeProductCriterion> ();
}

namespace {
// The comma expression runs the registration during static initialisation; the constant itself
// carries no information. The line has to stay below the classInfo definitions, because objects in
// one source file are initialised in order and the registration uses their GUIDs.
const bool criteriaClassesRegistered = (RegisterIFCClasses (), true);
}  // namespace

}  // namespace FindAndSelect
