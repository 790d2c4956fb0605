#pragma once
// The row that tests whether an element belongs to a hotlinked module: to any module or to
// one module of the project. The module list is gathered from the floor plan and the
// detail element sets, sorted by name and merged per module (floor modules by name and
// floor, stand-alone modules by name).
#include <string>

#include "UI/CriteriaList/SingleCriteriaItem.hpp"
#include "project/ElemSet.hpp"
#include "project/Hotlinks.hpp"

namespace CriteriaSetEditor {

class ICriteriaSetEditorEnvironment;

class HotlinkedModuleCriteriaListItem : public SingleCriteriaItem {
public:
    // One entry of the module list; entry 0 is the "any module" entry.
    struct HLMData {
        Tavi::Int32                      floorNumber = 0;
        std::string                      referenceFloorName;   // narrow (UTF-8) strings
        std::string                      fileName;
        Tavi::ConstRef<PRJ::HotlinkNode> hotlinkNode;
        const PRJ::HotlinkCacheRawData*  cacheData = nullptr;
    };

    // A hotlink found while the list is gathered.
    struct HLModulType {
        Tavi::UInt32                     groupNumber = 0;
        Tavi::UniString                  name;
        Tavi::Int16                      floor = 0;
        Tavi::UniString                  referenceFloorName;
        Tavi::ConstRef<PRJ::HotlinkNode> hotlinkNode;
        Tavi::UInt32                     instanceCount = 1;
        Tavi::ConstRef<PRJ::ElemSet>     elemSet;
        Tavi::UInt32                     hotlinkKind = 0;
    };

    HotlinkedModuleCriteriaListItem (const ICriteriaSetEditorEnvironment& environment, const Tavi::UniString& name);
    HotlinkedModuleCriteriaListItem (const HotlinkedModuleCriteriaListItem& source);
    ~HotlinkedModuleCriteriaListItem () override;

    void InitializeOnTabItems (DG::SingleSelListBox& listBox) override;
    void ItemClicked (const DG::ListBoxClickEvent& ev) override;
    void UpdatePreviewTab (const DG::ListBoxTabItemUpdateEvent& ev) override;
    void OnTabUserControlTrackEntered (const DG::UserControlTrackEvent& ev) override;
    void OnTabUserControlTracked (const DG::UserControlTrackEvent& ev) override;
    void PopupControlChanged (const DG::UserControlChangeEvent& ev) override;

private:
    Tavi::Optional<Tavi::UniString> GetPreviewColumn1Text () const override;
    Tavi::Optional<Tavi::UniString> GetPreviewColumn2Text () const override;

public:
    bool Setup (const EDB::ElemPartRef& elemPart, const MirelEF::IEvaluationSettings& settings) override;
    void Setup (const MirelEF::IAttributedCriterion& criterion) override;
    HotlinkedModuleCriteriaListItem* Clone () const override;
    MirelEF::ICriterion* CreateCriterion () const override;

    Tavi::UInt32 GetSelected () const { return selectedIndex; }
    void SetSelected (Tavi::UInt32 index);
    Tavi::UInt32 GetTrackedIndex () const { return trackedIndex; }
    // Rebuilds the module list from the project.
    void InitializeArray () const;
    const Tavi::Array<HLMData>& GetModuleList () const { return moduleList; }
    // The text a module is shown with (pop-up and preview).
    Tavi::UniString GetModuleText (const HLMData& module) const;

    // The gathering steps, for the module list and its tests: records of the root-group
    // hotlinks of one element set (false on a failure), their order, numbering and merge.
    static bool GatherHotlinks (const Tavi::ConstRef<PRJ::ElemSet>& elemSet, Tavi::Array<HLModulType>& records);
    static void SortAndMerge (Tavi::Array<HLModulType>& records);

private:
    Tavi::UniString GetPreviewText () const;

    Tavi::UInt32                         selectedIndex = 0;
    Tavi::UInt32                         trackedIndex = 0;
    mutable Tavi::Array<HLMData>         moduleList;
    const ICriteriaSetEditorEnvironment& environment;
};

}  // namespace CriteriaSetEditor
