/*
 * Defines Guid constants, first for property groups and then for properties. There is no logic
 * here: code that wants a property passes its constant to a lookup such as
 * FindBuiltInPropertyDefinition, which answers with null when no built-in definition has that
 * GUID. The constants cannot change at run time, so they may be read from several threads at once.
 * Groups and properties share the type Guid, so the compiler does not notice a group id passed
 * where a property id is meant.
 */
#pragma once
// Ids of the built-in properties and of the built-in property groups. They are fixed:
// stored criteria refer to them.
#include "base/Guid.hpp"

namespace Property {

using Tavi::Guid;

// The keyword inline gives the program one object per id, however many source files include this
// header; const alone would give every source file its own copy. A namespace-scope object defined
// after this include in a source file may use the ids in its own initialiser, because they are
// initialised before it.
inline const Guid MainBuiltInPropertyGroupGuid ("{9D007D9C-6473-496F-90A8-A24083E6B486}");
inline const Guid IFCBuiltInPropertyGroupGuid ("{D6AD4829-CC40-4AC0-A9BC-E67451890C12}");
inline const Guid FloorPlanAndSectionBuiltInPropertyGroupGuid ("{C3623BB4-3D95-4DD1-B12A-51E1E90D7F70}");
inline const Guid IdAndCategoriesBuiltInPropertyGroupGuid ("{48DF8F07-9E7D-453A-B414-129CFE982CFF}");
inline const Guid PositioningBuiltInPropertyGroupGuid ("{C274ED08-915B-415A-AC3A-E90DB1F50DDA}");
inline const Guid GeometryBuiltInPropertyGroupGuid ("{CE73BC2F-9679-4E6F-AA99-C0F344A59407}");
inline const Guid SurfacesAndMaterialsBuiltInPropertyGroupGuid ("{7EF8271D-2393-4FEB-AAD0-63F8169BE396}");
inline const Guid ModelViewBuiltInPropertyGroupGuid ("{8C46D1B8-433B-4BE8-8E9B-9A0EF6CBC227}");
inline const Guid ConstructionBuiltInPropertyGroupGuid ("{09EDB230-8466-45E2-BF8E-F042E5BAC44B}");
inline const Guid RevisionBuiltInPropertyGroupGuid ("{36C49EB3-2FC5-4024-A7B0-2223EB51D36E}");
inline const Guid LayoutingBuiltInPropertyGroupGuid ("{AFF72A9B-BA33-41A0-945F-2B49EC3F2936}");
inline const Guid RulesAndStandardsBuiltInPropertyGroupGuid ("{F015BC98-BC38-41C6-A51E-4AE84EEECA78}");
inline const Guid ClassificationBuiltInPropertyGroupGuid ("{AC420F80-F754-4121-87CC-64D01511AC23}");

// Nothing in this list ties a property to its group. The name prefix is only a hint and does not
// always repeat the group name: FloorPlan stands against FloorPlanAndSection, and Surfaces against
// SurfacesAndMaterials.
inline const Guid ModelViewIsLayerVisiblePropertyId ("{B4B1FCB0-0622-4F43-B612-499DB97717A5}");
inline const Guid ModelViewIsLayerLockedPropertyId ("{D4EF9A8E-A279-4CE6-A19C-945BDFE328A9}");
inline const Guid ModelViewPenSetPropertyId ("{CCD4E686-CEF2-4863-885F-AA2D80429FA1}");
inline const Guid ModelViewVisibleInLayerCombinationsPropertyId ("{EC1C705A-3941-468E-B253-1BDA91FC15CD}");
inline const Guid GeometryInvertedHeightPropertyId ("{152F82DD-4621-4146-9921-1492FECE6086}");
inline const Guid GeometryStairInvalidHeightPropertyId ("{7F0A7C79-E17F-4448-8563-2C14CA057B4C}");
inline const Guid GeometryStairRiserCountPropertyId ("{D57671B9-FE9F-4210-8C5F-542F75458A4A}");
inline const Guid GeometrySegmentCountPropertyId ("{3E37EE17-495B-41CF-B349-1301E44F24F0}");
// Names that differ by a single word still carry unrelated GUIDs. GeometryHeight,
// GeometryInvertedHeight and GeometryStairInvalidHeight are three properties, and a criterion
// stored with one of them does not find another.
inline const Guid GeometryHeightPropertyId ("{31DB1BC0-3A73-4057-9995-6D17674C1894}");
inline const Guid GeometryLengthPropertyId ("{619AF1EE-1E97-4174-BEDE-3B4CF076E3A4}");
inline const Guid GeometryThicknessPropertyId ("{8A584CE6-53D5-46B7-9006-64CEDF35ECEF}");
inline const Guid GeometryAnglePropertyId ("{5C1D28CA-C162-4CA7-90FC-B6F160078DEB}");
inline const Guid GeometryAreaPropertyId ("{30307885-8CD9-4EF3-BECC-A875FC3ACF40}");
inline const Guid GeometrySurfaceAreaPropertyId ("{B3080928-3EF4-4654-BAB8-959269804B14}");
inline const Guid GeometryVolumePropertyId ("{F6E9818B-6573-4CE9-830A-810E6C8DA060}");
inline const Guid GeometryRevealDepthPropertyId ("{0B367568-EB1F-472C-AEFC-00F777C2E364}");
inline const Guid GeometrySegmentAnglesPropertyId ("{D25A73FD-6572-4786-B35C-A29206445452}");
// The plain name, the zone stamp name and the marker name have an id each, so code that looks for
// a name has to choose which of the three it means.
inline const Guid IdAndCategoriesNamePropertyId ("{EB17DADC-8AE1-4B43-B940-7763B45D9860}");
inline const Guid IdAndCategoriesZoneStampNamePropertyId ("{1198D0B4-182A-4EA1-9DE2-2BC1EE9D19D2}");
inline const Guid IdAndCategoriesMarkerNamePropertyId ("{34B7AF67-4874-4B68-8D00-6C5F8A60E0F1}");
inline const Guid IdAndCategoriesElementIDPropertyId ("{F646C675-9819-46B2-8611-D3C494A2A1F9}");
inline const Guid IdAndCategoriesZoneNumberPropertyId ("{E54F6616-161C-432A-B51E-984D333F18C1}");
inline const Guid IdAndCategoriesLayerPropertyId ("{11A0FE51-1A1A-4DC0-AB53-29532401299A}");
inline const Guid IdAndCategoriesZoneCategoryPropertyId ("{DA58B50A-94C1-44C2-8D6D-AEA09D8885EC}");
// MirelEF::AnyHotlinkSourceGuid is a value to match a hotlink source against, not a further
// property id, although both are of type Guid.
inline const Guid IdAndCategoriesHotlinkSourcePropertyId ("{3016C308-C850-4C58-976C-DC91A04BFAAA}");
inline const Guid IdAndCategoriesKeywordsPropertyId ("{8269FD5A-E3E0-465B-AA55-269ADBACE62A}");
inline const Guid IdAndCategoriesLegacyIDPropertyId ("{78DFAB31-EC62-4687-B120-B74853172B72}");
inline const Guid LayoutingDrawingIDPropertyId ("{9D403292-25DC-4360-89DC-0DF40699136B}");
inline const Guid PositioningHomeStoryPropertyId ("{BB4CE9F7-687D-4D50-BF03-14D0D44D7D5F}");
inline const Guid PositioningHomeStoryNumberPropertyId ("{5A45DCFC-C475-4C3E-86FA-5C1AD3625A47}");
// An element without a top link has NotLinkedStoryValue, -31001, as its top link story. Test for
// it before comparing or calculating: a plain check for stories below 0 would also take in every
// unlinked element, since -31001 is less than 0.
inline const Guid PositioningTopLinkStoryPropertyId ("{5235AB17-ED73-463C-85A4-8BE084968306}");
inline const Guid PositioningRelativeTopLinkStoryPropertyId ("{0F78CDF9-6C12-4DAC-8AB5-75F3FD078726}");
inline const Guid PositioningBottomElevationPropertyId ("{5BF0C11F-D163-4189-9E8F-F4A6D380C6E3}");
inline const Guid PositioningRefLineOffsetPropertyId ("{A7781AEC-4CE5-4B8A-B998-2ED78B8585B7}");
inline const Guid FloorPlanContourPenPropertyId ("{FEE98466-179D-415B-8BB2-22A56691065D}");
inline const Guid FloorPlanCutFillPropertyId ("{2D833991-294C-4CE7-AB4F-A2C293C3F653}");
inline const Guid FloorPlanCoverFillPropertyId ("{87A871BE-4041-4558-860A-0950321EC929}");
inline const Guid FloorPlanLineTypePropertyId ("{79DE173D-C77F-4C9F-A171-752BB94C7BB2}");
// Not the plural form of the line type id above: the two are separate properties, and replacing
// one by the other changes what a stored criterion asks.
inline const Guid FloorPlanLineTypesUsedPropertyId ("{83843089-BFCA-48EF-A55C-1B6C91C782B7}");
inline const Guid FloorPlanTextFontsPropertyId ("{A1E67B6F-CB5E-4581-B8A6-A1FE9EFAAE00}");
inline const Guid FloorPlanTextLeadingsPropertyId ("{EF83A0FC-7EF6-4E34-B4D4-1BF0F142BA83}");
inline const Guid FloorPlanTextAlignmentsPropertyId ("{D43983A3-15BF-4529-80B8-B26B43468CA6}");
inline const Guid FloorPlanTextStylesPropertyId ("{6554D4A0-C3E2-4A25-BC11-1E59741F4E05}");
inline const Guid FloorPlanFontSizesPropertyId ("{7E417751-93B7-491E-AC16-D32424CDBA1D}");
inline const Guid FloorPlanTextLinesPropertyId ("{60DDB572-BE8E-4D50-B351-3D301DF65D97}");
inline const Guid FloorPlanLabelTextsPropertyId ("{E4679E27-0C25-402B-ADC9-95336E609436}");
inline const Guid SurfacesSurfacePropertyId ("{579C32B2-FBFB-4476-AE68-A87E36566924}");
inline const Guid SurfacesBuildingMaterialPropertyId ("{CEE9A8B7-E50B-4C92-8CA8-0EB0F177B3A0}");
// The ids with Skin in their name stand apart from the ones without it, so
// SurfacesBuildingMaterial and SurfacesSkinBuildingMaterials have to be looked up separately.
inline const Guid SurfacesSkinCutFillsPropertyId ("{F4AC0AE9-FA16-4AC4-8515-1A6465C4B713}");
inline const Guid SurfacesSkinSurfacesPropertyId ("{A9D89830-37B9-4D6A-837C-DC978E232360}");
inline const Guid SurfacesSkinBuildingMaterialsPropertyId ("{C5F4F11E-6856-4ACC-A0A6-76732F5B6602}");
inline const Guid SurfacesSkinCutFillPensPropertyId ("{8FBBAE97-5BD8-47E8-B7C7-9C29C9CDA557}");
inline const Guid ConstructionCompositePropertyId ("{BAD146D1-AB1B-4DF6-8FF9-03ABD87C290E}");
inline const Guid ConstructionProfilePropertyId ("{378BBED4-16D2-48F5-981A-3900C2E9ACB0}");
inline const Guid ConstructionThermalTransmittancePropertyId ("{E19AF380-5018-4245-B07A-92A7C49B3A34}");
inline const Guid ConstructionSkinThicknessesPropertyId ("{FA4D2A7B-4F25-480D-9F3A-ADA6C01287AB}");
inline const Guid ConstructionSkinPrioritiesPropertyId ("{DC3BAFE6-0DCF-49F7-99F7-49718E72DF8F}");
// The keys of this enumeration are in RenovationStatus and run from 1 to 3, so a zero-initialised
// number is none of them.
inline const Guid ConstructionRenovationStatusPropertyId ("{73D69EBC-E616-405F-BE4F-E9F00D0E0508}");
inline const Guid ConstructionStructuralFunctionPropertyId ("{951EAB91-4D21-43A0-99C6-48C44066AFDE}");
inline const Guid ConstructionCWAccessoryTypePropertyId ("{E9710246-BA41-4758-8FCD-31BD9924A917}");
// The built-in frame and panel type ids in CurtainWallTypes.hpp are UniString texts that name a
// type, while this Guid names the property.
inline const Guid ConstructionCWFrameTypePropertyId ("{F671D986-C636-45AC-92A8-AB5AD669000F}");
inline const Guid ConstructionCWJunctionTypePropertyId ("{99EC07FF-52A5-46BB-A9A7-58C80BBE166C}");
inline const Guid ConstructionCWPanelTypePropertyId ("{B60AE4AD-5625-4261-A6FC-7EE07B05F302}");
inline const Guid ConstructionAxialForcePropertyId ("{D8C32B9F-84D6-49B3-A566-50A74AD38D05}");
inline const Guid ConstructionBendingMomentPropertyId ("{C321D847-7F10-4FF9-B101-BE31D3ECEF7F}");
inline const Guid ConstructionLinearLoadPropertyId ("{6DD56163-CF93-4B15-9203-81F1ACBF7D8F}");
inline const Guid ConstructionLinearMomentPropertyId ("{3E9B0231-97F1-411D-AC8A-26254FCF4D89}");
inline const Guid ConstructionAreaLoadPropertyId ("{DE80119E-3279-4A74-9E88-0B4BEC551FD8}");
// No group above has the prefix MEP, so the group of these two cannot be read from their names.
inline const Guid MEPSystemPropertyId ("{9C962304-FC75-47D8-842F-4A08F8543DA1}");
inline const Guid MEPSystemsPropertyId ("{756FD66B-B502-4F88-BFB0-3EF45915AED2}");
inline const Guid RevisionNumbersPropertyId ("{438B15F1-5F9F-48AF-B535-A04D8699EE8A}");
inline const Guid RulesAndStandardsFireSafetyTagsPropertyId ("{4BE8EABB-4449-4B02-B762-B3F260BE68D9}");
inline const Guid RulesAndStandardsUsageTagsPropertyId ("{E5766565-389D-4BF0-9F8A-9C8F6AD171FB}");
inline const Guid ClassificationItemPropertyId ("{AA7EEA2C-7435-43D3-8F66-5804D37A2CA7}");
// This is the GUID of the property, not of an element. ToIfcGlobalId writes a GUID in 22
// characters: at 6 bits a character, 21 would hold only 126 of its 128 bits.
inline const Guid IFCGlobalIdPropertyId ("{09A31522-DF3F-4B60-9927-598CA1530528}");

}  // namespace Property
