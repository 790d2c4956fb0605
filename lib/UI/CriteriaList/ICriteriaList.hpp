#pragma once
// What a row and its composite may ask of the list that shows them.
#include "base/Guid.hpp"
#include "model/CriteriaEnvironment.hpp"

namespace CriteriaSetEditor {

class CriteriaListItem;

class ICriteriaList {
public:
    virtual ~ICriteriaList ();

    virtual MirelEF::CriteriaEnvironmentType GetCriteriaEnvironmentType () const = 0;
    virtual MirelEF::CriteriaEnvironmentState GetCriteriaEnvironmentState () const = 0;
    virtual Tavi::Guid GetSubElemEditMode () const = 0;
    virtual bool IsSubElemEditMode () const = 0;
    virtual void ElemTypeCompositeChanged () = 0;
    virtual void SetRemoveButtonStatus (bool enable) = 0;
    virtual void RemoveListItem (CriteriaListItem* item) = 0;
    virtual void FullRefreshList (bool keepSelectionCleared) = 0;
    virtual void ListContentChanged () = 0;
    virtual void ForceRedraw () = 0;
};

}  // namespace CriteriaSetEditor
