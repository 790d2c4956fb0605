#pragma once
// What the criteria list tells the parts around it. Every notification does nothing by
// default.
#include "base/Guid.hpp"

namespace CriteriaSetEditor {

class GroupCriteriaListItem;

class CriteriaListObserver {
public:
    virtual ~CriteriaListObserver ();
    // The add pop-up must be refilled for the group.
    virtual void ActGroupChanged (GroupCriteriaListItem& /*group*/) {}
    virtual void ListContentChanged () {}
    virtual void RemoveButtonStatusChanged (bool /*enable*/) {}
    virtual void SubElemEditModeChanged (Tavi::Guid /*mode*/) {}
};

}  // namespace CriteriaSetEditor
