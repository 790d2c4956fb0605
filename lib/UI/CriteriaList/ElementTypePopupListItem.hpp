#pragma once
// One entry of the tool pop-up layout that the environment supplies: a tool, or a
// separator between groups of tools.
#include "base/Types.hpp"
#include "model/Tool.hpp"

namespace CriteriaSetEditor {

class ElementTypePopupListItemVisitor;

class ElementTypePopupListItem {
public:
    enum SeperatorType : Tavi::Int32 {
        NotSeperator = 0,
        StandardSeperator = 1,
        NotStandardSeperator = 2    // shown only when all tools are listed
    };

    static ElementTypePopupListItem CreateElementTypeItem (const MirelElem::Tool& tool);
    static ElementTypePopupListItem CreateStandardSeperatorItem ();
    static ElementTypePopupListItem CreateNotStandardSeperatorItem ();

    const MirelElem::Tool& GetTool () const { return tool; }
    SeperatorType GetSeperatorType () const { return seperatorType; }
    bool IsSeperator () const { return seperatorType == StandardSeperator || seperatorType == NotStandardSeperator; }
    bool IsStandardSeperator () const { return seperatorType == StandardSeperator; }

    // Calls the visitor's operation for the entry's kind; throws "Unexpected SeparatorType!"
    // for any other separator type.
    void Visit (ElementTypePopupListItemVisitor& visitor) const;

    bool operator== (const ElementTypePopupListItem& other) const;

protected:
    ElementTypePopupListItem (const MirelElem::Tool& tool, SeperatorType type) : tool (tool), seperatorType (type) {}

private:
    MirelElem::Tool tool;
    SeperatorType   seperatorType;
};

class ElementTypePopupListItemVisitor {
public:
    virtual ~ElementTypePopupListItemVisitor ();
    virtual void VisitElementTypeItem (const ElementTypePopupListItem& item) = 0;
    virtual void VisitStandardSeperator () = 0;
    virtual void VisitNotStandardSeperator () = 0;
};

}  // namespace CriteriaSetEditor
