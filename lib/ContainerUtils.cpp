/*
 * Builds the six default criteria sets as trees of criteria, answers lookups on them by id and by
 * name, and re-indexes attributes in a container of sets. Each default set is an And over one or
 * more Or groups, assembled by the small builders at the top and filed by DefaultSetManager. The
 * public functions all go through GetManager, so whichever runs first triggers the build.
 * ReindexAttributes then walks the caller's container rather than the manager's sets.
 */
#include "ContainerUtils.hpp"

#include "CriteriaSetEditorEnvironment.hpp"
#include "IEnumerateCritProps.hpp"
#include "MirelElemFilterUIMain.hpp"
#include "engine/ElemTypeCriteria.hpp"
#include "engine/PropertyConditionUtils.hpp"
#include "model/BuiltInPropertyIds.hpp"
#include "model/ElemClasses.hpp"
#include "project/Project.hpp"

namespace FindAndSelect {

IEnumerateCritProps::~IEnumerateCritProps () = default;

namespace ContainerUtils {

namespace {

using MirelEF::CompositeCriterion;
using Tavi::Owner;

// NOTE: a function-local constant, so that callers during static initialisation of other
// files see it built.
const Tavi::Id& AllElementExpressionId ()
{
    static const Tavi::Id id ("{CA1AA7D6-A715-4543-B138-A725A61AFF27}");
    return id;
}
constexpr int DefaultSetNameList = 5210;

// An Or that has no alternatives yet; the callers add them.
Owner<CompositeCriterion> AnyOf () { return Tavi::NewOwner<CompositeCriterion> (CompositeCriterion::Or); }

// Takes pointers because the elements of an initializer_list are const and could not be moved
// from. Each child is moved into the And, so the caller's owners must not be used afterwards.
// AllOf ({ &types, &visible, &unlocked }) gives one And with three children.
Owner<CompositeCriterion> AllOf (std::initializer_list<Owner<CompositeCriterion>*> children)
{
    auto all = Tavi::NewOwner<CompositeCriterion> (CompositeCriterion::And);
    for (Owner<CompositeCriterion>* child : children)
        all->AddCriterion (Owner<MirelEF::ICriterion> (std::move (*child)));
    return all;
}

Owner<CompositeCriterion> AnyOfElemTypes (const MirelElem::IToolRegistry& registry, std::initializer_list<const MirelElem::ClassInfo*> classes)
{
    auto any = AnyOf ();
    for (const MirelElem::ClassInfo* info : classes) {
        auto criterion = Tavi::NewOwner<MirelEF::ElemTypeCriterion> (MirelEF::CritToolType (), MirelEF::ElemTypeCriterion::Is);
        // The class GUID is paired with variation 0. Wall, Column and Room together give three
        // alternatives, of which one has to hold.
        criterion->SetTool (MirelEF::CreateCritToolTypeByElemType (registry, MirelElem::ElemType (info->GetClassGuid (), 0)));
        any->AddCriterion (Owner<MirelEF::ICriterion> (std::move (criterion)));
    }
    return any;
}

// Unlike AnyOfElemTypes, no SetTool call follows, so the criterion keeps its default-constructed
// tool type and is tied to no class.
Owner<CompositeCriterion> AnyElemType ()
{
    auto any = AnyOf ();
    any->AddCriterion (Tavi::NewOwner<MirelEF::ElemTypeCriterion> (MirelEF::CritToolType (), MirelEF::ElemTypeCriterion::Is));
    return any;
}

// The property is true (or false); an any-of left empty when the property is unknown, so
// the set still exists and shows its name.
Owner<CompositeCriterion> AnyOfPropertyIs (const Property::PropertyQuery& query, const Tavi::Guid& propertyId, bool value)
{
    auto any = AnyOf ();
    const auto definition = query.GetDefinition (propertyId);
    if (definition != nullptr) {
        const Owner<MirelEF::PropertyCondition> condition =
            MirelEF::PropertyConditionFactory::Create (*definition, MirelEF::Equal, Tavi::BoolValue (value));
        // Create may return null; the test keeps that from being dereferenced, and the group then
        // stays empty.
        if (condition != nullptr)
            any->AddCriterion (Tavi::NewOwner<MirelEF::PropertyCriterion> (*condition));
    }
    return any;
}

// Files every default set in two places: the id space serves lookup by id, the hash set serves
// enumeration and comparison by name. Both are filled in the constructor and are reachable only
// through const getters afterwards.
class DefaultSetManager {
public:
    explicit DefaultSetManager (const ICriteriaSetEditorEnvironment& environment) : idSpace ("DefaultNamedExpressionManager")
    {
        Build (environment);
    }

    const Tavi::HashSet<Tavi::Ref<NamedExpression>>& GetSets () const { return sets; }
    const NamedExpressionIdSpace& GetIdSpace () const { return idSpace; }

private:
    void Add (int nameIndex, Owner<CompositeCriterion> root, bool allElements)
    {
        // The expression starts with a null id, which SetId replaces before Put, so the set enters
        // the id space under its final id.
        auto set = Tavi::NewRef<NamedExpression> (MirelElemFilterUI::GetResourceString (DefaultSetNameList, nameIndex),
                                                 Tavi::NewOwner<MirelEF::CriterionExpression> (std::move (root)), Tavi::NullId);
        set->SetId (allElements ? AllElementExpressionId () : idSpace.GenerateId ());
        idSpace.Put (set);
        sets.Add (set);
    }

