#pragma once
// Rows and helpers for the tests of composites, the group and the list: a row that stands
// for a named integer criterion, a printer of engine criterion trees, and a list stand-in.
#include <string>

#include "UI/CriteriaList/ICriteriaList.hpp"
#include "UI/CriteriaList/SingleCriteriaItem.hpp"
#include "engine/AttributedCriterion.hpp"
#include "engine/SimpleConditions.hpp"

namespace CriteriaListTests {

// Builds IntCriterion (value = the letter) over its attribute GUID; "fails" rows give no
// criterion.
class LetterRow : public CriteriaSetEditor::SingleCriteriaItem {
public:
    explicit LetterRow (char letter, LogicalOperator op = Or, const Tavi::Guid& attribute = Tavi::NullGuid, bool fails = false)
        : SingleCriteriaItem (std::string (1, letter), CriteriaSetEditor::GetDefaultOperatorTextGetter ()), letter (letter), fails (fails)
    {
        SetLogicalOperator (op);
        SetReferredAttributeGuid (attribute);
        AddOperator (MirelEF::Equal);
        AddOperator (MirelEF::NotEqual);
    }

    LetterRow* Clone () const override { return new LetterRow (*this); }
    MirelEF::ICriterion* CreateCriterion () const override
    {
        if (fails)
            return nullptr;
        return new MirelEF::IntCriterion (MirelEF::IntCondition (letter), GetReferredAttributeGuid ());
    }

    static inline int liveCount = 0;
    LetterRow (const LetterRow& other) : SingleCriteriaItem (other), letter (other.letter), fails (other.fails) { ++liveCount; }
    ~LetterRow () override { --liveCount; }

private:
    Tavi::Optional<Tavi::UniString> GetPreviewColumn1Text () const override { return Tavi::UniString (std::string (1, letter)); }
    Tavi::Optional<Tavi::UniString> GetPreviewColumn2Text () const override { return {}; }

    char letter;
    bool fails;
};

// "or(and(A,B),C)"; element type criteria print as "type", the others by class name.
std::string Print (const MirelEF::ICriterion* criterion);

class FakeList : public CriteriaSetEditor::ICriteriaList {
public:
    MirelEF::CriteriaEnvironmentType type = MirelEF::CriteriaEnvironmentType1;
    MirelEF::CriteriaEnvironmentState state = MirelEF::CriteriaEnvironmentState0;
    Tavi::Guid subElemEditMode;

    MirelEF::CriteriaEnvironmentType GetCriteriaEnvironmentType () const override { return type; }
    MirelEF::CriteriaEnvironmentState GetCriteriaEnvironmentState () const override { return state; }
    Tavi::Guid GetSubElemEditMode () const override { return subElemEditMode; }
    bool IsSubElemEditMode () const override { return !subElemEditMode.IsNull (); }
    void ElemTypeCompositeChanged () override {}
    void SetRemoveButtonStatus (bool) override {}
    void RemoveListItem (CriteriaSetEditor::CriteriaListItem*) override {}
    void FullRefreshList (bool) override {}
    void ListContentChanged () override {}
    void ForceRedraw () override {}
};

}  // namespace CriteriaListTests
