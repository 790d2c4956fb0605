/*
 * Chooses and builds the criteria row for a property. The property's collection type, value type
 * and measure pick both the row class and the display and edit handlers the row is given.
 * CreateNewPropertyCriteriaListItem makes a default condition from a GUID and passes it to
 * CreatePropertyCriteriaListItem, which looks up the definition, selects the class, creates the
 * handlers around one shared data bundle and returns a new row. SelectPropertyRowClass,
 * CreateDisplayHandlers and CreateEditHandlers branch separately over the same type combinations,
 * so a newly supported measure has to be entered in each of them. A null row means the property
 * cannot be tested.
 */
#include "UI/Property/PropertyCriteriaListItemFactory.hpp"

#include "CriteriaSetEditorEnvironment.hpp"
#include "UI/Property/AttributePickerHandlers.hpp"
#include "UI/Property/EditHandlers.hpp"
#include "UI/Property/PropertyCriteriaListItem.hpp"
#include "engine/PropertyConditionUtils.hpp"
#include "model/BuiltInPropertyIds.hpp"
#include "model/CurtainWallTypes.hpp"
#include "model/UIDataQuery.hpp"
#include "toolkit/usercontrols/AttributeControlSetup.hpp"

namespace CriteriaSetEditor {

using namespace Property;
using Tavi::NewRef;
using Tavi::Ref;

namespace {

// Builds a concrete handler and hands it back as a base reference. The common return type lets the
// switches return different handlers and lets a conditional expression mix a found handler with a
// newly built fallback.
template <typename T, typename... Args>
Ref<DisplayHandler> Display (Args&&... args)
{
    return Ref<DisplayHandler> (NewRef<T> (std::forward<Args> (args)...));
}

template <typename T, typename... Args>
Ref<EditHandler> Edit (Args&&... args)
{
    return Ref<EditHandler> (NewRef<T> (std::forward<Args> (args)...));
}

// Same idea for the helpers that supply the choices of a single-choice control; display and edit
// handlers alike take them through the base type.
template <typename T, typename... Args>
Ref<SingleEnumCriteriaHelper> Helper (Args&&... args)
{
    return Ref<SingleEnumCriteriaHelper> (NewRef<T> (std::forward<Args> (args)...));
}

// Looks at the collection type alone. Enumerations are thus recognised without regard to their
// value type, unlike single values and lists, whose branches test both.
bool IsEnumeration (const PropertyDefinition& definition)
{
    return definition.GetCollectionType () == EnumerationCollectionType;
}

// The enumeration handlers need the definition's own descriptor to be an enumeration.
bool HasEnumerationDescriptor (const PropertyDefinition& definition)
{
    return definition.GetEnumerationValueDescriptor () != nullptr;
}

// Measure 32 and 34 list library parts of a subtype.
Guid LibrarySubtypeOf (MeasureType measure)
{
    // Any measure other than the accessory one falls to the junction subtype, so callers must have
    // narrowed the measure to these two beforehand.
    return measure == MeasureCWAccessory ? MirelElem::CWAccessorySubtypeId : MirelElem::CWJunctionSubtypeId;
}

// Expects one of the four curtain wall text measures. The default branch is reached by accessories
// and junctions, which share one helper class and differ in the library subtype passed to it;
// another measure would silently be treated as a junction.
Ref<SingleEnumCriteriaHelper> TextControllerHelperOf (MeasureType measure, const ICriteriaSetEditorEnvironment& environment)
{
    switch (measure) {
        case MeasureCWFrameType: return Helper<CWFrameTypeSingleEnumCriteriaHelper> (environment);
        case MeasureCWPanelType: return Helper<CWPanelTypeSingleEnumCriteriaHelper> (environment);
        default:                 return Helper<LibraryChoiceSingleEnumCriteriaHelper> (environment, LibrarySubtypeOf (measure));
    }
}

// The single-choice helper of an integer measure, for the measures that have one.
Ref<SingleEnumCriteriaHelper> IntegerEnumHelperOf (MeasureType measure, const ICriteriaSetEditorEnvironment& environment)
{
    // The callers pass the result straight into a handler without a null check. Their case labels
    // must therefore stay a subset of the measures listed here; adding a label there without a
    // case here would give the handler a null helper.
    switch (measure) {
        // Both home story measures use the same helper class, and the second argument, 1 or 0, is
        // what tells them apart.
        case MeasureHomeStory:            return Helper<HomeStorySingleEnumCriteriaHelper> (environment, 1);
        case MeasureHomeStoryNumber:      return Helper<HomeStorySingleEnumCriteriaHelper> (environment, 0);
        case MeasureAbsoluteTopLinkStory: return Helper<AbsoluteTopLinkStorySingleEnumCriteriaHelper> (environment);
        case MeasureRelativeTopLinkStory: return Helper<RelativeTopLinkStorySingleEnumCriteriaHelper> (environment);
        case MeasurePenSetIndex:          return Helper<PenSetIndexSingleEnumCriteriaHelper> (environment);
        case MeasureLayerCombination:     return Helper<LayerCombinationSingleEnumCriteriaHelper> (environment);
        case MeasureMEPSystem:            return Helper<MEPSystemCriteriaHelper> (environment);
        default:                          return Ref<SingleEnumCriteriaHelper> ();
    }
}

// The name-dialog kind of the four properties that offer the host's name dialog.
Tavi::Optional<Tavi::Int32> NameDialogKindOf (const Guid& propertyGuid)
{
    if (propertyGuid == IdAndCategoriesNamePropertyId)
        return 0;
    if (propertyGuid == IdAndCategoriesZoneStampNamePropertyId)
        return 5;
    if (propertyGuid == LayoutingDrawingIDPropertyId)
        return 2;
    if (propertyGuid == IdAndCategoriesMarkerNamePropertyId)
        return 4;
    // An empty optional means no dialog. Since 0 is a valid kind, callers have to test whether a
    // value is present, not whether it is nonzero.
    return {};
}

// Lets the handler functions run with or without a bundle from the caller. With null, a fresh
// bundle is made on each call, so display and edit handlers created by two separate calls would
// not share pen data or text style mode. The result is returned by value, so the caller's pointer
// is not kept.
PropertyRowSharedData SharedOrOwn (const PropertyRowSharedData* shared, const ICriteriaSetEditorEnvironment& environment)
{
    return shared != nullptr ? *shared : CreatePropertyRowSharedData (environment);
}

}  // namespace

// Makes the state that handlers of one row have in common: the pen control data, built from the
// environment's attributes, and the text style mode, which starts at 0. Use one bundle per row;
// reusing it for another row would tie the two rows' handlers together.
PropertyRowSharedData CreatePropertyRowSharedData (const ICriteriaSetEditorEnvironment& environment)
{
    return PropertyRowSharedData { NewRef<UC::PenControlData> (environment.GetAttributeAccess ()), NewRef<Tavi::Int32> (0) };
}

// Decides whether a property can have a row and which class it gets. None is the answer for each
// combination not listed, and CreatePropertyCriteriaListItem then returns null. For example, a
// single string measured as MeasureIFCIdentifier gives IFCId, a list of MeasureAngle reals gives
// ContainsNameDecorator, and a single bool with a measure other than MeasureDefault gives None.
PropertyRowClass SelectPropertyRowClass (const PropertyDefinition& definition)
{
    const MeasureType m = definition.GetMeasureType ();
    switch (definition.GetCollectionType ()) {
        case SingleValueCollectionType:
            switch (definition.GetValueType ()) {
                // Single numbers are accepted whatever their measure. For reals this is matched by
                // the plain number fallback in both handler functions.
                case IntegerValueType:
                case RealValueType:    return PropertyRowClass::Plain;
                case StringValueType:
                    if (m == MeasureIFCIdentifier)
                        return PropertyRowClass::IFCId;
                    // These are the string measures for which both handler functions have a case;
                    // keep the three places in step.
                    return m == MeasureDefault || m == MeasureCWAccessory || m == MeasureCWFrameType || m == MeasureCWJunction
                                   || m == MeasureCWPanelType || m == MeasureIdentifierText
                               ? PropertyRowClass::Plain
                               : PropertyRowClass::None;
                case BoolValueType:    return m == MeasureDefault ? PropertyRowClass::Plain : PropertyRowClass::None;
                case GuidValueType:
                    return m == MeasureClassification || m == MeasureHotlinkSource ? PropertyRowClass::Plain : PropertyRowClass::None;
                default:               return PropertyRowClass::None;
            }
        case ListCollectionType:
            switch (definition.GetValueType ()) {
                case IntegerValueType:
                    // Lists of bare numbers get the class with the name tail, while lists of
                    // attributes and text settings get the plain row. The same distinction is made
                    // for reals below, where angles are decorated and lengths and font sizes are
                    // not.
                    switch (m) {
                        case MeasureDefault: case MeasureInteger: return PropertyRowClass::ContainsNameDecorator;
                        case MeasureFill: case MeasureSurface: case MeasureBuildingMaterial: case MeasureLayerCombination:
                        case MeasurePen: case MeasureFont: case MeasureLeading: case MeasureTextAlignment: case MeasureTextStyle:
                        case MeasureLineType: case MeasureMEPSystem:
                            return PropertyRowClass::Plain;
                        default: return PropertyRowClass::None;
                    }
                case RealValueType:
                    if (m == MeasureAngle)
                        return PropertyRowClass::ContainsNameDecorator;
                    return m == MeasureLength || m == MeasureFontSize ? PropertyRowClass::Plain : PropertyRowClass::None;
                case StringValueType:
                    return m == MeasureDefault || m == MeasureTextContent || m == MeasureTextLines ? PropertyRowClass::Plain
                                                                                                    : PropertyRowClass::None;
                default: return PropertyRowClass::None;
            }
        case EnumerationCollectionType:
            // Without a descriptor there are no enumeration values for the handlers to offer, so
            // the property is refused here. The handler functions repeat the test because they can
            // also be called directly.
            return m == MeasureDefault && HasEnumerationDescriptor (definition) ? PropertyRowClass::Plain : PropertyRowClass::None;
        default:
            return PropertyRowClass::None;
    }
}

// ---- numbers --------------------------------------------------------------------------------

Ref<DisplayHandler> CreateMeasureDisplayHandler (const Measure& measure)
{
    // Maps a numeric measure to its display handler. The number given to the force and moment
    // handlers separates variants of one class: force 0, linear force 1, area force 2.
    // CreateMeasureEditHandler uses the same numbers, and the two tables must agree for a value to
    // be shown and edited as the same quantity.
    switch (measure.GetMeasureType ()) {
        case MeasureDefault:      return Display<NumDisplayHandler> ();
        case MeasureAngle:        return Display<AngleDisplayHandler> ();
        case MeasureLength:       return Display<LengthDisplayHandler> ();
        case MeasureArea:         return Display<AreaDisplayHandler> ();
        case MeasureVolume:       return Display<VolumeDisplayHandler> ();
        case MeasureForce:        return Display<ForceDisplayHandler> (0);
        case MeasureMoment:       return Display<MomentDisplayHandler> (0);
        case MeasureLinearForce:  return Display<ForceDisplayHandler> (1);
        case MeasureLinearMoment: return Display<MomentDisplayHandler> (1);
        case MeasureAreaForce:    return Display<ForceDisplayHandler> (2);
        // Null tells the caller that the measure is not in the table; choosing a fallback is left
        // to the caller.
        default:                  return Ref<DisplayHandler> ();
    }
}

// The edit side of the measure table, with the same measures and the same variant numbers as
// CreateMeasureDisplayHandler. It also returns null for a measure it does not list, such as
// MeasureFontSize.
Ref<EditHandler> CreateMeasureEditHandler (const Measure& measure, OnTabItems& t)
{
    switch (measure.GetMeasureType ()) {
        case MeasureDefault:      return Edit<NumEditHandler> (t);
        case MeasureAngle:        return Edit<AngleEditHandler> (t);
        case MeasureLength:       return Edit<LengthEditHandler> (t);
        case MeasureArea:         return Edit<AreaEditHandler> (t);
        case MeasureVolume:       return Edit<VolumeEditHandler> (t);
        case MeasureForce:        return Edit<ForceEditHandler> (t, 0);
        case MeasureMoment:       return Edit<MomentEditHandler> (t, 0);
        case MeasureLinearForce:  return Edit<ForceEditHandler> (t, 1);
        case MeasureLinearMoment: return Edit<MomentEditHandler> (t, 1);
        case MeasureAreaForce:    return Edit<ForceEditHandler> (t, 2);
        default:                  return Ref<EditHandler> ();
    }
}

// ---- display handlers -------------------------------------------------------------------------

DisplayHandlerArray CreateDisplayHandlers (const ConstSharedPtr<PropertyDefinition>& definition, const ICriteriaSetEditorEnvironment& e,
                                           const PropertyRowSharedData* sharedData)
{
    // The array stays empty for a null definition and for a combination no branch below handles.
    // An empty result is therefore not an error signal in itself; SelectPropertyRowClass is what
    // rejects unsupported properties.
    DisplayHandlerArray handlers;
    if (definition == nullptr)
        return handlers;
    const MeasureType m = definition->GetMeasureType ();
    const CollectionType collection = definition->GetCollectionType ();
    const ValueType valueType = definition->GetValueType ();
    const auto add = [&handlers] (Ref<DisplayHandler> handler) { handlers.Push (std::move (handler)); };
    // The bundle is fetched once per call, so the name, index and icon handlers work on the same
    // pen control data even when the caller supplied none.
    const auto pens = [&] {
        const PropertyRowSharedData shared = SharedOrOwn (sharedData, e);
        add (Display<PenNameDisplayHandler> (shared.penControlData));
        add (Display<PenIndexDisplayHandler> (shared.penControlData));
        add (Display<PenIconDisplayHandler> (shared.penControlData));
    };
    // The attributes shown by name and icon, the same in single values and lists.
    const auto fills = [&] {
        add (Display<DefaultAttributeNameDisplayHandler> (e, ADB::FillTypeId));
        add (Display<FillIconDisplayHandler> (e, 0));
    };
    const auto buildingMaterials = [&] {
        add (Display<DefaultAttributeNameDisplayHandler> (e, ADB::BuildingMaterialTypeId));
        add (Display<BuildingMaterialIconDisplayHandler> (e));
    };
    const auto lineTypes = [&] {
        add (Display<DefaultAttributeNameDisplayHandler> (e, ADB::LineTypeTypeId));
        add (Display<LineTypeIconDisplayHandler> (e));
    };

    if (collection == SingleValueCollectionType && valueType == IntegerValueType) {
        switch (m) {
            case MeasureDefault: case MeasureInteger: add (Display<IntDisplayHandler> ()); break;
            case MeasureFill: case MeasureCutFill: fills (); break;
            case MeasureSurface:
                // Surfaces have no shared lambda like the attributes above because their order
                // differs: the icon handler comes first here, the name handler first in the list
                // branch.
                add (Display<SurfaceIconDisplayHandler> (e));
                add (Display<SurfaceNameDisplayHandler> (e));
                break;
            case MeasureBuildingMaterial: buildingMaterials (); break;
            case MeasureComposite:
                add (Display<CompositeNameDisplayHandler> (e));
                add (Display<CompositeIconDisplayHandler> (e));
                break;
            case MeasureProfile: add (Display<ProfileNameDisplayHandler> (e)); break;
            case MeasureLayer:
                add (Display<LayerNameDisplayHandler> (e));
                add (Display<LayerIconDisplayHandler> (e));
                break;
            case MeasureHomeStory: case MeasureHomeStoryNumber: case MeasureAbsoluteTopLinkStory: case MeasureRelativeTopLinkStory:
            case MeasurePenSetIndex:
                // The same helper lookup serves the edit side, so the text shown and the choices
                // offered come from the same kind of helper.
                add (Display<SingleEnumValueDisplayHandler> (IntegerEnumHelperOf (m, e)));
                break;
            case MeasurePen: pens (); break;
            case MeasureRoomCategory:
                add (Display<DefaultAttributeNameDisplayHandler> (e, ADB::RoomCategoryTypeId));
                add (Display<RoomCategoryIconDisplayHandler> (e));
                break;
            case MeasureLineType: lineTypes (); break;
            // An MEP system is displayed through its attribute name, although the edit side picks
            // it through the single-choice helper from IntegerEnumHelperOf.
            case MeasureMEPSystem: add (Display<DefaultAttributeNameDisplayHandler> (e, ADB::MEPSystemTypeId)); break;
            default: break;
        }
    } else if (collection == SingleValueCollectionType && valueType == RealValueType) {
        // The measure table is tried first and a null answer leads to the plain number handler. A
        // single real with MeasureFontSize, for instance, is not in the table and ends up with
        // NumDisplayHandler.
        Ref<DisplayHandler> handler = CreateMeasureDisplayHandler (definition->GetMeasure ());
        // NOTE: a real of a measure outside the numeric table is shown as a plain number.
        add (handler != nullptr ? std::move (handler) : Display<NumDisplayHandler> ());
    } else if (collection == SingleValueCollectionType && valueType == StringValueType) {
        switch (m) {
            case MeasureDefault: case MeasureIdentifierText: case MeasureIFCIdentifier: add (Display<StringDisplayHandler> ()); break;
            case MeasureCWAccessory: case MeasureCWFrameType: case MeasureCWJunction: case MeasureCWPanelType:
                // The stored value is a string, but its display goes through the helper that knows
                // the curtain wall choices. CreateEditHandlers builds its own helper from the same
                // function, so both sides resolve the measure alike.
                add (Display<EnumControlledStringDisplayHandler> (TextControllerHelperOf (m, e)));
                break;
            default: break;
        }
    } else if (collection == SingleValueCollectionType && valueType == BoolValueType) {
        if (m == MeasureDefault)
            add (Display<SingleEnumValueDisplayHandler> (Helper<BoolCriteriaHelper> (e)));
    } else if (collection == SingleValueCollectionType && valueType == GuidValueType) {
        if (m == MeasureClassification)
            add (Display<ClassificationNameDisplayHandler> ());
        else if (m == MeasureHotlinkSource)
            add (Display<SingleEnumValueDisplayHandler> (Helper<HotlinkSourceSingleEnumCriteriaHelper> (e)));
    } else if (collection == ListCollectionType && valueType == IntegerValueType) {
        // Lists are shown through the same kinds of handlers as single values where the element
        // allows it. Text settings such as font, leading and alignment have cases only here, not
        // in the single integer branch.
        switch (m) {
            case MeasureDefault: case MeasureInteger: add (Display<IntDisplayHandler> ()); break;
            case MeasureFill: fills (); break;
            case MeasureSurface:
                add (Display<SurfaceNameDisplayHandler> (e));
                add (Display<SurfaceIconDisplayHandler> (e));
                break;
            case MeasureBuildingMaterial: buildingMaterials (); break;
            case MeasureLayerCombination: add (Display<SingleEnumValueDisplayHandler> (IntegerEnumHelperOf (m, e))); break;
            case MeasurePen: pens (); break;
            case MeasureFont: add (Display<FontDisplayHandler> ()); break;
            case MeasureLeading: add (Display<LeadingDisplayHandler> ()); break;
            case MeasureTextAlignment:
                add (Display<TextAlignmentTextDisplayHandler> ());
                add (Display<TextAlignmentIconDisplayHandler> ());
                break;
            // The mode reference must be the one the text style edit handlers hold for display and
            // editing to follow the same mode. That is the case when both functions receive the
            // same bundle; with null each side gets a separate mode starting at 0.
            case MeasureTextStyle: add (Display<TextStyleIconDisplayHandler> (SharedOrOwn (sharedData, e).textStyleMode)); break;
            case MeasureLineType: lineTypes (); break;
            case MeasureMEPSystem: add (Display<DefaultAttributeNameDisplayHandler> (e, ADB::MEPSystemTypeId)); break;
            default: break;
        }
    } else if (collection == ListCollectionType && valueType == RealValueType) {
        // Real lists are matched measure by measure and have no plain number fallback, so an
        // unlisted measure adds nothing.
        switch (m) {
            case MeasureAngle:    add (Display<AngleDisplayHandler> ()); break;
            case MeasureLength:   add (Display<LengthDisplayHandler> ()); break;
            case MeasureFontSize: add (Display<FontSizeDisplayHandler> (e)); break;
            default: break;
        }
    } else if (collection == ListCollectionType && valueType == StringValueType) {
        if (m == MeasureDefault)
            add (Display<DefaultValueDisplayHandler> ());
        else if (m == MeasureTextContent || m == MeasureTextLines)
            add (Display<StringDisplayHandler> ());
    } else if (IsEnumeration (*definition) && m == MeasureDefault && HasEnumerationDescriptor (*definition)) {
        // A definition that allows several values at once needs the multi-value handler. Otherwise
        // the single-choice handler is used, with a helper that works from the definition's
        // existing descriptor.
        if (definition->HasMultiValue ())
            add (Display<MultiEnumValueDisplayHandler> ());
        else
            add (Display<SingleEnumValueDisplayHandler> (Helper<ExistingDescriptorCriteriaHelper> (e)));
    }
    return handlers;
}

// ---- edit handlers --------------------------------------------------------------------------

EditHandlerArray CreateEditHandlers (const ConstSharedPtr<PropertyDefinition>& definition, const ICriteriaSetEditorEnvironment& e,
                                     OnTabItems& t, const PropertyRowSharedData* sharedData)
{
    // Order matters in this array: the row asks its edit handlers in turn and takes the first
    // answer as the new value. Handlers that may both react to the same event should be pushed
    // with that in mind.
    EditHandlerArray handlers;
    if (definition == nullptr)
        return handlers;
    // The environment fills the owner through the parameter and may leave it null, which is why it
    // is tested before use.
    Tavi::Owner<UIDataQuery> uiData;
    e.GetUIDataQuery (uiData);
    // A property with its own value selector dialog gets that handler alone, and the choice by
    // type below is skipped. The test has to stay ahead of the branches, or the usual controls
    // would be added as well. The display handlers are not affected by it.
    if (uiData != nullptr && uiData->HasValueSelectorDialog (*definition)) {
        handlers.Push (Edit<UIDataQueryBasedEditHandler> (e, t, *definition));
        return handlers;
    }
    const MeasureType m = definition->GetMeasureType ();
    const CollectionType collection = definition->GetCollectionType ();
    const ValueType valueType = definition->GetValueType ();
    const auto add = [&handlers] (Ref<EditHandler> handler) { handlers.Push (std::move (handler)); };
    const auto pens = [&] {
        // As on the display side, one bundle serves both handlers, so the pen popup and the index
        // field refer to the same control data.
        const PropertyRowSharedData shared = SharedOrOwn (sharedData, e);
        add (Edit<PenPopupEditHandler> (e, t, shared.penControlData));
        add (Edit<PenIndexEditHandler> (t, shared.penControlData));
    };

    if (collection == SingleValueCollectionType && valueType == IntegerValueType) {
        switch (m) {
            case MeasureDefault: case MeasureInteger: add (Edit<IntEditHandler> (t)); break;
            case MeasureFill: case MeasureCutFill: add (Edit<FillPopupEditHandler> (e, t, 0)); break;
            case MeasureSurface: add (Edit<SurfacePopupEditHandler> (e, t)); break;
            case MeasureBuildingMaterial: add (Edit<BuildingMaterialPopupEditHandler> (e, t)); break;
            case MeasureComposite: add (Edit<CompositePickerPopupEditHandler> (e, t)); break;
            case MeasureProfile: add (Edit<ProfilePickerPopupEditHandler> (e, t)); break;
            case MeasureLayer: add (Edit<LayerPopupEditHandler> (e, t)); break;
            case MeasureHomeStory: case MeasureHomeStoryNumber: case MeasureAbsoluteTopLinkStory: case MeasureRelativeTopLinkStory:
            case MeasurePenSetIndex: case MeasureMEPSystem:
                add (Edit<SingleEnumPopupEditHandler> (t, IntegerEnumHelperOf (m, e)));
                break;
            case MeasurePen: pens (); break;
            case MeasureRoomCategory: add (Edit<RoomCategoryPopupEditHandler> (e, t)); break;
            case MeasureLineType: add (Edit<LineTypePopupEditHandler> (e, t)); break;
            default: break;
        }
    } else if (collection == SingleValueCollectionType && valueType == RealValueType) {
        // Must fall back in the same way as CreateDisplayHandlers, so that a real shown as a plain
        // number is also edited as one.
        Ref<EditHandler> handler = CreateMeasureEditHandler (definition->GetMeasure (), t);
        add (handler != nullptr ? std::move (handler) : Edit<NumEditHandler> (t));
    } else if (collection == SingleValueCollectionType && valueType == StringValueType) {
        switch (m) {
            case MeasureDefault: case MeasureIdentifierText:
                add (Edit<StringEditHandler> (t));
                // The text field is added for these measures in any case; the dialog is an
                // addition for the few properties that have a kind. The condition tests presence,
                // so kind 0 still adds the dialog handler.
                if (const Tavi::Optional<Tavi::Int32> kind = NameDialogKindOf (definition->GetGuid ()))
                    add (Edit<NameDialogEditHandler> (e, t, *kind));
                break;
            case MeasureIFCIdentifier: add (Edit<StringEditHandler> (t)); break;
            case MeasureCWAccessory: case MeasureCWFrameType: case MeasureCWJunction: case MeasureCWPanelType: {
                // One helper is created and given to both handlers, so the popup and the text
                // field work from the same set of choices. Calling the function twice would give
                // them separate helpers.
                const Ref<SingleEnumCriteriaHelper> helper = TextControllerHelperOf (m, e);
                add (Edit<SingleEnumPopupEditHandler> (t, helper));
                add (Edit<EnumControlledStringEditHandler> (t, helper));
                break;
            }
            default: break;
        }
    } else if (collection == SingleValueCollectionType && valueType == BoolValueType) {
        if (m == MeasureDefault)
            add (Edit<SingleEnumPopupEditHandler> (t, Helper<BoolCriteriaHelper> (e)));
    } else if (collection == SingleValueCollectionType && valueType == GuidValueType) {
        if (m == MeasureClassification)
            add (Edit<ClassificationPopupEditHandler> (e, t));
        else if (m == MeasureHotlinkSource)
            add (Edit<SingleEnumPopupEditHandler> (t, Helper<HotlinkSourceSingleEnumCriteriaHelper> (e)));
    } else if (collection == ListCollectionType && valueType == IntegerValueType) {
        // These cases mirror the list classes in SelectPropertyRowClass. A measure accepted there
        // but absent here would produce a row that shows a value without any control to change it.
        switch (m) {
            case MeasureDefault: case MeasureInteger: add (Edit<IntEditHandler> (t)); break;
            case MeasureFill: add (Edit<FillPopupEditHandler> (e, t, 0)); break;
            case MeasureSurface: add (Edit<SurfacePopupEditHandler> (e, t)); break;
            case MeasureBuildingMaterial: add (Edit<BuildingMaterialPopupEditHandler> (e, t)); break;
            case MeasureLayerCombination: case MeasureMEPSystem: add (Edit<SingleEnumPopupEditHandler> (t, IntegerEnumHelperOf (m, e))); break;
            case MeasurePen: pens (); break;
            case MeasureFont: add (Edit<FontEditHandler> (t)); break;
            case MeasureLeading: add (Edit<LeadingEditHandler> (t)); break;
            case MeasureTextAlignment: add (Edit<TextAlignmentPopupEditHandler> (t)); break;
            case MeasureTextStyle: {
                // The reference is taken once and passed to both handlers, so the popup and the
                // icon control share one mode even if no bundle was supplied.
                const TextStyleModeRef mode = SharedOrOwn (sharedData, e).textStyleMode;
                add (Edit<TextStylePopupEditHandler> (t, mode));
                add (Edit<TextStyleIconEditHandler> (t, mode));
                break;
            }
            case MeasureLineType: add (Edit<LineTypePopupEditHandler> (e, t)); break;
            default: break;
        }
    } else if (collection == ListCollectionType && valueType == RealValueType) {
        switch (m) {
            case MeasureAngle:    add (Edit<AngleEditHandler> (t)); break;
            case MeasureLength:   add (Edit<LengthEditHandler> (t)); break;
            case MeasureFontSize: add (Edit<FontSizeEditHandler> (t)); break;
            default: break;
        }
    } else if (collection == ListCollectionType && valueType == StringValueType) {
        if (m == MeasureDefault)
            add (Edit<StringListPopupEditHandler> (t));
        else if (m == MeasureTextContent || m == MeasureTextLines)
            add (Edit<StringEditHandler> (t));
    } else if (IsEnumeration (*definition) && m == MeasureDefault && HasEnumerationDescriptor (*definition)) {
        // The same split as for display: a multi-value definition gets the multi-choice popup, any
        // other the single-choice one. The two functions must decide alike, since the display and
        // edit handlers of a row read the same condition value.
        if (definition->HasMultiValue ())
            add (Edit<MultiEnumPopupEditHandler> (t));
        else
            add (Edit<SingleEnumPopupEditHandler> (t, Helper<ExistingDescriptorCriteriaHelper> (e)));
    }
    return handlers;
}

// ---- rows -----------------------------------------------------------------------------------

PropertyCriteriaListItem* CreatePropertyCriteriaListItem (const ICriteriaSetEditorEnvironment& environment,
                                                          const MirelEF::PropertyCondition& condition,
                                                          MirelEF::CriteriaEnvironmentType environmentType, OnTabItems& onTabItems)
{
    // Availability is checked before the definition is used. A condition whose property the
    // project lacks still gets a row, which keeps the condition, shows a missing marker and has no
    // edit handlers. It is a plain row because there is no definition from which to choose a
    // class.
    const PropertyQuery query = CreatePropertyQuery (environment);
    if (!condition.IsPropertyAvailable (query)) {
        DisplayHandlerArray missing;
        missing.Push (Display<MissingDisplayHandler> ());
        return new PropertyCriteriaListItem (environment, condition, missing, EditHandlerArray (), environmentType);
    }
    const ConstSharedPtr<PropertyDefinition> definition = query.GetDefinition (condition.GetPropertyGuid ());
    // Here the condition counts as available but the query yields no definition, so there is
    // nothing to choose handlers from and no row is built.
    if (definition == nullptr)
        return nullptr;
    const PropertyRowClass rowClass = SelectPropertyRowClass (*definition);
    // None has to be caught before the switch below, whose default case would otherwise turn an
    // unsupported property into a plain row.
    if (rowClass == PropertyRowClass::None)
        return nullptr;
    // One bundle goes to both handler functions, which is what links the pen and text style
    // displays to their controls. A local is enough, because the functions copy the references out
    // of it and do not keep its address.
    const PropertyRowSharedData shared = CreatePropertyRowSharedData (environment);
    const DisplayHandlerArray displays = CreateDisplayHandlers (definition, environment, &shared);
    const EditHandlerArray edits = CreateEditHandlers (definition, environment, onTabItems, &shared);
    // The row is allocated with new and returned as a raw pointer, so the caller takes ownership.
    // The three classes take the same arguments and differ in overridden behaviour, not in their
    // handlers.
    switch (rowClass) {
        case PropertyRowClass::ContainsNameDecorator:
            return new ContainsNameDecoratorPropertyCriteriaListItem (environment, condition, displays, edits, environmentType);
        case PropertyRowClass::IFCId:
            return new IFCIdPropertyCriteriaListItem (environment, condition, displays, edits, environmentType);
        default:
            return new PropertyCriteriaListItem (environment, condition, displays, edits, environmentType);
    }
}

// Builds a row for a property that has no condition yet. It returns null for an unknown GUID, when
// the factory cannot make a default condition, or when CreatePropertyCriteriaListItem finds no row
// class for the definition.
PropertyCriteriaListItem* CreateNewPropertyCriteriaListItem (const ICriteriaSetEditorEnvironment& environment, const Guid& propertyGuid,
                                                             MirelEF::CriteriaEnvironmentType environmentType, OnTabItems& onTabItems)
{
    const PropertyQuery query = CreatePropertyQuery (environment);
    const ConstSharedPtr<PropertyDefinition> definition = query.GetDefinition (propertyGuid);
    if (definition == nullptr)
        return nullptr;
    // The default value is cloned because the condition factory takes ownership of what it is
    // given, while the definition keeps its own. Null is passed when the definition has no default
    // value.
    Tavi::Owner<Tavi::DynamicValue> value = definition->HasDefaultValue () ? definition->GetDefaultValue ().Clone () : nullptr;
    const Tavi::Owner<MirelEF::PropertyCondition> condition =
        MirelEF::PropertyConditionFactory::CreateDefaultWithPropertyValue (*definition, std::move (value));
    if (condition == nullptr)
        return nullptr;
    // The condition is passed by reference and freed when this function returns; the row holds its
    // own copy and so outlives it. The definition is looked up a second time inside, which keeps
    // the class and handler choice in one place for new and existing conditions.
    return CreatePropertyCriteriaListItem (environment, *condition, environmentType, onTabItems);
}

}  // namespace CriteriaSetEditor
