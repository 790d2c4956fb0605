#pragma once
// The host's interface of a filler that fills and drives a tool pop-up menu; the library's
// element type pop-up filler implements it so the host can use it for its own pop-ups.
#include "base/Containers.hpp"
#include "base/Guid.hpp"
#include "base/UniString.hpp"
#include "model/CriteriaEnvironment.hpp"
#include "model/Tool.hpp"
#include "toolkit/Forward.hpp"
#include "toolkit/Resources.hpp"

namespace DG {
class ListBoxTabItemUpdateEvent;
}

namespace OrvanUserInterface {

class IElementTypePopUpFiller {
public:
    // An entry of a tool's sub-element pop-up; the null GUID for the tool's own entry and
    // for separators.
    struct SubElemInfo {
        Tavi::Guid      guid;
        Tavi::UniString name;
        DG::Icon        icon;
    };

    // Whether the tool pop-up lists the standard tools only or all tools.
    enum ListStandardToolsOnly : Tavi::UInt8 { StandardToolsOnly = 0, AllTools = 1 };
    // What a click in the tool pop-up did to the choice.
    enum ElemTypeCompositeChanged : Tavi::Int32 { ElemTypeChanged = 0, ElemTypeNotChanged = 1 };

    virtual ~IElementTypePopUpFiller ();

    virtual void SelectTool (DG::PopupMenu& popup, const MirelElem::ToolType& tool, MirelEF::CriteriaEnvironmentState state,
                             const Tavi::Guid& subElemEditMode) = 0;
    virtual void UpdatePreviewTab (const DG::ListBoxTabItemUpdateEvent& ev, bool enabled, const Tavi::Guid& selectedSubElem,
                                   const Tavi::Array<SubElemInfo>& subElemInfos) const = 0;
    virtual Tavi::Optional<MirelElem::ToolType> TrackNewToolFromPopupEvent (const DG::PopupControl& popup,
                                                                            MirelEF::CriteriaEnvironmentState state,
                                                                            const Tavi::Guid& subElemEditMode) const = 0;
    virtual ElemTypeCompositeChanged HandleToolPopupClickEvent (DG::PopupMenu& popup, bool reopen,
                                                                MirelEF::CriteriaEnvironmentType environmentType,
                                                                MirelEF::CriteriaEnvironmentState state,
                                                                const Tavi::Guid& subElemEditMode,
                                                                Tavi::Array<SubElemInfo>& subElemInfos) = 0;
    virtual const MirelElem::ToolType& GetCurrentlySelectedTool () const = 0;
    virtual void InitializeToolPopup (DG::PopupMenu& popup, Tavi::Int16 listItemHeight, MirelEF::CriteriaEnvironmentType environmentType,
                                      MirelEF::CriteriaEnvironmentState state, const Tavi::Guid& subElemEditMode) const = 0;
    virtual void Fill (DG::PopupControl& popup, const Tavi::Guid& subElemEditMode, MirelEF::CriteriaEnvironmentType environmentType,
                       ListStandardToolsOnly listing, MirelEF::CriteriaEnvironmentState state) const = 0;
};

}  // namespace OrvanUserInterface
