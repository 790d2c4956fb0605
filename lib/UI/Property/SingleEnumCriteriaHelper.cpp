/*
 * Supplies the keys and display texts that a single-choice property criterion offers, and tells
 * where separators go between them. One group of helpers builds a list from the project, its
 * attributes, its libraries or fixed entries and keeps it as a descriptor; another reads the
 * enumeration of the property definition on each call. For the first group RefreshDescriptor has
 * to run before a lookup, because the lookups only read the stored list. Separator keys are handed
 * out apart from the list, and ContainsSeparatorKey matches them against the list's keys.
 */
#include "UI/Property/SingleEnumCriteriaHelper.hpp"

#include "CriteriaSetEditorEnvironment.hpp"
#include "MirelElemFilterUIMain.hpp"
#include "UI/Property/ListItemHandler.hpp"
#include "model/AttributeSet.hpp"
#include "model/CurtainWallTypes.hpp"
#include "project/Project.hpp"
#include "toolkit/usercontrols/AttributeControlSetup.hpp"

namespace CriteriaSetEditor {

using Tavi::DynamicValue;
using Tavi::Owner;
using Tavi::UniString;

namespace {

// Host text list for the story links: entry 1 is the prefix of a relative story offset, entry 2
// the text of the not-linked entry.
constexpr int PropertyOperationsTextList = 101;
// Host text list for the curtain wall types: entries 13 to 15 name the built-in frame types, entry
// 16 the generic panel.
constexpr int HostUITextList = 13001;

// Null when the environment has no attribute access, so callers must check the result or pass it
// to AddAttributes, which accepts null.
const ADB::AttributeSet* AttributeSetOf (const ICriteriaSetEditorEnvironment& environment)
{
    const ADB::AttributeAccess* access = environment.GetAttributeAccess ();
    return access != nullptr ? access->GetAttributeSetPtr () : nullptr;
}

// T is the plain key type, while AddEntry is given the matching value object, for example Int32
// with IntValue.
template <typename T>
std::shared_ptr<DefaultEnumerationValueDescriptorForUI<T>> NewDescriptor ()
{
    return std::make_shared<DefaultEnumerationValueDescriptorForUI<T>> ();
}

// Attr only selects the attribute type through its StaticTypeId. A null set adds nothing, so
// entries the caller added before stay as the whole list.
template <typename Attr>
void AddAttributes (DefaultEnumerationValueDescriptorForUI<Tavi::AttributeIndex>& descriptor, const ADB::AttributeSet* attributes)
{
    if (attributes == nullptr)
        return;
    for (const Tavi::AttributeIndex index : attributes->GetIndices (Attr::StaticTypeId)) {
        UniString name;
        // An index whose name cannot be read is left out; otherwise the user would see an entry
        // without a proper text.
        if (attributes->AttributeIndexToName (Attr::StaticTypeId, index, name) == Tavi::NoError)
            descriptor.AddEntry (Tavi::AttributeIndexValue (index), name);
    }
}

// Takes over the key: release gives up the Owner's hold and the Ref in the array carries the
// object from there on.
ValueRefArray OneKey (Owner<DynamicValue> key)
{
    ValueRefArray keys;
    keys.Push (Tavi::Ref<DynamicValue> (key.release ()));
    return keys;
}

// The parts of a subtype in the default library set, by their localised names.
void AddLibraryParts (DefaultEnumerationValueDescriptorForUI<UniString>& descriptor, const ICriteriaSetEditorEnvironment& environment,
                      const Tavi::Guid& subtypeId)
{
    Tavi::ConstRef<PRJ::Project> project;
    environment.GetProject (project);
    // Without a project there are no libraries to read; the descriptor keeps what it already had.
    if (project == nullptr)
        return;
    const PRJ::ProjectData& data = project->GetProjectData ();
    const PRJ::LibPartHandlerRegistry& handlers = data.GetLibPartHandlerRegistry ();
    for (const PRJ::LibraryPart* part : data.GetDefaultLibrarySet ().GetValidPartsByLocalisedName ()) {
        // The environment can veto a part before its library data is looked at.
        if (!environment.IsLibraryPartUsable (*part))
            continue;
        const Tavi::Optional<PRJ::LibraryPartData>& libraryData = part->GetLibraryData ();
        // The has_value test must come first, since the other two read through the optional. A
        // part stays only if its data is present, marked available and has status 0.
        if (!libraryData.has_value () || !libraryData->available || libraryData->status != 0)
            continue;
        // The wanted subtype is passed as the ancestor and the part's own subtype as the
        // descendant; swapping them would reverse the test. Parts of a kind other than Regular are
        // dropped too.
        if (!handlers.IsRegisteredAncestor (subtypeId, part->GetSubtypeId ()) || part->GetKind () != PRJ::LibraryPartKind::Regular)
            continue;
        // The name serves as key and as text, so a stored criterion refers to the part by name and
        // no longer matches an entry once the part is renamed.
        descriptor.AddEntry (Tavi::StringValue (part->GetName ()), part->GetName ());
    }
}

}  // namespace

// ---- bases ------------------------------------------------------------------------------

SingleEnumCriteriaHelper::~SingleEnumCriteriaHelper () = default;

// The default is no separators; helpers with a special entry at the start or end of their list
// override one of these two methods.
ValueRefArray SingleEnumCriteriaHelper::GetSeparatorBeforeKeys () const
{
    return {};
}

ValueRefArray SingleEnumCriteriaHelper::GetSeparatorAfterKeys () const
{
    return {};
}

// Builds the list anew and swaps it in. The comparison is of pointers, not of entries, so a newly
// built list replaces the old one even if its content is equal. A reference obtained from
// Descriptor earlier must not be kept across this call.
void GeneratedDescriptorSingleEnumCriteriaHelper::RefreshDescriptor ()
{
    EnumDescriptorPtr generated = GenerateDescriptor ();
    if (generated != descriptor)
        descriptor = std::move (generated);
}

// Throws if no list is stored, which is the case before the first refresh and also after a refresh
// whose GenerateDescriptor returned null.
const Property::EnumerationValueDescriptor& GeneratedDescriptorSingleEnumCriteriaHelper::Descriptor () const
{
    if (descriptor == nullptr)
        throw Tavi::NullReferenceException ();
    return *descriptor;
}

// The definition is ignored here and in the lookups below: the keys come from the generated list,
// not from the property.
bool GeneratedDescriptorSingleEnumCriteriaHelper::IsValidKey (const PropertyDefinitionPtr&, const DynamicValue& value) const
{
    return Descriptor ().IsValidKey (value);
}

Owner<DynamicValue> GeneratedDescriptorSingleEnumCriteriaHelper::GetDisplayValue (const PropertyDefinitionPtr&, const DynamicValue& key) const
{
    return Descriptor ().GetDisplayValue (key);
}

void GeneratedDescriptorSingleEnumCriteriaHelper::EnumerateKeys (const PropertyDefinitionPtr&, const KeyFn& fn) const
{
    Descriptor ().EnumerateKeys (fn);
}

void GeneratedDescriptorSingleEnumCriteriaHelper::EnumerateKeysAndDisplayValues (const PropertyDefinitionPtr&, const KeyAndDisplayFn& fn) const
{
    Descriptor ().EnumerateKeysAndDisplayValues (fn);
}

bool GeneratedDescriptorSingleEnumCriteriaHelper::IsKeyShown (const PropertyDefinitionPtr&, const DynamicValue& key) const
{
    return Descriptor ().IsKeyShown (key);
}

UniString TextEditControllerSingleEnumCriteriaHelper::GetMissingKeyText () const
{
    // The handlers built with these helpers show free text themselves.
    TAVI_THROW_LOGIC_ERROR ("Who called this function?", -7003);
}

// ---- the definition's own enumeration ---------------------------------------------------

namespace {

// Common entry of the lookups below. A null definition and a definition without an enumeration
// both end in the logic error, so these helpers may be used only for properties that carry their
// own enumeration. Nothing is cached; the reference belongs to the definition's descriptor.
const Property::EnumerationValueDescriptor& EnumerationOf (const PropertyDefinitionPtr& definition)
{
    const Property::EnumerationValueDescriptor* descriptor =
        definition != nullptr ? definition->GetEnumerationValueDescriptor () : nullptr;
    if (descriptor == nullptr)
        TAVI_THROW_LOGIC_ERROR ("What type of ValueDescriptor the property has?", -7003);
    return *descriptor;
}

}  // namespace

UniString ExistingDescriptorCriteriaHelper::GetMissingKeyText () const
{
    // NOTE: a stored key that the enumeration no longer has is shown as missing; it must not
    // take the list down.
    return MirelElemFilterUI::GetResourceString (5210, 49);
}

bool ExistingDescriptorCriteriaHelper::IsValidKey (const PropertyDefinitionPtr& definition, const DynamicValue& value) const
{
    return EnumerationOf (definition).IsValidKey (value);
}

Owner<DynamicValue> ExistingDescriptorCriteriaHelper::GetDisplayValue (const PropertyDefinitionPtr& definition, const DynamicValue& key) const
{
    return EnumerationOf (definition).GetDisplayValue (key);
}

void ExistingDescriptorCriteriaHelper::EnumerateKeys (const PropertyDefinitionPtr& definition, const KeyFn& fn) const
{
    EnumerationOf (definition).EnumerateKeys (fn);
}

void ExistingDescriptorCriteriaHelper::EnumerateKeysAndDisplayValues (const PropertyDefinitionPtr& definition, const KeyAndDisplayFn& fn) const
{
    EnumerationOf (definition).EnumerateKeysAndDisplayValues (fn);
}

bool ExistingDescriptorCriteriaHelper::IsKeyShown (const PropertyDefinitionPtr& definition, const DynamicValue& key) const
{
    return EnumerationOf (definition).IsKeyShown (key);
}

// ---- generated lists --------------------------------------------------------------------

UniString BoolCriteriaHelper::GetMissingKeyText () const
{
    TAVI_THROW_LOGIC_ERROR ("What is the key, if it is missing?", -7003);
}

// True is added before false, each with its own resource text. The list covers both values of a
// bool, which is why GetMissingKeyText treats a missing key as a logic error.
EnumDescriptorPtr BoolCriteriaHelper::GenerateDescriptor () const
{
    auto descriptor = NewDescriptor<bool> ();
    descriptor->AddEntry (Tavi::BoolValue (true), MirelElemFilterUI::GetResourceString (2301, 187));
    descriptor->AddEntry (Tavi::BoolValue (false), MirelElemFilterUI::GetResourceString (2301, 188));
    return descriptor;
}

UniString StorySingleEnumCriteriaHelperBase::GetMissingKeyText () const
{
    return MirelElemFilterUI::GetResourceString (5210, 49);
}

// Adds the stories from the top down. The key is the floor index, while the text shows the display
// number, and with nameMode 1 the name as well. Without a project or without floors nothing is
// added.
void StorySingleEnumCriteriaHelperBase::AddStories (DefaultEnumerationValueDescriptorForUI<Tavi::Int32>& descriptor, Tavi::Int32 nameMode,
                                                    bool includeLowestFloor) const
{
    Tavi::ConstRef<PRJ::Project> project;
    GetEnvironment ().GetProject (project);
    if (project == nullptr)
        return;
    const EDB::FloorStructure& floors = project->GetFloorStructure ();
    if (floors.GetFloorCount () == 0)
        return;
    const Tavi::Int32 first = floors.GetFirstFloorIndex ();
    // The index is a signed Int32 and runs down to the first floor inclusive. With floors -1 to 2
    // the order is 2, 1, 0, -1; without the lowest floor it ends at 0.
    for (Tavi::Int32 index = floors.GetLastFloorIndex (); index >= first; --index) {
        if (index == first && !includeLowestFloor)
            continue;
        // The floor structure and the environment take a 16-bit floor, whereas the loop and the
        // key use 32 bits.
        const Tavi::Int16 floor = Tavi::Int16 (index);
        const Tavi::Int32 number = floors.FloorNumberToDisplayNumber (floor);
        UniString text;
        if (nameMode == 1) {
            UniString name;
            if (GetEnvironment ().GetStoryName (*project, floor, name))
                text = UniString::Printf ("%d. %T", number, name);
            else
                text = name;
            // NOTE: a story the host cannot name would otherwise be an empty entry.
            if (text.IsEmpty ())
                text = UniString::Printf ("%d", number);
        } else {
            text = UniString::Printf ("%d", number);
        }
        // The index is stored and not the displayed number, so a change in how stories are
        // numbered for display does not alter the key.
        descriptor.AddEntry (Tavi::IntValue (index), text);
    }
}

EnumDescriptorPtr HomeStorySingleEnumCriteriaHelper::GenerateDescriptor () const
{
    auto descriptor = NewDescriptor<Tavi::Int32> ();
    AddStories (*descriptor, nameMode, true);
    return descriptor;
}

// Leaves out the lowest story, as a top link has to point above some home story. The not-linked
// entry is added even when there is no project, and it must stay last because the separator is
// placed before it.
EnumDescriptorPtr AbsoluteTopLinkStorySingleEnumCriteriaHelper::GenerateDescriptor () const
{
    auto descriptor = NewDescriptor<Tavi::Int32> ();
    AddStories (*descriptor, 1, false);
    descriptor->AddEntry (Tavi::IntValue (NotLinkedStoryKey), GetEnvironment ().GetHostResourceString (PropertyOperationsTextList, 2));
    return descriptor;
}

ValueRefArray AbsoluteTopLinkStorySingleEnumCriteriaHelper::GetSeparatorBeforeKeys () const
{
    return OneKey (Tavi::NewOwner<Tavi::IntValue> (NotLinkedStoryKey));
}

// The keys are offsets from the home story rather than floor indices, so one entry fits elements
// on different stories.
EnumDescriptorPtr RelativeTopLinkStorySingleEnumCriteriaHelper::GenerateDescriptor () const
{
    auto descriptor = NewDescriptor<Tavi::Int32> ();
    Tavi::ConstRef<PRJ::Project> project;
    GetEnvironment ().GetProject (project);
    if (project != nullptr) {
        const EDB::FloorStructure& floors = project->GetFloorStructure ();
        // Last minus first plus one gives the number of stories: floors -1 to 2 make 4. The loop
        // then offers 3, 2 and 1, since the farthest link, from the lowest story to the top one,
        // spans count - 1 stories. A single story yields no offsets.
        const Tavi::Int16 count = Tavi::Int16 (floors.GetLastFloorIndex () - floors.GetFirstFloorIndex () + 1);
        const UniString prefix = GetEnvironment ().GetHostResourceString (PropertyOperationsTextList, 1);
        for (Tavi::Int32 k = count - 1; k >= 1; --k)
            descriptor->AddEntry (Tavi::IntValue (k), prefix + UniString::Printf ("%d", k));
    }
    descriptor->AddEntry (Tavi::IntValue (NotLinkedStoryKey), GetEnvironment ().GetHostResourceString (PropertyOperationsTextList, 2));
    return descriptor;
}

ValueRefArray RelativeTopLinkStorySingleEnumCriteriaHelper::GetSeparatorBeforeKeys () const
{
    return OneKey (Tavi::NewOwner<Tavi::IntValue> (NotLinkedStoryKey));
}

// Prefers the fallback text of the attribute control setup, so a lost attribute reads the same as
// in those controls; the resource text is used when no setup exists.
UniString LayerCombinationSingleEnumCriteriaHelper::GetMissingKeyText () const
{
    const UC::AttributeControlSetupData* setup = UC::GetAttributeControlSetupData ();
    return setup != nullptr ? setup->fallbackText : MirelElemFilterUI::GetResourceString (5210, 49);
}

EnumDescriptorPtr LayerCombinationSingleEnumCriteriaHelper::GenerateDescriptor () const
{
    const ADB::AttributeSet* attributes = AttributeSetOf (GetEnvironment ());
    // Null here means that there is no list at all, unlike an empty descriptor: after a refresh
    // the lookups throw until a later refresh finds an attribute set.
    if (attributes == nullptr)
        return nullptr;
    auto descriptor = NewDescriptor<Tavi::AttributeIndex> ();
    AddAttributes<ADB::LayerCombination> (*descriptor, attributes);
    return descriptor;
}

UniString PenSetIndexSingleEnumCriteriaHelper::GetMissingKeyText () const
{
    return MirelElemFilterUI::GetResourceString (5210, 49);
}

// The invalid index goes in first and does not depend on the attribute set, so this list has that
// entry even when no pen tables can be read.
EnumDescriptorPtr PenSetIndexSingleEnumCriteriaHelper::GenerateDescriptor () const
{
    auto descriptor = NewDescriptor<Tavi::AttributeIndex> ();
    descriptor->AddEntry (Tavi::AttributeIndexValue (Tavi::InvalidAttributeIndex), MirelElemFilterUI::GetResourceString (2318, 1));
    AddAttributes<ADB::PenTable> (*descriptor, AttributeSetOf (GetEnvironment ()));
    return descriptor;
}

ValueRefArray PenSetIndexSingleEnumCriteriaHelper::GetSeparatorAfterKeys () const
{
    // The first entry (key 0, no pen set) stands apart from the pen sets.
    return OneKey (Tavi::NewOwner<Tavi::IntValue> (0));
}

UniString MEPSystemCriteriaHelper::GetMissingKeyText () const
{
    return MirelElemFilterUI::GetResourceString (5210, 49);
}

// Built like the pen set list: the invalid index is the first choice, and the MEP systems follow
// if an attribute set is available.
EnumDescriptorPtr MEPSystemCriteriaHelper::GenerateDescriptor () const
{
    auto descriptor = NewDescriptor<Tavi::AttributeIndex> ();
    descriptor->AddEntry (Tavi::AttributeIndexValue (Tavi::InvalidAttributeIndex), MirelElemFilterUI::GetResourceString (5210, 29));
    AddAttributes<ADB::MEPSystem> (*descriptor, AttributeSetOf (GetEnvironment ()));
    return descriptor;
}

UniString HotlinkSourceSingleEnumCriteriaHelper::GetMissingKeyText () const
{
    return MirelElemFilterUI::GetResourceString (5210, 49);
}

// The entry for any source comes first and is present without a project as well. The hotlink
// sources are keyed by node guid, so two sources with the same location name remain distinct keys.
EnumDescriptorPtr HotlinkSourceSingleEnumCriteriaHelper::GenerateDescriptor () const
{
    auto descriptor = NewDescriptor<Tavi::Guid> ();
    descriptor->AddEntry (Tavi::GuidValue (MirelEF::AnyHotlinkSourceGuid), MirelElemFilterUI::GetResourceString (2312, 2));
    Tavi::ConstRef<PRJ::Project> project;
    GetEnvironment ().GetProject (project);
    if (project != nullptr)
        for (const Tavi::Ref<PRJ::SourceNode>& node : project->GetProjectData ().GetSourceReferenceRoot ().GetHotlinkSourceNodes ())
            descriptor->AddEntry (Tavi::GuidValue (node->GetGuid ()), node->GetNameFromLocation ());
    return descriptor;
}

// Sets the entry for any source apart from the actual sources, and therefore has to name the key
// that GenerateDescriptor adds first.
ValueRefArray HotlinkSourceSingleEnumCriteriaHelper::GetSeparatorAfterKeys () const
{
    return OneKey (Tavi::NewOwner<Tavi::GuidValue> (MirelEF::AnyHotlinkSourceGuid));
}

EnumDescriptorPtr LibraryChoiceSingleEnumCriteriaHelper::GenerateDescriptor () const
{
    auto descriptor = NewDescriptor<UniString> ();
    AddLibraryParts (*descriptor, GetEnvironment (), subtypeId);
    return descriptor;
}

// This list consists of library parts alone, so no text counts as a built-in id. The curtain wall
// helpers mix both kinds and override the answer.
bool LibraryChoiceSingleEnumCriteriaHelper::IsBuiltInId (const UniString&) const
{
    return false;
}

// Built-in types come first, keyed by fixed ids, then the library parts keyed by name. The ids
// here must agree with IsBuiltInId, and the last built-in one with GetSeparatorAfterKeys.
EnumDescriptorPtr CWFrameTypeSingleEnumCriteriaHelper::GenerateDescriptor () const
{
    auto descriptor = NewDescriptor<UniString> ();
    const ICriteriaSetEditorEnvironment& environment = GetEnvironment ();
    descriptor->AddEntry (Tavi::StringValue (MirelElem::CWInvisibleFrameTypeId), environment.GetHostResourceString (HostUITextList, 13));
    descriptor->AddEntry (Tavi::StringValue (MirelElem::CWGenericFrameTypeId), environment.GetHostResourceString (HostUITextList, 14));
    descriptor->AddEntry (Tavi::StringValue (MirelElem::CWButtGlazedFrameTypeId), environment.GetHostResourceString (HostUITextList, 15));
    AddLibraryParts (*descriptor, environment, MirelElem::CWFrameSubtypeId);
    return descriptor;
}

// Tells a fixed id from a library part name, as both are plain strings in the same list. A new
// built-in type has to be added here and in GenerateDescriptor.
bool CWFrameTypeSingleEnumCriteriaHelper::IsBuiltInId (const UniString& text) const
{
    return text == MirelElem::CWInvisibleFrameTypeId || text == MirelElem::CWGenericFrameTypeId || text == MirelElem::CWButtGlazedFrameTypeId;
}

// Names the last built-in entry, so the separator falls between the fixed types and the library
// parts. Adding a type after it means changing this key too.
ValueRefArray CWFrameTypeSingleEnumCriteriaHelper::GetSeparatorAfterKeys () const
{
    return OneKey (Tavi::NewOwner<Tavi::StringValue> (MirelElem::CWButtGlazedFrameTypeId));
}

// Same layout as the frame types with a single built-in entry, which is therefore also the one the
// separator follows.
EnumDescriptorPtr CWPanelTypeSingleEnumCriteriaHelper::GenerateDescriptor () const
{
    auto descriptor = NewDescriptor<UniString> ();
    descriptor->AddEntry (Tavi::StringValue (MirelElem::CWGenericPanelTypeId), GetEnvironment ().GetHostResourceString (HostUITextList, 16));
    AddLibraryParts (*descriptor, GetEnvironment (), MirelElem::CWPanelSubtypeId);
    return descriptor;
}

bool CWPanelTypeSingleEnumCriteriaHelper::IsBuiltInId (const UniString& text) const
{
    return text == MirelElem::CWGenericPanelTypeId;
}

ValueRefArray CWPanelTypeSingleEnumCriteriaHelper::GetSeparatorAfterKeys () const
{
    return OneKey (Tavi::NewOwner<Tavi::StringValue> (MirelElem::CWGenericPanelTypeId));
}

// Tells whether a list key is one of the separator keys. Equality of the values decides first; an
// attribute index is also compared by its number with integer candidates. An empty array gives
// false.
bool ContainsSeparatorKey (const ValueRefArray& keys, const DynamicValue& key)
{
    const bool isIndex = key.Is<Tavi::AttributeIndexValue> ();
    // The 0 for other kinds of key is a mere filler: the numeric test below is guarded by isIndex
    // and does not read it then.
    const Tavi::Int64 keyNumber = isIndex ? GetAttributeIndexOfValue (key).ToInt32 () : 0;
    for (const Tavi::Ref<DynamicValue>& candidate : keys) {
        if (candidate->Equals (key))
            return true;
        // The pen set list names its first key as the integer 0 while its keys are indices.
        if (isIndex && candidate->Is<Tavi::IntValue> () && !candidate->IsUndefined () && Tavi::IntValue::Get (*candidate) == keyNumber)
            return true;
    }
    return false;
}

}  // namespace CriteriaSetEditor
