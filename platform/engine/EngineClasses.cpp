/*
 * Enters the engine's condition and criterion classes in the shared class registry once per
 * process, through the initializer of a function-local static; later calls only pass the static's
 * guard.
 */
#include "engine/EngineClasses.hpp"

#include "base/ClassRegistry.hpp"
#include "engine/AttributedCriterion.hpp"
#include "engine/CriterionExpression.hpp"
#include "engine/ElemTypeCriteria.hpp"
#include "engine/PropertyCondition.hpp"
#include "engine/RefConditions.hpp"
#include "engine/SimpleConditions.hpp"

namespace MirelEF {

// Threads that arrive during the first call wait until the whole list is entered, so none goes on
// with a half-filled registry. If a registration throws, the static stays uninitialized and the
// next call starts again from the top of the list.
void RegisterEngineClasses ()
{
    // Asked for every object read: a static's guard is one load, a once-flag a library call.
    static const bool registered = [] {
        Tavi::ClassRegistry& registry = Tavi::ClassRegistry::GetInstance ();
        registry.Register<IntCondition> ();
        registry.Register<RealSimpleCondition> ();
        registry.Register<RevealAnchorCondition> ();
        registry.Register<StringSimpleCondition> ();
        registry.Register<StringSimpleCaseInsensitiveCondition> ();
        registry.Register<GuidCondition> ();
        registry.Register<HotlinkedModuleCondition> ();
        registry.Register<XRefCondition> ();
        registry.Register<OpeningAnchorCondition> ();
        registry.Register<CompositeCriterion> ();
        registry.Register<CriterionExpression> ();
        registry.Register<IntCriterion> ();
        registry.Register<RealCriterion> ();
        registry.Register<StringCriterion> ();
        registry.Register<RefCriterion> ();
        registry.Register<ElemTypeCriterion> ();
        registry.Register<DrawingElementCriterion> ();
        registry.Register<ModelElementCriterion> ();
        registry.Register<SubElemTypeCriterion> ();
        registry.Register<PropertyCondition> ();
        registry.Register<PropertyCriterion> ();
        return true;
    }();
    (void) registered;
}

}  // namespace MirelEF