    void Build (const ICriteriaSetEditorEnvironment& environment)
    {
        const MirelElem::IToolRegistry& registry = environment.GetToolRegistry ();
        // GetProject fills the reference and may leave it null, in which case a
        // default-constructed query is used. The outcome of this one build decides the property
        // criteria for the rest of the process.
        Tavi::ConstRef<PRJ::Project> project;
        environment.GetProject (project);
        const Property::PropertyQuery query = project != nullptr ? project->GetPropertyQuery () : Property::PropertyQuery ();

        {
            auto any = AnyElemType ();
            // Even a single group is wrapped in an And, so all six roots have the same shape. Only
            // this set passes true and gets the fixed id.
            Add (24, AllOf ({ &any }), true);
        }
        {
            auto any = AnyOf ();
            any->AddCriterion (Tavi::NewOwner<MirelEF::DrawingElementCriterion> (MirelEF::ElemTypeCriterionBase::Is));
            Add (25, AllOf ({ &any }), false);
        }
        {
            auto any = AnyOf ();
            any->AddCriterion (Tavi::NewOwner<MirelEF::ModelElementCriterion> (MirelEF::ElemTypeCriterionBase::Is));
            Add (26, AllOf ({ &any }), false);
        }
        {
            auto types = AnyElemType ();
            auto visible = AnyOfPropertyIs (query, Property::ModelViewIsLayerVisiblePropertyId, true);
            auto unlocked = AnyOfPropertyIs (query, Property::ModelViewIsLayerLockedPropertyId, false);
            // All three groups must hold. An element on a visible but locked layer passes the
            // first two and fails the third, which asks for locked to be false.
            Add (23, AllOf ({ &types, &visible, &unlocked }), false);
        }
        {
            auto types = AnyOfElemTypes (registry, { &MirelElem::Wall::GetClassInfo (), &MirelElem::Column::GetClassInfo (),
                                                     &MirelElem::Room::GetClassInfo () });
            auto inverted = AnyOfPropertyIs (query, Property::GeometryInvertedHeightPropertyId, true);
            Add (63, AllOf ({ &types, &inverted }), false);
        }
        {
            auto types = AnyOfElemTypes (registry, { &MirelElem::Stair::GetClassInfo () });
            auto invalid = AnyOfPropertyIs (query, Property::GeometryStairInvalidHeightPropertyId, true);
            Add (66, AllOf ({ &types, &invalid }), false);
        }
    }

    NamedExpressionIdSpace idSpace;
    Tavi::HashSet<Tavi::Ref<NamedExpression>> sets;
};

// NOTE: a function-local static is initialised once even when the first calls race.
const DefaultSetManager& GetManager (const ICriteriaSetEditorEnvironment& environment)
{
    // If the constructor throws, the static stays uninitialised and the next call tries again.
    static const DefaultSetManager manager (environment);
    return manager;
}

}  // namespace

const Tavi::Id& GetAllElementExpressionId (const ICriteriaSetEditorEnvironment& environment)
{
    // Called for its effect only: the sets exist before the caller receives an id to look up.
    GetManager (environment);
    return AllElementExpressionId ();
}

const Tavi::HashSet<Tavi::Ref<NamedExpression>>& GetDefaultExpressions (const ICriteriaSetEditorEnvironment& environment)
{
    return GetManager (environment).GetSets ();
}

Tavi::ConstRef<NamedExpression> GetDefaultExpression (const ICriteriaSetEditorEnvironment& environment, const Tavi::Id& id)
{
    return GetManager (environment).GetIdSpace ().Find (id);
}

bool IsDefaultExpression (const ICriteriaSetEditorEnvironment& environment, const Tavi::Id& id)
{
    const DefaultSetManager& manager = GetManager (environment);
    const Tavi::Ref<NamedExpression> found = manager.GetIdSpace ().Find (id);
    // The null test comes first, so Contains is asked only about a set that was found.
    return found != nullptr && manager.GetSets ().Contains (found);
}

bool IsDefaultExpression (const ICriteriaSetEditorEnvironment& environment, const Tavi::UniString& name)
{
    for (const Tavi::Ref<NamedExpression>& set : GetManager (environment).GetSets ())
        if (set->GetName ().IsEqual (name, Tavi::CaseSensitivity::CaseSensitive))
            return true;
    return false;
}

void ReindexAttributes (const ICriteriaSetEditorEnvironment& environment, Tavi::Ref<NamedExpressionContainer> container,
                        const MirelEF::IAttributeNewIndexTable& newIndexTable)
{
    GetManager (environment);
    // Ownership counts only when all three conditions hold. With tracking on but a nonzero
    // GetPerUser, for example, every set is re-indexed without asking the environment. The
    // container must not be null.
    const bool ownershipMatters = environment.IsPlexaMode () && environment.IsOwnershipTracked () && container->GetPerUser () == 0;
    Tavi::ConstRef<PRJ::Project> project;
    environment.GetProject (project);
    const Property::PropertyQuery query = project != nullptr ? project->GetPropertyQuery () : Property::PropertyQuery ();
    for (Tavi::Ref<NamedExpression>& set : *container) {
        if (ownershipMatters && !environment.CanReindexCriteriaSet (set))
            continue;
        // Expressions of another kind have no criterion tree to re-index and are left as they are.
        if (set->IsCriterionExpression ())
            set->GetCriterionExpression ()->Reindex (newIndexTable, query);
    }
}

}  // namespace ContainerUtils

}  // namespace FindAndSelect
