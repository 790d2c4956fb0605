#pragma once
// Everything the host supplies to the criteria editor. The host implements this interface
// and keeps the object alive for as long as anything built with it exists; the library only
// holds const references to it.
//
// Operations marked "out" fill the storage the caller passes and return it. Objects handed
// over by Owner become the caller's.
//
// Host types are only declared here so that the interface does not tie the library to the
// headers of every host component; callers include what they use.
#include "base/Containers.hpp"
#include "base/Guid.hpp"
#include "base/Ref.hpp"
#include "base/Types.hpp"
#include "base/UniString.hpp"
#include "model/CriteriaEnvironment.hpp"

namespace MirelElem {
class ElemType;
class IToolRegistry;
class Tool;
struct ToolInfo;
}  // namespace MirelElem

namespace EDB {
class ElemPartRef;
class GeneralElem;
class Selection;
}  // namespace EDB

namespace ADB {
class AttributeAccess;
}

namespace Property {
class UIDataQuery;
class ViewSetting;
}  // namespace Property

namespace PRJ {
class HotlinkTextContext;
class LibraryPart;
class PlexaUserAttributes;
class Project;
}  // namespace PRJ

namespace MirelEF {
class CriterionExpression;
class IEvaluationSettings;
}  // namespace MirelEF

namespace FindAndSelect {
class ICriteriaIFCCallbackInterface;
class NamedExpression;
}  // namespace FindAndSelect

namespace CriteriaSetEditor {

class CriteriaList;
class CriteriaSetTabPagePartCommandExecutor;
class CriteriaSetTabPagePartFindAndSelectPaletteRefresher;
class CriteriaSetTabPagePartPlexaHandler;
class ElementTypePopupListItem;
struct ElementsToCount;

class ICriteriaSetEditorEnvironment {
public:
    virtual ~ICriteriaSetEditorEnvironment ();

