#pragma once
// Conditions on what an element refers to: the hotlinked module it belongs to, the X-ref it
// comes from, the anchor of an opening. Each compares with a small record that its
// attribute reads from the element.
#include <cstdint>

#include "base/Types.hpp"
#include "engine/Condition.hpp"

namespace MirelEF {

// The relation of a reference condition: the element belongs to nothing (0), to any
// source (1) or to the one the condition names (2).
enum ReferenceRelation : Int32 { NoReference = 0, AnyReference = 1, SpecificReference = 2 };

// Where an element comes from, as far as hotlinked modules are concerned.
struct HotlinkedModuleInfo {
    bool inModule = false;
    Int32 floorNumber = 0;
    Tavi::UniString fileName;
};

class HotlinkedModuleCondition : public ConditionBase<HotlinkedModuleCondition, IRefCondition> {
public:
    static const Tavi::ClassInfo classInfo;

    HotlinkedModuleCondition () = default;
    HotlinkedModuleCondition (Int32 relation, Int32 floorNumber, const Tavi::UniString& fileName, Int32 type = 0)
        : relation (relation), floorNumber (floorNumber), fileName (fileName)
    {
        this->type = type;
    }

    HotlinkedModuleCondition* Clone () const override { return new HotlinkedModuleCondition (*this); }

    // Module file names compare as file names: without regard to case.
    bool Meets (const HotlinkedModuleInfo& elemInfo) const;
    void Setup (const HotlinkedModuleInfo& elemInfo);

    Int32 GetRelation () const { return relation; }
    void SetRelation (Int32 newRelation) { relation = newRelation; }
    Int32 GetFloorNumber () const { return floorNumber; }
    void SetFloorNumber (Int32 floor) { floorNumber = floor; }
    const Tavi::UniString& GetFileName () const { return fileName; }
    void SetFileName (const Tavi::UniString& name) { fileName = name; }

    template <typename Self, typename IO>
    static void Fields (Self& self, IO& io)
    {
        io ("Type", self.type);
        io ("Relation", self.relation);
        io ("FloorNumber", self.floorNumber);
        io ("FileName", self.fileName);
    }
    bool IsValidState () const { return relation >= NoReference && relation <= SpecificReference; }

private:
    Int32 relation = AnyReference;
    Int32 floorNumber = 0;
    Tavi::UniString fileName;
};

// The X-ref an element comes from: the GUID of its source reference, null when none.
struct XRefInfo {
    Tavi::Guid sourceGuid;
};

class XRefCondition : public ConditionBase<XRefCondition, IRefCondition> {
public:
    static const Tavi::ClassInfo classInfo;

    XRefCondition () = default;
    XRefCondition (Int32 relation, const Tavi::Guid& xrefGuid, Int32 type = 0) : relation (relation), xrefGuid (xrefGuid)
    {
        this->type = type;
    }

    XRefCondition* Clone () const override { return new XRefCondition (*this); }

    bool Meets (const XRefInfo& elemInfo) const;
    void Setup (const XRefInfo& elemInfo);

    Int32 GetRelation () const { return relation; }
    void SetRelation (Int32 newRelation) { relation = newRelation; }
    const Tavi::Guid& GetGuid () const { return xrefGuid; }
    void SetGuid (const Tavi::Guid& guid) { xrefGuid = guid; }

    template <typename Self, typename IO>
    static void Fields (Self& self, IO& io)
    {
        io ("Type", self.type);
        io ("Relation", self.relation);
        io ("XRefGuid", self.xrefGuid);
    }
    bool IsValidState () const { return relation >= NoReference && relation <= SpecificReference; }

private:
    Int32 relation = AnyReference;
    Tavi::Guid xrefGuid;
};

// The anchor of an opening: 0 to 5; anchors 2 and 5 are relative to a story.
struct OpeningAnchorInfo {
    UInt32 anchor = 0;
    Tavi::Int16 story = 0;
};

class OpeningAnchorCondition : public ConditionBase<OpeningAnchorCondition, IRefCondition> {
public:
    static constexpr UInt32 AnchorCount = 6;
    static bool IsStoryAnchor (UInt32 anchor) { return anchor == 2 || anchor == 5; }

    static const Tavi::ClassInfo classInfo;

    OpeningAnchorCondition () = default;
    OpeningAnchorCondition (UInt32 anchor, Tavi::Int16 story, Int32 type = 0) : anchor (anchor), story (story)
    {
        this->type = type;
    }

    OpeningAnchorCondition* Clone () const override { return new OpeningAnchorCondition (*this); }

    // The story counts only for the two story anchors.
    bool Meets (const OpeningAnchorInfo& elemInfo) const;
    void Setup (const OpeningAnchorInfo& elemInfo);

    UInt32 GetAnchor () const { return anchor; }
    void SetAnchor (UInt32 newAnchor) { anchor = newAnchor; }
    Tavi::Int16 GetStory () const { return Tavi::Int16 (story); }
    void SetStory (Tavi::Int16 newStory) { story = newStory; }

    template <typename Self, typename IO>
    static void Fields (Self& self, IO& io)
    {
        io ("Type", self.type);
        io ("Anchor", self.anchor);
        io ("Story", self.story);
    }
    bool IsValidState () const { return anchor < AnchorCount && story >= INT16_MIN && story <= INT16_MAX; }

private:
    UInt32 anchor = 0;
    Int32 story = 0;   // a story index; kept 32-bit so both forms store it alike
};

}  // namespace MirelEF
