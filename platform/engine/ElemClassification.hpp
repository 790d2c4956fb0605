#pragma once
// The engine's classification of element classes, by class GUID. Classes that are not
// built-in classes of the element database answer false to every test.
#include "base/Guid.hpp"
#include "model/CriteriaEnvironment.hpp"
#include "model/ElemType.hpp"

namespace MirelEF {

bool IsSubElem (const Tavi::Guid& classGuid);
bool IsCurtainWallSubElem (const Tavi::Guid& classGuid);
bool IsStairSubElem (const Tavi::Guid& classGuid);
// Railing parts that railing criteria offer.
bool IsRailingSubElemUsedInCriteria (const Tavi::Guid& classGuid);
bool IsBeamSubElem (const Tavi::Guid& classGuid);
bool IsColumnSubElem (const Tavi::Guid& classGuid);
bool IsBeam (const Tavi::Guid& classGuid);
bool IsColumn (const Tavi::Guid& classGuid);
// Model elements (3D); sub-elements count with their owner.
bool IsAny3DTool (const Tavi::Guid& classGuid);
bool IsModelElem (const Tavi::Guid& classGuid);
bool IsDrawingElem (const Tavi::Guid& classGuid);
bool IsRoomTool (const Tavi::Guid& classGuid);
bool IsFloorPlanDisplayOverridableTool (const Tavi::Guid& classGuid);
// The arrow and marquee selection, which are tools without elements.
bool IsSelectionTool (const Tavi::Guid& classGuid);

// Whether elements of the class may be edited while the list edits sub-elements of the
// owner class `subElemEditMode` (curtain walls, stairs, railings, beams, columns). The
// null mode allows every class that is not a sub-element.
bool IsClassAllowedInSubElemEditMode (const Tavi::Guid& classGuid, const Tavi::Guid& subElemEditMode);

}  // namespace MirelEF
