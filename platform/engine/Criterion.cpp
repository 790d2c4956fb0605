/*
 * Evaluates, copies, flattens and stores trees of criteria. A composite owns its children and
 * passes most calls down to them, while the free functions save a criterion or condition together
 * with its class GUID, so that reading can create the right class through the registry and then
 * let the object read its own fields. Nested composites therefore recurse through these functions,
 * and a per-thread depth counter limits that recursion. The composite and attributed part readers
 * collect into locals and hand them over only after the closing frame or tag has succeeded, so a
 * failed read leaves their target unchanged.
 */
#include "engine/Criterion.hpp"

#include <algorithm>

#include "base/ClassRegistry.hpp"
#include "base/MemoryChannel.hpp"
#include "base/XMLChannel.hpp"
#include "engine/AttributedCriterion.hpp"
#include "engine/EngineClasses.hpp"

namespace MirelEF {

using Tavi::ClassInfo;
using Tavi::ClassVersion;
using Tavi::Guid;
using Tavi::NoError;
using Tavi::Owner;

IAttributeNewIndexTable::~IAttributeNewIndexTable () = default;

// --- ICriterion defaults

ICriterion::~ICriterion () = default;

// The defaults here and below are permissive or do nothing: a criterion without special needs fits
// each version and environment, is stored, and reads no attributes. A class overrides only what it
// restricts or depends on.
bool ICriterion::IsCompatibleWithVersion (UInt32) const
{
    return true;
}

bool ICriterion::IsUsableIn (CriteriaEnvironmentType) const
{
    return true;
}

bool ICriterion::CanBeFirst () const
{
    return true;
}

bool ICriterion::IsSupportedSubElemEditMode (const Guid&) const
{
    return true;
}

void ICriterion::Reindex (const IAttributeNewIndexTable&, const Property::PropertyQuery&)
{
}

void ICriterion::CollectUsedAttrs (Tavi::HashSet<Guid>&) const
{
}

bool ICriterion::NeedToWrite () const
{
    return true;
}

void ICriterion::UpdateCriterion (const IUpdateServices&)
{
}

// A null GUID means no attribute is chosen, and it is kept out of the set so that callers do not
// look it up.
void IAttributedCriterion::CollectUsedAttrs (Tavi::HashSet<Guid>& attributeGuids) const
{
    if (!GetAttributeGuid ().IsNull ())
        attributeGuids.Add (GetAttributeGuid ());
}

// An attribute without a registered validator is usable everywhere; only a validator can refuse an
// environment.
bool IAttributedCriterion::IsUsableIn (CriteriaEnvironmentType type) const
{
    const IAttributeValidator* validator = AttributeRegistry::GetInstance ().SearchAttributeValidator (GetAttributeGuid ());
    return validator == nullptr || validator->IsValidIn (type);
}

// --- Dynamic objects

GSErrCode WriteCriterionXML (Tavi::XMLOChannel& oc, const ICriterion& criterion, const IXMLIOServices& services)
{
    // The GUID goes first because the reader must know the class before it can create the object
    // that reads the rest.
    const GSErrCode err = oc.Write ("ClassGuid", criterion.GetClassInfo ().GetGuid ());
    return err != NoError ? err : criterion.WriteXML (oc, services);
}

GSErrCode ReadCriterionXML (Tavi::XMLIChannel& ic, const IXMLIOServices& services, Owner<ICriterion>& result)
{
    // Registration has to come before the registry lookup below, otherwise the GUIDs of the
    // engine's own classes might not be found.
    RegisterEngineClasses ();
    Guid classGuid;
    GSErrCode err = ic.Read ("ClassGuid", classGuid);
    if (err != NoError)
        return err;
    Owner<ICriterion> criterion = Tavi::ClassRegistry::GetInstance ().CreateAs<ICriterion> (classGuid);
    if (criterion == nullptr)
        return Tavi::Error;
    err = criterion->ReadXML (ic, services);
    if (err != NoError)
        return err;
    // Reached only after ReadXML has succeeded, so a half-read criterion is not handed out and on
    // failure result stays as the caller passed it.
    result = std::move (criterion);
    return NoError;
}

GSErrCode WriteConditionXML (Tavi::XMLOChannel& oc, const ICondition& condition)
{
    const GSErrCode err = oc.Write ("ClassGuid", condition.GetClassInfo ().GetGuid ());
    return err != NoError ? err : condition.WriteXML (oc);
}

GSErrCode ReadConditionXML (Tavi::XMLIChannel& ic, Owner<ICondition>& result)
{
    // Same steps as ReadCriterionXML, but a condition reads itself without the services argument.
    RegisterEngineClasses ();
    Guid classGuid;
    GSErrCode err = ic.Read ("ClassGuid", classGuid);
    if (err != NoError)
        return err;
    Owner<ICondition> condition = Tavi::ClassRegistry::GetInstance ().CreateAs<ICondition> (classGuid);
    if (condition == nullptr)
        return Tavi::Error;
    err = condition->ReadXML (ic);
    if (err != NoError)
        return err;
    result = std::move (condition);
    return NoError;
}

namespace {

// Reads an object of whatever class the stream names, then accepts it only if it is a T. This is
// what stops a stored condition from being returned where a criterion is expected, and the
// reverse.
template <typename T>
GSErrCode ReadDynamicAs (Tavi::MemoryIChannel& ic, Owner<T>& result)
{
    RegisterEngineClasses ();
    Owner<Tavi::Object> object;
    // An unknown class comes back as Tavi::ErrVersion, its frame skipped.
    const GSErrCode err = Tavi::ReadDynamicObject (ic, object);
    if (err != NoError)
        return err;
    // The type is checked while object still owns the instance. Calling release before this test
    // would leak an object of the wrong class.
    if (dynamic_cast<T*> (object.get ()) == nullptr)
        return Tavi::Error;
    result.reset (static_cast<T*> (object.release ()));
    return NoError;
}

}  // namespace

GSErrCode WriteCriterion (Tavi::MemoryOChannel& oc, const ICriterion& criterion)
{
    return Tavi::WriteDynamicObject (oc, criterion);
}

GSErrCode ReadCriterion (Tavi::MemoryIChannel& ic, Owner<ICriterion>& result)
{
    return ReadDynamicAs (ic, result);
}

GSErrCode WriteCondition (Tavi::MemoryOChannel& oc, const ICondition& condition)
{
    return Tavi::WriteDynamicObject (oc, condition);
}

GSErrCode ReadCondition (Tavi::MemoryIChannel& ic, Owner<ICondition>& result)
{
    return ReadDynamicAs (ic, result);
}

// --- Attributed part

const ClassInfo& GetAttributedCriterionClassInfo ()
{
    // The attribute GUID is stored in a part with its own name and version, apart from those of
    // the concrete criterion around it. Being a local static, the info is built on first use and
    // does not depend on the order in which other statics are initialised.
    static const ClassInfo info ("AttributedCriterion", "{FC40AAC0-C814-4B8B-92D7-B90018A0A37E}", ClassVersion (1, 0));
    return info;
}

GSErrCode WriteAttributedCriterionPart (Tavi::MemoryOChannel& oc, const Guid& attributeGuid)
{
    Tavi::OFrame frame (oc, GetAttributedCriterionClassInfo ());
    const GSErrCode err = oc.Write (attributeGuid);
    // The frame is ended even when the write failed. The earlier error is the one returned, since
    // it is the cause.
    const GSErrCode end = frame.End ();
    return err != NoError ? err : end;
}

GSErrCode ReadAttributedCriterionPart (Tavi::MemoryIChannel& ic, Guid& attributeGuid)
{
    Tavi::IFrame frame (ic, GetAttributedCriterionClassInfo ());
    if (frame.GetStatus () != NoError)
        return frame.GetStatus ();
    // Read into a local so that attributeGuid changes only when both the value and the end of the
    // frame were good.
    Guid guid;
    const GSErrCode err = ic.Read (guid);
    const GSErrCode end = frame.End ();
    if (err != NoError)
        return err;
    if (end == NoError)
        attributeGuid = guid;
    return end;
}

GSErrCode WriteAttributedCriterionPartXML (Tavi::XMLOChannel& oc, const Guid& attributeGuid)
{
    // The tag name and the order of version and GUID must stay in step with
    // ReadAttributedCriterionPartXML. Each step runs only while err is NoError, so the first error
    // is kept.
    Tavi::XMLTag tag (oc, "AttributeCriterion");
    GSErrCode err = tag.GetStatus ();
    if (err == NoError)
        err = oc.WriteVersion (GetAttributedCriterionClassInfo ());
    if (err == NoError)
        err = oc.Write ("AttributeGuid", attributeGuid);
    const GSErrCode end = tag.End ();
    return err != NoError ? err : end;
}

GSErrCode ReadAttributedCriterionPartXML (Tavi::XMLIChannel& ic, Guid& attributeGuid)
{
    Tavi::XMLITag tag (ic, "AttributeCriterion");
    GSErrCode err = tag.GetStatus ();
    ClassVersion version;
    if (err == NoError)
        err = ic.ReadVersion (version);
    // Only the main version is compared, so a different minor version is still read.
    if (err == NoError && version.major != GetAttributedCriterionClassInfo ().GetMainVersion ())
        err = Tavi::ErrVersion;
    Guid guid;
    if (err == NoError)
        err = ic.Read ("AttributeGuid", guid);
    const GSErrCode end = tag.End ();
    if (err == NoError)
        err = end;
    if (err == NoError)
        attributeGuid = guid;
    return err;
}

// --- Composite

const ClassInfo CompositeCriterion::classInfo ("CompositeCriterion", "{63F4E926-B5B0-430C-9141-61563133EE05}",
                                               ClassVersion (1, 0));

CompositeCriterion::CompositeCriterion (Int32 operatorType)
{
    SetOperatorType (operatorType);
}

// Copies deeply: each child is cloned, so the two composites share no criteria and can be changed
// or destroyed separately.
CompositeCriterion::CompositeCriterion (const CompositeCriterion& other) : ICriterion (other), operatorType (other.operatorType)
{
    criteria.reserve (other.criteria.size ());
    for (const Owner<ICriterion>& criterion : other.criteria)
        criteria.Push (CloneOwner (*criterion));
}

CompositeCriterion& CompositeCriterion::operator= (const CompositeCriterion& other)
{
    if (this != &other) {
        // The clones are made in a separate object first. If cloning throws, this composite still
        // has its old operator and children.
        CompositeCriterion copy (other);
        operatorType = copy.operatorType;
        criteria = std::move (copy.criteria);
    }
    return *this;
}

CompositeCriterion::~CompositeCriterion () = default;

CompositeCriterion* CompositeCriterion::Clone () const
{
    return new CompositeCriterion (*this);
}

// The numbers happen to equal the enum values, but they are ranks: a higher one binds more
// tightly, and anything that is not an operator ranks lowest.
Int32 CompositeCriterion::GetOperatorPrecedence (Int32 type)
{
    switch (type) {
        case And: return 2;
        case Or:  return 1;
        default:  return 0;
    }
}

void CompositeCriterion::SetOperatorType (Int32 type)
{
    // Keeps the member at either Or or And, so NoOperator (0) becomes And. The readers are
    // stricter and refuse such a value instead of converting it.
    operatorType = type == Or ? Or : And;
}

void CompositeCriterion::AddCriterion (Owner<ICriterion> criterion)
{
    // Null is dropped here because the loops over criteria dereference each child without a check.
    // The copying and reading code likewise pushes only real objects.
    if (criterion != nullptr)
        criteria.Push (std::move (criterion));
}

Owner<ICriterion> CompositeCriterion::RemoveCriterion (Tavi::USize index)
{
    if (index >= criteria.GetSize ())
        return nullptr;
    // The move leaves an empty owner in the array, so the slot has to be deleted before returning
    // or later loops would meet a null child.
    Owner<ICriterion> removed = std::move (criteria[index]);
    criteria.Delete (index);
    return removed;
}

const ICriterion* CompositeCriterion::GetCriterion (Tavi::USize index) const
{
    return index < criteria.GetSize () ? criteria[index].get () : nullptr;
}

ICriterion* CompositeCriterion::GetCriterion (Tavi::USize index)
{
    return index < criteria.GetSize () ? criteria[index].get () : nullptr;
}

// The items hold plain pointers to criteria that this tree still owns, so the list is usable only
// while the tree is alive and its children are not removed or replaced.
Tavi::Array<SubTreeItem> CompositeCriterion::GetSubTreeItems () const
{
    Tavi::Array<SubTreeItem> items;
    AppendSubTreeItems (items, NoOperator);
    return items;
}

// Walks the tree depth first, passing down the operator that comes after each child. For A or (B
// and C) or D, the outer loop adds A with 1, the nested call adds B with 2 and C with the outer 1,
// and D ends with 0.
void CompositeCriterion::AppendSubTreeItems (Tavi::Array<SubTreeItem>& items, Int32 followingOperator) const
{
    // Marks where this composite's own leaves begin. If it adds none, the last item belongs to an
    // earlier sibling and must not be changed by the correction at the end.
    const Tavi::USize first = items.GetSize ();
    const Tavi::USize count = criteria.GetSize ();
    for (Tavi::USize i = 0; i < count; ++i) {
        // For A followed by an empty composite under or, A is first stored with 1 because another
        // child follows. That child adds no leaf, so the correction after the loop sets A to 0.
        const Int32 following = i + 1 < count ? operatorType : followingOperator;
        if (const auto* composite = dynamic_cast<const CompositeCriterion*> (criteria[i].get ()))
            composite->AppendSubTreeItems (items, following);
        else
            items.Push ({ criteria[i].get (), following });
    }
    // Empty composites at the end add no leaf, so the last leaf is followed by what follows us.
    if (items.GetSize () > first)
        items.back ().second = followingOperator;
}

// One child that cannot be stored in that version rules out the whole composite. The two checks
// below work the same way, and an empty composite passes all three.
bool CompositeCriterion::IsCompatibleWithVersion (UInt32 version) const
{
    for (const Owner<ICriterion>& criterion : criteria)
        if (!criterion->IsCompatibleWithVersion (version))
            return false;
    return true;
}

bool CompositeCriterion::IsUsableIn (CriteriaEnvironmentType type) const
{
    for (const Owner<ICriterion>& criterion : criteria)
        if (!criterion->IsUsableIn (type))
            return false;
    return true;
}

bool CompositeCriterion::IsSupportedSubElemEditMode (const Guid& subElemEditMode) const
{
    for (const Owner<ICriterion>& criterion : criteria)
        if (!criterion->IsSupportedSubElemEditMode (subElemEditMode))
            return false;
    return true;
}

// Stops at the first child that decides the outcome, so later children are not evaluated and add
// nothing to results. The order of the children can therefore affect what results contains, though
// not the combined answer of the same child values.
bool CompositeCriterion::Evaluate (const IElemDataGetter& elemData, const IEvaluationSettings& settings,
                                   EvaluationResults* results) const
{
    if (operatorType == Or) {
        for (const Owner<ICriterion>& criterion : criteria)
            if (criterion->Evaluate (elemData, settings, results))
                return true;
        return false;
    }
    for (const Owner<ICriterion>& criterion : criteria)
        if (!criterion->Evaluate (elemData, settings, results))
            return false;
    return true;
}

void CompositeCriterion::Reindex (const IAttributeNewIndexTable& table, const Property::PropertyQuery& propertyQuery)
{
    for (Owner<ICriterion>& criterion : criteria)
        criterion->Reindex (table, propertyQuery);
}

void CompositeCriterion::CollectUsedAttrs (Tavi::HashSet<Guid>& attributeGuids) const
{
    for (const Owner<ICriterion>& criterion : criteria)
        criterion->CollectUsedAttrs (attributeGuids);
}

void CompositeCriterion::UpdateCriterion (const IUpdateServices& services)
{
    for (Owner<ICriterion>& criterion : criteria)
        criterion->UpdateCriterion (services);
}

namespace {

// Nesting depth of the composite being read, to refuse hostile depths.
thread_local Int32 compositeReadDepth = 0;

// Counts one level for as long as a composite is being read. The destructor runs on each way out,
// including the refusal itself, so the counter returns to its former value. Copying is disabled
// because a copy would decrement without having incremented.
class ReadDepthGuard {
public:
    ReadDepthGuard () { ++compositeReadDepth; }
    ~ReadDepthGuard () { --compositeReadDepth; }
    ReadDepthGuard (const ReadDepthGuard&) = delete;
    ReadDepthGuard& operator= (const ReadDepthGuard&) = delete;
    // The guard has already counted the current composite, so with a limit of 128 the 128th nested
    // level is still read and the 129th is refused. The binary and XML readers share the counter,
    // while each thread has its own.
    bool IsTooDeep () const { return compositeReadDepth > CompositeCriterion::MaxReadDepth; }
};

// Children reserved ahead of reading them, at most.
constexpr UInt32 MaxReserve = 16;

bool IsValidOperatorType (Int32 type)
{
    return type == CompositeCriterion::Or || type == CompositeCriterion::And;
}

}  // namespace

GSErrCode CompositeCriterion::Write (Tavi::MemoryOChannel& oc) const
{
    Tavi::OFrame frame (oc, classInfo);
    // Must equal the number of children written below, since the reader takes exactly that many.
    // With three children of which one need not be written, 2 is stored. NeedToWrite is asked
    // again in the second loop and has to give the same answer both times.
    UInt32 count = 0;
    for (const Owner<ICriterion>& criterion : criteria)
        if (criterion->NeedToWrite ())
            ++count;
    GSErrCode err = oc.Write (operatorType);
    if (err == NoError)
        err = oc.Write (count);
    for (const Owner<ICriterion>& criterion : criteria) {
        if (err != NoError)
            break;
        if (criterion->NeedToWrite ())
            err = WriteCriterion (oc, *criterion);
    }
    const GSErrCode end = frame.End ();
    return err != NoError ? err : end;
}

GSErrCode CompositeCriterion::Read (Tavi::MemoryIChannel& ic)
{
    // Taken before the frame is opened, so a composite nested too deeply is refused without
    // reading its contents. Children come back here through ReadCriterion, which is how the
    // counter grows.
    ReadDepthGuard depth;
    if (depth.IsTooDeep ())
        return Tavi::ErrBadFormat;
    Tavi::IFrame frame (ic, classInfo);
    if (frame.GetStatus () != NoError)
        return frame.GetStatus ();
    Int32 type = 0;
    UInt32 count = 0;
    GSErrCode err = ic.Read (type);
    if (err == NoError)
        err = ic.Read (count);
    // The type is checked here because it is assigned directly to the member at the end, without
    // passing through SetOperatorType.
    if (err == NoError && !IsValidOperatorType (type))
        err = Tavi::ErrBadFormat;
    Tavi::Array<Owner<ICriterion>> children;
    // The count comes from the stream, so it only limits the loop and does not size the
    // allocation. A stored count of 1000000 reserves 16 slots, and the array grows further only as
    // children are really read.
    if (err == NoError)
        children.reserve (std::min<UInt32> (count, MaxReserve));
    // One failing child ends the loop and fails the whole composite. A child of an unknown class
    // does so too, because dropping it silently would change what the expression matches.
    for (UInt32 i = 0; i < count && err == NoError; ++i) {
        Owner<ICriterion> child;
        err = ReadCriterion (ic, child);
        if (err == NoError)
            children.Push (std::move (child));
    }
    const GSErrCode end = frame.End ();
    if (err == NoError)
        err = end;
    // The only place where the members change. Until here the old operator and children are
    // intact.
    if (err == NoError) {
        operatorType = type;
        criteria = std::move (children);
    }
    return err;
}

GSErrCode CompositeCriterion::WriteXML (Tavi::XMLOChannel& oc, const IXMLIOServices& services) const
{
    // The tag takes its name from classInfo and ReadXML opens it by the same name, so that name is
    // part of the stored format.
    Tavi::XMLTag tag (oc, classInfo.GetName ());
    GSErrCode err = tag.GetStatus ();
    // Counted with the same NeedToWrite filter as the loop below, because "Size" tells ReadXML how
    // many children to expect.
    UInt32 count = 0;
    for (const Owner<ICriterion>& criterion : criteria)
        if (criterion->NeedToWrite ())
            ++count;
    if (err == NoError)
        err = oc.WriteVersion (classInfo);
    if (err == NoError)
        err = oc.Write ("OperatorType", operatorType);
    if (err == NoError)
        err = oc.Write ("Size", count);
    for (const Owner<ICriterion>& criterion : criteria) {
        if (err != NoError)
            break;
        if (criterion->NeedToWrite ())
            err = WriteCriterionXML (oc, *criterion, services);
    }
    const GSErrCode end = tag.End ();
    return err != NoError ? err : end;
}

GSErrCode CompositeCriterion::ReadXML (Tavi::XMLIChannel& ic, const IXMLIOServices& services)
{
    // Guards the recursion that runs through ReadCriterionXML back into this method.
    ReadDepthGuard depth;
    if (depth.IsTooDeep ())
        return Tavi::ErrBadFormat;
    Tavi::XMLITag tag (ic, classInfo.GetName ());
    GSErrCode err = tag.GetStatus ();
    ClassVersion version;
    if (err == NoError)
        err = ic.ReadVersion (version);
    // Checked before the fields are read, since another main version may lay them out differently.
    if (err == NoError && version.major != classInfo.GetMainVersion ())
        err = Tavi::ErrVersion;
    Int32 type = 0;
    UInt32 count = 0;
    if (err == NoError)
        err = ic.Read ("OperatorType", type);
    if (err == NoError)
        err = ic.Read ("Size", count);
    if (err == NoError && !IsValidOperatorType (type))
        err = Tavi::ErrBadFormat;
    Tavi::Array<Owner<ICriterion>> children;
    // The count is not trusted for more than a small reserve.
    if (err == NoError)
        children.reserve (std::min<UInt32> (count, MaxReserve));
    for (UInt32 i = 0; i < count && err == NoError; ++i) {
        Owner<ICriterion> child;
        // Children have no index of their own in the document, so they must be read in the order
        // they were written.
        err = ReadCriterionXML (ic, services, child);
        if (err == NoError)
            children.Push (std::move (child));
    }
    const GSErrCode end = tag.End ();
    if (err == NoError)
        err = end;
    if (err == NoError) {
        operatorType = type;
        criteria = std::move (children);
    }
    return err;
}

// --- Concrete attributed criteria

const ClassInfo IntCriterion::classInfo ("IntCriterion", "{9C6DC30B-C6D2-4EC5-BAE6-A62F8D87F37D}", ClassVersion (1, 0));
const ClassInfo RealCriterion::classInfo ("RealCriterion", "{67F475CD-2ED4-4CF6-ADAA-A009076F0844}", ClassVersion (1, 0));
const ClassInfo StringCriterion::classInfo ("StringCriterion", "{FCF74CA4-B7DC-49D2-B76D-B4B5C62A2993}", ClassVersion (1, 0));
const ClassInfo RefCriterion::classInfo ("RefCriterion", "{81D2EE05-A34E-4FB6-9707-03FCD18C00E4}", ClassVersion (1, 0));

void IntCriterion::Reindex (const IAttributeNewIndexTable& table, const Property::PropertyQuery&)
{
    // Without a condition there is no index to renumber.
    if (condition == nullptr)
        return;
    // The attribute, not the criterion, carries out the renumbering on the condition. When the
    // GUID is not registered, or belongs to an attribute that is not an IntAttribute, the
    // condition stays as it is.
    if (const auto* attribute = AttributeRegistry::GetInstance ().SearchAttributeAs<IntAttribute> (attributeGuid))
        attribute->Reindex (*condition, table);
}

}  // namespace MirelEF
