/*
 * Tests a property of a building element against a stored operator and value, and saves, loads and
 * reindexes that test. Evaluate of the criterion looks up the property's definition once per
 * evaluation run, gets the element's value through it, and hands that value, or the items of a
 * list, to Meets of the condition it owns. Meets relies on a view, a number and two flags derived
 * from the condition's value and operator, so these must be rebuilt after either changes. In the
 * same way, replacing a criterion's condition must reset its cached definition. Loading fills
 * temporaries first and replaces the old state only on success.
 */
#include "engine/PropertyCondition.hpp"

#include <algorithm>
#include <cmath>

#include "engine/DynamicValueIO.hpp"
#include "engine/PropertyConditionUtils.hpp"
#include "engine/ValueTests.hpp"
#include "model/BuiltInProperties.hpp"

namespace MirelEF {

using Property::PropertyDefinition;
using Tavi::ClassInfo;
using Tavi::ClassVersion;
using Tavi::DynamicValue;
using Tavi::NoError;
using Tavi::Owner;
using Tavi::UniString;
using Kind = DynamicValue::Kind;

// The name is also the XML tag that WriteXML opens and ReadXML expects, and the main version is
// what ReadXML compares, so changing either stops existing XML from being read.
const ClassInfo PropertyCondition::classInfo ("PropertyCondition", "{654E48FF-24F0-431C-A7EA-3494ABF1E251}", ClassVersion (1, 0));
const ClassInfo PropertyCriterion::classInfo ("PropertyCriterion", "{4A3D84D0-7631-4AB9-852E-B999971570C4}", ClassVersion (1, 0));

// --- Comparing values

namespace {

using ValueTests::MeetsNumber;
using ValueTests::MeetsText;

bool ListContains (const std::vector<UniString>& items, const UniString& item)
{
    return std::find (items.begin (), items.end (), item) != items.end ();
}

// Compares as sets, so order and repeats don't matter. With items {A, B}, a wanted A gives
// Contains true but Equal false, because B isn't wanted; a wanted {B, A, A} is Equal. An empty
// wanted list is contained in any list and equals only an empty one. Ordering operators give
// false.
bool MeetsList (CriteriaOperatorEnum op, const std::vector<UniString>& items, const DynamicValue& value)
{
    // The condition's value is one item or a list of them.
    std::vector<UniString> wanted;
    if (value.GetKind () == Kind::String)
        wanted.push_back (static_cast<const Tavi::StringValue&> (value).GetValue ());
    else if (value.GetKind () == Kind::StringList)
        wanted = static_cast<const Tavi::StringListValue&> (value).GetValue ();
    else
        return op == NotEqual || op == DoesNotContain;
    const bool containsAll =
        std::all_of (wanted.begin (), wanted.end (), [&] (const UniString& w) { return ListContains (items, w); });
    // The second pass looks for items nobody asked for; without it Equal would accept a list with
    // extra items.
    const bool sameItems = containsAll && std::all_of (items.begin (), items.end (), [&] (const UniString& i) {
                               return std::find (wanted.begin (), wanted.end (), i) != wanted.end ();
                           });
    switch (op) {
        case Contains:       return containsAll;
        case DoesNotContain: return !containsAll;
        case Equal:          return sameItems;
        case NotEqual:       return !sameItems;
        default:             return false;
    }
}

// Decides HasValue and HasNoValue. An empty text and an empty list count as no value, while the
// number 0 counts as one, and so does a list whose single item is an empty text.
bool HasAnyValue (const Property::ValueView& v)
{
    if (!v.IsDefined ())
        return false;
    if (const UniString* text = v.GetText ())
        return !text->IsEmpty ();
    if (const std::vector<UniString>* items = v.GetTextList ())
        return !items->empty ();
    return true;
}

// The register code of the attribute type whose indices a measure holds; 0 for none.
UInt32 AttributeTypeOfMeasure (Property::MeasureType measure)
{
    using MirelElem::FourCharCode;
    // Codes are four characters long, hence the trailing space in "PEN ". Fill and cut fill share
    // one register. A measure that falls to the default gives 0, which makes Reindex leave the
    // value alone.
    switch (measure) {
        case Property::MeasureFill:
        case Property::MeasureCutFill:          return FourCharCode ("FILL");
        case Property::MeasureSurface:          return FourCharCode ("MAT2");
        case Property::MeasureBuildingMaterial: return FourCharCode ("BMAT");
        case Property::MeasureComposite:        return FourCharCode ("COMP");
        case Property::MeasureProfile:          return FourCharCode ("PROF");
        case Property::MeasureLayer:            return FourCharCode ("LAYR");
        case Property::MeasureLayerCombination: return FourCharCode ("LCMB");
        case Property::MeasurePen:              return FourCharCode ("PEN ");
        case Property::MeasurePenSetIndex:      return FourCharCode ("PTBL");
        case Property::MeasureRoomCategory:     return FourCharCode ("RMC2");
        case Property::MeasureLineType:         return FourCharCode ("LTYP");
        case Property::MeasureMEPSystem:        return FourCharCode ("MEPS");
        default:                                return 0;
    }
}

}  // namespace

// --- PropertyCondition

PropertyCondition::PropertyCondition () : value (Tavi::NewOwner<Tavi::StringValue> ())
{
    // The value starts as a text object rather than null because ValueChanged, Meets and the
    // writers dereference it without a check.
    ValueChanged ();
}

PropertyCondition::PropertyCondition (const PropertyDefinition& definition, CriteriaOperatorEnum op, const DynamicValue& value)
    : propertyGuid (definition.GetGuid ()), op (op), value (value.Clone ())
{
    ValueChanged ();
    SetPropertyTypes (definition);
}

// The view and the flags aren't copied: they are derived from the other object's value, while this
// one owns a clone. ValueChanged builds them anew from the clone.
PropertyCondition::PropertyCondition (const PropertyCondition& other)
    : ICondition (other),
      propertyGuid (other.propertyGuid),
      op (other.op),
      value (other.value->Clone ()),
      collectionType (other.collectionType),
      valueType (other.valueType),
      measureType (other.measureType),
      multiValue (other.multiValue)
{
    ValueChanged ();
}

PropertyCondition& PropertyCondition::operator= (const PropertyCondition& other)
{
    if (this != &other) {
        propertyGuid = other.propertyGuid;
        op = other.op;
        value = other.value->Clone ();
        // Must follow the assignments of both op and value, since it derives the test flags from
        // the two together.
        ValueChanged ();
        collectionType = other.collectionType;
        valueType = other.valueType;
        measureType = other.measureType;
        multiValue = other.multiValue;
    }
    return *this;
}

PropertyCondition::~PropertyCondition () = default;

Tavi::Ref<PropertyCondition> PropertyCondition::CopyToRef () const
{
    return Tavi::Ref<PropertyCondition> (Owner<PropertyCondition> (Clone ()));
}

// Takes a snapshot of the definition's types, which later changes to the definition don't reach.
// The measure type matters beyond storage: Meets uses it to recognise text styles, and Reindex
// falls back on it when the definition is gone.
void PropertyCondition::SetPropertyTypes (const PropertyDefinition& definition)
{
    collectionType = definition.GetCollectionType ();
    valueType = definition.GetValueType ();
    measureType = definition.GetMeasureType ();
    multiValue = definition.HasMultiValue ();
}

bool PropertyCondition::IsPropertyAvailable (const Property::PropertyQuery& query) const
{
    return query.GetDefinition (propertyGuid) != nullptr;
}

// The property must still exist. After that, a value of the wrong type does no harm if the
// operator needs none, as the value isn't consulted, and an undefined value is accepted with any
// operator.
bool PropertyCondition::IsWellDefined (const Property::PropertyQuery& query) const
{
    const auto definition = query.GetDefinition (propertyGuid);
    if (definition == nullptr)
        return false;
    if (!PropertyConditionUtils::IsCriteriaOperatorNeedsValueForEvaluation (op) || value->IsUndefined ())
        return true;
    return definition->CanTakeValue (*value);
}

bool PropertyCondition::CanTakeValue (const DynamicValue& newValue, const Property::PropertyQuery& query) const
{
    const auto definition = query.GetDefinition (propertyGuid);
    return definition != nullptr && definition->CanTakeValue (newValue);
}

// A refused value leaves the condition as it was. An accepted one is cloned, so the caller keeps
// its own object, and the derived state is rebuilt before the next Meets.
bool PropertyCondition::TakeValue (const DynamicValue& newValue, const Property::PropertyQuery& query)
{
    if (!CanTakeValue (newValue, query))
        return false;
    value = newValue.Clone ();
    ValueChanged ();
    return true;
}

// A null pointer becomes an empty view, so a missing value goes through the same tests as an
// element value instead of needing its own rules.
bool PropertyCondition::Meets (const DynamicValue* elemValue) const
{
    return Meets (elemValue == nullptr ? Property::ValueView () : Property::ValueView::Of (*elemValue));
}

// Works from the quickest test to the most general. The two flags prepared by OperatorChanged
// settle number and text pairs at once; a pair they can't settle, such as a number condition on a
// text element, falls through to the tests by kind. There a mismatch of kinds counts as
// "different", so NotEqual holds and Equal fails.
bool PropertyCondition::Meets (const Property::ValueView& elemValue) const
{
    // The common tests first: a number against a number, a text against a text.
    if (numberTest) {
        double elemNumber = 0.0;
        if (elemValue.ToNumber (elemNumber))
            return MeetsNumber (op, elemNumber, valueNumber);
    } else if (textTest) {
        if (const UniString* text = elemValue.GetText ())
            return MeetsText (op, text->ToUtf8 (), valueView.GetText ()->ToUtf8 ());
    }
    // These two must come before the check for undefined values, which would otherwise answer
    // false for HasNoValue on an element without a value.
    if (op == HasValue)
        return HasAnyValue (elemValue);
    if (op == HasNoValue)
        return !HasAnyValue (elemValue);
    // An undefined side equals nothing and contains nothing, so the negated operators are met and
    // the others fail.
    if (!elemValue.IsDefined () || !valueView.IsDefined ())
        return op == NotEqual || op == DoesNotContain;

    switch (elemValue.GetKind ()) {
        case Kind::String: {
            const UniString* text = valueView.GetText ();
            if (text == nullptr)
                return op == NotEqual || op == DoesNotContain;
            return MeetsText (op, elemValue.GetText ()->ToUtf8 (), text->ToUtf8 ());
        }
        case Kind::StringList:
            return MeetsList (op, *elemValue.GetTextList (), *value);
        case Kind::Guid: {
            const Tavi::Guid* guid = valueView.GetGuid ();
            // Guids have no order to compare, so Equal and NotEqual are the operators tested here.
            // A condition value of another kind differs from any guid, which meets NotEqual.
            if (guid == nullptr || (op != Equal && op != NotEqual))
                return op == NotEqual;
            const bool equal = *elemValue.GetGuid () == *guid;
            return op == Equal ? equal : !equal;
        }
        default: {
            double elemNumber = 0.0;
            // The kinds without a case of their own are compared as numbers. If either side can't
            // be turned into one, the two count as different.
            if (!valueIsNumber || !elemValue.ToNumber (elemNumber))
                return op == NotEqual || op == DoesNotContain;
            // The items of a number list are tested one by one: an item "contains" the value
            // when it is the value, and a text style when it has all of the value's style bits.
            if (op == Contains || op == DoesNotContain) {
                // The style bits are tested as a mask. An element style of 5 (binary 101) contains
                // 4 (100), since 5 & 4 is 4, but not 3 (011), since 5 & 3 is 1. A condition value
                // of 0 is contained in any style. Other measures need plain equality.
                const bool contains = measureType == Property::MeasureTextStyle
                                          ? (Tavi::Int64 (elemNumber) & Tavi::Int64 (valueNumber)) == Tavi::Int64 (valueNumber)
                                          : MeetsNumber (Equal, elemNumber, valueNumber);
                return op == Contains ? contains : !contains;
            }
            return MeetsNumber (op, elemNumber, valueNumber);
        }
    }
}

// Call after each replacement of value: valueView and valueNumber are built from the object it
// points to, and Meets would go on testing against the old one. valueNumber has a meaning only
// while valueIsNumber is true.
void PropertyCondition::ValueChanged ()
{
    valueView = Property::ValueView::Of (*value);
    valueIsNumber = valueView.ToNumber (valueNumber);
    OperatorChanged ();
}

// Enough on its own when op alone changes, because the view and number depend just on the value.
void PropertyCondition::OperatorChanged ()
{
    // Relies on the enum order: the number comparisons must stay together between Equal and
    // GreaterOrEqual. A new operator placed among them would be sent to MeetsNumber.
    numberTest = valueIsNumber && op >= Equal && op <= GreaterOrEqual;
    // HasValue and HasNoValue are kept out because they ask whether the element's text is empty
    // and don't compare it with the condition's value.
    textTest = valueView.GetText () != nullptr && op != HasValue && op != HasNoValue;
}

// Tells Evaluate how to combine the items of a list: for these operators every item has to pass,
// for the others one is enough.
bool PropertyCondition::IsNegatedOperationType () const
{
    return op == NotEqual || op == DoesNotContain || op == HasNoValue;
}

namespace {

// Checked on the raw integer before the cast, so a damaged or newer file can't put a number
// outside the known operators into op. Operators added after CriteriaOperator21 are refused until
// this bound is moved.
bool IsValidOperator (Int32 op)
{
    return op >= Equal && op <= CriteriaOperator21;
}

// Fields of a property condition besides the value, read into plain locals.
struct PropertyConditionFields {
    Tavi::Guid guid;
    Int32 op = 0;
    Int32 collectionType = 0;
    Int32 valueType = 0;
    Int32 measureType = 0;
    bool multiValue = false;

