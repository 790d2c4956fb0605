/*
 * Stores the chosen IFC type product and moves it between the host's dialog, a model element, a
 * stored criterion and the preview text. The button handler asks the callback for a product and
 * refreshes the list; the Setup overloads read one through the row's string attribute or from a
 * criterion; CreateCriterion packs product and operator into a condition. The product travels as
 * one value, so its type, specific type and name stay together.
 */
#include "UI/CriteriaList/IFCTypeProductCriteriaListItem.hpp"

#include "CommonAttributes.hpp"
#include "MirelElemFilterUIMain.hpp"
#include "engine/AttributeRegistry.hpp"

namespace CriteriaSetEditor {

namespace {

constexpr int IFCTextList = 2327;

Tavi::UniString R (int index)
{
    return MirelElemFilterUI::GetResourceString (IFCTextList, index);
}

}  // namespace

IFCTypeProductCriteriaListItem::IFCTypeProductCriteriaListItem (const ICriteriaSetEditorEnvironment& environment,
                                                                const Tavi::UniString& name)
    : IFCDataButtonCriteriaListItem (environment, name)
{
    AddOperator (MirelEF::Equal);
    AddOperator (MirelEF::NotEqual);
    SelectOperator (MirelEF::Equal, false);
}

IFCTypeProductCriteriaListItem::~IFCTypeProductCriteriaListItem () = default;

void IFCTypeProductCriteriaListItem::IFCDataButtonClicked (const DG::ButtonClickEvent&)
{
    ICriteriaIFCCallbackInterface* callback = GetIFCCallback ();
    if (callback == nullptr)
        return;
    // The product is stored before the refresh so that the list can show the new one.
    typeProduct = callback->GetIFCTypeProductFromDialog ();
    RefreshListAfterDialog ();
}

// "Any type product", "Any <specific type>", or "<specific type> - <name>".
Tavi::Optional<Tavi::UniString> IFCTypeProductCriteriaListItem::GetPreviewColumn1Text () const
{
    const Tavi::UniString specificType = IFCTypeToString (IFCType (typeProduct.TypeProductSpecificType));
    Tavi::UniString text;
    // Cases 0 to 2 yield at least a blank or a dash, even when a name is empty, so the fallback
    // text below appears just for other TypeProductType values.
    switch (typeProduct.TypeProductType) {
        case 0: text = R (1) + " " + R (9); break;
        case 1: text = R (1) + " " + specificType; break;
        case 2: text = specificType + " - " + typeProduct.TypeProductName; break;
        default: break;
    }
    return text.IsEmpty () ? GetIFCFallbackText () : text;
}

bool IFCTypeProductCriteriaListItem::Setup (const EDB::ElemPartRef& elemPart, const MirelEF::IEvaluationSettings& settings)
{
    const auto* attribute =
        MirelEF::AttributeRegistry::GetInstance ().SearchAttributeAs<MirelEF::StringAttribute> (GetReferredAttributeGuid ());
    if (attribute == nullptr)
        return false;
    FindAndSelect::IFCTypeProductCondition condition;
    // The condition is seeded with the row's product, and the result is copied back just when the
    // attribute reports success. The operator keeps its setting.
    condition.SetIFCTypeProduct (typeProduct);
    const bool taken = attribute->SetupCondition (elemPart, condition, settings);
    if (taken)
        typeProduct = condition.GetIFCTypeProduct ();
    return taken;
}

void IFCTypeProductCriteriaListItem::Setup (const MirelEF::IAttributedCriterion& criterion)
{
    const auto* ifcCriterion = dynamic_cast<const FindAndSelect::IFCTypeProductCriterion*> (&criterion);
    if (ifcCriterion == nullptr)
        return;
    // A dynamic_cast of a null pointer gives null, so one check covers both an absent condition
    // and one of another class.
    const auto* condition = dynamic_cast<const FindAndSelect::IFCTypeProductCondition*> (ifcCriterion->GetCondition ());
    if (condition == nullptr)
        return;
    // The product is taken over even when the condition's type is neither of the two below; the
    // operator then stays as it is.
    typeProduct = condition->GetIFCTypeProduct ();
    if (condition->GetType () == FindAndSelect::IFCTypeProductCondition::HasTypeProduct)
        SelectOperator (MirelEF::Equal, false);
    else if (condition->GetType () == FindAndSelect::IFCTypeProductCondition::HasNotTypeProduct)
        SelectOperator (MirelEF::NotEqual, false);
}

IFCTypeProductCriteriaListItem* IFCTypeProductCriteriaListItem::Clone () const
{
    return new IFCTypeProductCriteriaListItem (*this);
}

MirelEF::ICriterion* IFCTypeProductCriteriaListItem::CreateCriterion () const
{
    FindAndSelect::IFCTypeProductCondition condition;
    condition.SetIFCTypeProduct (typeProduct);
    // Every operator other than NotEqual is stored as HasTypeProduct.
    condition.SetType (GetSelectedOperator () == MirelEF::NotEqual ? FindAndSelect::IFCTypeProductCondition::HasNotTypeProduct
                                                                   : FindAndSelect::IFCTypeProductCondition::HasTypeProduct);
    return new FindAndSelect::IFCTypeProductCriterion (condition, GetReferredAttributeGuid ());
}

}  // namespace CriteriaSetEditor
