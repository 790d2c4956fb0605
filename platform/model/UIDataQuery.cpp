/*
 * Looks up value-selector factories by property GUID and calls the one found for each request, so
 * no dialog is kept here; the approximate-calculation part starts with a fixed set of element
 * class GUIDs that its setter can replace whole.
 */
#include "model/UIDataQuery.hpp"

#include "model/ElemClasses.hpp"

namespace Property {

ValueSelectorDialog::~ValueSelectorDialog () = default;

void UIDataQuery::RegisterValueSelectorDialog (const Guid& propertyGuid, DialogFactory factory)
{
    factories.Put (propertyGuid, std::move (factory));
}

bool UIDataQuery::HasValueSelectorDialog (const PropertyDefinition& definition) const
{
    return factories.ContainsKey (definition.GetGuid ());
}

Owner<ValueSelectorDialog> UIDataQuery::GetValueSelectorDialog (const PropertyDefinition& definition, const ValueSelectorContext& context) const
{
    const DialogFactory* factory = factories.Find (definition.GetGuid ());
    // An empty std::function can be registered too, and calling it would throw
    // std::bad_function_call.
    if (factory == nullptr || !*factory)
        return nullptr;
    return (*factory) (definition, context);
}

AdditionalDataQuery::AdditionalDataQuery ()
{
    using namespace MirelElem;
    for (const ClassInfo* c : { &Wall::GetClassInfo (), &Slab::GetClassInfo (), &Roof::GetClassInfo (), &Shell::GetClassInfo (),
                                &Mesh::GetClassInfo (), &FreeShape::GetClassInfo (), &Beam::GetClassInfo (), &Column::GetClassInfo () })
        affectedClassIds.Add (c->GetClassGuid ());
}

}  // namespace Property
