#pragma once
// The host's interfaces for a criteria page in its own dialogs, and for the factory that
// builds one for each of those dialogs.
#include "base/Events.hpp"
#include "base/Ref.hpp"
#include "base/UniString.hpp"
#include "toolkit/Panel.hpp"

namespace MirelEF {
class CriterionExpression;
}

namespace OrvanUserInterface {

class ICriteriaPageObserver {
public:
    virtual ~ICriteriaPageObserver ();
    // The criteria the page shows changed.
    virtual void CriteriaPageContentChanged () {}
};

class ICriteriaPage : public DG::TabPage {
public:
    ICriteriaPage (const DG::TabControl& tabControl, DG::Int16 tabIndex, DG::ResModule module, DG::Int32 resourceId);
    ~ICriteriaPage () override;

    // A new expression, owned by the caller.
    virtual Tavi::Owner<MirelEF::CriterionExpression> GetCriterionExpression () const = 0;
    // Null empties the page.
    virtual void SetCriterionExpression (const MirelEF::CriterionExpression* expression) = 0;
    virtual void ClearCriterionExpression () = 0;
    // Whether the criteria changed since the last call.
    virtual bool CriterionExpressionChanged () = 0;
    virtual Tavi::UniString GetCriterionExpressionDisplayString () const = 0;
    virtual void EnableTabPageItems () = 0;
    virtual void DisableTabPageItems () = 0;

    void AttachPageObserver (ICriteriaPageObserver& observer) { pageObservers.Attach (observer); }
    void DetachPageObserver (ICriteriaPageObserver& observer) { pageObservers.Detach (observer); }

protected:
    void NotifyContentChanged ();

private:
    Tavi::EventSource<ICriteriaPageObserver> pageObservers;
};

class ICriteriaPageFactory {
public:
    virtual ~ICriteriaPageFactory ();
    virtual Tavi::Owner<ICriteriaPage> CreateVisualOverrideTabPage (const DG::TabControl& tabControl) = 0;
    virtual Tavi::Owner<ICriteriaPage> CreateCollisionDetectionTabPage (const DG::TabControl& tabControl) = 0;
    virtual Tavi::Owner<ICriteriaPage> CreateNotificationTabPage (const DG::TabControl& tabControl) = 0;
    virtual Tavi::Owner<ICriteriaPage> CreateCompare3DTabPage (const DG::TabControl& tabControl) = 0;
    virtual Tavi::Owner<ICriteriaPage> CreateAMGenerationRulesTabPage (const DG::TabControl& tabControl) = 0;
    virtual Tavi::Owner<ICriteriaPage> CreateFloorPlanDisplayOverrideTabPage (const DG::TabControl& tabControl) = 0;
};

}  // namespace OrvanUserInterface
