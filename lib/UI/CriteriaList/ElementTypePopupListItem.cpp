/*
 * Builds the entries of a tool pop-up layout through three factories, one for tools and two for
 * separators, and hands each entry to the visitor operation of its kind, so code that walks a
 * layout needs no switch of its own.
 */
#include "UI/CriteriaList/ElementTypePopupListItem.hpp"

#include "base/Exceptions.hpp"

namespace CriteriaSetEditor {

ElementTypePopupListItem ElementTypePopupListItem::CreateElementTypeItem (const MirelElem::Tool& tool)
{
    return ElementTypePopupListItem (tool, NotSeperator);
}

// Both separator factories store ZeroTool as a filler, so GetTool means something only on tool
// entries.
ElementTypePopupListItem ElementTypePopupListItem::CreateStandardSeperatorItem ()
{
    return ElementTypePopupListItem (MirelElem::ZeroTool, StandardSeperator);
}

ElementTypePopupListItem ElementTypePopupListItem::CreateNotStandardSeperatorItem ()
{
    return ElementTypePopupListItem (MirelElem::ZeroTool, NotStandardSeperator);
}

void ElementTypePopupListItem::Visit (ElementTypePopupListItemVisitor& visitor) const
{
    switch (seperatorType) {
        case NotSeperator:         visitor.VisitElementTypeItem (*this); return;
        case StandardSeperator:    visitor.VisitStandardSeperator (); return;
        case NotStandardSeperator: visitor.VisitNotStandardSeperator (); return;
    }
    throw Tavi::Exception ("Unexpected SeparatorType!");
}

// Tools are compared by type and sub id alone. Separators share the same filler tool, so two
// separators of one kind are equal.
bool ElementTypePopupListItem::operator== (const ElementTypePopupListItem& other) const
{
    return seperatorType == other.seperatorType && tool.GetTypeId () == other.tool.GetTypeId () &&
           tool.GetSubId () == other.tool.GetSubId ();
}

ElementTypePopupListItemVisitor::~ElementTypePopupListItemVisitor () = default;

}  // namespace CriteriaSetEditor
