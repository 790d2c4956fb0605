// The pen, material and text rows as the registry creates them: edited through their
// controls, turned into criteria that find the sample building's elements, and set up
// again from those criteria.
#include "RegisteredRows.hpp"
#include "UI/CriteriaList/CriteriaColumnIds.hpp"
#include "UI/CriteriaList/MaterialCriteriaListItem.hpp"
#include "UI/CriteriaList/PenCriteriaListItem.hpp"
#include "UI/CriteriaList/TextCriteriaListItem.hpp"
#include "engine/AttributeGuids.hpp"
#include "engine/AttributedCriterion.hpp"
#include "engine/Evaluation.hpp"
#include "model/ElemClasses.hpp"
#include "toolkit/Edits.hpp"
#include "toolkit/Units.hpp"
#include "toolkit/usercontrols/AttributeUserControls.hpp"

using namespace CriteriaSetEditor;
using namespace RegistryTests;
using MirelEF::StringSimpleCondition;
using Tavi::UniString;

namespace {

// Adds nothing to the fixture; TEST_F takes the suite's name from the class, and the panel and
// registry set-up are inherited.
class AttributeReferenceRows : public RegisteredRows {};

}  // namespace

// Follows one pen through the whole round trip: typed into the number field, built into a
// criterion, evaluated over the building, and read back into a second row.
TEST_F (AttributeReferenceRows, PenRowTypedAndChosenFindsTheElementsOfThePen)
{
    PenCriteriaListItem& row = Add<PenCriteriaListItem> (MirelEF::LinePenGuid);
    // The registered prototype starts at pen 107, so the later 91 can only come from the typing.
    EXPECT_EQ (row.GetPen (), 107);
    DG::PosIntEdit& number = *Controls ().posIntEdit;
    ASSERT_TRUE (number.IsVisible ());
    // An ordinary pen row never takes the empty pens from its number field.
    EXPECT_EQ (number.GetMin (), 1u);
    EXPECT_EQ (number.GetMax (), 255u);
    // Zero lies below the field's minimum, so it ends up as 1 and the row follows the corrected
    // value.
    driver.TypeText (number, "0");
    EXPECT_EQ (row.GetPen (), 1);

    driver.TypeText (number, "91");
    EXPECT_EQ (row.GetPen (), 91);
    // The first preview is the pen's width in the current length unit, the second its number.
    EXPECT_EQ (row.GetPreviewText1 (), UniString ("0.10 mm"));
    EXPECT_EQ (row.GetPreviewText2 (), UniString ("91"));
    // Works on the operator pop-up of the selected row; Add has left this row selected.
    ChooseOperator (row, MirelEF::NotEqual);

    const Tavi::Owner<MirelEF::IntCriterion> criterion = CriterionOf<MirelEF::IntCriterion> (row);
    ASSERT_NE (criterion, nullptr);
    EXPECT_EQ (criterion->GetAttributeGuid (), MirelEF::LinePenGuid);
    EXPECT_EQ (criterion->GetCondition ()->GetValue (), 91);
    EXPECT_EQ (criterion->GetCondition ()->GetOperationType (), MirelEF::IntCondition::NotEqual);
    // Elements without a line pen are left out, so "not equal" has to mean "has a line pen, and it
    // is another one". Dropping the has_value test would list elements the criterion does not
    // match.
    const Tavi::Array<Tavi::Id> expected =
        ElemsWhere ([] (const EDB::GeneralElem& e) { return e.GetPen (EDB::PenKind::Line).has_value () && *e.GetPen (EDB::PenKind::Line) != 91; });
    // Without this, two empty lists would agree and the comparison would prove nothing.
    ASSERT_FALSE (expected.IsEmpty ());
    // Both lists come from the same project walk, so they can be compared in order.
    EXPECT_EQ (Matches (*criterion), expected);

    // A fresh clone starts from the prototype's pen 107, so finding 91 and NotEqual on it shows
    // that Setup alone restored them. It never joins the list and needs no controls.
    Tavi::Owner<PenCriteriaListItem> again (dynamic_cast<PenCriteriaListItem*> (
        MirelEF::AttributeUIRegistry::GetInstance ().SearchUI (MirelEF::LinePenGuid)->Clone ()));
    again->Setup (*criterion);
    EXPECT_EQ (again->GetPen (), 91);
    EXPECT_EQ (again->GetSelectedOperator (), MirelEF::NotEqual);
    EXPECT_EQ (Matches (*Tavi::Owner<MirelEF::ICriterion> (again->CreateCriterion ())), expected);
}

