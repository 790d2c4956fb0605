/*
 * Matches a value taken from an element against a stored operand: numbers, strings, GUIDs, module
 * and source references, and opening anchors. Setup copies an element's value into the condition
 * and resets it to a positive test, and Meets later compares other elements with that copy. The
 * simple conditions express negation through separate operation types, while the reference
 * conditions compute a positive answer first and flip it when type is not 0. In the switches here
 * an unhandled operation type or relation gives false, so such a condition matches nothing.
 */
#include <cmath>

#include "engine/RefConditions.hpp"
#include "engine/SimpleConditions.hpp"

namespace MirelEF {

using Tavi::ClassInfo;
using Tavi::ClassVersion;
using Tavi::UniString;

ICondition::~ICondition () = default;

// The GUID is the identity of a class in stored data: WriteConditionXML saves the one GetClassInfo
// reports, and ReadConditionXML asks the class registry for an object by it. Changing a GUID here
// would leave conditions stored under the old one without a class to create.
const ClassInfo IntCondition::classInfo ("IntCondition", "{C855A750-8CE4-4891-AE1D-D9D5F971645B}", ClassVersion (1, 0));
const ClassInfo RealSimpleCondition::classInfo ("RealSimpleCondition", "{AFBAB6A6-B2F6-4DED-9757-281814BEE838}",
                                                ClassVersion (1, 0));
const ClassInfo RevealAnchorCondition::classInfo ("RevealAnchorCondition", "{099A7BFE-F96F-456B-BA57-C5D3B610F5F4}",
                                                  ClassVersion (1, 0));
const ClassInfo StringSimpleCondition::classInfo ("StringSimpleCondition", "{CD87B513-09EB-49CF-BFEF-693F756EBC48}",
                                                  ClassVersion (1, 0));
const ClassInfo StringSimpleCaseInsensitiveCondition::classInfo (
    "StringSimpleCaseInsensitiveCondition", "{6B35F705-9F77-4DBD-B293-554EA207FE31}", ClassVersion (1, 0));
const ClassInfo GuidCondition::classInfo ("GuidCondition", "{703A599B-3922-45A3-A233-B7B39B5A7939}", ClassVersion (1, 0));
const ClassInfo HotlinkedModuleCondition::classInfo ("HotlinkedModuleCondition", "{41E4C974-91E5-48C8-A6B8-CB2FE8499B27}",
                                                     ClassVersion (1, 0));
const ClassInfo XRefCondition::classInfo ("XRefCondition", "{90843AE3-C929-425D-AB34-83D6A0B96220}", ClassVersion (1, 0));
const ClassInfo OpeningAnchorCondition::classInfo ("OpeningAnchorCondition", "{178481CA-6967-49D1-AF3B-C5E5A6709C82}",
                                                   ClassVersion (1, 0));

// --- IntCondition

void IntCondition::Setup (Int32 elemValue)
{
    value = elemValue;
    operationType = Equal;
}

// --- RealSimpleCondition

bool RealSimpleCondition::Meets (double elemValue) const
{
    // NaN has to be caught first. A comparison with NaN is false, so equal would be false and
    // NotEqual would report a match; with this test NaN fails each operation, NotEqual included.
    if (std::isnan (elemValue) || std::isnan (value))
        return false;
    // A difference of exactly Epsilon still counts as equal. The ordering cases below use this
    // flag as well, so for two values within Epsilon of each other Less and Greater are both false
    // while LessOrEqual and GreaterOrEqual are both true.
    const bool equal = std::fabs (elemValue - value) <= Epsilon;
    switch (operationType) {
        case Equal:          return equal;
        case NotEqual:       return !equal;
        // The !equal part keeps Less the exact opposite of GreaterOrEqual. If elemValue is below
        // value by half of Epsilon, plain < would say true, but Less gives false and
        // GreaterOrEqual gives true.
        case Less:           return !equal && elemValue < value;
        case Greater:        return !equal && elemValue > value;
        case LessOrEqual:    return equal || elemValue < value;
        case GreaterOrEqual: return equal || elemValue > value;
        default:             return false;
    }
}

void RealSimpleCondition::Setup (double elemValue)
{
    value = elemValue;
    operationType = Equal;
}

// --- String conditions

namespace {

// Lets UniString do the comparison under the given case rule. The operation codes are those of
// StringSimpleCondition, which the case-insensitive condition uses too, so a new code needs a case
// here and in StringSimpleCondition::Meets.
bool MeetsStringOperation (Int32 operationType, const UniString& text, const UniString& value, Tavi::CaseSensitivity cs)
{
    switch (operationType) {
        case StringSimpleCondition::Contains:       return text.Contains (value, cs);
        case StringSimpleCondition::BeginsWith:     return text.BeginsWith (value, cs);
        case StringSimpleCondition::EndsWith:       return text.EndsWith (value, cs);
        case StringSimpleCondition::Equal:          return text.IsEqual (value, cs);
        case StringSimpleCondition::NotEqual:       return !text.IsEqual (value, cs);
        case StringSimpleCondition::DoesNotContain: return !text.Contains (value, cs);
        default:                                    return false;
    }
}

// Must list the same operations that the Meets switches negate. An unknown code counts as not
// negated.
bool IsNegatedStringOperation (Int32 operationType)
{
    return operationType == StringSimpleCondition::NotEqual || operationType == StringSimpleCondition::DoesNotContain;
}

}  // namespace

bool StringSimpleCondition::Meets (const UniString& text) const
{
    // The exact forms compare bytes directly; that is the hot path of most filters.
    const std::string& t = text.ToUtf8 ();
    const std::string& v = value.ToUtf8 ();
    switch (operationType) {
        case Contains:       return t.find (v) != std::string::npos;
        // An empty value is a prefix, a suffix and a substring of any text, so Contains,
        // BeginsWith and EndsWith then match everything and DoesNotContain matches nothing.
        case BeginsWith:     return t.size () >= v.size () && t.compare (0, v.size (), v) == 0;
        // The size test must come first because the subtraction is unsigned. With text "ab" and
        // value "abc", 2 - 3 would wrap to a huge position and compare would throw
        // std::out_of_range.
        case EndsWith:       return t.size () >= v.size () && t.compare (t.size () - v.size (), v.size (), v) == 0;
        case Equal:          return t == v;
        case NotEqual:       return t != v;
        case DoesNotContain: return t.find (v) == std::string::npos;
        default:             return false;
    }
}

void StringSimpleCondition::Setup (const UniString& text)
{
    value = text;
    operationType = Equal;
}

bool StringSimpleCondition::IsNegatedOperationType () const
{
    return IsNegatedStringOperation (operationType);
}

bool StringSimpleCaseInsensitiveCondition::Meets (const UniString& text) const
{
    return MeetsStringOperation (operationType, text, value, Tavi::CaseSensitivity::CaseInsensitive);
}

void StringSimpleCaseInsensitiveCondition::Setup (const UniString& text)
{
    value = text;
    // The operation codes come from StringSimpleCondition, as the helpers above expect.
    operationType = StringSimpleCondition::Equal;
}

bool StringSimpleCaseInsensitiveCondition::IsNegatedOperationType () const
{
    return IsNegatedStringOperation (operationType);
}

// --- GuidCondition

bool GuidCondition::Meets (const Tavi::Guid& elemValue) const
{
    switch (operationType) {
        case Equal:    return elemValue == value;
        case NotEqual: return elemValue != value;
        default:       return false;
    }
}

void GuidCondition::Setup (const Tavi::Guid& elemValue)
{
    value = elemValue;
    operationType = Equal;
}

// --- Reference conditions

bool HotlinkedModuleCondition::Meets (const HotlinkedModuleInfo& elemInfo) const
{
    // Holds the answer before negation; the type flag is applied once, at the end, so each
    // relation needs just its positive form.
    bool positive = false;
    switch (relation) {
        case NoReference:  positive = !elemInfo.inModule; break;
        case AnyReference: positive = elemInfo.inModule; break;
        // The module must match by floor number and by file name, the name without regard to case.
        // When type is not 0 the result is flipped, so an element outside any module then meets a
        // negated SpecificReference.
        case SpecificReference:
            positive = elemInfo.inModule && elemInfo.floorNumber == floorNumber &&
                       elemInfo.fileName.IsEqual (fileName, Tavi::CaseSensitivity::CaseInsensitive);
            break;
        // Returns directly instead of leaving positive false, because the flip below would turn
        // false into a match when type is not 0.
        default: return false;
    }
    return type == 0 ? positive : !positive;
}

void HotlinkedModuleCondition::Setup (const HotlinkedModuleInfo& elemInfo)
{
    // The relation follows the sample element: one inside a module asks for that same module and
    // floor, one outside asks for elements without a module. The unused operands are cleared so
    // that no values from an earlier Setup remain.
    if (elemInfo.inModule) {
        relation = SpecificReference;
        floorNumber = elemInfo.floorNumber;
        fileName = elemInfo.fileName;
    } else {
        relation = NoReference;
        floorNumber = 0;
        fileName.Clear ();
    }
    type = 0;
}

bool XRefCondition::Meets (const XRefInfo& elemInfo) const
{
    // A null source GUID is what marks an element as having no reference.
    const bool fromXRef = !elemInfo.sourceGuid.IsNull ();
    bool positive = false;
    switch (relation) {
        case NoReference:       positive = !fromXRef; break;
        case AnyReference:      positive = fromXRef; break;
        case SpecificReference: positive = fromXRef && elemInfo.sourceGuid == xrefGuid; break;
        default:                return false;
    }
    return type == 0 ? positive : !positive;
}

void XRefCondition::Setup (const XRefInfo& elemInfo)
{
    // With a null source GUID the relation becomes NoReference, and the null copied into xrefGuid
    // is not looked at by Meets for that relation.
    relation = elemInfo.sourceGuid.IsNull () ? NoReference : SpecificReference;
    xrefGuid = elemInfo.sourceGuid;
    type = 0;
}

bool OpeningAnchorCondition::Meets (const OpeningAnchorInfo& elemInfo) const
{
    // The story takes part only for story anchors. Suppose such an anchor is equal but the stories
    // are 2 and 3: positive becomes false, so the element fails with type 0 and matches with any
    // other type. For other anchors the story is ignored.
    bool positive = elemInfo.anchor == anchor;
    if (positive && IsStoryAnchor (anchor))
        positive = elemInfo.story == story;
    return type == 0 ? positive : !positive;
}

void OpeningAnchorCondition::Setup (const OpeningAnchorInfo& elemInfo)
{
    anchor = elemInfo.anchor;
    // Stores 0 where Meets would ignore the story, so conditions set up from elements that differ
    // only in an irrelevant story come out the same.
    story = IsStoryAnchor (elemInfo.anchor) ? elemInfo.story : 0;
    type = 0;
}

}  // namespace MirelEF