    // One visitor serves the writers and readers of both the binary and the XML form, which keeps
    // their field order the same. Adding, moving or renaming a field here therefore changes the
    // stored format on both sides at once.
    template <typename IO>
    void Visit (IO& io)
    {
        io ("PropertyGuid", guid);
        io ("Operator", op);
        io ("CollectionType", collectionType);
        io ("ValueType", valueType);
        io ("MeasureType", measureType);
        io ("MultiValue", multiValue);
    }
};

}  // namespace

// The fields come first and the value last, the order in which Read takes them back. The value is
// skipped once a field has failed.
GSErrCode PropertyCondition::Write (Tavi::MemoryOChannel& oc) const
{
    Tavi::OFrame frame (oc, classInfo);
    // Visit takes its fields by reference and the reader overwrites them, so even writing goes
    // through a copy of the members.
    PropertyConditionFields fields { propertyGuid, op, collectionType, valueType, measureType, multiValue };
    Serial::BinaryWriter writer { oc };
    fields.Visit (writer);
    GSErrCode err = writer.status;
    if (err == NoError)
        err = WriteDynamicValue (oc, *value);
    // The frame is closed even after a failure, but the earlier error is the one returned, as it
    // is closer to the cause.
    const GSErrCode end = frame.End ();
    return err != NoError ? err : end;
}

// Everything is read into locals, and the members change only after the fields, the value, the end
// of the frame and the operator have all passed. On an error the condition keeps its former state.
GSErrCode PropertyCondition::Read (Tavi::MemoryIChannel& ic)
{
    Tavi::IFrame frame (ic, classInfo);
    if (frame.GetStatus () != NoError)
        return frame.GetStatus ();
    PropertyConditionFields fields;
    Serial::BinaryReader reader { ic };
    fields.Visit (reader);
    GSErrCode err = reader.status;
    Owner<DynamicValue> newValue;
    if (err == NoError)
        err = ReadDynamicValue (ic, newValue);
    const GSErrCode end = frame.End ();
    if (err == NoError)
        err = end;
    if (err == NoError && !IsValidOperator (fields.op))
        err = Tavi::ErrBadFormat;
    if (err != NoError)
        return err;
    propertyGuid = fields.guid;
    op = CriteriaOperatorEnum (fields.op);
    collectionType = Property::CollectionType (fields.collectionType);
    valueType = Property::ValueType (fields.valueType);
    measureType = Property::MeasureType (fields.measureType);
    multiValue = fields.multiValue;
    value = std::move (newValue);
    // Has to come after op and value are both in place; the old view was made from the value just
    // replaced.
    ValueChanged ();
    return NoError;
}

GSErrCode PropertyCondition::WriteXML (Tavi::XMLOChannel& oc) const
{
    Tavi::XMLTag tag (oc, classInfo.GetName ());
    GSErrCode err = tag.GetStatus ();
    if (err == NoError)
        err = oc.WriteVersion (classInfo);
    PropertyConditionFields fields { propertyGuid, op, collectionType, valueType, measureType, multiValue };
    Serial::XMLWriter writer { oc };
    if (err == NoError) {
        fields.Visit (writer);
        err = writer.status;
    }
    if (err == NoError)
        err = WriteDynamicValueXML (oc, *value);
    const GSErrCode end = tag.End ();
    return err != NoError ? err : end;
}

// Same all-or-nothing rule as Read: the members are assigned after the last check. Each step runs
// only if the ones before succeeded, while the tag is closed in any case.
GSErrCode PropertyCondition::ReadXML (Tavi::XMLIChannel& ic)
{
    Tavi::XMLITag tag (ic, classInfo.GetName ());
    GSErrCode err = tag.GetStatus ();
    ClassVersion version;
    if (err == NoError)
        err = ic.ReadVersion (version);
    // Only the main version has to agree, so a file that differs just in its minor version is
    // still read.
    if (err == NoError && version.major != classInfo.GetMainVersion ())
        err = Tavi::ErrVersion;
    PropertyConditionFields fields;
    Serial::XMLReader reader { ic };
    if (err == NoError) {
        fields.Visit (reader);
        err = reader.status;
    }
    Owner<DynamicValue> newValue;
    if (err == NoError)
        err = ReadDynamicValueXML (ic, newValue);
    if (err == NoError && !IsValidOperator (fields.op))
        err = Tavi::ErrBadFormat;
    const GSErrCode end = tag.End ();
    if (err == NoError)
        err = end;
    if (err != NoError)
        return err;
    propertyGuid = fields.guid;
    op = CriteriaOperatorEnum (fields.op);
    collectionType = Property::CollectionType (fields.collectionType);
    valueType = Property::ValueType (fields.valueType);
    measureType = Property::MeasureType (fields.measureType);
    multiValue = fields.multiValue;
    value = std::move (newValue);
    ValueChanged ();
    return NoError;
}

// --- PropertyCriterion

PropertyCriterion::PropertyCriterion () = default;

PropertyCriterion::PropertyCriterion (const PropertyCondition& condition) : condition (CloneOwner (condition))
{
}

// The condition is cloned, so changing one criterion doesn't affect the other. A criterion without
// a condition copies as one without.
PropertyCriterion::PropertyCriterion (const PropertyCriterion& other)
    : ICriterion (other), condition (other.condition != nullptr ? CloneOwner (*other.condition) : nullptr)
{
}

PropertyCriterion& PropertyCriterion::operator= (const PropertyCriterion& other)
{
    if (this != &other) {
        condition = other.condition != nullptr ? CloneOwner (*other.condition) : nullptr;
        // Run id 0 marks the cache as empty. Without the reset, an assignment during a run would
        // leave the new condition tested against the old property's definition. This depends on no
        // evaluation run having the id 0.
        cachedRunId = 0;
        cachedDefinition = nullptr;
        cachedField = {};
    }
    return *this;
}

PropertyCriterion::~PropertyCriterion () = default;

void PropertyCriterion::SetCondition (const PropertyCondition& newCondition)
{
    condition = CloneOwner (newCondition);
    cachedRunId = 0;
    cachedDefinition = nullptr;
    cachedField = {};
}

// Looks the property up when the run id differs from the cached one, and otherwise returns the
// earlier result. A property that wasn't found is cached as null too, so it costs one lookup per
// run and not one per element. The condition must not be null. The returned pointer is borrowed
// from cachedDefinition and shouldn't be kept beyond the next lookup or reset.
const PropertyDefinition* PropertyCriterion::FindDefinition (const IEvaluationSettings& settings) const
{
    if (cachedRunId != settings.GetRunId ()) {
        // Evaluate builds its property owners from this copy, so it has to be refreshed together
        // with the definition and the run id.
        cachedEnvironment = settings.GetPropertyEvaluationEnvironment ();
        const Property::PropertyQuery query (cachedEnvironment.definitions);
        cachedDefinition = query.GetDefinition (condition->GetPropertyGuid ());
        cachedField = cachedDefinition != nullptr ? cachedDefinition->GetElemField () : Property::ElemFieldSource ();
        cachedRunId = settings.GetRunId ();
    }
    return cachedDefinition.get ();
}

// Without an element, a condition or a definition the result is false, even for a negated
// operator: NotEqual on a deleted property doesn't match.
bool PropertyCriterion::Evaluate (const IElemDataGetter& elemData, const IEvaluationSettings& settings,
                                  EvaluationResults*) const
{
    const EDB::GeneralElem* elem = elemData.GetElem ();
    if (elem == nullptr || condition == nullptr)
        return false;
    // A property the project no longer has never matches.
    const PropertyDefinition* definition = cachedRunId == settings.GetRunId () ? cachedDefinition.get () : FindDefinition (settings);
    if (definition == nullptr)
        return false;
    if (definition->GetCollectionType () != Property::ListCollectionType) {
        // An element field is read in place; the definition answers everything else.
        if (cachedField.source != Property::ElemFieldSource::None)
            if (Property::ValueView v = Property::ReadElemField (*elem, cachedField); v.IsPresent ())
                return condition->Meets (v);
        return condition->Meets (definition->GetValueView (ElemDataPropertyOwner (elem, cachedEnvironment)));
    }
    const ElemDataPropertyOwner owner (elem, cachedEnvironment);
    // A list: texts are tested as one list; other items one by one, where a positive test
    // needs one item to meet it and a negated test every item.
    Tavi::Array<Owner<DynamicValue>> items = definition->GetListValue (owner);
    std::vector<UniString> texts;
    bool allTexts = true;
    for (const Owner<DynamicValue>& item : items) {
        // One missing, undefined or non-text item is enough to send the whole list to the
        // item-by-item tests.
        if (item == nullptr || item->GetKind () != Kind::String || item->IsUndefined ()) {
            allTexts = false;
            break;
        }
        texts.push_back (static_cast<const Tavi::StringValue&> (*item).GetValue ());
    }
    // An empty list also ends up here, since no item cleared the flag. It is tested as an empty
    // text list, so HasNoValue holds for it and HasValue doesn't.
    if (allTexts) {
        const Tavi::StringListValue list (std::move (texts));
        return condition->Meets (&list);
    }
    if (condition->IsNegatedOperationType ())
        return std::all_of (items.begin (), items.end (), [&] (const Owner<DynamicValue>& i) { return condition->Meets (i.get ()); });
    return std::any_of (items.begin (), items.end (), [&] (const Owner<DynamicValue>& i) { return condition->Meets (i.get ()); });
}

// Only a built-in property can be ruled out, by the technologies it uses. A criterion without a
// condition, or one on a property that isn't built in, is usable everywhere.
bool PropertyCriterion::IsUsableIn (CriteriaEnvironmentType type) const
{
    if (condition == nullptr)
        return true;
    const auto definition = Property::FindBuiltInPropertyDefinition (condition->GetPropertyGuid ());
    return definition == nullptr || PropertyUsesOnlyAllowedTechnologies (*definition, type);
}

// Renumbers a condition whose value is an attribute index, using the table's old-to-new mapping.
// If a fill condition holds 12 and the table maps 12 to 40, it then holds 40; with no entry in the
// table it stays 12.
void PropertyCriterion::Reindex (const IAttributeNewIndexTable& table, const Property::PropertyQuery& propertyQuery)
{
    if (condition == nullptr || condition->GetValue ().GetKind () != Kind::AttributeIndex || condition->GetValue ().IsUndefined ())
        return;
    const auto definition = propertyQuery.GetDefinition (condition->GetPropertyGuid ());
    // An index means nothing without its attribute type, as fill 12 and surface 12 are different
    // things. The live definition decides the type, and the one stored in the condition stands in
    // when the property no longer exists.
    const UInt32 type = AttributeTypeOfMeasure (definition != nullptr ? definition->GetMeasureType () : condition->GetMeasureType ());
    Int32 newIndex = 0;
    const Int32 oldIndex = static_cast<const Tavi::AttributeIndexValue&> (condition->GetValue ()).GetValue ().ToInt32 ();
    if (type != 0 && table.GetNewIndex (type, oldIndex, newIndex))
        condition->SetValue (Tavi::AttributeIndexValue (Tavi::AttributeIndex (newIndex)));
}

// Adds the guid of the property under test, not the attribute that the condition's value may refer
// to.
void PropertyCriterion::CollectUsedAttrs (Tavi::HashSet<Tavi::Guid>& attributeGuids) const
{
    if (condition != nullptr)
        attributeGuids.Add (condition->GetPropertyGuid ());
}

GSErrCode PropertyCriterion::Write (Tavi::MemoryOChannel& oc) const
{
    // Refused before the frame is opened, so a criterion without a condition leaves nothing behind
    // in the channel.
    if (condition == nullptr)
        return Tavi::Error;
    Tavi::OFrame frame (oc, classInfo);
    const GSErrCode err = condition->Write (oc);
    const GSErrCode end = frame.End ();
    return err != NoError ? err : end;
}

// The condition is read into a new object that replaces the current one only when both it and the
// enclosing frame were read without error. A failure leaves the criterion and its cache untouched.
GSErrCode PropertyCriterion::Read (Tavi::MemoryIChannel& ic)
{
    Tavi::IFrame frame (ic, classInfo);
    if (frame.GetStatus () != NoError)
        return frame.GetStatus ();
    Owner<PropertyCondition> newCondition (new PropertyCondition (PropertyCondition::Unread {}));
    GSErrCode err = newCondition->Read (ic);
    const GSErrCode end = frame.End ();
    if (err == NoError)
        err = end;
    if (err == NoError) {
        condition = std::move (newCondition);
        // The condition just read may name another property, so the definition found for the old
        // one must not be reused within the same run.
        cachedRunId = 0;
        cachedDefinition = nullptr;
        cachedField = {};
    }
    return err;
}

// Puts the condition's own tag inside the criterion's. The two carry separate versions, which
// ReadXML checks at each level.
GSErrCode PropertyCriterion::WriteXML (Tavi::XMLOChannel& oc, const IXMLIOServices&) const
{
    if (condition == nullptr)
        return Tavi::Error;
    Tavi::XMLTag tag (oc, classInfo.GetName ());
    GSErrCode err = tag.GetStatus ();
    if (err == NoError)
        err = oc.WriteVersion (classInfo);
    if (err == NoError)
        err = condition->WriteXML (oc);
    const GSErrCode end = tag.End ();
    return err != NoError ? err : end;
}

GSErrCode PropertyCriterion::ReadXML (Tavi::XMLIChannel& ic, const IXMLIOServices&)
{
    Tavi::XMLITag tag (ic, classInfo.GetName ());
    GSErrCode err = tag.GetStatus ();
    ClassVersion version;
    if (err == NoError)
        err = ic.ReadVersion (version);
    if (err == NoError && version.major != classInfo.GetMainVersion ())
        err = Tavi::ErrVersion;
    // Created before the checks but filled only if they passed; on an error it is released on
    // return and the present condition stays.
    Owner<PropertyCondition> newCondition (new PropertyCondition (PropertyCondition::Unread {}));
    if (err == NoError)
        err = newCondition->ReadXML (ic);
    const GSErrCode end = tag.End ();
    if (err == NoError)
        err = end;
    if (err == NoError) {
        condition = std::move (newCondition);
        cachedRunId = 0;
        cachedDefinition = nullptr;
        cachedField = {};
    }
    return err;
}

// Gives the caller an owner on the heap behind the general interface, whereas Evaluate makes its
// own on the stack from an element it has already fetched.
Owner<Property::IPropertyOwner> CreateOwnerFromElemDataGetter (const IElemDataGetter& elemData,
                                                              const PropertyEvaluationEnvironment& environment)
{
    return Tavi::NewOwner<ElemDataPropertyOwner> (elemData, environment);
}

}  // namespace MirelEF
