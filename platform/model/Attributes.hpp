/*
 * Defines the attribute kinds as value-holding classes over one polymorphic base that carries
 * index, name and GUID. A template layer between base and kinds supplies the type id and the
 * cloning, so a kind adds just its own data. Kinds refer to each other by AttributeIndex and not
 * by pointer: a composite skin names a building material, which in turn names a cut fill and a
 * surface. Such an index has to be resolved through an attribute set before use, and may resolve
 * to nothing. The setters store what they are given without range checks.
 */
#pragma once
// Attributes of a project's attribute set: pens and pen tables, layers and layer
// combinations, fills, line types, surfaces, composites, profiles, building materials,
// room categories and MEP systems. Each kind has a 16-bit type id and a four-character
// register type code ("PTBL", "MAT2", "RMC2", ...).
#include <array>

#include "base/AttributeIndex.hpp"
#include "base/Containers.hpp"
#include "base/Guid.hpp"
#include "base/Ref.hpp"
#include "base/UniString.hpp"

namespace ADB {

using AttributeIndex = Tavi::AttributeIndex;
using Tavi::CreateAttributeIndex;
using Tavi::InvalidAttributeIndex;
using Tavi::Int32;
using Tavi::UInt16;
using Tavi::UInt32;
using Tavi::UInt8;
using Tavi::UniString;

// The values run without a gap from 1 to 12, so a loop from the first to the last id meets each
// kind once. Zero is not a kind.
enum AttributeTypeId : UInt16 {
    PenTypeId = 1,
    LayerTypeId = 2,
    LayerCombinationTypeId = 3,
    FillTypeId = 4,
    LineTypeTypeId = 5,
    SurfaceTypeId = 6,              // materials
    CompositeTypeId = 7,
    ProfileTypeId = 8,
    BuildingMaterialTypeId = 9,
    RoomCategoryTypeId = 10,        // zone categories
    PenTableTypeId = 11,            // pen sets
    MEPSystemTypeId = 12
};
// Both bounds name enumerators and not numbers. A kind added after MEPSystemTypeId needs
// LastAttributeTypeId moved to it, or code that loops up to that bound leaves the new kind out.
constexpr UInt16 FirstAttributeTypeId = PenTypeId;
constexpr UInt16 LastAttributeTypeId = MEPSystemTypeId;

// "PEN ", "LAYR", "LCMB", "FILL", "LTYP", "MAT2", "COMP", "PROF", "BMAT", "RMC2", "PTBL", "MEPS".
UInt32 GetRegisterTypeCode (AttributeTypeId typeId);
// Reverse of GetRegisterTypeCode. The Optional leaves room for a code that belongs to no kind, so
// test it before use.
Tavi::Optional<AttributeTypeId> FindTypeIdByRegisterCode (UInt32 registerCode);

// The general layer that every project has; elements on it are never hidden by layers.
inline constexpr AttributeIndex GeneralLayerIndex = CreateAttributeIndex (1);
// Highest valid pen number and also the length of the array in PenTable. Numbers start at 1 while
// array positions start at 0, so 255 is a valid number but not a valid position.
constexpr Int32 MaxPenIndex = 255;

// Eight bits per channel, black by default. The defaulted comparison needs all three channels to
// match exactly.
struct Color {
    UInt8 red = 0;
    UInt8 green = 0;
    UInt8 blue = 0;
    bool operator== (const Color& other) const = default;
};

// Only derived classes can construct one, since the constructors are protected. Index and GUID are
// set separately after construction, as the constructor takes just the name.
class Attribute {
public:
    // Virtual because clones are held and destroyed through Owner<Attribute>, where the destructor
    // of the real kind has to run.
    virtual ~Attribute ();
    virtual AttributeTypeId GetTypeId () const = 0;
    // The copy takes over index and GUID along with the name. A caller that wants a separate
    // attribute has to give the clone its own identity before storing it beside the original.
    virtual Tavi::Owner<Attribute> Clone () const = 0;

