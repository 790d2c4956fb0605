#pragma once
// The upper strip of the criteria tab page: a label, the pop-up of stored criteria sets
// (custom entry, default sets, shared sets, the user's own sets) and the more-options menu
// (store, rename, delete, export, import and the team-project commands). Keeps the list in
// step with the chosen set, keeps the user's unsaved custom expression aside while another
// set is shown, and follows the project's two named expression containers.
//
// Index: construction; cache; pop-up filling and selection; menu; commands; events.
#include "UI/TabPage/CriteriaListEventSource.hpp"
#include "UI/TabPage/CriteriaSetCache.hpp"
#include "UI/TabPage/CriteriaSetTabPagePartStrategies.hpp"
#include "engine/NamedExpression.hpp"
#include "toolkit/Observers.hpp"
#include "toolkit/Panel.hpp"
#include "toolkit/PopUp.hpp"
#include "toolkit/StaticItems.hpp"
#include "toolkit/UserControl.hpp"

namespace CriteriaSetEditor {

class CriteriaListTabPagePart;
class ICriteriaSetEditorEnvironment;

class CriteriaSetTabPagePart : public DG::PanelObserver,
                               public DG::PopUpObserver,
                               public DG::UserControlObserver,
                               public CriteriaListTabPagePartObserver,
                               public FindAndSelect::NamedExpressionContainerObserver {
public:
    using CriteriaEditCommands = CriteriaSetEditor::CriteriaEditCommands;
    enum : Tavi::Int16 { LabelId = 1, CriteriaSetPopUpId = 2, MoreOptionsMenuId = 3 };

    CriteriaSetTabPagePart (DG::Panel& panel, const ICriteriaSetEditorEnvironment& environment,
                            MirelEF::CriteriaEnvironmentType environmentType, CriteriaListTabPagePart& listPart);
    ~CriteriaSetTabPagePart () override;
    CriteriaSetTabPagePart (const CriteriaSetTabPagePart&) = delete;
    CriteriaSetTabPagePart& operator= (const CriteriaSetTabPagePart&) = delete;

    static void ClearCache ();

    void ReloadList ();
    void StoreActualExpression ();
    void HideCriteriaSetElements ();
    void ShowCriteriaSetElements ();

    // For the strategies and the host.
    DG::PopUp&           GetCriteriaSetPopUp () { return criteriaSetPopUp; }
    DG::PopupMenu&       GetMoreOptionsMenu () { return moreOptionsMenu; }
    DG::LeftText&        GetLabel () { return label; }
    const ICriteriaSetEditorEnvironment& GetEnvironment () const { return environment; }
    CriteriaListTabPagePart& GetListPart () { return listPart; }
    MirelEF::CriteriaEnvironmentType GetEnvironmentType () const { return environmentType; }
    Tavi::Int16 GetInstanceNumber () const { return instanceNumber; }
    bool HasCustomEntry () const { return hasCustomEntry; }
    // The id of a pop-up entry; null for headers, separators and the public set header.
    Tavi::Id GetEntryId (Tavi::Int16 index) const;
    // The entry of the more-options menu with the command; 0 when the menu has none.
    Tavi::Int16 FindMenuEntry (CriteriaEditCommands command) const;
    // The user data with which this part adds sets, so that it knows its own additions.
    Tavi::GenericAny GetUserData () const;
    bool IsOwnUserData (const Tavi::GenericAny& userData) const;

    // ---- events ----
    void PanelOpened (const DG::PanelOpenEvent& ev) override;
    void PanelResized (const DG::PanelResizeEvent& ev) override;
    void PopUpChanged (const DG::PopUpChangeEvent& ev) override;
    void UserControlChanged (const DG::UserControlChangeEvent& ev) override;
    void ListContentChanged () override;
    void SubElemEditModeChanged (Tavi::Guid mode) override;
    void ExpressionAdded (const FindAndSelect::NamedExpression& expression, const Tavi::GenericAny& userData) override;
    void ExpressionDeleted (const FindAndSelect::NamedExpression& expression, const Tavi::GenericAny& userData) override;
    void ContainerReceived () override;
    void ContainerSent () override;

private:
    struct CacheKey {
        MirelEF::CriteriaEnvironmentType type;
        Tavi::Int16 instance;
        bool operator== (const CacheKey&) const = default;
    };
    struct CacheKeyHash {
        std::size_t operator() (const CacheKey& key) const noexcept { return std::size_t (key.type) * 65537u + std::size_t (key.instance); }
    };

    // ---- cache ----
    CacheKey GetCacheKey () const;
    CriteriaSetCache& GetCriteriaSetCache () const;
    Tavi::Id GetLastLoadedExpressionId () const;
    void SetLastLoadedExpressionId (const Tavi::Id& id);
    Tavi::Id GetLastLoadedNotCustomExpId () const;
    void SetLastLoadedNotCustomExpId (const Tavi::Id& id);
    const MirelEF::CriterionExpression* GetCustomExpression () const;
    void SetCustomExpression (Tavi::Owner<MirelEF::CriterionExpression> expression, const Tavi::Guid& mode);

    // ---- pop-up ----
    void FillCriteriaSetPopup (bool withDefaults);
    Tavi::Array<Tavi::ConstRef<FindAndSelect::NamedExpression>> CollectSets (bool shared) const;
    bool LoadExpression (const Tavi::Id& id, bool storeCustomFirst);
    void SelectClosestExpression (Tavi::Int16 index);
    void SelectCustomExpression ();
    bool SetCriteriaSetAsSelected (const Tavi::Id& id);
    void RefillCriteriaSetPopup (const Tavi::Id& id);
    Tavi::ConstRef<FindAndSelect::NamedExpression> FindSet (const Tavi::Id& id, bool* inShared = nullptr) const;
    void SaveListAsCustomExpression (const Tavi::Guid& mode);

    // ---- menu ----
    void FillMoreOptionsPopup ();
    void SetMoreOpPopupItemStates ();

    // ---- commands ----
    void StoreExpression ();
    void RenameExpression ();
    void DeleteExpression ();
    void MoveExpression ();
    void ExportExpression ();
    void ImportExpression ();
    bool IsNameTaken (const Tavi::UniString& name, const Tavi::Id& except = Tavi::NullId) const;
    Tavi::Id CurrentUserId () const;

    DG::Panel&                                                    panel;
    const ICriteriaSetEditorEnvironment&                          environment;
    Tavi::Owner<CriteriaSetTabPagePartPlexaHandler>               plexaHandler;
    Tavi::Owner<CriteriaSetTabPagePartCommandExecutor>            commandExecutor;
    Tavi::Owner<CriteriaSetTabPagePartFindAndSelectPaletteRefresher> paletteRefresher;
    DG::LeftText                                                  label;
    DG::PopUp                                                     criteriaSetPopUp;
    DG::PopupMenu                                                 moreOptionsMenu;
    CriteriaListTabPagePart&                                      listPart;
    Tavi::Guid                                                    subElemEditMode;
    bool                                                          hasCustomEntry = false;
    MirelEF::CriteriaEnvironmentType                              environmentType;
    Tavi::Int16                                                   instanceNumber = 1;
    // The containers this part observes, kept so that it detaches from the same ones.
    Tavi::Ref<FindAndSelect::NamedExpressionContainer>            observedContainers[2];
    // While the part changes the list itself, list changes are not the user's edits.
    bool                                                          loadingList = false;

    static Tavi::Int16 type3Counter;
    static Tavi::HashTable<CacheKey, Tavi::Owner<CriteriaSetCache>, CacheKeyHash>& GetCacheTable ();
};

}  // namespace CriteriaSetEditor
