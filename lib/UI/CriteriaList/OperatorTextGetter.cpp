#include "UI/CriteriaList/OperatorTextGetter.hpp"

#include "MirelElemFilterUIMain.hpp"
#include <initializer_list>

#include "base/Exceptions.hpp"
#include "model/PropertyDefinition.hpp"

namespace CriteriaSetEditor {

namespace {

struct ResourceEntry {
    int listId;
    int index;
};

Tavi::UniString Text (ResourceEntry entry)
{
    return MirelElemFilterUI::GetResourceString (entry.listId, entry.index);
}

// Default texts, indexed by operator value.
constexpr ResourceEntry DefaultTexts[] = {
    { 2311, 4 },  { 2311, 5 },  { 2310, 2 },  { 2310, 3 },  { 2310, 6 },  { 2310, 7 },
    { 2311, 1 },  { 2311, 6 },  { 2311, 2 },  { 2311, 3 },  { 2311, 9 },  { 2311, 10 },
    { 2311, 11 }, { 2311, 12 }, { 2311, 13 }, { 2311, 14 }, { 2328, 1 },  { 2328, 2 },
    { 2328, 3 },  { 2328, 4 },  { 2328, 5 },  { 2328, 6 },
};

constexpr ResourceEntry LengthTexts[] = {
    { 2310, 1 }, { 2310, 5 }, { 2310, 2 }, { 2310, 3 }, { 2310, 6 }, { 2310, 7 },
};

constexpr ResourceEntry NumberTexts[] = {
    { 2310, 1 }, { 2310, 5 },
};

constexpr int DefaultTextCount = int (sizeof (DefaultTexts) / sizeof (DefaultTexts[0]));

}  // namespace

OperatorTextGetter::~OperatorTextGetter () = default;

OperatorTextGetter* DefaultOperatorTextGetter::Clone () const
{
    return new DefaultOperatorTextGetter ();
}

OperatorTextGetter* LengthOperatorTextGetter::Clone () const
{
    return new LengthOperatorTextGetter ();
}

OperatorTextGetter* NumberOperatorTextGetter::Clone () const
{
    return new NumberOperatorTextGetter ();
}

// NOTE: callers see the source location of the throw below (this file, line 66), so
// it must stay on that line.
Tavi::UniString DefaultOperatorTextGetter::GetText (MirelEF::CriteriaOperatorEnum op) const
{
    const int value = int (op);
    if (value < 0 || value >= DefaultTextCount)
        TAVI_THROW_LOGIC_ERROR ("Unknown operator for this operatorTextGetter!", Tavi::Error);
    return Text (DefaultTexts[value]);
}

Tavi::UniString LengthOperatorTextGetter::GetText (MirelEF::CriteriaOperatorEnum op) const
{
    const int value = int (op);
    if (value >= 0 && value < int (sizeof (LengthTexts) / sizeof (LengthTexts[0])))
        return Text (LengthTexts[value]);
    return DefaultOperatorTextGetter::GetText (op);
}

Tavi::UniString NumberOperatorTextGetter::GetText (MirelEF::CriteriaOperatorEnum op) const
{
    const int value = int (op);
    if (value >= 0 && value < int (sizeof (NumberTexts) / sizeof (NumberTexts[0])))
        return Text (NumberTexts[value]);
    return DefaultOperatorTextGetter::GetText (op);
}

Tavi::Owner<OperatorTextGetter> GetDefaultOperatorTextGetter ()
{
    return Tavi::NewOwner<DefaultOperatorTextGetter> ();
}

Tavi::Owner<OperatorTextGetter> GetLengthOperatorTextGetter ()
{
    return Tavi::NewOwner<LengthOperatorTextGetter> ();
}

Tavi::Owner<OperatorTextGetter> GetNumberOperatorTextGetter ()
{
    return Tavi::NewOwner<NumberOperatorTextGetter> ();
}

Tavi::Owner<OperatorTextGetter> CreateOperatorTextGetter (OperatorTextGetterKind kind)
{
    switch (kind) {
        case OperatorTextGetterKind::Default: return GetDefaultOperatorTextGetter ();
        case OperatorTextGetterKind::Length:  return GetLengthOperatorTextGetter ();
        case OperatorTextGetterKind::Number:  return GetNumberOperatorTextGetter ();
        case OperatorTextGetterKind::None:    break;
    }
    return nullptr;
}

OperatorTextGetterKind SelectOperatorTextGetterKind (Tavi::Int32 collectionType, Tavi::Int32 valueType, Tavi::Int32 measureType)
{
    using Kind = OperatorTextGetterKind;
    const auto in = [measureType] (std::initializer_list<Tavi::Int32> values) {
        for (Tavi::Int32 v : values)
            if (v == measureType)
                return true;
        return false;
    };
    switch (collectionType) {
        case 1:
            if (valueType == 2)
                return Kind::Number;
            if (valueType == 3 || valueType == 4 || valueType == 5)
                return Kind::Default;
            if (valueType != 1)
                return Kind::None;
            if (in ({ 2, 7, 15, 16, 17, 50, 52, 53, 54, 55, 56 }))
                return Kind::Number;
            if (in ({ 8, 9, 10, 11, 12, 13, 20, 21, 23, 25, 39, 42 }))
                return Kind::Default;
            return Kind::None;
        case 2:
            if (valueType == 1) {
                if (in ({ 2, 7 }))
                    return Kind::Number;
                if (in ({ 8, 9, 10, 14, 21, 23, 27, 28, 29, 30, 39, 42 }))
                    return Kind::Default;
                return Kind::None;
            }
            if (valueType == 2) {
                if (measureType == 3)
                    return Kind::Number;
                if (measureType == 4)
                    return Kind::Length;
                if (measureType == 31)
                    return Kind::Default;
                return Kind::None;
            }
            return valueType == 3 ? Kind::Default : Kind::None;
        case 3:
            return Kind::Default;
        default:
            return Kind::None;
    }
}

Tavi::Owner<OperatorTextGetter> GetOperatorTextGetterForProperty (const Property::PropertyDefinition* definition)
{
    if (definition == nullptr)
        return nullptr;
    return CreateOperatorTextGetter (SelectOperatorTextGetterKind (Tavi::Int32 (definition->GetCollectionType ()),
                                                                   Tavi::Int32 (definition->GetValueType ()),
                                                                   Tavi::Int32 (definition->GetMeasureType ())));
}

}  // namespace CriteriaSetEditor
