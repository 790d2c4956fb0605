#include <gtest/gtest.h>

#include "model/BuiltInProperties.hpp"
#include "model/BuiltInPropertyIds.hpp"
#include "model/ElemClasses.hpp"
#include "model/PropertyDefinition.hpp"

using namespace EDB;
using namespace Tavi;

namespace {

// A value class the element cannot keep in place.
class TaggedText : public StringValue {
public:
    using StringValue::StringValue;
    Owner<DynamicValue> Clone () const override { return Owner<DynamicValue> (new TaggedText (*this)); }
};

}  // namespace

TEST (GeneralElemValues, KeepKindOrderAndClass)
{
    GeneralElem elem (Id::Generate (), MirelElem::Wall::GetClassInfo ().GetBaseElemType ());
    const Guid a = Guid::Generate (), b = Guid::Generate (), c = Guid::Generate (), d = Guid::Generate ();
    elem.SetValue (a, StringValue ("REI 90"));
    elem.SetValue (b, BoolValue (true));
    elem.SetValue (c, TaggedText ("tagged"));
    elem.SetValue (d, IntValue ());
    elem.SetValue (a, *elem.GetValue (a));   // its own value, set again
    elem.SetValue (b, NumValue (2.5));       // another kind under the same GUID

    EXPECT_EQ (StringValue::Get (*elem.GetValue (a)), "REI 90");
    EXPECT_EQ (elem.GetValue (b)->GetKind (), DynamicValue::Kind::Real);
    EXPECT_NE (dynamic_cast<const TaggedText*> (elem.GetValue (c)), nullptr);
    EXPECT_TRUE (elem.GetValue (d)->IsUndefined ());

    const GeneralElem copy (elem);
    EXPECT_NE (dynamic_cast<const TaggedText*> (copy.GetValue (c)), nullptr);
    EXPECT_NE (copy.GetValue (c), elem.GetValue (c));

    // Removing keeps the others in the order they were first set.
    EXPECT_TRUE (elem.RemoveValue (b));
    EXPECT_FALSE (elem.RemoveValue (b));
    std::vector<Guid> order;
    elem.EnumerateValues ([&] (const Guid& guid, const DynamicValue&) { order.push_back (guid); });
    EXPECT_EQ (order, (std::vector<Guid> { a, c, d }));
}

TEST (GeneralElemFields, UnsetFieldsHaveNoValueAndTextsStayPut)
{
    GeneralElem elem;
    EXPECT_FALSE (elem.GetPen (PenKind::Text).has_value ());
    EXPECT_FALSE (elem.GetGeometry (GeometryKind::FontSize).has_value ());
    EXPECT_FALSE (elem.GetAttributeRef (AttributeRefKind::MEPSystem).has_value ());
    EXPECT_FALSE (elem.GetText (TextKind::DrawingId).has_value ());
    elem.SetPen (PenKind::Text, 0);
    elem.SetGeometry (GeometryKind::FontSize, 0.0);
    elem.SetAttributeRef (AttributeRefKind::MEPSystem, AttributeIndex (0));
    EXPECT_EQ (elem.GetPen (PenKind::Text), 0);
    EXPECT_EQ (elem.GetGeometry (GeometryKind::FontSize), 0.0);
    EXPECT_EQ (elem.GetAttributeRef (AttributeRefKind::MEPSystem), AttributeIndex (0));
    EXPECT_FALSE (elem.GetPen (PenKind::Contour).has_value ());

    elem.SetText (TextKind::Name, "W-001");
    const Optional<UniString>& name = elem.GetText (TextKind::Name);
    for (std::size_t k = 0; k < std::size_t (TextKind::Count); ++k)
        if (TextKind (k) != TextKind::Name)
            elem.SetText (TextKind (k), "other");
    EXPECT_EQ (*name, "W-001");
}

TEST (PropertyValueView, GivesTheValueTheDefinitionComputes)
{
    using namespace Property;
    GeneralElem elem (Id::Generate (), MirelElem::Wall::GetClassInfo ().GetBaseElemType ());
    elem.SetText (TextKind::Name, "W-7");
    elem.SetGeometry (GeometryKind::Height, 3.1);
    elem.SetFloorIndex (2);
    const ElemPropertyOwner owner (Tavi::NewRef<GeneralElem> (elem));

    struct Case {
        Guid id;
        DynamicValue::Kind kind;
        bool defined;
    };
    for (const Case& c : { Case { IdAndCategoriesNamePropertyId, DynamicValue::Kind::String, true },
                           Case { GeometryHeightPropertyId, DynamicValue::Kind::Real, true },
                           Case { GeometryLengthPropertyId, DynamicValue::Kind::Real, false },   // unset field: default
                           Case { PositioningHomeStoryPropertyId, DynamicValue::Kind::Integer, true },
                           Case { GeometrySegmentCountPropertyId, DynamicValue::Kind::Integer, true } }) {
        SCOPED_TRACE (c.id.ToString ());
        const auto definition = FindBuiltInPropertyDefinition (c.id);
        ASSERT_NE (definition, nullptr);
        const ValueView view = definition->GetValueView (owner);
        const Owner<DynamicValue> value = definition->GetValue (owner);
        ASSERT_TRUE (view.IsPresent ());
        ASSERT_NE (value, nullptr);
        EXPECT_EQ (view.GetKind (), c.kind);
        EXPECT_EQ (value->GetKind (), c.kind);
        EXPECT_EQ (view.IsDefined (), c.defined);
        EXPECT_EQ (value->IsUndefined (), !c.defined);
    }
    double number = 0.0;
    ASSERT_TRUE (FindBuiltInPropertyDefinition (GeometryHeightPropertyId)->GetValueView (owner).ToNumber (number));
    EXPECT_EQ (number, 3.1);
    const UniString* name = FindBuiltInPropertyDefinition (IdAndCategoriesNamePropertyId)->GetValueView (owner).GetText ();
    ASSERT_NE (name, nullptr);
    EXPECT_EQ (*name, "W-7");
    ASSERT_TRUE (FindBuiltInPropertyDefinition (PositioningHomeStoryPropertyId)->GetValueView (owner).ToNumber (number));
    EXPECT_EQ (number, 2.0);
}