// Switches the pen control between a pseudo pen and table pens, and watches the row's list of
// additional pens and the number field change with it.
TEST_F (AttributeReferenceRows, ChoosingAPseudoPenAddsItAloneAndDropsTheNumberField)
{
    PenCriteriaListItem& row = Add<PenCriteriaListItem> (MirelEF::CutFillPenGuid);
    UC::UC257& control = *Controls ().userControl257;
    EXPECT_EQ (control.GetValue (), 107);
    // Addresses are compared: the control has to work on this row's own data, not on an equal
    // copy, since the row changes that data later.
    EXPECT_EQ (control.GetPenControlData (), &row.GetPenControlData ());
    EXPECT_EQ (control.GetCallback (), &UC::PenControlCallBack);

    driver.ChangeUserControlValue (control, UC::CustomPenIndex);
    EXPECT_EQ (row.GetPen (), UC::CustomPenIndex);
    // Exactly one entry is expected, the chosen pen itself, and the preview below takes its text
    // from that entry.
    ASSERT_EQ (row.GetPenControlData ().GetAdditionalPens ().GetSize (), 1u);
    EXPECT_EQ (row.GetPenControlData ().GetAdditionalPens ()[0].index, UC::CustomPenIndex);
    EXPECT_FALSE (Controls ().posIntEdit->IsVisible ());
    EXPECT_TRUE (control.OffersValue (UC::CustomPenIndex));
    EXPECT_EQ (row.GetPreviewText1 (), row.GetPenControlData ().GetAdditionalPens ()[0].text);
    // The same pen again changes nothing; a table pen brings the number field back.
    row.SetPen (UC::CustomPenIndex);
    EXPECT_EQ (row.GetPenControlData ().GetAdditionalPens ().GetSize (), 1u);
    // Pen 3 belongs to the table, so the additional pen is dropped again and the number field
    // returns showing 3.
    driver.ChangeUserControlValue (control, 3);
    EXPECT_TRUE (row.GetPenControlData ().GetAdditionalPens ().IsEmpty ());
    EXPECT_TRUE (Controls ().posIntEdit->IsVisible ());
    EXPECT_EQ (Controls ().posIntEdit->GetValue (), 3u);

    // Tracking shows the pen under the pointer, in the preview and the number field,
    // without choosing it.
    driver.TrackUserControlValues (control, { 20 });
    // The chosen pen stays 3 while the tracked pen, the preview and the number field all go to 20.
    EXPECT_EQ (row.GetPen (), 3);
    EXPECT_EQ (row.GetTrackedPen (), 20);
    EXPECT_EQ (row.GetPreviewText2 (), UniString ("20"));
    EXPECT_EQ (Controls ().posIntEdit->GetValue (), 20u);
}

