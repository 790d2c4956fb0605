/*
 * Gives a pop-up one way to ask which keys a property can take, what text goes with each and where
 * separators fall, whatever the list is made from. An abstract base fixes the questions. One
 * branch answers them from a cached descriptor that each concrete helper builds in
 * GenerateDescriptor, the other from the property definition passed in with each call. For the
 * first branch RefreshDescriptor has to run before the first query, and again when the project has
 * changed. The helpers have just a reference to the editor environment in common, and that
 * environment has to outlive them.
 */
#pragma once
// Enumeration sources of property criteria: the list of keys and display values that a
// single-choice pop-up offers for one property, the separators around some keys, and for
// text properties which texts are built-in identifiers rather than free text. Most helpers
// generate their list from the project each time they are refreshed; the existing-descriptor
// helper uses the enumeration of the property definition itself.
#include <functional>

#include "base/Containers.hpp"
#include "base/DynamicValue.hpp"
#include "base/Exceptions.hpp"
#include "base/Ref.hpp"
#include "model/PropertyDefinition.hpp"
#include "model/ValueDescriptor.hpp"

namespace CriteriaSetEditor {

class ICriteriaSetEditorEnvironment;

using PropertyDefinitionPtr = Property::ConstSharedPtr<Property::PropertyDefinition>;
using ValueRefArray = Tavi::Array<Tavi::Ref<Tavi::DynamicValue>>;

// The queries take the property definition as an argument, so one helper can serve several
// properties that draw on the same kind of source. They are const; RefreshDescriptor is the one
// step of the interface that may change the helper.
class SingleEnumCriteriaHelper {
public:
    using KeyFn = std::function<void (const Tavi::DynamicValue& key)>;
    using KeyAndDisplayFn = std::function<void (const Tavi::DynamicValue& key, const Tavi::DynamicValue& displayValue)>;

    // Keeps a reference and does not own the environment, so a helper must not be used after its
    // environment is gone.
    explicit SingleEnumCriteriaHelper (const ICriteriaSetEditorEnvironment& environment) : environment (environment) {}
    // Virtual so that deleting a helper through this base also releases what a subclass holds,
    // such as the cached descriptor.
    virtual ~SingleEnumCriteriaHelper ();
    virtual Tavi::UniString GetMissingKeyText () const = 0;
    // A generated list stays in use until the next call, so it can lag behind edits of the
    // project; refresh before showing it.
    virtual void RefreshDescriptor () = 0;
    virtual bool IsValidKey (const PropertyDefinitionPtr& definition, const Tavi::DynamicValue& value) const = 0;
    // The result is owned by the caller and can be kept. The callbacks below pass references
    // instead, so copy a value there if it is needed after the call.
    virtual Tavi::Owner<Tavi::DynamicValue> GetDisplayValue (const PropertyDefinitionPtr& definition, const Tavi::DynamicValue& key) const = 0;
    virtual void EnumerateKeys (const PropertyDefinitionPtr& definition, const KeyFn& fn) const = 0;
    // Hands over key and text together, which spares the caller a GetDisplayValue lookup for each
    // key.
    virtual void EnumerateKeysAndDisplayValues (const PropertyDefinitionPtr& definition, const KeyAndDisplayFn& fn) const = 0;
    virtual bool IsKeyShown (const PropertyDefinitionPtr& definition, const Tavi::DynamicValue& key) const = 0;
    // Not pure, unlike the queries above: a helper overrides just the side on which it wants
    // separators. The top link helpers use this one, the pen set, hotlink and curtain wall helpers
    // the other.
    virtual ValueRefArray GetSeparatorBeforeKeys () const;
    virtual ValueRefArray GetSeparatorAfterKeys () const;

protected:
    const ICriteriaSetEditorEnvironment& GetEnvironment () const { return environment; }

private:
    const ICriteriaSetEditorEnvironment& environment;
};

// A descriptor made for the user interface only; it is never stored in a project.
template <typename T>
class DefaultEnumerationValueDescriptorForUI : public Property::EnumerationValueDescriptorWithStoredValues<T> {
public:
    DefaultEnumerationValueDescriptorForUI () : Property::EnumerationValueDescriptorWithStoredValues<T> (3, Property::ChoiceState (false)) {}

