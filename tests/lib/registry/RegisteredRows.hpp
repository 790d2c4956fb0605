#pragma once
// The sample building with the criteria registry started over it, as the sample host does,
// and a criteria list on a panel to add the registered rows to and drive them.
#include <gtest/gtest.h>

#include <functional>

#include "AttributeUIRegistry.hpp"
#include "UI/CriteriaList/CriteriaList.hpp"
#include "UI/CriteriaList/OnTabItems.hpp"
#include "UI/CriteriaList/SingleCriteriaItem.hpp"
#include "engine/Criterion.hpp"
#include "samplehost/SampleEnvironment.hpp"
#include "toolkit/ListBox.hpp"
#include "toolkit/Panel.hpp"
#include "toolkit/Testing/Driver.hpp"

namespace RegistryTests {

// The sample building and the environment the registry was started with (once per process).
PRJ::Project& Building ();
const SampleHost::SampleEnvironment& BuildingEnvironment ();

// Ids of the sample building's elements the criterion matches, in project order.
Tavi::Array<Tavi::Id> Matches (const MirelEF::ICriterion& criterion);
// Ids of the elements for which the predicate holds, in project order.
Tavi::Array<Tavi::Id> ElemsWhere (const std::function<bool (const EDB::GeneralElem&)>& predicate);
// The first element for which the predicate holds.
Tavi::ConstRef<EDB::GeneralElem> FirstElemWhere (const std::function<bool (const EDB::GeneralElem&)>& predicate);

Tavi::UniString Res (int list, int index);

class RegisteredRows : public ::testing::Test {
protected:
    static void SetUpTestSuite ();
    RegisteredRows ();
    ~RegisteredRows () override;

    // A clone of the prototype registered for the GUID, added to the list with its line
    // selected (its controls placed), as a click would.
    template <typename Row>
    Row& Add (const Tavi::Guid& attribute)
    {
        const CriteriaSetEditor::SingleCriteriaItem* prototype = MirelEF::AttributeUIRegistry::GetInstance ().SearchUI (attribute);
        EXPECT_NE (prototype, nullptr);
        Row* row = prototype != nullptr ? dynamic_cast<Row*> (prototype->Clone ()) : nullptr;
        EXPECT_NE (row, nullptr);
        if (row == nullptr)
            throw std::runtime_error ("no prototype of the expected kind");
        list->AddNewCriterion (row);
        Select (*row);
        return *row;
    }
    // Selects the row's line again (its controls are placed anew).
    void Select (const CriteriaSetEditor::SingleCriteriaItem& row);
    void ChooseOperator (CriteriaSetEditor::SingleCriteriaItem& row, MirelEF::CriteriaOperatorEnum op);
    DG::SingleSelListBox& Lines () { return list->GetListItem (); }
    CriteriaSetEditor::OnTabItems& Controls () { return list->GetOnTabItems (); }
    // What the row's value cell shows (drawn by the row).
    Tavi::Array<Tavi::UniString> Drawn (const CriteriaSetEditor::SingleCriteriaItem& row, Tavi::Int16 column);

    DG::Panel panel;
    DG::Testing::Driver driver;
    Tavi::Owner<CriteriaSetEditor::CriteriaList> list;
};

// The row's criterion, owned; fails the test when the row builds none or one of another class.
template <typename T>
Tavi::Owner<T> CriterionOf (const CriteriaSetEditor::SingleCriteriaItem& row)
{
    Tavi::Owner<MirelEF::ICriterion> criterion (row.CreateCriterion ());
    T* typed = dynamic_cast<T*> (criterion.get ());
    EXPECT_NE (typed, nullptr);
    if (typed == nullptr)
        return nullptr;
    criterion.release ();
    return Tavi::Owner<T> (typed);
}

}  // namespace RegistryTests