// Covers the sub type that accepts empty pens, the width preview in metric and imperial units, and
// pens from which no criterion can be built.
TEST_F (AttributeReferenceRows, PenPreviewsByUnitAndSubType)
{
    const ADB::AttributeAccess* access = BuildingEnvironment ().GetAttributeAccess ();
    PenCriteriaListItem withEmpty ("Pen", access, PenCriteriaListItem::PenWithEmptyPens);
    list->AddNewCriterion (withEmpty.Clone ());
    // The clone went straight to the list, so the row is fetched back from the last line. The cast
    // to a reference throws if that line holds another kind of row.
    PenCriteriaListItem& row = dynamic_cast<PenCriteriaListItem&> (*list->GetRowOfLine (Lines ().GetItemCount ()));
    Select (row);
    // This sub type uses the signed field, because its range starts at -1; the ordinary pen row
    // uses the positive one, which starts at 1.
    DG::IntEdit& number = *Controls ().intEdit;
    ASSERT_TRUE (number.IsVisible ());
    EXPECT_EQ (number.GetMin (), -1);
    EXPECT_EQ (number.GetMax (), 255);
    EXPECT_EQ (Controls ().userControl257->GetCallback (), &UC::GMPenWNullControlCallBack);
    // The two empty pens show a word instead of a width: -1 the background text, 0 the transparent
    // text.
    driver.TypeText (number, "-1");
    EXPECT_EQ (row.GetPreviewText1 (), UC::AttributeControlSetupData ().backgroundPenText);
    driver.TypeText (number, "0");
    EXPECT_EQ (row.GetPreviewText1 (), UC::AttributeControlSetupData ().transparentPenText);

    driver.TypeText (number, "3");
    EXPECT_EQ (row.GetPreviewText1 (), UniString ("0.35 mm"));
    DG::UnitPreferences imperial;
    imperial.length.unit = DG::FootDecimalInch;
    // The unit preference is shared state, so it has to be reset before the metric text is
    // expected again. EXPECT does not leave the test, so the reset runs even when the comparison
    // before it fails.
    DG::UnitPreferences::SetCurrent (imperial);
    // 0.35 mm is 0.35 / 25.4 * 72 = 0.992 points, shown as 0.99. The row is not touched in
    // between, so the preview has to be worked out from the unit in force when it is asked for.
    EXPECT_EQ (row.GetPreviewText1 (), UniString ("0.99 pt"));
    DG::UnitPreferences::ResetCurrent ();
    EXPECT_EQ (Drawn (row, ValueColumn1).GetLast (), UniString ("0.35 mm"));

    // A pen the table does not have shows its number only; one outside every range builds
    // no criterion.
    PenCriteriaListItem outOfRange ("Pen", access, PenCriteriaListItem::OrdinaryPen);
    // SetPen takes 300 although no criterion can come of it; the range is applied when the
    // criterion is built. Pen 0 behaves the same way for the ordinary sub type.
    outOfRange.SetPen (300);
    EXPECT_EQ (outOfRange.GetPreviewText1 (), UniString ());
    EXPECT_EQ (outOfRange.GetPreviewText2 (), UniString ("300"));
    EXPECT_EQ (Tavi::Owner<MirelEF::ICriterion> (outOfRange.CreateCriterion ()), nullptr);
    outOfRange.SetPen (0);
    EXPECT_EQ (Tavi::Owner<MirelEF::ICriterion> (outOfRange.CreateCriterion ()), nullptr);
    // 70000 is above 32767, the largest signed 16-bit value, so the pen keeps the 0 set just
    // before.
    outOfRange.SetPen (70000);   // no 16-bit pen: refused
    EXPECT_EQ (outOfRange.GetPen (), 0);
}

