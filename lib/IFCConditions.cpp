/*
 * Implements four find-and-select conditions on IFC data and stores them in a binary memory
 * channel or as XML. Only IFCPropertyCondition compares text itself; for classifications,
 * assignments and type products Meets returns a constant, and the condition just carries its
 * record. Each reader picks the layout by the stored class version, fills local copies and changes
 * the object only once the values were read without error. Field order is part of both formats, so
 * writers and readers have to change together, along with the class version. The classes are
 * registered during static initialisation, so that stored conditions can be created by their class
 * identity.
 */
#include "IFCConditions.hpp"

#include <string>

#include "base/ClassRegistry.hpp"
#include "base/Exceptions.hpp"
#include "base/MemoryChannel.hpp"
#include "base/XMLChannel.hpp"

using Tavi::ClassVersion;
using Tavi::GSErrCode;
using Tavi::Int32;
using Tavi::NoError;
using Tavi::UniString;

namespace FindAndSelect {

// These four objects must stay above the registration at the end of the file. Within one source
// file, static objects are initialised in order of definition, and the registration reads the
// GUIDs from here. The version names the layout that Write produces: 3.0 goes with case 3 in Read.
const Tavi::ClassInfo IFCPropertyCondition::classInfo ("IFCPropertyCondition", "{BA103A86-9B3A-409f-91FC-2E09221A45E2}",
                                                       ClassVersion (3, 0));
// Version 2.3 is the layout with all ten strings; Read and ReadXML test the minor number to see
// which of them are present.
const Tavi::ClassInfo IFCClassificationCondition::classInfo ("IFCClassificationCondition",
                                                             "{94c52a09-4458-421b-8a45-6464389e4561}", ClassVersion (2, 3));
const Tavi::ClassInfo IFCAssignmentCondition::classInfo ("IFCAssignmentCondition", "{dc8e13a7-6b39-458b-a8b8-5931dd17e8f4}",
                                                         ClassVersion (1, 0));
const Tavi::ClassInfo IFCTypeProductCondition::classInfo ("IFCTypeProductCondition", "{4f5bd32e-4975-4022-846a-64062980e0a8}",
                                                          ClassVersion (1, 0));

namespace {

// Old property conditions stored their value in the host's 8-bit character set, which for
// this host is Latin-1: every byte is the code point of the same value.
UniString FromLatin1 (const std::string& narrow)
{
    // Built as UTF-8: bytes below 0x80 stay one byte, the others become two.
    std::string utf8;
    utf8.reserve (narrow.size ());
    for (const char c : narrow) {
        // Plain char may be signed. Without the cast, 0xE9 could be -23, pass the test below and
        // be copied as if it were ASCII.
        const unsigned char b = static_cast<unsigned char> (c);
        if (b < 0x80) {
            utf8.push_back (char (b));
        } else {
            // Splits the value into its top two and low six bits. For 0xE9 that is 0xC0 | 3 = 0xC3
            // and 0x80 | 0x29 = 0xA9, the UTF-8 form of é. The largest byte, 0xFF, gives 0xC3
            // 0xBF, so two bytes are enough for the whole set.
            utf8.push_back (char (0xC0 | (b >> 6)));
            utf8.push_back (char (0x80 | (b & 0x3F)));
        }
    }
    return UniString (std::move (utf8));
}

[[noreturn]] void ThrowNotImplemented ()
{
    // Since the function is marked noreturn, the bool methods that call it need no return
    // statement.
    TAVI_THROW_LOGIC_ERROR ("The method or operation is not implemented.", Tavi::Error);
}

// Reads the channel's next values in order and stops at the first failure, so that a
// reader can write its children as one chain.
class XMLReadChain {
public:
    // Keeps a reference to the channel, so the chain must not outlive it.
    explicit XMLReadChain (Tavi::XMLIChannel& ic) : ic (ic) {}

