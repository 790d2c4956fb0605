#pragma once
// The composites that apply to one chosen set of element types (tools) or sub-elements.
// The group joins their criteria, keeps the selected tools and sub-elements that its element
// type rows describe, and decides which attributes and properties may be offered for new
// rows (the enabled criteria that fill the add pop-up).
#include <unordered_set>

#include "AttributeUIRegistry.hpp"
#include "base/Containers.hpp"
#include "base/Guid.hpp"
#include "base/Ref.hpp"
#include "engine/Forward.hpp"
#include "model/ElemType.hpp"

namespace EDB {
class ElemPartRef;
class GeneralElem;
}  // namespace EDB

namespace CriteriaSetEditor {

class CompositeCriteriaItem;
class ICriteriaList;
class ICriteriaSetEditorEnvironment;

// One group of entries of the add pop-up.
struct CriteriaPopUpControlDataGroup {
    MirelEF::UIGroupId                   groupId;
    Tavi::Array<MirelEF::CriteriaItemId> items;
};

class GroupCriteriaListItem {
public:
    // The host's composite element types of a tool selection.
    enum CompositeElemType : Tavi::Int32 { NoCompositeType = 0, AllTypes = 1, ModelElements = 2, DrawingElements = 3 };

    GroupCriteriaListItem (const ICriteriaSetEditorEnvironment& environment, ICriteriaList& list);
    ~GroupCriteriaListItem ();
    GroupCriteriaListItem (const GroupCriteriaListItem&) = delete;
    GroupCriteriaListItem& operator= (const GroupCriteriaListItem&) = delete;

    // Appends a composite of this group (it adds itself on construction).
    void AddItem (CompositeCriteriaItem& newItem);
    // Removes without deleting.
    void DeleteItem (CompositeCriteriaItem* item);
    // Removes every composite in `items` without deleting them, in one pass.
    void DeleteItems (const std::unordered_set<const CompositeCriteriaItem*>& items);
    // Deletes every composite and empties the enabled criteria.
    void ClearCriteria ();

    const Tavi::Array<CompositeCriteriaItem*>& EnumerateItems () const { return composites; }
    Tavi::USize GetItemsCount () const { return composites.size (); }
    ICriteriaList& GetCriteriaList () const { return list; }
    const ICriteriaSetEditorEnvironment& GetEnvironment () const { return environment; }

    const Tavi::HashSet<MirelElem::ElemType>& GetSelectedToolsSet () const { return selectedTools; }
    Tavi::Array<Tavi::Guid> GetSelectedToolClassIDs () const;
    Tavi::Array<Tavi::Guid> GetSelectedSubElems () const;

    // Recomputes the selections from the element type rows.
    void SetSelectedToolsAndSubElemIdsSet ();
    void ElemTypeCompositeChanged ();

    void FillEnabledCriteriaSet ();
    void EnableAttributeGuid (const Tavi::Guid& attribute);
    void DisableAttributeGuid (const Tavi::Guid& attribute);
    bool IsItemEnabled (const Tavi::Guid& attribute) const;
    void EnableProperty (const Tavi::Guid& property, const MirelEF::UIGroupId& groupId);
    bool IsPropertyItemEnabled (const Tavi::Guid& property) const;
    // Every enabled entry with its group, in the order they were enabled.
    const Tavi::HashTable<MirelEF::CriteriaItemId, MirelEF::UIGroupId>& GetEnabledCriteria () const { return enabledCriteria; }

    CompositeElemType GetCompositeElemType () const;
    bool IsAttributeEnabledInToolType (const Tavi::Guid& attribute, CompositeElemType compositeType) const;
    bool CheckEnableInSpecialProperties (const Tavi::Guid& property) const;
    // Property rows (GroupPropertyCriteria.cpp): custom properties always; built-in and
    // dynamic built-in ones by the element types and the list's environment.
    bool IsPropertyEnabled (const Tavi::Guid& property) const;
    bool IsBuiltInPropertyEnabled (const Tavi::Guid& property) const;
    bool IsDynamicBuiltInPropertyEnabled (const Tavi::Guid& property) const;
    bool IsIFCElementTypeAvailableForToolSet (const MirelElem::ElemType& elemType) const;
    bool IsIFCPropertyAvailableForToolSet (const MirelElem::ElemType& elemType) const;

    // The content of the add pop-up: the enabled entries by group, groups in first-use order.
    Tavi::Array<CriteriaPopUpControlDataGroup> GetSelectablePopUpDataItems () const;

    // A composite criterion of kind 2 over the kept composites, caller owns; null when a
    // composite is empty or cannot build its criterion.
    MirelEF::CompositeCriterion* CreateCriterion () const;

    // Pick-up (CriteriaListConversion.cpp): the element type rows and then every other row
    // take their values from the element part.
    void SetParametersFrom (const EDB::ElemPartRef& part, const MirelEF::IEvaluationSettings& settings);
    void SetElemTypeCriteriaParameters (const EDB::ElemPartRef& part, const MirelEF::IEvaluationSettings& settings);
    Tavi::ConstRef<EDB::GeneralElem> GetFindAndSelectCompatibleElem (Tavi::ConstRef<EDB::GeneralElem> elem) const;

    // The element classes for which IFC criteria are offered; filled once per process.
    static const Tavi::HashSet<Tavi::Guid>& GetAllowedIFCElements ();

private:
    void AddAttributeBasedCriteria ();
    void AddPropertyBasedCriteria ();
    void AddSubElemDependentCriteria ();
    bool IsAttributeUsableForSelectedTools (const Tavi::Guid& attribute) const;

    Tavi::Array<CompositeCriteriaItem*>                                         composites;
    // Membership of `composites`, so that adding stays O(1).
    std::unordered_set<const CompositeCriteriaItem*>                            compositeSet;
    Tavi::HashSet<MirelElem::ElemType>                                          selectedTools;
    Tavi::HashSet<Tavi::Guid>                                                   selectedSubElemIds;
    Tavi::HashTable<MirelEF::CriteriaItemId, MirelEF::UIGroupId>                     enabledCriteria;
    const ICriteriaSetEditorEnvironment&                                        environment;
    ICriteriaList&                                                              list;
};

}  // namespace CriteriaSetEditor