    AttributeIndex GetIndex () const { return index; }
    void SetIndex (AttributeIndex newIndex) { index = newIndex; }
    const UniString& GetName () const { return name; }
    void SetName (const UniString& newName) { name = newName; }
    const Tavi::Guid& GetGuid () const { return guid; }
    void SetGuid (const Tavi::Guid& newGuid) { guid = newGuid; }

protected:
    Attribute () = default;
    explicit Attribute (const UniString& name) : name (name) {}

private:
    AttributeIndex index;
    UniString      name;
    Tavi::Guid     guid;
};

// Derived must be the very class that inherits from this template, as in Layer :
// AttributeBase<Layer, LayerTypeId>. Naming another class there could still compile, but the
// static_cast in Clone would then treat the object as something it is not.
template <typename Derived, AttributeTypeId TypeId>
class AttributeBase : public Attribute {
public:
    // The same id as GetTypeId, but available to templates that have the type and no object.
    static constexpr AttributeTypeId StaticTypeId = TypeId;
    using Attribute::Attribute;
    AttributeTypeId GetTypeId () const override { return TypeId; }
    Tavi::Owner<Attribute> Clone () const override
    {
        // Uses the copy constructor of Derived, so a field added to a kind is cloned without
        // further work as long as it is copyable.
        return Tavi::Owner<Attribute> (new Derived (static_cast<const Derived&> (*this)));
    }
};

// The flags here are the layer's own state. A layer combination can hold a different state for the
// same layer without changing these.
class Layer : public AttributeBase<Layer, LayerTypeId> {
public:
    Layer () = default;
    explicit Layer (const UniString& name, bool locked = false, bool hidden = false)
        : AttributeBase (name), locked (locked), hidden (hidden) {}
    bool IsLocked () const { return locked; }
    bool IsHidden () const { return hidden; }
    void SetLocked (bool value) { locked = value; }
    void SetHidden (bool value) { hidden = value; }
    Int32 GetIntersectionGroup () const { return intersectionGroup; }
    void SetIntersectionGroup (Int32 group) { intersectionGroup = group; }

private:
    bool  locked = false;
    bool  hidden = false;
    Int32 intersectionGroup = 1;
};

struct LayerState {
    bool hidden = false;
    bool locked = false;
    bool operator== (const LayerState& other) const = default;
};

// A stored set of layer states; layers not in it keep their own state.
class LayerCombination : public AttributeBase<LayerCombination, LayerCombinationTypeId> {
public:
    LayerCombination () = default;
    explicit LayerCombination (const UniString& name) : AttributeBase (name) {}
    void SetLayerState (AttributeIndex layer, LayerState state) { states.Put (layer, state); }
    // Null means the combination has no entry for the layer. The caller then falls back on the
    // layer's own flags, as VisibleInLayerCombinationsOf does.
    const LayerState* GetLayerState (AttributeIndex layer) const { return states.Find (layer); }
    const Tavi::HashTable<AttributeIndex, LayerState>& GetLayerStates () const { return states; }

private:
    Tavi::HashTable<AttributeIndex, LayerState> states;
};

enum class FillKind : UInt8 { Vector, Symbol, Solid, Empty, LinearGradient, RadialGradient, Image };

// Where a fill may be used; the fill pickers filter on these.
enum FillUsage : UInt32 { DraftingFillUsage = 1, CutFillUsage = 2, CoverFillUsage = 4 };

class Fill : public AttributeBase<Fill, FillTypeId> {
public:
    Fill () = default;
    // Without a pattern argument the swatch bitmap is 0, no bit set, whatever the kind. A
    // default-constructed fill starts with all 64 bits set instead.
    Fill (const UniString& name, FillKind kind, UInt32 usage, Tavi::UInt64 pattern = 0)
        : AttributeBase (name), kind (kind), usage (usage), pattern (pattern) {}
    FillKind GetKind () const { return kind; }
    UInt32 GetUsage () const { return usage; }
    // With usage 3, drafting and cut, a test for CutFillUsage gives 3 & 2 = 2 and is true, while
    // CoverFillUsage gives 3 & 4 = 0 and is false.
    bool IsUsableAs (FillUsage u) const { return (usage & u) != 0; }
    // An 8 x 8 bitmap, row by row from the most significant byte; drawn as the swatch.
    Tavi::UInt64 GetPattern () const { return pattern; }
    void SetKind (FillKind value) { kind = value; }
    void SetUsage (UInt32 value) { usage = value; }
    void SetPattern (Tavi::UInt64 value) { pattern = value; }

private:
    FillKind     kind = FillKind::Solid;
    UInt32       usage = DraftingFillUsage | CutFillUsage | CoverFillUsage;
    Tavi::UInt64 pattern = ~Tavi::UInt64 (0);
};

enum class LineTypeKind : UInt8 { Solid, Dashed, Symbol };

// Kind and dashes are set independently and nothing here keeps them in step. Code that turns a
// dashed line into a solid one has to clear the dashes as well.
class LineType : public AttributeBase<LineType, LineTypeTypeId> {
public:
    LineType () = default;
    LineType (const UniString& name, LineTypeKind kind, Tavi::Array<double> dashes = {})
        : AttributeBase (name), kind (kind), dashes (std::move (dashes)) {}
    LineTypeKind GetKind () const { return kind; }
    // Alternating dash and gap lengths in millimetres on paper; empty for a solid line.
    const Tavi::Array<double>& GetDashes () const { return dashes; }
    void SetKind (LineTypeKind value) { kind = value; }
    void SetDashes (Tavi::Array<double> value) { dashes = std::move (value); }

private:
    LineTypeKind        kind = LineTypeKind::Solid;
    Tavi::Array<double> dashes;
};

// Surface (material): colour and a vectorial hatch.
class Surface : public AttributeBase<Surface, SurfaceTypeId> {
public:
    Surface () = default;
    Surface (const UniString& name, Color color, AttributeIndex fill = InvalidAttributeIndex)
        : AttributeBase (name), color (color), fill (fill) {}
    const Color& GetColor () const { return color; }
    AttributeIndex GetFill () const { return fill; }
    double GetTransparency () const { return transparency; }
    void SetColor (Color value) { color = value; }
    void SetFill (AttributeIndex value) { fill = value; }
    void SetTransparency (double value) { transparency = value; }

private:
    Color          color;
    AttributeIndex fill;
    double         transparency = 0.0;
};

// One layer of material in a composite. The index may point to a material that no longer resolves,
// so readers check the lookup result.
struct CompositeSkin {
    AttributeIndex buildingMaterial;
    double         thickness = 0.0;    // metres
    bool           core = false;
};

// One bit per element kind, so usages combine with |. A composite for walls and slabs has usage 1
// | 2 = 3.
enum CompositeUsage : UInt32 { WallCompositeUsage = 1, SlabCompositeUsage = 2, RoofCompositeUsage = 4, ShellCompositeUsage = 8 };

// The order of the skins is meaningful: the per-skin property lists are produced in this order.
class Composite : public AttributeBase<Composite, CompositeTypeId> {
public:
    Composite () = default;
    Composite (const UniString& name, Tavi::Array<CompositeSkin> skins, UInt32 usage = WallCompositeUsage)
        : AttributeBase (name), skins (std::move (skins)), usage (usage) {}
    const Tavi::Array<CompositeSkin>& GetSkins () const { return skins; }
    UInt32 GetUsage () const { return usage; }
    double GetTotalThickness () const;
    void SetSkins (Tavi::Array<CompositeSkin> value) { skins = std::move (value); }
    void SetUsage (UInt32 value) { usage = value; }

private:
    Tavi::Array<CompositeSkin> skins;
    UInt32                     usage = WallCompositeUsage;
};

// The element kinds a profile can be used for; the same bits as the profile picker's mask.
enum ProfileUsage : UInt32 {
    WallProfileUsage = 1, ColumnProfileUsage = 2, BeamProfileUsage = 4, HandrailProfileUsage = 8, OpeningProfileUsage = 16
};

class Profile : public AttributeBase<Profile, ProfileTypeId> {
public:
    Profile () = default;
    Profile (const UniString& name, UInt32 usage) : AttributeBase (name), usage (usage) {}
    UInt32 GetUsage () const { return usage; }
    // One shared bit is enough. The default usage is 1 | 2 | 4 = 7, so mask 12, beam or handrail,
    // gives 4 and matches, while mask 8 alone gives 0. An empty mask matches no profile.
    bool IsUsableFor (UInt32 mask) const { return (usage & mask) != 0; }
    void SetUsage (UInt32 value) { usage = value; }

private:
    UInt32 usage = WallProfileUsage | ColumnProfileUsage | BeamProfileUsage;
};

class BuildingMaterial : public AttributeBase<BuildingMaterial, BuildingMaterialTypeId> {
public:
    BuildingMaterial () = default;
    BuildingMaterial (const UniString& name, AttributeIndex cutFill, AttributeIndex surface, Int32 priority = 0)
        : AttributeBase (name), cutFill (cutFill), surface (surface), priority (priority) {}
    AttributeIndex GetCutFill () const { return cutFill; }
    AttributeIndex GetSurface () const { return surface; }
    Int32 GetPriority () const { return priority; }
    Int32 GetCutFillPen () const { return cutFillPen; }
    Int32 GetCutFillBackgroundPen () const { return cutFillBackgroundPen; }
    void SetCutFill (AttributeIndex value) { cutFill = value; }
    void SetSurface (AttributeIndex value) { surface = value; }
    void SetPriority (Int32 value) { priority = value; }
    // Foreground and background pens are set together, so a caller changing one has to pass the
    // current value of the other.
    void SetCutFillPens (Int32 foreground, Int32 background)
    {
        cutFillPen = foreground;
        cutFillBackgroundPen = background;
    }

private:
    AttributeIndex cutFill;
    AttributeIndex surface;
    Int32          priority = 0;
    Int32          cutFillPen = 1;
    // -1 lies outside 1 to 255, so it names no pen in a pen table. Check it before looking the pen
    // up.
    Int32          cutFillBackgroundPen = -1;
};

class RoomCategory : public AttributeBase<RoomCategory, RoomCategoryTypeId> {
public:
    RoomCategory () = default;
    RoomCategory (const UniString& name, const UniString& code, Color color) : AttributeBase (name), code (code), color (color) {}
    const UniString& GetCode () const { return code; }
    const Color& GetColor () const { return color; }
    void SetCode (const UniString& value) { code = value; }
    void SetColor (Color value) { color = value; }

private:
    UniString code;
    Color     color;
};

// Equality covers the description and compares the weight as an exact double, so weights that
// differ only by rounding count as different pens.
struct Pen {
    Color     color;
    double    weight = 0.18;    // millimetres
    UniString description;
    bool operator== (const Pen& other) const = default;
};

// A pen set: 255 pens, numbered 1 to 255.
class PenTable : public AttributeBase<PenTable, PenTableTypeId> {
public:
    PenTable () = default;
    explicit PenTable (const UniString& name) : AttributeBase (name) {}
    // Null outside 1 to 255.
    const Pen* GetPen (Int32 number) const;
    bool SetPen (Int32 number, const Pen& pen);

private:
    // Held by value, so cloning a pen table copies all 255 pens with their descriptions.
    std::array<Pen, MaxPenIndex> pens {};
};

// The contour pen is a pen number, while the fill is an attribute index; the two are not
// interchangeable.
class MEPSystem : public AttributeBase<MEPSystem, MEPSystemTypeId> {
public:
    MEPSystem () = default;
    MEPSystem (const UniString& name, Color color) : AttributeBase (name), color (color) {}
    const Color& GetColor () const { return color; }
    Int32 GetContourPen () const { return contourPen; }
    AttributeIndex GetFill () const { return fill; }
    void SetColor (Color value) { color = value; }
    void SetContourPen (Int32 pen) { contourPen = pen; }
    void SetFill (AttributeIndex value) { fill = value; }

private:
    Color          color;
    Int32          contourPen = 1;
    AttributeIndex fill;
};

}  // namespace ADB