    template <typename T>
    XMLReadChain& operator() (const char* name, T& value)
    {
        // After a failure the remaining calls do nothing: their variables keep the values they
        // had, and status stays at the first error.
        if (status == NoError)
            status = ic.Read (name, value);
        // Returning the chain itself allows calls in a row. A temporary chain lives until the end
        // of the full expression, so GetStatus at its end is still valid.
        return *this;
    }
    XMLReadChain& Enum (const char* name, Int32& value) { return (*this) (name, value); }
    GSErrCode GetStatus () const { return status; }

private:
    Tavi::XMLIChannel& ic;
    GSErrCode status = NoError;
};

// The writing counterpart of XMLReadChain: children appear in call order, and nothing more is
// written after the first error.
class XMLWriteChain {
public:
    explicit XMLWriteChain (Tavi::XMLOChannel& oc) : oc (oc) {}

    template <typename T>
    XMLWriteChain& operator() (const char* name, const T& value)
    {
        if (status == NoError)
            status = oc.Write (name, value);
        return *this;
    }
    GSErrCode GetStatus () const { return status; }

private:
    Tavi::XMLOChannel& oc;
    GSErrCode status = NoError;
};

// Writes the element of a condition: its class version, then what body writes.
template <typename Body>
GSErrCode WriteConditionXML (Tavi::XMLOChannel& oc, const Tavi::ClassInfo& info, Body body)
{
    Tavi::XMLTag tag (oc, info.GetName ());
    if (tag.GetStatus () != NoError)
        return tag.GetStatus ();
    // The version goes first because ReadConditionXML needs it before it can choose a layout for
    // the children.
    GSErrCode err = oc.WriteVersion (info);
    if (err == NoError)
        err = body ();
    // The element is closed even when the body failed. The body's error then takes precedence, and
    // the status of End counts only if everything before it succeeded.
    const GSErrCode endErr = tag.End ();
    return err != NoError ? err : endErr;
}

// Enters the element of a condition and reads its class version; body reads the children.
template <typename Body>
GSErrCode ReadConditionXML (Tavi::XMLIChannel& ic, const Tavi::ClassInfo& info, Body body)
{
    // Looks for an element with the class's name; if it can't be entered, body does not run and
    // the caller's variables stay as they are.
    Tavi::XMLITag tag (ic, info.GetName ());
    if (tag.GetStatus () != NoError)
        return tag.GetStatus ();
    ClassVersion version;
    GSErrCode err = ic.ReadVersion (version);
    // body gets the stored version, not the current one, and decides itself which versions it
    // accepts.
    if (err == NoError)
        err = body (version);
    const GSErrCode endErr = tag.End ();
    return err != NoError ? err : endErr;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// IFCPropertyCondition

PropertyAttributeForIES::OperatorType IFCPropertyCondition::ConvertOperator (Type type)
{
    using O = PropertyAttributeForIES;
    // Maps by name, so the two enumerations need not share numbers. A new operation needs a case
    // here and in Meets.
    switch (type) {
        case Contains: return O::Contains;
        case BeginsWith: return O::BeginsWith;
        case EndsWith: return O::EndsWith;
        case IsEqual: return O::IsEqual;
        case IsNotEqual: return O::IsNotEqual;
        case IsEqualValue: return O::IsEqualValue;
        case IsNotEqualValue: return O::IsNotEqualValue;
        case IsLess: return O::IsLess;
        case IsGreater: return O::IsGreater;
        case IsLessOrEqual: return O::IsLessOrEqual;
        case IsGreaterOrEqual: return O::IsGreaterOrEqual;
        case HasValue: return O::HasValue;
        case HasNoValue: return O::HasNoValue;
        case DoesNotContain: return O::DoesNotContain;
    }
    // A type that is none of the listed operations is treated as equality here, whereas Meets
    // answers false for it.
    return O::IsEqual;
}

IFCPropertyCondition* IFCPropertyCondition::Clone () const
{
    // The copy is allocated with new, and the caller takes ownership of it.
    return new IFCPropertyCondition (*this);
}

bool IFCPropertyCondition::Meets (const UniString& text) const
{
    // Both sides are converted to upper case, which makes all the comparisons below ignore case:
    // "Wall" equals "WALL".
    const UniString e = text.ToUpperCase ();
    const UniString v = value.ToUpperCase ();
    switch (type) {
        case Contains: return e.Contains (v);
        case BeginsWith: return e.BeginsWith (v);
        case EndsWith: return e.EndsWith (v);
        case IsEqual:
        // Both forms of equality do the same here. They compare text, so "1.0" does not equal "1".
        case IsEqualValue: return e == v;
        case IsNotEqual:
        case IsNotEqualValue: return e != v;
        // The order tests compare strings too; valueType is not consulted and nothing is converted
        // to a number.
        case IsLess: return e < v;
        case IsGreater: return e > v;
        case IsLessOrEqual: return e <= v;
        case IsGreaterOrEqual: return e >= v;
        // The two value tests look only at the given text and ignore the condition's own value.
        case HasValue: return !e.IsEmpty ();
        case HasNoValue: return e.IsEmpty ();
        case DoesNotContain: return !e.Contains (v);
    }
    return false;
}

void IFCPropertyCondition::Setup (const UniString& text)
{
    // Replaces operation and value only; the property's name, set and IFC type stay as they were.
    type = Contains;
    value = text;
}

bool IFCPropertyCondition::IsNegatedOperationType () const
{
    ThrowNotImplemented ();
}

GSErrCode IFCPropertyCondition::Write (Tavi::MemoryOChannel& oc) const
{
    // The order below has to match case 3 of Read. Fields in the binary layout have no names, so a
    // swap would put values into the wrong members.
    Tavi::OFrame frame (oc, classInfo);
    // Enumerations are stored as Int32, so the layout does not depend on their underlying type.
    oc.Write (Int32 (type));
    oc.Write (value);
    oc.Write (Int32 (contentType));
    oc.Write (propertyName);
    oc.Write (propertySetName);
    oc.Write (Int32 (valueType));
    oc.Write (Int32 (ifcType));
    return frame.End ();
}

GSErrCode IFCPropertyCondition::Read (Tavi::MemoryIChannel& ic)
{
    // Accepts any version, so older layouts get through to the switch below, which sorts them out.
    Tavi::IFrame frame (ic, classInfo, Tavi::MemoryIChannel::VersionPolicy::AcceptAnyVersion);
    if (frame.GetStatus () != NoError)
        return frame.GetStatus ();

    // Works on a copy. A failed read leaves the condition unchanged, and fields that an older
    // layout lacks keep their present values.
    IFCPropertyCondition read = *this;
    Int32 readType = read.type;
    switch (frame.GetMainVersion ()) {
        case 1: {
            std::string narrow;
            ic.Read (readType);
            // Version 1 holds the value as a narrow string, which has to be converted before it
            // can be kept.
            ic.Read (narrow);
            read.value = FromLatin1 (narrow);
            break;
        }
        case 2:
            ic.Read (readType);
            ic.Read (read.value);
            // Older minor versions knew fewer operations; what they stored there meant "equals".
            if (frame.GetSubVersion () == 0 && readType > 11)
                readType = IsEqual;
            // In minor version 0 the test above has already replaced all numbers over 11; minor
            // version 1 gives up only DoesNotContain. From 2.2 on, the operation is taken as
            // stored.
            if (frame.GetSubVersion () <= 1 && readType == DoesNotContain)
                readType = IsEqual;
            break;
        case 3: {
            // The channel delivers plain integers, so the enumerations pass through these
            // variables and are cast once all have been read.
            Int32 readContentType = 0, readValueType = 0, readIFCType = 0;
            ic.Read (readType);
            ic.Read (read.value);
            ic.Read (readContentType);
            ic.Read (read.propertyName);
            ic.Read (read.propertySetName);
            ic.Read (readValueType);
            ic.Read (readIFCType);
            read.contentType = ContentType (readContentType);
            read.valueType = ValueType (readValueType);
            read.ifcType = IFCType (readIFCType);
            break;
        }
        default:
            // Returns with the object untouched, since only the copy could have changed.
            return Tavi::Error;
    }
    // The reads above are not checked one by one; this single test covers them all before the
    // object is changed.
    if (ic.GetStatus () != NoError)
        return ic.GetStatus ();
    read.type = Type (readType);
    *this = read;
    return frame.End ();
}

GSErrCode IFCPropertyCondition::WriteXML (Tavi::XMLOChannel& oc) const
{
    return WriteConditionXML (oc, classInfo, [&] {
        // In XML IFCType comes before ValueType, while the binary layout has them the other way
        // round. ReadXML reads in the order used here.
        const GSErrCode err = XMLWriteChain (oc) ("Type", Int32 (type)) ("Value", value) ("ContentType", Int32 (contentType))
                                  ("PropertyName", propertyName) ("PropertySetName", propertySetName)
                                  ("IFCType", Int32 (ifcType))
                                  .GetStatus ();
        if (err == NoError)
            oc.Write ("ValueType", Int32 (valueType));   // the last child; a failure here is not fatal
        return err;
    });
}

GSErrCode IFCPropertyCondition::ReadXML (Tavi::XMLIChannel& ic)
{
    IFCPropertyCondition read = *this;
    const GSErrCode err = ReadConditionXML (ic, classInfo, [&] (ClassVersion version) -> GSErrCode {
        Int32 readType = read.type;
        // Versions 1 and 2 have the same two children in XML. The value is read directly as a
        // UniString, so version 1 needs no Latin-1 conversion here.
        if (version.major == 1 || version.major == 2) {
            const GSErrCode status = XMLReadChain (ic) ("Type", readType) ("Value", read.value).GetStatus ();
            // Set even if the chain failed, which has no effect outside, because the copy is
            // dropped on error.
            read.type = Type (readType);
            return status;
        }
        if (version.major != 3)
            return Tavi::Error;
        Int32 readContentType = 0, readIFCType = 0, readValueType = 0;
        const GSErrCode status = XMLReadChain (ic) ("Type", readType) ("Value", read.value) ("ContentType", readContentType)
                                     ("PropertyName", read.propertyName) ("PropertySetName", read.propertySetName)
                                     ("IFCType", readIFCType) ("ValueType", readValueType)
                                     .GetStatus ();
        if (status != NoError)
            return status;
        // Unknown numbers are replaced by defaults: an operation outside Contains to
        // DoesNotContain becomes Contains, a content type other than IFCAttribute becomes
        // IFCProperty, and an unrecognised value type becomes Text.
        read.type = readType >= Contains && readType <= DoesNotContain ? Type (readType) : Contains;
        read.contentType = readContentType == IFCAttribute ? IFCAttribute : IFCProperty;
        read.valueType = readValueType == Logical || readValueType == Number ? ValueType (readValueType) : Text;
        read.ifcType = IFCType (readIFCType);
        return NoError;
    });
    // The copy is taken over only if the children were read and the element was closed without
    // error.
    if (err == NoError)
        *this = read;
    return err;
}

bool IFCPropertyCondition::operator== (const IFCPropertyCondition& other) const
{
    // Compares all the stored fields. The value is compared as it stands, without the upper-casing
    // that Meets does.
    return type == other.type && value == other.value && valueType == other.valueType && contentType == other.contentType &&
           propertyName == other.propertyName && propertySetName == other.propertySetName && ifcType == other.ifcType;
}

// ---------------------------------------------------------------------------------------
// IFCClassificationCondition

PropertyAttributeForIES::OperatorType IFCClassificationCondition::ConvertOperator (Type type)
{
    // Classifications know four operations only; any other number is treated as IsEqual below.
    switch (type) {
        case IsEqual: return PropertyAttributeForIES::IsEqual;
        case IsNotEqual: return PropertyAttributeForIES::IsNotEqual;
        case Contains: return PropertyAttributeForIES::Contains;
        case DoesNotContain: return PropertyAttributeForIES::DoesNotContain;
    }
    return PropertyAttributeForIES::IsEqual;
}

IFCClassificationCondition* IFCClassificationCondition::Clone () const
{
    return new IFCClassificationCondition (*this);
}

// The host's IFC layer decides classification criteria (see IFCClassificationAttribute).
bool IFCClassificationCondition::Meets (const UniString&) const
{
    // True for every text, so this method rejects nothing; the assignment and type product
    // conditions return false instead.
    return true;
}

void IFCClassificationCondition::Setup (const UniString&) {}

bool IFCClassificationCondition::IsNegatedOperationType () const
{
    ThrowNotImplemented ();
}

GSErrCode IFCClassificationCondition::Write (Tavi::MemoryOChannel& oc) const
{
    Tavi::OFrame frame (oc, classInfo);
    // HostFlag is not written, so it does not survive storing.
    const ClassificationReferenceForIES& c = classification;
    oc.Write (Int32 (type));
    // The order follows the versions and not the struct: six strings shared by versions 1 and 2,
    // then EditionDate, ClassificationName and the last two. A new field belongs at the end, with
    // a higher minor version, so that the tests in Read keep working.
    for (const UniString* s : { &c.Location, &c.Identification, &c.ReferenceName, &c.Source, &c.Edition, &c.SourceName,
                                &c.EditionDate, &c.ClassificationName, &c.SourceDescription, &c.SourceLocation })
        oc.Write (*s);
    return frame.End ();
}

GSErrCode IFCClassificationCondition::Read (Tavi::MemoryIChannel& ic)
{
    Tavi::IFrame frame (ic, classInfo, Tavi::MemoryIChannel::VersionPolicy::AcceptAnyVersion);
    if (frame.GetStatus () != NoError)
        return frame.GetStatus ();
    const Tavi::UInt8 major = frame.GetMainVersion ();
    const Tavi::UInt8 minor = frame.GetSubVersion ();
    // Another major version is skipped without an error of its own: the condition keeps its values
    // and the result is the status of closing the frame.
    if (major != 1 && major != 2)
        return frame.End ();

    Int32 readType = type;
    // Starting from the current record means that strings missing in an older layout, and
    // HostFlag, keep their present values.
    ClassificationReferenceForIES c = classification;
    ic.Read (readType);
    // Only version 2.0 is translated: a stored 14 becomes 4 there, while in 2.1 and later, or in
    // version 1, the number is kept.
    if (major == 2 && minor == 0 && readType == 14)
        readType = 4;
    for (UniString* s : { &c.Location, &c.Identification, &c.ReferenceName, &c.Source, &c.Edition, &c.SourceName })
        ic.Read (*s);
    if (major == 2) {
        ic.Read (c.EditionDate);
        // Version 2 grows by minor number: 2.0 and 2.1 hold seven strings, 2.2 holds eight and 2.3
        // ten. Reading a string that the stored version lacks would run past its data.
        if (minor >= 2)
            ic.Read (c.ClassificationName);
        if (minor >= 3) {
            ic.Read (c.SourceDescription);
            ic.Read (c.SourceLocation);
        }
    }
    if (ic.GetStatus () != NoError)
        return ic.GetStatus ();
    type = Type (readType);
    classification = c;
    return frame.End ();
}

GSErrCode IFCClassificationCondition::WriteXML (Tavi::XMLOChannel& oc) const
{
    const ClassificationReferenceForIES& c = classification;
    // The children have the same order as in the binary layout, and ReadXML depends on it.
    return WriteConditionXML (oc, classInfo, [&] {
        return XMLWriteChain (oc) ("Type", Int32 (type)) ("Location", c.Location) ("Identification", c.Identification)
            ("ReferenceName", c.ReferenceName) ("Source", c.Source) ("Edition", c.Edition) ("SourceName", c.SourceName)
            ("EditionDate", c.EditionDate) ("ClassificationName", c.ClassificationName)
            ("SourceDescription", c.SourceDescription) ("SourceLocation", c.SourceLocation)
            .GetStatus ();
    });
}

GSErrCode IFCClassificationCondition::ReadXML (Tavi::XMLIChannel& ic)
{
    Int32 readType = type;
    ClassificationReferenceForIES c = classification;
    const GSErrCode err = ReadConditionXML (ic, classInfo, [&] (ClassVersion version) -> GSErrCode {
        // Returns success without reading a child, so the assignment at the end puts the present
        // values back unchanged.
        if (version.major > 2)
            return NoError;   // a newer layout: keep what we have
        // A named chain, unlike the temporaries elsewhere, because the version decides which calls
        // follow. They share one status, so after a failure the later calls do nothing.
        XMLReadChain chain (ic);
        chain ("Type", readType) ("Location", c.Location) ("Identification", c.Identification) ("ReferenceName", c.ReferenceName)
            ("Source", c.Source) ("Edition", c.Edition) ("SourceName", c.SourceName);
        if (version.major == 2) {
            chain ("EditionDate", c.EditionDate);
            if (version.minor >= 2)
                chain ("ClassificationName", c.ClassificationName);
            if (version.minor >= 3)
                chain ("SourceDescription", c.SourceDescription) ("SourceLocation", c.SourceLocation);
        }
        return chain.GetStatus ();
    });
    if (err == NoError) {
        type = Type (readType);
        classification = c;
    }
    return err;
}

// ---------------------------------------------------------------------------------------
// IFCAssignmentCondition

IFCAssignmentCondition* IFCAssignmentCondition::Clone () const
{
    return new IFCAssignmentCondition (*this);
}

// The host's IFC layer decides assignment criteria (see IFCAssignmentAttribute).
bool IFCAssignmentCondition::Meets (const UniString&) const
{
    // No text ever meets this condition, so a caller that relied on this method alone would find
    // nothing.
    return false;
}

void IFCAssignmentCondition::Setup (const UniString&) {}

bool IFCAssignmentCondition::IsNegatedOperationType () const
{
    ThrowNotImplemented ();
}

GSErrCode IFCAssignmentCondition::Write (Tavi::MemoryOChannel& oc) const
{
    Tavi::OFrame frame (oc, classInfo);
    // Three values without names; Read has to fetch them in this order.
    oc.Write (Int32 (type));
    oc.Write (assignment.AssignmentType);
    oc.Write (assignment.AssignmentName);
    return frame.End ();
}

GSErrCode IFCAssignmentCondition::Read (Tavi::MemoryIChannel& ic)
{
    Tavi::IFrame frame (ic, classInfo, Tavi::MemoryIChannel::VersionPolicy::AcceptAnyVersion);
    if (frame.GetStatus () != NoError)
        return frame.GetStatus ();
    // Only the major version is tested, so any 1.x is read with this one layout. A change of
    // fields needs a new major version or a test of the minor one.
    if (frame.GetMainVersion () != 1)
        return Tavi::Error;
    Int32 readType = type;
    // Read into a copy, so type and assignment change together or not at all.
    IFCAssignmentForIES a = assignment;
    ic.Read (readType);
    ic.Read (a.AssignmentType);
    ic.Read (a.AssignmentName);
    if (ic.GetStatus () != NoError)
        return ic.GetStatus ();
    type = Type (readType);
    assignment = a;
    return frame.End ();
}

GSErrCode IFCAssignmentCondition::WriteXML (Tavi::XMLOChannel& oc) const
{
    return WriteConditionXML (oc, classInfo, [&] {
        return XMLWriteChain (oc) ("Type", Int32 (type)) ("AssignmentType", assignment.AssignmentType)
            ("AssignmentName", assignment.AssignmentName)
            .GetStatus ();
    });
}

GSErrCode IFCAssignmentCondition::ReadXML (Tavi::XMLIChannel& ic)
{
    Int32 readType = type;
    IFCAssignmentForIES a = assignment;
    const GSErrCode err = ReadConditionXML (ic, classInfo, [&] (ClassVersion version) -> GSErrCode {
        // Unlike the classification reader, this one treats a foreign major version as an error.
        if (version.major != 1)
            return Tavi::Error;
        return XMLReadChain (ic) ("Type", readType) ("AssignmentType", a.AssignmentType) ("AssignmentName", a.AssignmentName)
            .GetStatus ();
    });
    if (err == NoError) {
        type = Type (readType);
        assignment = a;
    }
    return err;
}

// ---------------------------------------------------------------------------------------
// IFCTypeProductCondition

IFCTypeProductCondition* IFCTypeProductCondition::Clone () const
{
    return new IFCTypeProductCondition (*this);
}

// The host's IFC layer decides type product criteria (see IFCTypeProductAttribute).
bool IFCTypeProductCondition::Meets (const UniString&) const
{
    // False for every text, as for assignments.
    return false;
}

void IFCTypeProductCondition::Setup (const UniString&) {}

bool IFCTypeProductCondition::IsNegatedOperationType () const
{
    ThrowNotImplemented ();
}

GSErrCode IFCTypeProductCondition::Write (Tavi::MemoryOChannel& oc) const
{
    Tavi::OFrame frame (oc, classInfo);
    oc.Write (Int32 (type));
    // Both type numbers are Int32 and adjacent, so a swap here or in Read would go unnoticed by
    // the compiler.
    oc.Write (typeProduct.TypeProductType);
    oc.Write (typeProduct.TypeProductSpecificType);
    oc.Write (typeProduct.TypeProductName);
    return frame.End ();
}

GSErrCode IFCTypeProductCondition::Read (Tavi::MemoryIChannel& ic)
{
    Tavi::IFrame frame (ic, classInfo, Tavi::MemoryIChannel::VersionPolicy::AcceptAnyVersion);
    if (frame.GetStatus () != NoError)
        return frame.GetStatus ();
    // Stops before any value is read, which leaves the condition as it was.
    if (frame.GetMainVersion () != 1)
        return Tavi::Error;
    Int32 readType = type;
    IFCTypeProductForIES p = typeProduct;
    ic.Read (readType);
    ic.Read (p.TypeProductType);
    ic.Read (p.TypeProductSpecificType);
    ic.Read (p.TypeProductName);
    if (ic.GetStatus () != NoError)
        return ic.GetStatus ();
    type = Type (readType);
    typeProduct = p;
    return frame.End ();
}

GSErrCode IFCTypeProductCondition::WriteXML (Tavi::XMLOChannel& oc) const
{
    return WriteConditionXML (oc, classInfo, [&] {
        // The child names must match those in ReadXML; the order is that of the binary layout.
        return XMLWriteChain (oc) ("Type", Int32 (type)) ("TypeProductType", typeProduct.TypeProductType)
            ("TypeProductSpecificType", typeProduct.TypeProductSpecificType) ("TypeProductName", typeProduct.TypeProductName)
            .GetStatus ();
    });
}

GSErrCode IFCTypeProductCondition::ReadXML (Tavi::XMLIChannel& ic)
{
    Int32 readType = type;
    IFCTypeProductForIES p = typeProduct;
    const GSErrCode err = ReadConditionXML (ic, classInfo, [&] (ClassVersion version) -> GSErrCode {
        if (version.major != 1)
            return Tavi::Error;
        return XMLReadChain (ic) ("Type", readType) ("TypeProductType", p.TypeProductType)
            ("TypeProductSpecificType", p.TypeProductSpecificType) ("TypeProductName", p.TypeProductName)
            .GetStatus ();
    });
    // Reached with an error if the version, a child or the closing of the element failed; type and
    // product then keep their old values.
    if (err == NoError) {
        type = Type (readType);
        typeProduct = p;
    }
    return err;
}

// ---------------------------------------------------------------------------------------

void RegisterIFCConditionClasses ()
{
    // Runs during static initialisation, so GetInstance has to work before main starts.
    Tavi::ClassRegistry& registry = Tavi::ClassRegistry::GetInstance ();
    // The test by GUID makes the function repeatable: a second call finds the classes present and
    // registers nothing twice. A new condition class needs its own pair of lines here.
    if (!registry.IsRegistered (IFCPropertyCondition::classInfo.GetGuid ()))
        registry.Register<IFCPropertyCondition> ();
    if (!registry.IsRegistered (IFCClassificationCondition::classInfo.GetGuid ()))
        registry.Register<IFCClassificationCondition> ();
    if (!registry.IsRegistered (IFCAssignmentCondition::classInfo.GetGuid ()))
        registry.Register<IFCAssignmentCondition> ();
    if (!registry.IsRegistered (IFCTypeProductCondition::classInfo.GetGuid ()))
        registry.Register<IFCTypeProductCondition> ();
}

namespace {
// Stored criteria sets may be read before anyone touches an IFC class.
const bool conditionClassesRegistered = (RegisterIFCConditionClasses (), true);
}  // namespace

}  // namespace FindAndSelect