    // 1. A text-formatting context for hotlink node texts; the caller destroys it after use.
    virtual Tavi::Owner<PRJ::HotlinkTextContext> CreateHotlinkTextContext () const = 0;
    // 2. The tool registry: element types of tools, tools of tool types, the registry lock.
    virtual const MirelElem::IToolRegistry& GetToolRegistry () const = 0;
    // 3. True when the project is a shared team project.
    virtual bool IsPlexaMode () const = 0;
    // 4. With IsPlexaMode: whether ownership matters while stored sets are re-indexed.
    virtual bool IsOwnershipTracked () const = 0;
    // 5. Out: the current user's identifier.
    virtual Tavi::Id& GetCurrentUserId (Tavi::Id& userId) const = 0;
    // 6. False makes the re-indexing skip the stored set.
    virtual bool CanReindexCriteriaSet (Tavi::Ref<FindAndSelect::NamedExpression> namedExpression) const = 0;
    // 7. The current element selection.
    virtual const EDB::Selection& GetSelection () const = 0;
    // 8. Which selection data of the selection to use.
    virtual Tavi::UInt32 GetSelectionDataIndex () const = 0;
    // 9. Out: the project for reading.
    virtual Tavi::ConstRef<PRJ::Project>& GetProject (Tavi::ConstRef<PRJ::Project>& project) const = 0;
    // 10. Out: the project for modification; the caller requests modification before changing it.
    virtual Tavi::Ref<PRJ::Project>& GetProjectForModification (Tavi::Ref<PRJ::Project>& project) const = 0;
    // 11. Out: how the element type pop-up lists the tools of a state and sub-element edit
    // mode: tool items and separators, in order.
    virtual Tavi::Array<ElementTypePopupListItem>& GetElementTypePopupLayout (Tavi::Array<ElementTypePopupListItem>& layout,
                                                                              MirelEF::CriteriaEnvironmentState state,
                                                                              const Tavi::Guid& subElemEditMode) const = 0;
    // 12. Out: the element types listed when the pop-up shows standard tools only.
    virtual Tavi::HashSet<MirelElem::ElemType>& GetStandardElemTypes (Tavi::HashSet<MirelElem::ElemType>& elemTypes) const = 0;
    // 13. Evaluation settings for one element, for picking values up from it.
    virtual void CreateEvaluationSettings (Tavi::Owner<MirelEF::IEvaluationSettings>& settings, Tavi::Ref<EDB::GeneralElem> elem,
                                           MirelEF::CriteriaEnvironmentType environmentType) const = 0;
    // 14. Out: the unit text appended to font sizes.
    virtual Tavi::UniString& GetFontSizeUnitText (Tavi::UniString& text) const = 0;
    // 15. The name and icon a tool list shows for the tool; false when the host has none.
    virtual bool GetToolInfo (const MirelElem::Tool& tool, MirelElem::ToolInfo& info) const = 0;
    // 16. Whether a library part may be offered in library-part choices.
    virtual bool IsLibraryPartUsable (const PRJ::LibraryPart& libraryPart) const = 0;
    // 17. When true the general layer is shown with GetGeneralLayerText.
    virtual bool HasGeneralLayerText () const = 0;
    // 18. Out: the model project whose properties, element sets and hotlinks are queried.
    virtual Tavi::ConstRef<PRJ::Project>& GetModelProject (Tavi::ConstRef<PRJ::Project>& project) const = 0;
    // 19. Attribute names, icons and pickers; null when not available.
    virtual const ADB::AttributeAccess* GetAttributeAccess () const = 0;
    // 20. Out: the text of the general layer.
    virtual Tavi::UniString& GetGeneralLayerText (Tavi::UniString& text) const = 0;
    // 21. The view setting that value-selector dialogs are opened with.
    virtual const Property::ViewSetting& GetViewSetting () const = 0;
    // 22. The host's name dialog for the given tools. Writes the chosen text, zero-terminated,
    // into the buffer (at most bufferSize bytes with the terminator). inElementEditContext is
    // true for the environment type with sub-element edit modes; multipleTools tells the
    // dialog that the list holds several tools to choose from.
    virtual Tavi::GSErrCode InvokeNameDialog (char* textBuffer, Tavi::USize bufferSize, const Tavi::Array<MirelElem::Tool>& tools,
                                              bool inElementEditContext, bool multipleTools) const = 0;
    // 23. The host calls the list's quick refresh later, from its event loop.
    virtual void RequestQuickRefreshFromEventLoop (CriteriaList& criteriaList) const = 0;
    // 24. Called once by each list at the end of its construction.
    virtual void RegisterCriteriaList (CriteriaList& criteriaList) const = 0;
    // 25. Out: the element whose parameters the pick-up copies into the list.
    virtual EDB::ElemPartRef& GetLastSelectedNeig (EDB::ElemPartRef& neig) const = 0;
    // 26. Takes over the list's expression.
    virtual void HandOverExpression (Tavi::Owner<MirelEF::CriterionExpression> expression) const = 0;
    // 27. State of the shared container.
    virtual Tavi::Int32 GetPublicContainerState (bool refresh) const = 0;
    // 28. False makes the store dialog warn about the shared container.
    virtual bool IsSharedContainerAvailable (bool refresh) const = 0;
    // 29.-31. Out: the strategies of the criteria set tab page part.
    virtual Tavi::Owner<CriteriaSetTabPagePartPlexaHandler>& CreatePlexaHandler (
        Tavi::Owner<CriteriaSetTabPagePartPlexaHandler>& handler) const = 0;
    virtual Tavi::Owner<CriteriaSetTabPagePartCommandExecutor>& CreateCommandExecutor (
        Tavi::Owner<CriteriaSetTabPagePartCommandExecutor>& executor) const = 0;
    virtual Tavi::Owner<CriteriaSetTabPagePartFindAndSelectPaletteRefresher>& CreatePaletteRefresher (
        Tavi::Owner<CriteriaSetTabPagePartFindAndSelectPaletteRefresher>& refresher) const = 0;
    // 32. Out: the name of a story of the project; false when the story has no name of its
    // own (the text is then what the host shows instead).
    virtual bool GetStoryName (const PRJ::Project& project, Tavi::Int16 storyIndex, Tavi::UniString& name) const = 0;
    // 33. Out: the tools offered in the state and sub-element edit mode.
    virtual void GetToolsOfState (Tavi::Array<MirelElem::Tool>& tools, MirelEF::CriteriaEnvironmentState state,
                                  const Tavi::Guid& subElemEditMode) const = 0;
    // 34. A text of the host's own resource modules (string lists that belong to the host,
    // not to this library, such as the host user-interface texts of built-in frame types).
    virtual Tavi::UniString GetHostResourceString (Tavi::Int32 stringListId, Tavi::Int32 index) const = 0;
    // 35. The shared-project user's attributes (permissions).
    virtual const PRJ::PlexaUserAttributes& GetPlexaUserAttributes () const = 0;
    // 36. IFC queries and pick dialogs; may be null.
    virtual FindAndSelect::ICriteriaIFCCallbackInterface* GetIFCCallbackInterface () const = 0;
    // 37. Called once by the criteria registry after the element type registrations.
    virtual void OnCriteriaRegistryInit () const = 0;
    // 38. Out: the host user-interface data query.
    virtual Tavi::Owner<Property::UIDataQuery>& GetUIDataQuery (Tavi::Owner<Property::UIDataQuery>& query) const = 0;
    // 39. Out: the elements that live match counts run over and the settings to evaluate
    // them with. The default takes every element of the model project with the evaluation
    // settings made for its first element; nothing when the project is empty or gives no
    // settings.
    virtual ElementsToCount& GetElementsToCount (ElementsToCount& elements, MirelEF::CriteriaEnvironmentType environmentType) const;
};

}  // namespace CriteriaSetEditor
