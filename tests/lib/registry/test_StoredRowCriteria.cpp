// What every registered row kind builds survives being stored: written as XML, read back,
// it still finds the same elements of the sample building, and the row set up from the read
// criterion builds a criterion that finds them too.
#include "RegisteredRows.hpp"
#include "UI/CriteriaList/HotlinkedModuleCriteriaListItem.hpp"
#include "UI/CriteriaList/ListSelectCriteriaListItem.hpp"
#include "UI/CriteriaList/MaterialCriteriaListItem.hpp"
#include "UI/CriteriaList/OpeningAnchorCriteriaListItem.hpp"
#include "UI/CriteriaList/PenCriteriaListItem.hpp"
#include "UI/CriteriaList/TextCriteriaListItem.hpp"
#include "UI/CriteriaList/WallRefLineOffsetCriteriaListItem.hpp"
#include "UI/CriteriaList/WindowDoorRevealDepthCriteriaListItem.hpp"
#include "UI/CriteriaList/XrefCriteriaListItem.hpp"
#include "base/XMLChannel.hpp"
#include "engine/AttributeGuids.hpp"
#include "engine/AttributedCriterion.hpp"
#include "engine/RefConditions.hpp"
#include "engine/CriterionExpression.hpp"
#include "engine/IOServices.hpp"

using namespace CriteriaSetEditor;
using namespace RegistryTests;

namespace {

class StoredRowCriteria : public RegisteredRows {};

// Clones the prototype that the registry holds for the attribute, so what a case sets on its row
// does not reach the shared prototype. An attribute with no registered row gives null, which the
// caller has to check.
Tavi::Owner<SingleCriteriaItem> FromPrototype (const Tavi::Guid& attribute)
{
    const SingleCriteriaItem* prototype = MirelEF::AttributeUIRegistry::GetInstance ().SearchUI (attribute);
    return prototype != nullptr ? Tavi::Owner<SingleCriteriaItem> (prototype->Clone ()) : nullptr;
}

// The criterion as a stored set holds it: in an expression, through its XML and back.
Tavi::Owner<MirelEF::IAttributedCriterion> ThroughXML (const MirelEF::ICriterion& criterion)
{
    // The expression takes ownership of its root and the root of its children. The criterion still
    // belongs to the caller, so a clone goes in.
    auto root = Tavi::NewOwner<MirelEF::CompositeCriterion> (MirelEF::CompositeCriterion::Or);
    root->AddCriterion (Tavi::Owner<MirelEF::ICriterion> (criterion.Clone ()));
    const MirelEF::CriterionExpression written (std::move (root));
    Tavi::XMLOChannel oc;
    const MirelEF::PlainXMLIOServices services;
    // EXPECT rather than ASSERT in this helper: ASSERT returns without a value, which a function
    // with a result cannot do. A failed write or read is recorded and the code goes on to the size
    // check below.
    EXPECT_EQ (written.WriteXML (oc, services), Tavi::NoError);
    Tavi::XMLIChannel ic;
    EXPECT_EQ (ic.OpenText (oc.ToString ()), Tavi::NoError);
    MirelEF::CriterionExpression read;
    const MirelEF::PlainUpdateServices updates (BuildingEnvironment ().GetToolRegistry ());
    EXPECT_EQ (read.ReadXML (ic, services, updates), Tavi::NoError);
    // One criterion was put in, so exactly one must come back. Any other outcome turns into null,
    // and the test stops on that with its own assertion.
    if (read.GetCriterion () == nullptr || read.GetCriterion ()->GetSize () != 1)
        return nullptr;
    // The criterion found here belongs to `read`, which is destroyed on return, so the caller gets
    // a clone.
    const auto* attributed = dynamic_cast<const MirelEF::IAttributedCriterion*> (read.GetCriterion ()->GetCriterion (0));
    return attributed != nullptr ? Tavi::Owner<MirelEF::IAttributedCriterion> (attributed->Clone ()) : nullptr;
}

}  // namespace

