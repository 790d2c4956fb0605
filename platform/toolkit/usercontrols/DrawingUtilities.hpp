#pragma once
// The host's drawing utilities for attribute swatches and previews. They record samples
// in the draw context (nothing is rasterised): the sample kind, the attribute shown, its
// name or description, the colours and whether it is drawn in the disabled look.
#include "model/AttributeSet.hpp"
#include "toolkit/DrawContext.hpp"

namespace UC {

// A swatch of pen `pen`'s colour (sample "penColor"); a pen the table lacks draws the
// invalid-attribute mark.
void DrawColorIntoRect (DG::DrawContext& context, const ADB::AttributeSet& attributes, DG::Int32 pen, const DG::Rect& rect,
                        bool disabledLook = false);
// The fill's pattern (sample "fill", the 8 x 8 pattern as text) in the fore and back colours
// inside a frame of the frame colour.
void DrawFillPattern (DG::DrawContext& context, const ADB::AttributeSet& attributes, ADB::AttributeIndex fill, const DG::Rect& rect,
                      DG::Color foreColor, DG::Color frameColor, DG::Color backColor, bool disabledLook = false);
// A line of the line type across the rectangle (sample "lineType", the dashes as text).
void DrawLineIntoRect (DG::DrawContext& context, const ADB::AttributeSet& attributes, ADB::AttributeIndex lineType, const DG::Rect& rect,
                       DG::Color foreColor, DG::Color backColor);
// A section of the composite: one band per skin (sample "composite"); the colours draw the
// skin lines and the contour, the flags switch them on.
void DrawCompWall (DG::DrawContext& context, const ADB::AttributeSet& attributes, ADB::AttributeIndex composite, const DG::Rect& rect,
                   DG::Color skinLineColor, DG::Color coreColor, DG::Color contourColor, DG::Color separatorColor,
                   bool skinLines, bool core, bool contour, bool separators, bool disabledLook = false);
// The building material's cut fill in its surface colour (sample "buildingMaterial").
void DrawBuildingMaterial (DG::DrawContext& context, const ADB::AttributeSet& attributes, ADB::AttributeIndex buildingMaterial,
                           const DG::Rect& rect, bool disabledLook = false);
// The mark of an attribute that does not exist (sample "invalid"), with a short text.
void DrawInvalidAttr (DG::DrawContext& context, const DG::Rect& rect, const Tavi::UniString& text);

}  // namespace UC
