#pragma once
// A criteria list on a panel over the sample building, with the driver acting as the user
// and rows for pens and stored integers registered as the criteria registry would.
#include <gtest/gtest.h>

#include <string>

#include "UI/CriteriaList/CriteriaList.hpp"
#include "UI/CriteriaList/OnTabItems.hpp"
#include "engine/AttributeGuids.hpp"
#include "engine/CriterionExpression.hpp"
#include "project/ProjectEvaluationSettings.hpp"
#include "support/TestEnvironment.hpp"
#include "toolkit/Panel.hpp"
#include "toolkit/Testing/Driver.hpp"

namespace InsightTests {

// The cut fill pen row offers the pens 91, 1 and 3 (entries 1 to 3).
inline constexpr const Tavi::Guid& PenRow = MirelEF::CutFillPenGuid;
// Stored integers nobody in the sample building has (line category), or only zones may
// have (zone calculation).
inline constexpr const Tavi::Guid& CategoryRow = MirelEF::LineCategoryGuid;
inline constexpr const Tavi::Guid& ZoneRow = MirelEF::ZoneCalculationGuid;

class InsightTest : public ::testing::Test {
protected:
    InsightTest ();
    ~InsightTest () override;

    void Create ();
    // The list over another environment (of the same project and tools).
    void Create (const CriteriaSetEditor::ICriteriaSetEditorEnvironment& over);
    const PRJ::Project& Project () { return environment.GetProject (); }
    CriteriaSetEditor::CriteriaList& List () { return *list; }
    DG::SingleSelListBox& Lines () { return list->GetListItem (); }
    CriteriaSetEditor::OnTabItems& Controls () { return list->GetOnTabItems (); }
    const MirelEF::IEvaluationSettings& Settings () const { return *settings; }

    // Through the driver: chooses a tool (by class) in the element type row of the line.
    void ChooseTool (short line, const Tavi::Guid& classGuid);
    // Through the driver: the operator pop-up entry, the and/or pop-up, the value pop-up
    // entry of a list-select row.
    void ChooseOperator (short line, Tavi::Int16 entry);
    void FlipAndOr (short line);
    void ChooseValue (short line, Tavi::Int16 entry);
    // A row for the attribute, as the add pop-up adds it (one user event).
    void AddRow (const Tavi::Guid& attribute);
    // One more row of the attribute; it joins the composite of the first.
    void AddAnotherRow (const Tavi::Guid& attribute);
    void RemoveRow (short line);

    // The expression as text ("null" when there is none).
    std::string Expression () const;
    // What the lines show, with the selected line marked.
    std::string Rows () const;
    // Elements of the project that the criterion admits, by the criterion's own evaluation.
    Tavi::USize PlainCount (const MirelEF::ICriterion& criterion) const;

    TestSupport::TestEnvironment environment;
    DG::Panel panel;
    DG::Testing::Driver driver;
    Tavi::Owner<CriteriaSetEditor::CriteriaList> list;
    Tavi::Owner<PRJ::ProjectEvaluationSettings> settings;
};

}  // namespace InsightTests
