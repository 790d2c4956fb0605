#pragma once
// The row that tests whether an element comes from an X-ref: from any X-ref or from one X-ref
// of the project's source references (each listed once, by the GUID of its reference).
#include "UI/CriteriaList/LinkCriteriaListItem.hpp"

namespace CriteriaSetEditor {

class XrefCriteriaListItem : public LinkCriteriaListItem {
public:
    // One entry of the X-ref list; entry 0 is the "any X-ref" entry.
    struct XrefData {
        Tavi::UniString name;
        Tavi::Guid      guid;
    };

    XrefCriteriaListItem (const ICriteriaSetEditorEnvironment& environment, const Tavi::UniString& name);
    XrefCriteriaListItem (const XrefCriteriaListItem& source);
    ~XrefCriteriaListItem () override;

    static Tavi::UInt32 CalculateTrackedIndexFromIndex (Tavi::UInt32 index);

    bool Setup (const EDB::ElemPartRef& elemPart, const MirelEF::IEvaluationSettings& settings) override;
    void Setup (const MirelEF::IAttributedCriterion& criterion) override;
    XrefCriteriaListItem* Clone () const override;
    MirelEF::ICriterion* CreateCriterion () const override;

    // Rebuilds the X-ref list from the project.
    void InitializeArray () const override;
    const Tavi::Array<XrefData>& GetXrefList () const { return xrefList; }

private:
    Tavi::USize     GetEntryCount () const override;
    Tavi::UniString GetEntryText (Tavi::USize index) const override;
    Tavi::Optional<Tavi::UInt32> FindEntry (const Tavi::Guid& guid) const;

    mutable Tavi::Array<XrefData> xrefList;
};

}  // namespace CriteriaSetEditor