// Takes a surface material from tracking through choosing to a criterion, then checks the preview
// texts for materials that cannot be found.
TEST_F (AttributeReferenceRows, MaterialRowChosenFindsTheFaceMaterial)
{
    MaterialCriteriaListItem& row = Add<MaterialCriteriaListItem> (MirelEF::FreeShapeFaceMaterialGuid);
    UC::UC257& control = *Controls ().userControl257;
    EXPECT_EQ (control.GetCallback (), &UC::MaterialWithGeneralControlCallBack);
    EXPECT_EQ (control.GetControlType (), 4);
    // The index is looked up by name, so the test does not depend on the material's place in the
    // attribute set.
    const Tavi::AttributeIndex metal = Building ().GetAttributeSet ().FindByName (ADB::SurfaceTypeId, "Metal - Anodised");
    ASSERT_TRUE (metal.IsValid ());

    // Tracking alone leaves the row's material at index 1; only the change that follows chooses
    // the metal.
    driver.TrackUserControlValues (control, { metal.ToInt32 () });
    EXPECT_EQ (row.GetMaterial (), Tavi::CreateAttributeIndex (1));
    EXPECT_EQ (row.GetPreviewText1 (), UniString ("Metal - Anodised"));   // the tracked one shows
    driver.ChangeUserControlValue (control, metal.ToInt32 ());
    EXPECT_EQ (row.GetMaterial (), metal);

    const Tavi::Owner<MirelEF::IntCriterion> criterion = CriterionOf<MirelEF::IntCriterion> (row);
    ASSERT_NE (criterion, nullptr);
    EXPECT_EQ (criterion->GetCondition ()->GetValue (), metal.ToInt32 ());
    // The class is tested as well as the surface, so an element of another class with the same
    // material would not count. Exactly one free shape is expected.
    const Tavi::Array<Tavi::Id> expected = ElemsWhere ([&] (const EDB::GeneralElem& e) {
        return e.GetClassGuid () == MirelElem::FreeShape::GetClassInfo ().GetClassGuid () &&
               e.GetAttributeRef (EDB::AttributeRefKind::Surface) == metal;
    });
    ASSERT_EQ (expected.GetSize (), 1u);
    EXPECT_EQ (Matches (*criterion), expected);

    MaterialCriteriaListItem again ("Face", BuildingEnvironment ().GetAttributeAccess (), true);
    // A row built by hand belongs to no attribute until this is set, whereas a clone of a
    // registered prototype already carries its GUID.
    again.SetReferredAttributeGuid (MirelEF::FreeShapeFaceMaterialGuid);
    again.Setup (*criterion);
    EXPECT_EQ (again.GetMaterial (), metal);
    // Setup moves the tracked material along with the chosen one, so the preview does not stay on
    // an earlier value.
    EXPECT_EQ (again.GetTrackedMaterial (), metal);

    // Previews of what the set lacks.
    again.SetMaterial (Tavi::InvalidAttributeIndex);
    // An invalid index and a valid index that the set does not hold, such as 99, give different
    // texts.
    EXPECT_EQ (again.GetPreviewText1 (), Res (700, 1));
    again.SetMaterial (Tavi::CreateAttributeIndex (99));
    EXPECT_EQ (again.GetPreviewText1 (), UC::AttributeControlSetupData ().fallbackText);
}