TEST_F (StoredRowCriteria, EveryRowKindsCriterionReadsBackAndStillFindsItsElements)
{
    // `attribute` picks the prototype and is also the guid expected after reading. `edit` receives
    // the base type and casts to the concrete row where it needs that row's setters; a wrong row
    // type makes the reference cast throw.
    struct Case {
        const char* what;
        Tavi::Guid attribute;
        std::function<void (SingleCriteriaItem&)> edit;
    };
    const Case cases[] = {
        { "cut fill pen", MirelEF::CutFillPenGuid, [] (SingleCriteriaItem& r) { dynamic_cast<PenCriteriaListItem&> (r).SetPen (91); } },
        { "line pen is not 3", MirelEF::LinePenGuid,
          [] (SingleCriteriaItem& r) {
              dynamic_cast<PenCriteriaListItem&> (r).SetPen (3);
              r.SelectOperator (MirelEF::NotEqual, false);
          } },
        { "face material", MirelEF::FreeShapeFaceMaterialGuid,
          [] (SingleCriteriaItem& r) { dynamic_cast<MaterialCriteriaListItem&> (r).SetMaterial (Tavi::CreateAttributeIndex (4)); } },
        { "text content", MirelEF::TextContentGuid,
          [] (SingleCriteriaItem& r) { dynamic_cast<TextCriteriaListItem&> (r).SetText ("FLOOR"); } },
        { "second floor module", MirelEF::HotlinkedModuleGuid,
          [] (SingleCriteriaItem& r) {
              auto& module = dynamic_cast<HotlinkedModuleCriteriaListItem&> (r);
              // The array is set up before an entry is chosen by its position in it. The X-ref
              // case below keeps the same order.
              module.InitializeArray ();
              module.SetSelected (1);
          } },
        { "not from any X-ref", MirelEF::XrefGuid, [] (SingleCriteriaItem& r) { r.SelectOperator (MirelEF::NotEqual, false); } },
        { "neighbour X-ref", MirelEF::XrefGuid,
          [] (SingleCriteriaItem& r) {
              auto& xref = dynamic_cast<XrefCriteriaListItem&> (r);
              xref.InitializeArray ();
              xref.SetSelected (2);
          } },
        { "anchor header to story 2", MirelEF::OpeningAnchorGuid,
          [] (SingleCriteriaItem& r) {
              // This row gets its state from a finished criterion instead of setters, the same way
              // the read criterion is applied further down.
              r.Setup (MirelEF::RefCriterion (MirelEF::OpeningAnchorCondition (5, 2, 0), MirelEF::OpeningAnchorGuid));
          } },
        { "offset greater than 0.1", MirelEF::WallRefLineOffsetGuid,
          [] (SingleCriteriaItem& r) {
              dynamic_cast<WallRefLineOffsetCriteriaListItem&> (r).SetOffset (0.1);
              r.SelectOperator (MirelEF::Greater, false);
          } },
        { "reveal depth from outside at most 0.1", MirelEF::RevealDepthGuid,
          [] (SingleCriteriaItem& r) {
              dynamic_cast<WindowDoorRevealDepthCriteriaListItem&> (r).SetDepth (0.1);
              r.SelectOperator (MirelEF::LessOrEqual, false);
          } },
        { "reveal anchor inside", MirelEF::RevealAnchorGuid,
          [] (SingleCriteriaItem& r) { dynamic_cast<ListSelectCriteriaListItem&> (r).SetSelected (1); } },
    };
    // The cases run in one test body, so a failed ASSERT ends the whole loop, while a failed
    // EXPECT lets the following cases run.
    for (const Case& c : cases) {
        SCOPED_TRACE (c.what);
        const Tavi::Owner<SingleCriteriaItem> row = FromPrototype (c.attribute);
        ASSERT_NE (row, nullptr);
        c.edit (*row);
        const Tavi::Owner<MirelEF::ICriterion> built (row->CreateCriterion ());
        ASSERT_NE (built, nullptr);
        const Tavi::Array<Tavi::Id> found = Matches (*built);
        // Both bounds keep the later comparisons meaningful. A criterion that finds nothing, or
        // the whole building, could lose its content in storage and still give an equal result.
        EXPECT_FALSE (found.IsEmpty ());
        EXPECT_LT (found.GetSize (), Building ().GetElemCount ());

        const Tavi::Owner<MirelEF::IAttributedCriterion> read = ThroughXML (*built);
        ASSERT_NE (read, nullptr);
        // Checked apart from the matches, because two attributes could happen to find the same
        // elements.
        EXPECT_EQ (read->GetAttributeGuid (), c.attribute);
        EXPECT_EQ (Matches (*read), found);

        // A fresh clone, so that its state can come only from the read criterion. The edited `row`
        // stays as it was for comparison.
        const Tavi::Owner<SingleCriteriaItem> again = FromPrototype (c.attribute);
        again->Setup (*read);
        EXPECT_EQ (again->GetSelectedOperator (), row->GetSelectedOperator ());
        // The preview texts show whether the value itself came back, beside the operator: pen 3
        // with "not equal" has to return as both.
        EXPECT_EQ (again->GetPreviewText1 (), row->GetPreviewText1 ());
        EXPECT_EQ (again->GetPreviewText2 (), row->GetPreviewText2 ());
        // The temporary owner lives until the end of the whole statement, so the criterion exists
        // while Matches runs and is freed afterwards.
        EXPECT_EQ (Matches (*Tavi::Owner<MirelEF::ICriterion> (again->CreateCriterion ())), found);
    }
}
