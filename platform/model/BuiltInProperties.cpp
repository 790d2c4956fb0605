/*
 * Builds the table of built-in property definitions and serves it as a list or by GUID.
 * Definitions are registered through a Builder, then given their value source: a field of the
 * element, an evaluator function, or a default value. Evaluators get an IPropertyOwner when a
 * value is wanted, read its element and, where needed, its attribute set, and answer with an empty
 * value or list if these are absent. The first request builds the table; later requests share the
 * same immutable definitions.
 */
#include "model/BuiltInProperties.hpp"

#include <unordered_map>

#include "model/AttributeSet.hpp"
#include "model/BuiltInPropertyIds.hpp"
#include "model/ElemClasses.hpp"

namespace Property {

using namespace Tavi;
using EDB::AttributeRefKind;
using EDB::GeometryKind;
using EDB::PenKind;
using EDB::TextKind;
using Evaluator = PropertyDefinition::Evaluator;
using ViewEvaluator = PropertyDefinition::ViewEvaluator;
using ListEvaluator = PropertyDefinition::ListEvaluator;

// Packs the 128 bits of the GUID into 22 characters of six bits each. As 22 x 6 = 132, the first
// character carries only two bits and is one of 0 to 3. The order of the alphabet is part of the
// IFC format and differs from ordinary Base64, so neither the order nor the length may change.
UniString ToIfcGlobalId (const Guid& guid)
{
    static const char alphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_$";
    UInt8 bytes[16];
    // The integer parts are taken apart by shifts, highest byte first, so the result does not
    // depend on the byte order of the machine. A first part of 0x12345678 gives the bytes 12, 34,
    // 56, 78.
    bytes[0] = UInt8 (guid.GetData1 () >> 24);
    bytes[1] = UInt8 (guid.GetData1 () >> 16);
    bytes[2] = UInt8 (guid.GetData1 () >> 8);
    bytes[3] = UInt8 (guid.GetData1 ());
    bytes[4] = UInt8 (guid.GetData2 () >> 8);
    bytes[5] = UInt8 (guid.GetData2 ());
    bytes[6] = UInt8 (guid.GetData3 () >> 8);
    bytes[7] = UInt8 (guid.GetData3 ());
    for (int i = 0; i < 8; ++i)
        bytes[8 + i] = guid.GetData4 ()[std::size_t (i)];
    // The first byte gives two characters, every following three bytes four.
    std::string out;
    // For a first byte of 0xFF this gives 0xFF >> 6 = 3, the character 3, and then 0xFF & 63 = 63,
    // the last character of the alphabet.
    out += alphabet[bytes[0] >> 6];
    out += alphabet[bytes[0] & 63];
    // Runs for i = 1, 4, 7, 10 and 13, so the last group reads bytes 13 to 15 and ends exactly at
    // the array's end. Bytes 0, 0 and 65 give n = 65, which splits into 0, 0, 1, 1 and adds 0011.
    for (int i = 1; i < 16; i += 3) {
        const UInt32 n = (UInt32 (bytes[i]) << 16) | (UInt32 (bytes[i + 1]) << 8) | UInt32 (bytes[i + 2]);
        out += alphabet[(n >> 18) & 63];
        out += alphabet[(n >> 12) & 63];
        out += alphabet[(n >> 6) & 63];
        out += alphabet[n & 63];
    }
    return UniString (out);
}

namespace {

// Values the element keeps in one of its fields.
ElemFieldSource TextOf (TextKind kind) { return { ElemFieldSource::Text, UInt8 (kind) }; }
// The second member is the enumerator cut to one byte. It means something only together with the
// first member, since each of these enums has its own numbering.
ElemFieldSource GeometryOf (GeometryKind kind) { return { ElemFieldSource::Geometry, UInt8 (kind) }; }
ElemFieldSource PenOf (PenKind kind) { return { ElemFieldSource::Pen, UInt8 (kind) }; }
ElemFieldSource AttributeRefOf (AttributeRefKind kind) { return { ElemFieldSource::AttributeRef, UInt8 (kind) }; }
// An element has one layer and one floor, so these two sources need no kind and are plain
// constants.
const ElemFieldSource LayerOf { ElemFieldSource::Layer };
const ElemFieldSource FloorOf { ElemFieldSource::Floor };

// Layer state of the element's layer; no value without attributes or layer.
ViewEvaluator LayerFlag (bool locked)
{
    // The flag is captured by value because the evaluator is stored in a definition and runs long
    // after LayerFlag has returned.
    return [locked] (const IPropertyOwner& owner) -> ValueView {
        const EDB::GeneralElem* elem = owner.GetElem ();
        const ADB::AttributeSet* attributes = owner.GetAttributeSet ();
        if (elem == nullptr || attributes == nullptr)
            return ValueView ();
        const ADB::Layer* layer = attributes->Get<ADB::Layer> (elem->GetLayer ());
        if (layer == nullptr)
            return ValueView ();
        // The two cases have opposite sense: with locked true the flag is passed on as it is,
        // otherwise the hidden flag is negated to give visibility. A hidden, unlocked layer thus
        // answers false to both.
        return ValueView::Bool (locked ? layer->IsLocked () : !layer->IsHidden ());
    };
}

// An explicit height decides alone; the elevations are used only when the element has no height. A
// height of -2.5 gives true and 0 gives false. Without a height, bottom 3.0 and top 1.0 give true.
// If one of the elevations is absent as well, there is no value and not false.
ValueView InvertedHeightOf (const IPropertyOwner& owner)
{
    const EDB::GeneralElem* elem = owner.GetElem ();
    if (elem == nullptr)
        return ValueView ();
    if (const auto height = elem->GetGeometry (GeometryKind::Height))
        return ValueView::Bool (*height < 0.0);
    const auto bottom = elem->GetGeometry (GeometryKind::BottomElevation);
    const auto top = elem->GetGeometry (GeometryKind::TopElevation);
    if (bottom && top)
        return ValueView::Bool (*top < *bottom);
    return ValueView ();
}

// A stair is invalid when it has no positive height.
ValueView StairInvalidHeightOf (const IPropertyOwner& owner)
{
    const EDB::GeneralElem* elem = owner.GetElem ();
    if (elem == nullptr)
        return ValueView ();
    const auto height = elem->GetGeometry (GeometryKind::Height);
    // A missing height counts as invalid here, unlike in InvertedHeightOf, where it leads to the
    // elevations or to no value. The absence is tested first because the value must not be read
    // then. Zero is invalid too.
    return ValueView::Bool (!height || *height <= 0.0);
}

// Returns an owned value, since the text is made anew on each call and no field of the element
// holds it that a view could refer to.
Owner<DynamicValue> IfcGlobalIdOf (const IPropertyOwner& owner)
{
    const EDB::GeneralElem* elem = owner.GetElem ();
    return elem == nullptr ? nullptr : NewOwner<StringValue> (ToIfcGlobalId (elem->GetId ().GetGuid ()));
}

// One item per skin of the element's composite.
template <typename Fn>
ListEvaluator PerSkin (Fn fn)
{
    // Copies the function into the evaluator, since the caller's lambda is a temporary that is
    // gone by the time a list is requested.
    return [fn] (const IPropertyOwner& owner) {
        Array<Owner<DynamicValue>> items;
        const EDB::GeneralElem* elem = owner.GetElem ();
        const ADB::AttributeSet* attributes = owner.GetAttributeSet ();
        if (elem == nullptr || attributes == nullptr || !elem->GetAttributeRef (AttributeRefKind::Composite))
            return items;
        const ADB::Composite* composite = attributes->Get<ADB::Composite> (*elem->GetAttributeRef (AttributeRefKind::Composite));
        if (composite == nullptr)
            return items;
        // Only a null result is dropped; a value of 0 is kept. The lists can therefore differ in
        // length: with three skins whose middle material is missing, Skin Thicknesses has three
        // items and Skin Priorities two. Positions in two such lists match only when every
        // material resolves.
        for (const ADB::CompositeSkin& skin : composite->GetSkins ())
            if (Owner<DynamicValue> v = fn (skin, attributes->Get<ADB::BuildingMaterial> (skin.buildingMaterial)))
                items.Push (std::move (v));
        return items;
    };
}

// Lists the indices of the combinations in which the element would be shown. It judges by hidden
// flags alone; locking and intersection groups play no part.
Array<Owner<DynamicValue>> VisibleInLayerCombinationsOf (const IPropertyOwner& owner)
{
    Array<Owner<DynamicValue>> items;
    const EDB::GeneralElem* elem = owner.GetElem ();
    const ADB::AttributeSet* attributes = owner.GetAttributeSet ();
    if (elem == nullptr || attributes == nullptr)
        return items;
    const ADB::Layer* layer = attributes->Get<ADB::Layer> (elem->GetLayer ());
    attributes->Enumerate<ADB::LayerCombination> ([&] (const ADB::LayerCombination& combination) {
        const ADB::LayerState* state = combination.GetLayerState (elem->GetLayer ());
        // An entry in the combination wins over the layer's own flag in both directions, so a
        // hidden layer that the combination shows is listed. Without an entry the layer's own flag
        // decides, and a layer that cannot be found counts as not hidden.
        const bool hidden = state != nullptr ? state->hidden : (layer != nullptr && layer->IsHidden ());
        if (!hidden)
            items.Push (NewOwner<AttributeIndexValue> (combination.GetIndex ()));
    });
    return items;
}

// Gives one string item per line of the content text, in text order, so "A\nB" becomes A and B. An
// element without content text gives an empty list.
Array<Owner<DynamicValue>> TextLinesOf (const IPropertyOwner& owner)
{
    Array<Owner<DynamicValue>> items;
    const EDB::GeneralElem* elem = owner.GetElem ();
    if (elem == nullptr || !elem->GetText (TextKind::Content))
        return items;
    for (const UniString& line : elem->GetText (TextKind::Content)->Split ("\n"))
        items.Push (NewOwner<StringValue> (line));
    return items;
}

using DefPtr = std::shared_ptr<PropertyDefinition>;

// Collects definitions in the order they are added, which becomes the order of the published list.
// It is used during construction only; afterwards just the array lives on.
class Builder {
public:
    // Registers the definition at once and returns a pointer to the same object, so setters called
    // on the result also affect the entry already in the list. Guid must be unique across calls,
    // because the lookup by GUID keeps one definition for each.
    DefPtr Add (const Guid& guid, const char* name, const Guid& group, CollectionType c, ValueType v, MeasureType m,
                DefinitionKind kind = BuiltInDefinition)
    {
        auto def = std::make_shared<PropertyDefinition> (guid, name, kind, c, v, m);
        def->SetGroupGuid (group);
        all.Push (def);
        return def;
    }
    // Pointers to const, so users of the finished list cannot alter the definitions they share.
    Array<ConstSharedPtr<PropertyDefinition>> all;
};

// Restricts nothing by itself: it adds the GUID of each listed class to the definition.
// Definitions that belong to all kinds of element are simply not passed here.
void AvailableFor (PropertyDefinition& def, std::initializer_list<const MirelElem::ClassInfo*> classes)
{
    for (const MirelElem::ClassInfo* c : classes)
        def.AddAvailability (c->GetClassGuid ());
}

// Builds the value list of an enumeration property from pairs of stored key and display text. T is
// the key type, Int32 or UniString here, and KeyValueClass picks the matching value class. The key
// is what a property value stores, so display texts may be reworded while a changed key would no
// longer match stored values.
template <typename T>
ConstSharedPtr<ValueDescriptor> Enumeration (bool multiple, std::initializer_list<std::pair<T, const char*>> entries)
{
    auto descriptor = std::make_shared<EnumerationValueDescriptorWithStoredValues<T>> (3, ChoiceState (multiple));
    for (const auto& [key, display] : entries)
        descriptor->Add (typename KeyValueClass<T>::Type (key), StringValue (display));
    return descriptor;
}

// Creates a fresh set of definitions on each call, so it should be reached only through
// GetBuiltInPropertyDefinitions. It must not call that function or the lookup by GUID, as this
// would re-enter the initialisation of their static data. Value type and measure are given
// together: the type says how a value is stored, the measure how it is to be understood, as with
// the many integers that are attribute indices.
Array<ConstSharedPtr<PropertyDefinition>> CreateBuiltInDefinitions ()
{
    using namespace MirelElem;
    Builder b;
    const Guid& main = MainBuiltInPropertyGroupGuid;
    const Guid& ifc = IFCBuiltInPropertyGroupGuid;
    const Guid& plan = FloorPlanAndSectionBuiltInPropertyGroupGuid;
    const Guid& ids = IdAndCategoriesBuiltInPropertyGroupGuid;
    const Guid& positioning = PositioningBuiltInPropertyGroupGuid;
    const Guid& geometry = GeometryBuiltInPropertyGroupGuid;
    const Guid& surfaces = SurfacesAndMaterialsBuiltInPropertyGroupGuid;
    const Guid& modelView = ModelViewBuiltInPropertyGroupGuid;
    const Guid& construction = ConstructionBuiltInPropertyGroupGuid;
    const Guid& revision = RevisionBuiltInPropertyGroupGuid;
    const Guid& layouting = LayoutingBuiltInPropertyGroupGuid;
    const Guid& rules = RulesAndStandardsBuiltInPropertyGroupGuid;
    const Guid& classification = ClassificationBuiltInPropertyGroupGuid;
    // Short names for the collection types, to keep the table rows readable: one value, a list, or
    // a choice from an enumeration.
    const auto S = SingleValueCollectionType;
    const auto L = ListCollectionType;
    const auto E = EnumerationCollectionType;

    // Model view
    b.Add (ModelViewIsLayerVisiblePropertyId, "Layer Visible", modelView, S, BoolValueType, MeasureDefault)->SetViewEvaluator (LayerFlag (false));
    b.Add (ModelViewIsLayerLockedPropertyId, "Layer Locked", modelView, S, BoolValueType, MeasureDefault)->SetViewEvaluator (LayerFlag (true));
    // The owner supplies no pen set through a field or evaluator here, so the default is an
    // invalid index and not the index of some real pen table.
    b.Add (ModelViewPenSetPropertyId, "Pen Set", modelView, S, IntegerValueType, MeasurePenSetIndex)->SetDefaultValue (AttributeIndexValue (InvalidAttributeIndex));
    b.Add (ModelViewVisibleInLayerCombinationsPropertyId, "Visible in Layer Combinations", modelView, L, IntegerValueType, MeasureLayerCombination)
        ->SetListEvaluator (VisibleInLayerCombinationsOf);

    // Geometry
    {
        // The variable d is reused for one definition after another in these blocks. Everything
        // meant for a definition, availability included, has to be set before the next Add
        // replaces it.
        auto d = b.Add (GeometryInvertedHeightPropertyId, "Inverted Height", geometry, S, BoolValueType, MeasureDefault);
        d->SetViewEvaluator (InvertedHeightOf);
        AvailableFor (*d, { &Wall::GetClassInfo (), &Column::GetClassInfo (), &Room::GetClassInfo () });
        d = b.Add (GeometryStairInvalidHeightPropertyId, "Invalid Stair Height", geometry, S, BoolValueType, MeasureDefault);
        d->SetViewEvaluator (StairInvalidHeightOf);
        AvailableFor (*d, { &Stair::GetClassInfo () });
        d = b.Add (GeometryStairRiserCountPropertyId, "Number of Risers", geometry, S, IntegerValueType, MeasureInteger);
        // Zero stands for a stair with no riser count known from elsewhere; the number is not
        // derived from the stair's height.
        d->SetDefaultValue (IntValue (0));
        AvailableFor (*d, { &Stair::GetClassInfo () });
    }
    b.Add (GeometrySegmentCountPropertyId, "Number of Segments", geometry, S, IntegerValueType, MeasureDefault)->SetDefaultValue (IntValue (1));
    b.Add (GeometryHeightPropertyId, "Height", geometry, S, RealValueType, MeasureLength)->SetElemField (GeometryOf (GeometryKind::Height));
    b.Add (GeometryLengthPropertyId, "Length", geometry, S, RealValueType, MeasureLength)->SetElemField (GeometryOf (GeometryKind::Length));
    b.Add (GeometryThicknessPropertyId, "Thickness", geometry, S, RealValueType, MeasureLength)->SetElemField (GeometryOf (GeometryKind::Thickness));
    b.Add (GeometryAnglePropertyId, "Slant Angle", geometry, S, RealValueType, MeasureAngle)->SetElemField (GeometryOf (GeometryKind::Angle));
    {
        auto d = b.Add (GeometryAreaPropertyId, "Area", geometry, S, RealValueType, MeasureArea);
        d->SetElemField (GeometryOf (GeometryKind::Area));
        // Marks the value as approximate; Volume below carries the same mark, while Height, Length
        // and Thickness are registered without it.
        d->SetApproximatelyCalculated (true);
        d = b.Add (GeometrySurfaceAreaPropertyId, "Surface Area", geometry, S, RealValueType, MeasureArea);
        d->SetElemField (GeometryOf (GeometryKind::Area));
        d->SetHandledInNonGuidWay (true, CriteriaUsageContext | ScheduleUsageContext);
        d = b.Add (GeometryVolumePropertyId, "Volume", geometry, S, RealValueType, MeasureVolume);
        d->SetElemField (GeometryOf (GeometryKind::Volume));
        d->SetApproximatelyCalculated (true);
        // The only entry that overrides the default definition kind. It is limited to the opening
        // elements: doors, windows and skylights.
        d = b.Add (GeometryRevealDepthPropertyId, "Reveal Depth", geometry, S, RealValueType, MeasureLength, DynamicBuiltInDefinition);
        d->SetElemField (GeometryOf (GeometryKind::RevealDepth));
        AvailableFor (*d, { &Door::GetClassInfo (), &Window::GetClassInfo (), &Skylight::GetClassInfo () });
    }
    b.Add (GeometrySegmentAnglesPropertyId, "Segment Angles", geometry, L, RealValueType, MeasureAngle);

    // Identification and categories
    b.Add (IdAndCategoriesNamePropertyId, "Name", ids, S, StringValueType, MeasureDefault)->SetElemField (TextOf (TextKind::Name));
    {
        // The zone texts and the zone category are offered for rooms only. The category is an
        // attribute index, unlike its neighbours, which are strings; even the zone number is text,
        // so it may hold values such as 01a.
        auto d = b.Add (IdAndCategoriesZoneStampNamePropertyId, "Zone Stamp Name", ids, S, StringValueType, MeasureDefault);
        d->SetElemField (TextOf (TextKind::ZoneStampName));
        AvailableFor (*d, { &Room::GetClassInfo () });
        d = b.Add (IdAndCategoriesMarkerNamePropertyId, "Marker Name", ids, S, StringValueType, MeasureDefault);
        d->SetElemField (TextOf (TextKind::MarkerName));
        AvailableFor (*d, { &SectionMarker::GetClassInfo (), &ElevationMarker::GetClassInfo (), &DetailMarker::GetClassInfo () });
        d = b.Add (IdAndCategoriesZoneNumberPropertyId, "Zone Number", ids, S, StringValueType, MeasureDefault);
        d->SetElemField (TextOf (TextKind::ZoneNumber));
        AvailableFor (*d, { &Room::GetClassInfo () });
        d = b.Add (IdAndCategoriesZoneCategoryPropertyId, "Zone Category", ids, S, IntegerValueType, MeasureRoomCategory);
        d->SetElemField (AttributeRefOf (AttributeRefKind::RoomCategory));
        AvailableFor (*d, { &Room::GetClassInfo () });
    }
    b.Add (IdAndCategoriesElementIDPropertyId, "Element ID", ids, S, StringValueType, MeasureDefault)->SetElemField (TextOf (TextKind::ElementId));
    b.Add (IdAndCategoriesLayerPropertyId, "Layer", ids, S, IntegerValueType, MeasureLayer)->SetElemField (LayerOf);
    b.Add (IdAndCategoriesHotlinkSourcePropertyId, "Hotlink Source", ids, S, GuidValueType, MeasureHotlinkSource);
    b.Add (IdAndCategoriesKeywordsPropertyId, "Keywords", ids, L, StringValueType, MeasureDefault);
    // Marked obsolete but still registered, so a lookup by its GUID keeps working for data that
    // refers to it.
    b.Add (IdAndCategoriesLegacyIDPropertyId, "Legacy ID", ids, S, StringValueType, MeasureDefault)->SetObsolete (true);
    {
        auto d = b.Add (LayoutingDrawingIDPropertyId, "Drawing ID", layouting, S, StringValueType, MeasureIdentifierText);
        d->SetElemField (TextOf (TextKind::DrawingId));
        AvailableFor (*d, { &Drawing::GetClassInfo () });
    }

    // Positioning
    b.Add (PositioningHomeStoryPropertyId, "Home Story", positioning, S, IntegerValueType, MeasureHomeStory)->SetElemField (FloorOf);
    // Reads the same floor field as Home Story. The two differ in their measure alone, which tells
    // users of the value whether to treat it as a story or as its number.
    b.Add (PositioningHomeStoryNumberPropertyId, "Home Story Number", positioning, S, IntegerValueType, MeasureHomeStoryNumber)->SetElemField (FloorOf);
    // Both top link properties start from NotLinkedStoryValue, so an element without a link can be
    // told apart from one linked to a real story. Compare with that constant before using the
    // value as a story number.
    b.Add (PositioningTopLinkStoryPropertyId, "Top Link Story", positioning, S, IntegerValueType, MeasureAbsoluteTopLinkStory)
        ->SetDefaultValue (IntValue (NotLinkedStoryValue));
    b.Add (PositioningRelativeTopLinkStoryPropertyId, "Relative Top Link Story", positioning, S, IntegerValueType, MeasureRelativeTopLinkStory)
        ->SetDefaultValue (IntValue (NotLinkedStoryValue));
    b.Add (PositioningBottomElevationPropertyId, "Bottom Elevation", positioning, S, RealValueType, MeasureLength)
        ->SetElemField (GeometryOf (GeometryKind::BottomElevation));
    {
        auto d = b.Add (PositioningRefLineOffsetPropertyId, "Reference Line Offset", positioning, S, RealValueType, MeasureLength);
        d->SetElemField (GeometryOf (GeometryKind::RefLineOffset));
        AvailableFor (*d, { &Wall::GetClassInfo () });
    }

    // Floor plan and section
    b.Add (FloorPlanContourPenPropertyId, "Contour Pen", plan, S, IntegerValueType, MeasurePen)->SetElemField (PenOf (PenKind::Contour));
    // Cut and cover fills are both fill indices, but have different measures, MeasureCutFill and
    // MeasureFill, so code that switches on the measure has to handle both.
    b.Add (FloorPlanCutFillPropertyId, "Cut Fill", plan, S, IntegerValueType, MeasureCutFill)->SetElemField (AttributeRefOf (AttributeRefKind::CutFill));
    b.Add (FloorPlanCoverFillPropertyId, "Cover Fill", plan, S, IntegerValueType, MeasureFill)->SetElemField (AttributeRefOf (AttributeRefKind::CoverFill));
    b.Add (FloorPlanLineTypePropertyId, "Line Type", plan, S, IntegerValueType, MeasureLineType)->SetElemField (AttributeRefOf (AttributeRefKind::LineType));
    b.Add (FloorPlanLineTypesUsedPropertyId, "Line Types Used", plan, L, IntegerValueType, MeasureLineType);
    // Rows for four list properties that share everything but GUID, name and measure. The rows
    // hold the address of the GUID constant, and all must have the same tuple type or the braced
    // list does not compile.
    for (const auto& [id, name, measure] : { std::tuple { &FloorPlanTextFontsPropertyId, "Fonts", MeasureFont },
                                             std::tuple { &FloorPlanTextLeadingsPropertyId, "Leadings", MeasureLeading },
                                             std::tuple { &FloorPlanTextAlignmentsPropertyId, "Text Alignments", MeasureTextAlignment },
                                             std::tuple { &FloorPlanTextStylesPropertyId, "Text Styles", MeasureTextStyle } }) {
        auto d = b.Add (*id, name, plan, L, IntegerValueType, measure);
        AvailableFor (*d, { &Text::GetClassInfo (), &Label::GetClassInfo () });
    }
    {
        auto d = b.Add (FloorPlanFontSizesPropertyId, "Font Sizes", plan, L, RealValueType, MeasureFontSize);
        // A list property fed from one number: the result has one item when the element has a font
        // size and none otherwise. The size is tested before it is dereferenced.
        d->SetListEvaluator ([] (const IPropertyOwner& owner) {
            Array<Owner<DynamicValue>> items;
            if (const EDB::GeneralElem* elem = owner.GetElem (); elem != nullptr && elem->GetGeometry (GeometryKind::FontSize))
                items.Push (NewOwner<NumValue> (*elem->GetGeometry (GeometryKind::FontSize)));
            return items;
        });
        AvailableFor (*d, { &Text::GetClassInfo (), &Label::GetClassInfo () });
        // Splits the same content text on each request, so the list follows changes of the text
        // without being stored.
        d = b.Add (FloorPlanTextLinesPropertyId, "Text Lines", plan, L, StringValueType, MeasureTextContent);
        d->SetListEvaluator (TextLinesOf);
        AvailableFor (*d, { &Text::GetClassInfo (), &Label::GetClassInfo () });
        d = b.Add (FloorPlanLabelTextsPropertyId, "Label Texts", plan, L, StringValueType, MeasureTextLines);
        AvailableFor (*d, { &Label::GetClassInfo () });
    }

    // Surfaces and materials
    b.Add (SurfacesSurfacePropertyId, "Surface", surfaces, S, IntegerValueType, MeasureSurface)->SetElemField (AttributeRefOf (AttributeRefKind::Surface));
    b.Add (SurfacesBuildingMaterialPropertyId, "Building Material", surfaces, S, IntegerValueType, MeasureBuildingMaterial)
        ->SetElemField (AttributeRefOf (AttributeRefKind::BuildingMaterial));
    // Goes from skin to building material to cut fill. A skin whose material is not found yields
    // null, which PerSkin leaves out of the list.
    b.Add (SurfacesSkinCutFillsPropertyId, "Skin Cut Fills", surfaces, L, IntegerValueType, MeasureFill)
        ->SetListEvaluator (PerSkin ([] (const ADB::CompositeSkin&, const ADB::BuildingMaterial* m) -> Owner<DynamicValue> {
            return m == nullptr ? nullptr : NewOwner<AttributeIndexValue> (m->GetCutFill ());
        }));
    b.Add (SurfacesSkinSurfacesPropertyId, "Skin Surfaces", surfaces, L, IntegerValueType, MeasureSurface)
        ->SetListEvaluator (PerSkin ([] (const ADB::CompositeSkin&, const ADB::BuildingMaterial* m) -> Owner<DynamicValue> {
            return m == nullptr ? nullptr : NewOwner<AttributeIndexValue> (m->GetSurface ());
        }));
    // Takes the index straight from the skin without looking at the material, so a skin is listed
    // even when its index no longer resolves. This list thus has one item per skin, as does Skin
    // Thicknesses.
    b.Add (SurfacesSkinBuildingMaterialsPropertyId, "Skin Building Materials", surfaces, L, IntegerValueType, MeasureBuildingMaterial)
        ->SetListEvaluator (PerSkin ([] (const ADB::CompositeSkin& skin, const ADB::BuildingMaterial*) -> Owner<DynamicValue> {
            return NewOwner<AttributeIndexValue> (skin.buildingMaterial);
        }));
    // Reports the foreground pen only. It is a pen number and so an IntValue, not an attribute
    // index like the fills and surfaces above.
    b.Add (SurfacesSkinCutFillPensPropertyId, "Skin Cut Fill Pens", surfaces, L, IntegerValueType, MeasurePen)
        ->SetListEvaluator (PerSkin ([] (const ADB::CompositeSkin&, const ADB::BuildingMaterial* m) -> Owner<DynamicValue> {
            return m == nullptr ? nullptr : NewOwner<IntValue> (m->GetCutFillPen ());
        }));

    // Construction
    b.Add (ConstructionCompositePropertyId, "Composite Structure", construction, S, IntegerValueType, MeasureComposite)
        ->SetElemField (AttributeRefOf (AttributeRefKind::Composite));
    b.Add (ConstructionProfilePropertyId, "Profile", construction, S, IntegerValueType, MeasureProfile)
        ->SetElemField (AttributeRefOf (AttributeRefKind::Profile));
    b.Add (ConstructionThermalTransmittancePropertyId, "Thermal Transmittance", construction, S, RealValueType, MeasureDefault);
    // Thickness belongs to the skin and not to its material, so the material argument is unused
    // and skins with an unresolved material still appear. Values are in metres, which suits the
    // length measure.
    b.Add (ConstructionSkinThicknessesPropertyId, "Skin Thicknesses", construction, L, RealValueType, MeasureLength)
        ->SetListEvaluator (PerSkin ([] (const ADB::CompositeSkin& skin, const ADB::BuildingMaterial*) -> Owner<DynamicValue> {
            return NewOwner<NumValue> (skin.thickness);
        }));
    b.Add (ConstructionSkinPrioritiesPropertyId, "Skin Priorities", construction, L, IntegerValueType, MeasureDefault)
        ->SetListEvaluator (PerSkin ([] (const ADB::CompositeSkin&, const ADB::BuildingMaterial* m) -> Owner<DynamicValue> {
            return m == nullptr ? nullptr : NewOwner<IntValue> (m->GetPriority ());
        }));
    {
        // Stored as an integer key with single choice. The default has to be one of the keys in
        // the descriptor, here ExistingRenovationStatus.
        auto d = b.Add (ConstructionRenovationStatusPropertyId, "Renovation Status", construction, E, IntegerValueType, MeasureDefault);
        d->SetValueDescriptor (Enumeration<Int32> (false, { { ExistingRenovationStatus, "Existing" },
                                                            { DemolishedRenovationStatus, "To Be Demolished" },
                                                            { NewRenovationStatus, "New" } }));
        d->SetDefaultValue (IntValue (ExistingRenovationStatus));
        // Stored as a string key with single choice. The default is the key Undefined, a real
        // entry of the list, so an element that was never classified still shows a valid choice.
        d = b.Add (ConstructionStructuralFunctionPropertyId, "Structural Function", construction, E, StringValueType, MeasureDefault);
        d->SetValueDescriptor (Enumeration<UniString> (false, { { "LoadBearing", "Load-Bearing Element" },
                                                               { "NonLoadBearing", "Non-Load-Bearing Element" },
                                                               { "Undefined", "Undefined" } }));
        d->SetDefaultValue (StringValue ("Undefined"));
    }
    // Each curtain wall type property belongs to exactly one class, so the class sits in the row
    // beside the measure. A new part type needs one more row and nothing else here.
    for (const auto& [id, name, measure, cls] :
         { std::tuple { &ConstructionCWAccessoryTypePropertyId, "Accessory Type", MeasureCWAccessory, &CWAccessory::GetClassInfo () },
           std::tuple { &ConstructionCWFrameTypePropertyId, "Frame Type", MeasureCWFrameType, &CWFrame::GetClassInfo () },
           std::tuple { &ConstructionCWJunctionTypePropertyId, "Junction Type", MeasureCWJunction, &CWJunction::GetClassInfo () },
           std::tuple { &ConstructionCWPanelTypePropertyId, "Panel Type", MeasureCWPanelType, &CWPanel::GetClassInfo () } }) {
        auto d = b.Add (*id, name, construction, S, StringValueType, measure);
        AvailableFor (*d, { cls });
    }
    // Five load properties that share their availability for beams, columns, slabs and walls. Each
    // has its own measure, because force, moment and the values per length or area are different
    // quantities.
    for (const auto& [id, name, measure] : { std::tuple { &ConstructionAxialForcePropertyId, "Axial Force", MeasureForce },
                                             std::tuple { &ConstructionBendingMomentPropertyId, "Bending Moment", MeasureMoment },
                                             std::tuple { &ConstructionLinearLoadPropertyId, "Linear Load", MeasureLinearForce },
                                             std::tuple { &ConstructionLinearMomentPropertyId, "Linear Moment", MeasureLinearMoment },
                                             std::tuple { &ConstructionAreaLoadPropertyId, "Area Load", MeasureAreaForce } }) {
        auto d = b.Add (*id, name, construction, S, RealValueType, measure);
        AvailableFor (*d, { &Beam::GetClassInfo (), &Column::GetClassInfo (), &Slab::GetClassInfo (), &Wall::GetClassInfo () });
    }
    // MEP System reads the one reference the element holds, while MEP Systems is a list property
    // with its own GUID, so the two are separate definitions and not two views of one.
    b.Add (MEPSystemPropertyId, "MEP System", main, S, IntegerValueType, MeasureMEPSystem)->SetElemField (AttributeRefOf (AttributeRefKind::MEPSystem));
    b.Add (MEPSystemsPropertyId, "MEP Systems", main, L, IntegerValueType, MeasureMEPSystem);

    // Revision, rules, classification, IFC
    b.Add (RevisionNumbersPropertyId, "Revision Numbers", revision, L, IntegerValueType, MeasureInteger);
    // Multiple choice, so an element can be both a fire compartment and sprinklered. There is no
    // default, which leaves an untagged element without a value.
    b.Add (RulesAndStandardsFireSafetyTagsPropertyId, "Fire Safety Tags", rules, E, StringValueType, MeasureDefault)
        ->SetValueDescriptor (Enumeration<UniString> (true, { { "FireExit", "Fire Exit" },
                                                             { "FireCompartment", "Fire Compartment" },
                                                             { "Sprinklered", "Sprinklered" } }));
    b.Add (RulesAndStandardsUsageTagsPropertyId, "Usage Tags", rules, E, StringValueType, MeasureInteger)
        ->SetValueDescriptor (Enumeration<UniString> (true, { { "Residential", "Residential" }, { "Office", "Office" } }));
    b.Add (ClassificationItemPropertyId, "Classification", classification, S, GuidValueType, MeasureClassification);
    // The one entry that uses SetEvaluator, since the value is a newly built string that is handed
    // over with ownership.
    b.Add (IFCGlobalIdPropertyId, "IFC GlobalId", ifc, S, StringValueType, MeasureIFCIdentifier)->SetEvaluator (IfcGlobalIdOf);

    return b.all;
}

}  // namespace

// The list is built on the first call and kept until the program ends, so the returned reference
// stays valid. C++ initialises a function static once even when several threads arrive together.
const Array<ConstSharedPtr<PropertyDefinition>>& GetBuiltInPropertyDefinitions ()
{
    static const Array<ConstSharedPtr<PropertyDefinition>> all = CreateBuiltInDefinitions ();
    return all;
}

// Returns null for a GUID that is not built in, so callers can use it to tell built-in properties
// from others. The result shares ownership of the very object in the list, and pointers from both
// functions compare equal.
ConstSharedPtr<PropertyDefinition> FindBuiltInPropertyDefinition (const Guid& guid)
{
    // Filled once from the complete list, which is built first if nobody has asked for it yet.
    // Definitions created later by other code do not enter the map.
    static const std::unordered_map<Guid, ConstSharedPtr<PropertyDefinition>> byGuid = [] {
        std::unordered_map<Guid, ConstSharedPtr<PropertyDefinition>> m;
        // emplace does not overwrite, so if two definitions had the same GUID the one registered
        // first would be found and the later one only seen in the list.
        for (const auto& def : GetBuiltInPropertyDefinitions ())
            m.emplace (def->GetGuid (), def);
        return m;
    }();
    const auto it = byGuid.find (guid);
    return it == byGuid.end () ? nullptr : it->second;
}

}  // namespace Property