// Types a word in capitals and expects the text that holds it in another case, then reads the
// criterion back.
TEST_F (AttributeReferenceRows, TextRowTypedFindsTheTextsWithoutRegardToCase)
{
    TextCriteriaListItem& row = Add<TextCriteriaListItem> (MirelEF::TextContentGuid);
    EXPECT_EQ (row.GetSelectedOperator (), MirelEF::Contains);
    ASSERT_TRUE (Controls ().textEdit->IsVisible ());
    driver.TypeText (*Controls ().textEdit, "SILL");
    // The row keeps the capitals as typed; disregarding case is left to the condition class
    // checked below.
    EXPECT_EQ (row.GetText (), UniString ("SILL"));

    const Tavi::Owner<MirelEF::StringCriterion> criterion = CriterionOf<MirelEF::StringCriterion> (row);
    ASSERT_NE (criterion, nullptr);
    const auto* condition = dynamic_cast<const MirelEF::StringSimpleCaseInsensitiveCondition*> (criterion->GetCondition ());
    ASSERT_NE (condition, nullptr);
    EXPECT_EQ (condition->GetOperationType (), StringSimpleCondition::Contains);
    // The expected list lowers the element's text itself and looks for "sill", so it does not lean
    // on the condition under test.
    const Tavi::Array<Tavi::Id> expected = ElemsWhere ([] (const EDB::GeneralElem& e) {
        const auto& text = e.GetText (EDB::TextKind::Content);
        return text.has_value () && text->ToLowerCase ().Contains ("sill");
    });
    ASSERT_EQ (expected.GetSize (), 1u);   // "Sill flashing"
    EXPECT_EQ (Matches (*criterion), expected);

    // Sub type 2 is the one registered for text content, so this row reads the same condition
    // class that the registered row wrote.
    TextCriteriaListItem again ("Text", TextCriteriaListItem::SubType (2));
    again.SetReferredAttributeGuid (MirelEF::TextContentGuid);
    again.Setup (*criterion);
    EXPECT_EQ (again.GetText (), UniString ("SILL"));
    // An exact condition is not the class this sub type reads: nothing changes.
    again.Setup (MirelEF::StringCriterion (StringSimpleCondition ("Other", StringSimpleCondition::Equal), MirelEF::TextContentGuid));
    // "Other" and Equal both differ from the row's present state, so taking over either part would
    // show here.
    EXPECT_EQ (again.GetText (), UniString ("SILL"));
    EXPECT_EQ (again.GetSelectedOperator (), MirelEF::Contains);
}

// Runs 12 sub types with 6 operators each, 72 combinations, and checks the condition built, what
// it matches, and the way back into a row.
TEST_F (AttributeReferenceRows, TextOperatorsMapBothWaysForEverySubType)
{
    struct Case {
        MirelEF::CriteriaOperatorEnum op;
        Tavi::Int32 operationType;
    };
    // The numbers are the expected operation types, compared as plain integers so that one column
    // serves both condition classes.
    const Case cases[] = { { MirelEF::Equal, 4 }, { MirelEF::NotEqual, 5 }, { MirelEF::Contains, 1 },
                           { MirelEF::DoesNotContain, 6 }, { MirelEF::BeginsWith, 2 }, { MirelEF::EndsWith, 3 } };
    for (Tavi::Int32 subType = 0; subType <= 11; ++subType) {
        // Only sub types 2 to 5 disregard case; 0, 1 and 6 to 11 build the exact condition.
        const bool caseInsensitive = subType >= 2 && subType <= 5;
        for (const Case& c : cases) {
            SCOPED_TRACE (UniString::Printf ("sub type %d, operator %d", subType, Tavi::Int32 (c.op)).ToUtf8 ());
            TextCriteriaListItem row ("Text", TextCriteriaListItem::SubType (subType));
            row.SetText ("Lobby");
            row.SelectOperator (c.op, false);
            const Tavi::Owner<MirelEF::StringCriterion> criterion = CriterionOf<MirelEF::StringCriterion> (row);
            ASSERT_NE (criterion, nullptr);
            const MirelEF::IStringCondition* condition = criterion->GetCondition ();
            // This has to stop the test on a mismatch, because the static casts below pick the
            // class by the same flag and would be invalid for the other one.
            ASSERT_EQ (dynamic_cast<const MirelEF::StringSimpleCaseInsensitiveCondition*> (condition) != nullptr, caseInsensitive);
            const Tavi::Int32 type = caseInsensitive
                                         ? static_cast<const MirelEF::StringSimpleCaseInsensitiveCondition*> (condition)->GetOperationType ()
                                         : static_cast<const StringSimpleCondition*> (condition)->GetOperationType ();
            EXPECT_EQ (type, c.operationType);
            // "LOBBY" differs from "Lobby" only in case. Disregarding case, the texts are equal,
            // so the four positive operators hold and the two negated ones fail; with exact
            // comparison it is the other way round. Sub type 2 with BeginsWith gives true, sub
            // type 7 with BeginsWith gives false.
            EXPECT_EQ (condition->Meets ("LOBBY") , caseInsensitive ? c.op != MirelEF::NotEqual && c.op != MirelEF::DoesNotContain
                                                                  : c.op == MirelEF::NotEqual || c.op == MirelEF::DoesNotContain);

            // The second row has the same sub type, since a row reads only the condition class its
            // own sub type uses.
            TextCriteriaListItem again ("Text", TextCriteriaListItem::SubType (subType));
            again.Setup (*criterion);
            EXPECT_EQ (again.GetSelectedOperator (), c.op);
            EXPECT_EQ (again.GetText (), UniString ("Lobby"));
        }
    }
    // Outside 0 to 11: no operators, no criterion.
    TextCriteriaListItem unknown ("Text", TextCriteriaListItem::SubType (12));
    EXPECT_TRUE (unknown.GetOperators ().IsEmpty ());
    EXPECT_EQ (Tavi::Owner<MirelEF::ICriterion> (unknown.CreateCriterion ()), nullptr);
}

