#pragma once
// GUIDs of the attributes the filter engine knows. The text form is given beside each.
#include "base/Guid.hpp"

namespace MirelEF {

// Builds a Guid at compile time so that the constants need no dynamic initialisation.
constexpr Tavi::Guid MakeGuid (Tavi::UInt32 d1, Tavi::UInt16 d2, Tavi::UInt16 d3, Tavi::UInt16 d4, Tavi::UInt64 d5)
{
    return Tavi::Guid (d1, d2, d3,
                       { Tavi::UInt8 (d4 >> 8), Tavi::UInt8 (d4), Tavi::UInt8 (d5 >> 40), Tavi::UInt8 (d5 >> 32),
                         Tavi::UInt8 (d5 >> 24), Tavi::UInt8 (d5 >> 16), Tavi::UInt8 (d5 >> 8), Tavi::UInt8 (d5) });
}

// {4C5D21B4-69B1-49FB-9938-494129BB607D}: element type (also sub-element type)
inline constexpr Tavi::Guid ElemTypeGuid = MakeGuid (0x4C5D21B4, 0x69B1, 0x49FB, 0x9938, 0x494129BB607D);
// {043E2FAF-853F-4AE0-8BEA-C849822DCE1B}: text content of texts and labels
inline constexpr Tavi::Guid TextContentGuid = MakeGuid (0x043E2FAF, 0x853F, 0x4AE0, 0x8BEA, 0xC849822DCE1B);
// {8981A6B0-FDFE-45E4-A4A6-8846C008605E}: zone calculation method
inline constexpr Tavi::Guid ZoneCalculationGuid = MakeGuid (0x8981A6B0, 0xFDFE, 0x45E4, 0xA4A6, 0x8846C008605E);
// {41175CA8-BC83-436C-8C1E-CCEED68623B5}: hotlinked module the element belongs to
inline constexpr Tavi::Guid HotlinkedModuleGuid = MakeGuid (0x41175CA8, 0xBC83, 0x436C, 0x8C1E, 0xCCEED68623B5);
// {4486823C-288C-49AB-8E56-82E4A49DE633}: X-ref the element comes from
inline constexpr Tavi::Guid XrefGuid = MakeGuid (0x4486823C, 0x288C, 0x49AB, 0x8E56, 0x82E4A49DE633);
// {34D0F008-625E-4AA2-AB90-4C14EFFCEB3B}: reveal anchor of doors and windows
inline constexpr Tavi::Guid RevealAnchorGuid = MakeGuid (0x34D0F008, 0x625E, 0x4AA2, 0xAB90, 0x4C14EFFCEB3B);
// {A03F9B9B-E3F3-4563-94BC-CEAF63941A3A}: reveal depth of doors and windows
inline constexpr Tavi::Guid RevealDepthGuid = MakeGuid (0xA03F9B9B, 0xE3F3, 0x4563, 0x94BC, 0xCEAF63941A3A);
// {53E10951-6D22-4BD6-B130-F5B0E32E9022}: dimension line pen
inline constexpr Tavi::Guid DimLinePenGuid = MakeGuid (0x53E10951, 0x6D22, 0x4BD6, 0xB130, 0xF5B0E32E9022);
// {F5A6CA30-30D1-41E5-9A68-7F67A868CFBF}: line pen
inline constexpr Tavi::Guid LinePenGuid = MakeGuid (0xF5A6CA30, 0x30D1, 0x41E5, 0x9A68, 0x7F67A868CFBF);
// {FAB56AC5-85B1-4C37-894B-FA5787C77CB9}: line category
inline constexpr Tavi::Guid LineCategoryGuid = MakeGuid (0xFAB56AC5, 0x85B1, 0x4C37, 0x894B, 0xFA5787C77CB9);
// {2FBE5111-298B-4F34-A0D1-9564C4408B3F}: section line pen
inline constexpr Tavi::Guid SectionLinePenGuid = MakeGuid (0x2FBE5111, 0x298B, 0x4F34, 0xA0D1, 0x9564C4408B3F);
// {9514A36A-2FE0-4A32-ACCC-F9920D83C3C5}: cut outline pen
inline constexpr Tavi::Guid CutOutlinePenGuid = MakeGuid (0x9514A36A, 0x2FE0, 0x4A32, 0xACCC, 0xF9920D83C3C5);
// {EAF2C9F6-B36C-49A7-9323-1EAC7CE93D6C}: cut fill pen
inline constexpr Tavi::Guid CutFillPenGuid = MakeGuid (0xEAF2C9F6, 0xB36C, 0x49A7, 0x9323, 0x1EAC7CE93D6C);
// {EDDECE1F-7B6B-47F6-9F06-56205AAF4789}: anchor of openings
inline constexpr Tavi::Guid OpeningAnchorGuid = MakeGuid (0xEDDECE1F, 0x7B6B, 0x47F6, 0x9F06, 0x56205AAF4789);
// {E5C36349-27D4-4C91-BBFC-8B22656162CF}: IFC entity type
inline constexpr Tavi::Guid IFCTypeGuid = MakeGuid (0xE5C36349, 0x27D4, 0x4C91, 0xBBFC, 0x8B22656162CF);
// {FD9C6B2B-F5B6-4E7C-AA93-1555C87099EA}: IFC assignment
inline constexpr Tavi::Guid IFCAssignmentGuid = MakeGuid (0xFD9C6B2B, 0xF5B6, 0x4E7C, 0xAA93, 0x1555C87099EA);
// {B524499F-46FB-4EC4-9B18-83520C0B96AC}: IFC type product
inline constexpr Tavi::Guid IFCTypeProductGuid = MakeGuid (0xB524499F, 0x46FB, 0x4EC4, 0x9B18, 0x83520C0B96AC);
// {D216293B-CA02-48F3-A862-9FD28A6EE198}: IFC classification reference
inline constexpr Tavi::Guid IFCClassificationGuid = MakeGuid (0xD216293B, 0xCA02, 0x48F3, 0xA862, 0x9FD28A6EE198);
// {139F25B6-7785-4227-B044-017475A8FED8}: IFC property or attribute
inline constexpr Tavi::Guid IFCPropertyGuid = MakeGuid (0x139F25B6, 0x7785, 0x4227, 0xB044, 0x017475A8FED8);
// {B8CFA903-2DDF-4416-A71C-C1DFBB9E830B}: offset of a wall's reference line
inline constexpr Tavi::Guid WallRefLineOffsetGuid = MakeGuid (0xB8CFA903, 0x2DDF, 0x4416, 0xA71C, 0xC1DFBB9E830B);
// {14F32044-B3DC-4A19-BA58-E422DC97F25C}: zone stamp pen
inline constexpr Tavi::Guid ZonePenStampGuid = MakeGuid (0x14F32044, 0xB3DC, 0x4A19, 0xBA58, 0xE422DC97F25C);
// {897B198B-65F1-4308-9AAD-F4382818DD03}: zone cover fill pen
inline constexpr Tavi::Guid ZoneCoverFillPenGuid = MakeGuid (0x897B198B, 0x65F1, 0x4308, 0x9AAD, 0xF4382818DD03);
// {6D0C758D-0DBD-4F4B-BEA2-80F351825D79}: zone cover fill background pen
inline constexpr Tavi::Guid ZoneCoverFillBackgroundPenGuid = MakeGuid (0x6D0C758D, 0x0DBD, 0x4F4B, 0xBEA2, 0x80F351825D79);
// {106C035A-769E-421F-B870-4EAEF75EB51B}: zone contour line pen
inline constexpr Tavi::Guid ZoneContourLinePenGuid = MakeGuid (0x106C035A, 0x769E, 0x421F, 0xB870, 0x4EAEF75EB51B);
// {9DD3FAED-ED69-48E0-8BC9-269F24277CDB}: material of a free-shape face
inline constexpr Tavi::Guid FreeShapeFaceMaterialGuid = MakeGuid (0x9DD3FAED, 0xED69, 0x48E0, 0x8BC9, 0x269F24277CDB);
// {ABAABAAF-77FB-4EC3-A308-AB32AAE5BC12}: texture mapping of a free-shape face
inline constexpr Tavi::Guid FreeShapeTextureMappingGuid = MakeGuid (0xABAABAAF, 0x77FB, 0x4EC3, 0xA308, 0xAB32AAE5BC12);

}  // namespace MirelEF