    // Wraps the text as a StringValue, so display values are strings even where T, the key side,
    // is a number such as Tavi::Int32. Position and result go to and come from Add unchanged.
    bool AddEntry (const Tavi::DynamicValue& key, const Tavi::UniString& displayText, Tavi::Int32 position = -1)
    {
        return this->Add (key, Tavi::StringValue (displayText), position);
    }

    // Both stored-entry overrides throw rather than do nothing, so code that tries to save or load
    // such a descriptor stops with an error instead of silently losing its entries.
    void WriteStoredEntries (Tavi::Array<Tavi::Pair<Tavi::Owner<Tavi::DynamicValue>, Tavi::Owner<Tavi::DynamicValue>>>&) const override
    {
        TAVI_THROW_LOGIC_ERROR ("This is a local valueDescriptor for UI!", -7003);
    }
    void ReadStoredEntries (const Tavi::Array<Tavi::Pair<Tavi::Owner<Tavi::DynamicValue>, Tavi::Owner<Tavi::DynamicValue>>>&) override
    {
        TAVI_THROW_LOGIC_ERROR ("This is a local valueDescriptor for UI!", -7003);
    }
};

using EnumDescriptorPtr = Property::ConstSharedPtr<Property::EnumerationValueDescriptor>;

// Answers the queries once for all generated lists, so a new list needs little more than its own
// GenerateDescriptor.
class GeneratedDescriptorSingleEnumCriteriaHelper : public SingleEnumCriteriaHelper {
public:
    using SingleEnumCriteriaHelper::SingleEnumCriteriaHelper;

    void RefreshDescriptor () override;
    bool IsValidKey (const PropertyDefinitionPtr& definition, const Tavi::DynamicValue& value) const override;
    Tavi::Owner<Tavi::DynamicValue> GetDisplayValue (const PropertyDefinitionPtr& definition, const Tavi::DynamicValue& key) const override;
    void EnumerateKeys (const PropertyDefinitionPtr& definition, const KeyFn& fn) const override;
    void EnumerateKeysAndDisplayValues (const PropertyDefinitionPtr& definition, const KeyAndDisplayFn& fn) const override;
    bool IsKeyShown (const PropertyDefinitionPtr& definition, const Tavi::DynamicValue& key) const override;
    // Builds a list and returns it without storing it: the cache is private to this class, so a
    // direct call does not change what the queries see. Null is a permitted result.
    virtual EnumDescriptorPtr GenerateDescriptor () const = 0;

    // Null before the first refresh (and for a helper that has nothing to offer).
    const EnumDescriptorPtr& GetDescriptor () const { return descriptor; }

private:
    // A reference cannot stand for the null that GetDescriptor may return, so this needs an
    // earlier refresh that produced a descriptor.
    const Property::EnumerationValueDescriptor& Descriptor () const;