// Each row is offered first an element that lacks its attribute, then one that has it, with the
// text element and the wall swapping parts between the two halves.
TEST_F (AttributeReferenceRows, PickUpTakesTheElementsValueAndChangesNothingOnFailure)
{
    const ADB::AttributeAccess* access = BuildingEnvironment ().GetAttributeAccess ();
    const MirelEF::EvaluationSettings settings;
    const auto part = [] (const Tavi::ConstRef<EDB::GeneralElem>& elem) { return EDB::ElemPartRef (elem); };
    const Tavi::ConstRef<EDB::GeneralElem> sillText = FirstElemWhere ([] (const EDB::GeneralElem& e) {
        // Comparing with a filled optional also handles elements without any text: an empty
        // optional never equals it.
        return e.GetText (EDB::TextKind::Content) == Tavi::Optional<UniString> ("Sill flashing");
    });
    const Tavi::ConstRef<EDB::GeneralElem> wall =
        FirstElemWhere ([] (const EDB::GeneralElem& e) { return e.GetClassGuid () == MirelElem::Wall::GetClassInfo ().GetClassGuid (); });

    TextCriteriaListItem text ("Text", TextCriteriaListItem::SubType (7));
    text.SetReferredAttributeGuid (MirelEF::TextContentGuid);
    text.SetText ("typed");
    // EndsWith is neither the row's usual Contains nor the Equal that a successful pick-up leaves,
    // so any change made by a failed one would be seen.
    text.SelectOperator (MirelEF::EndsWith, false);
    EXPECT_FALSE (text.Setup (part (wall), settings));
    EXPECT_EQ (text.GetText (), UniString ("typed"));
    EXPECT_EQ (text.GetSelectedOperator (), MirelEF::EndsWith);
    EXPECT_TRUE (text.Setup (part (sillText), settings));
    EXPECT_EQ (text.GetText (), UniString ("Sill flashing"));
    // A successful pick-up also resets the operator to Equal, so the row then describes the picked
    // element's own value.
    EXPECT_EQ (text.GetSelectedOperator (), MirelEF::Equal);

    PenCriteriaListItem pen ("Pen", access, PenCriteriaListItem::OrdinaryPen);
    pen.SetReferredAttributeGuid (MirelEF::CutFillPenGuid);
    pen.SelectOperator (MirelEF::NotEqual, false);
    EXPECT_FALSE (pen.Setup (part (sillText), settings));
    EXPECT_EQ (pen.GetPen (), 107);
    EXPECT_EQ (pen.GetSelectedOperator (), MirelEF::NotEqual);
    EXPECT_TRUE (pen.Setup (part (wall), settings));
    // Compared with the wall's own pen rather than a fixed number, so the test holds whatever pen
    // the building gives the wall.
    EXPECT_EQ (pen.GetPen (), *wall->GetPen (EDB::PenKind::CutFill));
    EXPECT_EQ (pen.GetSelectedOperator (), MirelEF::Equal);
}
