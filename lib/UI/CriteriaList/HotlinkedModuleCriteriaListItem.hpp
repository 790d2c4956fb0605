#pragma once
// The row that tests whether an element belongs to a hotlinked module: to any module or to
// one module of the project. The module list is gathered from the floor plan and the
// detail element sets, sorted by name and merged per module (floor modules by name and
// floor, stand-alone modules by name).
#include <string>

#include "UI/CriteriaList/LinkCriteriaListItem.hpp"
#include "project/ElemSet.hpp"
#include "project/Hotlinks.hpp"

namespace CriteriaSetEditor {

class HotlinkedModuleCriteriaListItem : public LinkCriteriaListItem {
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

    bool Setup (const EDB::ElemPartRef& elemPart, const MirelEF::IEvaluationSettings& settings) override;
    void Setup (const MirelEF::IAttributedCriterion& criterion) override;
    HotlinkedModuleCriteriaListItem* Clone () const override;
    MirelEF::ICriterion* CreateCriterion () const override;

    // Rebuilds the module list from the project.
    void InitializeArray () const override;
    const Tavi::Array<HLMData>& GetModuleList () const { return moduleList; }
    // The text a module is shown with (pop-up and preview).
    Tavi::UniString GetModuleText (const HLMData& module) const;

    // The gathering steps, for the module list and its tests: records of the root-group
    // hotlinks of one element set (false on a failure), their order, numbering and merge.
    static bool GatherHotlinks (const Tavi::ConstRef<PRJ::ElemSet>& elemSet, Tavi::Array<HLModulType>& records);
    static void SortAndMerge (Tavi::Array<HLModulType>& records);

private:
    Tavi::USize     GetEntryCount () const override;
    Tavi::UniString GetEntryText (Tavi::USize index) const override;

    mutable Tavi::Array<HLMData> moduleList;
};

}  // namespace CriteriaSetEditor