    // Shared and const: whoever copied the pointer keeps the old list, unchanged, when a refresh
    // puts a new one here.
    EnumDescriptorPtr descriptor;
};

// Here a listed identifier and a typed text are both strings, so the type of a value cannot tell
// them apart; each subclass decides with IsBuiltInId.
class TextEditControllerSingleEnumCriteriaHelper : public GeneratedDescriptorSingleEnumCriteriaHelper {
public:
    using GeneratedDescriptorSingleEnumCriteriaHelper::GeneratedDescriptorSingleEnumCriteriaHelper;
    // Settled once for the text helpers, which leaves the list and the identifier test to the
    // subclasses.
    Tavi::UniString GetMissingKeyText () const override;
    // Whether the text is one of the host's own identifiers (not free text).
    virtual bool IsBuiltInId (const Tavi::UniString& text) const = 0;
};

// Holds no list of its own, so the answers depend on the definition given to each call. Pass the
// definition whose enumeration is meant.
class ExistingDescriptorCriteriaHelper : public SingleEnumCriteriaHelper {
public:
    using SingleEnumCriteriaHelper::SingleEnumCriteriaHelper;
    Tavi::UniString GetMissingKeyText () const override;
    // Nothing is cached, so there is nothing to rebuild.
    void RefreshDescriptor () override {}
    bool IsValidKey (const PropertyDefinitionPtr& definition, const Tavi::DynamicValue& value) const override;
    Tavi::Owner<Tavi::DynamicValue> GetDisplayValue (const PropertyDefinitionPtr& definition, const Tavi::DynamicValue& key) const override;
    void EnumerateKeys (const PropertyDefinitionPtr& definition, const KeyFn& fn) const override;
    void EnumerateKeysAndDisplayValues (const PropertyDefinitionPtr& definition, const KeyAndDisplayFn& fn) const override;
    bool IsKeyShown (const PropertyDefinitionPtr& definition, const Tavi::DynamicValue& key) const override;
};

class BoolCriteriaHelper : public GeneratedDescriptorSingleEnumCriteriaHelper {
public:
    using GeneratedDescriptorSingleEnumCriteriaHelper::GeneratedDescriptorSingleEnumCriteriaHelper;
    Tavi::UniString GetMissingKeyText () const override;
    EnumDescriptorPtr GenerateDescriptor () const override;
};

// The stories of the project from the highest down; the texts by name mode: 1 "number. name",
// otherwise the display number alone.
class StorySingleEnumCriteriaHelperBase : public GeneratedDescriptorSingleEnumCriteriaHelper {
public:
    using GeneratedDescriptorSingleEnumCriteriaHelper::GeneratedDescriptorSingleEnumCriteriaHelper;
    Tavi::UniString GetMissingKeyText () const override;

protected:
    // Fills a descriptor the caller has already made, so a subclass can put entries of its own
    // around the stories. Keys are Tavi::Int32, the type of NotLinkedStoryKey, so that entry fits
    // into the same list.
    void AddStories (DefaultEnumerationValueDescriptorForUI<Tavi::Int32>& descriptor, Tavi::Int32 nameMode, bool includeLowestFloor) const;
};

class HomeStorySingleEnumCriteriaHelper : public StorySingleEnumCriteriaHelperBase {
public:
    HomeStorySingleEnumCriteriaHelper (const ICriteriaSetEditorEnvironment& environment, Tavi::Int32 nameMode)
        : StorySingleEnumCriteriaHelperBase (environment), nameMode (nameMode) {}
    EnumDescriptorPtr GenerateDescriptor () const override;
    Tavi::Int32 GetNameMode () const { return nameMode; }

private:
    // Set at construction and without a setter: another name mode needs another helper.
    Tavi::Int32 nameMode;
};

// The key of "not linked" in the top link lists.
inline constexpr Tavi::Int32 NotLinkedStoryKey = -31001;

class AbsoluteTopLinkStorySingleEnumCriteriaHelper : public StorySingleEnumCriteriaHelperBase {
public:
    using StorySingleEnumCriteriaHelperBase::StorySingleEnumCriteriaHelperBase;
    EnumDescriptorPtr GenerateDescriptor () const override;
    // Keep this in step with GenerateDescriptor: separators are tied to entries by key value, so a
    // key that the list lacks matches no entry.
    ValueRefArray GetSeparatorBeforeKeys () const override;
};

class RelativeTopLinkStorySingleEnumCriteriaHelper : public StorySingleEnumCriteriaHelperBase {
public:
    using StorySingleEnumCriteriaHelperBase::StorySingleEnumCriteriaHelperBase;
    EnumDescriptorPtr GenerateDescriptor () const override;
    ValueRefArray GetSeparatorBeforeKeys () const override;
};

// As the generated descriptor can be null here, GetDescriptor can still be null after a refresh;
// test it before relying on the list.
class LayerCombinationSingleEnumCriteriaHelper : public GeneratedDescriptorSingleEnumCriteriaHelper {
public:
    using GeneratedDescriptorSingleEnumCriteriaHelper::GeneratedDescriptorSingleEnumCriteriaHelper;
    Tavi::UniString GetMissingKeyText () const override;
    // Null without attribute access.
    EnumDescriptorPtr GenerateDescriptor () const override;
};

class PenSetIndexSingleEnumCriteriaHelper : public GeneratedDescriptorSingleEnumCriteriaHelper {
public:
    using GeneratedDescriptorSingleEnumCriteriaHelper::GeneratedDescriptorSingleEnumCriteriaHelper;
    Tavi::UniString GetMissingKeyText () const override;
    EnumDescriptorPtr GenerateDescriptor () const override;
    ValueRefArray GetSeparatorAfterKeys () const override;
};

class MEPSystemCriteriaHelper : public GeneratedDescriptorSingleEnumCriteriaHelper {
public:
    using GeneratedDescriptorSingleEnumCriteriaHelper::GeneratedDescriptorSingleEnumCriteriaHelper;
    Tavi::UniString GetMissingKeyText () const override;
    EnumDescriptorPtr GenerateDescriptor () const override;
};

class HotlinkSourceSingleEnumCriteriaHelper : public GeneratedDescriptorSingleEnumCriteriaHelper {
public:
    using GeneratedDescriptorSingleEnumCriteriaHelper::GeneratedDescriptorSingleEnumCriteriaHelper;
    Tavi::UniString GetMissingKeyText () const override;
    EnumDescriptorPtr GenerateDescriptor () const override;
    ValueRefArray GetSeparatorAfterKeys () const override;
};

class LibraryChoiceSingleEnumCriteriaHelper : public TextEditControllerSingleEnumCriteriaHelper {
public:
    // Has its own constructor because the inherited one cannot take the subtype. The guid is
    // copied, so the argument may be a temporary.
    LibraryChoiceSingleEnumCriteriaHelper (const ICriteriaSetEditorEnvironment& environment, const Tavi::Guid& subtypeId)
        : TextEditControllerSingleEnumCriteriaHelper (environment), subtypeId (subtypeId) {}
    EnumDescriptorPtr GenerateDescriptor () const override;
    bool IsBuiltInId (const Tavi::UniString& text) const override;
    const Tavi::Guid& GetSubtypeId () const { return subtypeId; }

private:
    Tavi::Guid subtypeId;
};

class CWFrameTypeSingleEnumCriteriaHelper : public TextEditControllerSingleEnumCriteriaHelper {
public:
    using TextEditControllerSingleEnumCriteriaHelper::TextEditControllerSingleEnumCriteriaHelper;
    EnumDescriptorPtr GenerateDescriptor () const override;
    bool IsBuiltInId (const Tavi::UniString& text) const override;
    ValueRefArray GetSeparatorAfterKeys () const override;
};

class CWPanelTypeSingleEnumCriteriaHelper : public TextEditControllerSingleEnumCriteriaHelper {
public:
    using TextEditControllerSingleEnumCriteriaHelper::TextEditControllerSingleEnumCriteriaHelper;
    EnumDescriptorPtr GenerateDescriptor () const override;
    bool IsBuiltInId (const Tavi::UniString& text) const override;
    ValueRefArray GetSeparatorAfterKeys () const override;
};

// Whether a list of separator keys holds the key: compared as values; an attribute index
// and an integer of the same number count as the same key.
bool ContainsSeparatorKey (const ValueRefArray& keys, const Tavi::DynamicValue& key);

}  // namespace CriteriaSetEditor
