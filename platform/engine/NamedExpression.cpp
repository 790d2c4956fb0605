/*
 * Keeps named criteria sets in the order they were added while still finding them by id. A
 * container tracks each set in three places that must agree: the ordered array, the index from id
 * to array position, and its id space. Add, Delete and ReceiveContainer bring all three up to date
 * before any observer is called. Delete only blanks the array slot, and Squeeze later closes the
 * gaps and renumbers the index. The XML functions carry just an object's id, not its name, user or
 * expression.
 */
#include "engine/NamedExpression.hpp"

#include "base/XMLChannel.hpp"

namespace FindAndSelect {

using Tavi::ClassInfo;
using Tavi::ClassVersion;
using Tavi::NoError;

const ClassInfo NamedExpression::classInfo ("NamedExpression", "{511F9C43-BE2F-4460-AFB1-378BAC97DE3E}", ClassVersion (1, 0));
const ClassInfo NamedExpressionContainer::classInfo ("NamedExpressionContainer", "{36F110D2-14A3-47E5-A472-5A1ED0A54801}",
                                                     ClassVersion (1, 0));

namespace {

const ClassInfo& GetObjectPartClassInfo ()
{
    // Built on the first call, so it does not depend on the order in which statics of other source
    // files are initialised.
    static const ClassInfo info ("ODBObject", "{5E0B3C51-6F0B-4D0A-9E55-2C2C7A0F1B60}", ClassVersion (1, 0));
    return info;
}

GSErrCode WriteObjectPart (Tavi::XMLOChannel& oc, const Id& id)
{
    Tavi::XMLTag tag (oc, GetObjectPartClassInfo ().GetName ());
    GSErrCode err = tag.GetStatus ();
    if (err == NoError)
        err = oc.WriteVersion (GetObjectPartClassInfo ());
    if (err == NoError)
        err = oc.Write ("Id", id.GetGuid ());
    // The tag is ended even after a failure; the earlier error is the one returned.
    const GSErrCode end = tag.End ();
    return err != NoError ? err : end;
}

GSErrCode ReadObjectPart (Tavi::XMLIChannel& ic, Id& id)
{
    Tavi::XMLITag tag (ic, GetObjectPartClassInfo ().GetName ());
    GSErrCode err = tag.GetStatus ();
    ClassVersion version;
    if (err == NoError)
        err = ic.ReadVersion (version);
    // Only the major number has to match: data with another minor number is still read.
    if (err == NoError && version.major != GetObjectPartClassInfo ().GetMainVersion ())
        err = Tavi::ErrVersion;
    Tavi::Guid guid;
    if (err == NoError)
        err = ic.Read ("Id", guid);
    const GSErrCode end = tag.End ();
    if (err == NoError)
        err = end;
    if (err == NoError)
        id = Id (guid);
    return err;
}

}  // namespace

// --- Id space

Id NamedExpressionIdSpace::GenerateId () const
{
    // The id is not reserved by this call; it counts as used only once an object is put under it.
    Id candidate = Id::Generate ();
    while (candidate.IsNull () || objects.Contains (candidate))
        candidate = Id::Generate ();
    return candidate;
}

void NamedExpressionIdSpace::Put (const Ref<NamedExpression>& expression)
{
    if (expression == nullptr)
        return;
    const Id& current = expression->GetId ();
    Ref<NamedExpression>* holder = objects.Find (current);
    // Putting the same object again under its id changes nothing, so it keeps that id.
    if (holder != nullptr && holder->Get () == expression.Get ())
        return;
    if (current.IsNull () || holder != nullptr)
        expression->SetId (GenerateId ());
    // The id is not in the space now: a fresh one never is, and the current one was not.
    objects.Add (expression->GetId (), expression);
}

Ref<NamedExpression> NamedExpressionIdSpace::Find (const Id& id) const
{
    const Ref<NamedExpression>* found = objects.Find (id);
    return found != nullptr ? *found : Ref<NamedExpression> ();
}

// --- NamedExpression

Tavi::Owner<NamedExpression> NamedExpression::Clone () const
{
    Tavi::Owner<NamedExpression> copy = Tavi::NewOwner<NamedExpression> (
        name, expression != nullptr ? MirelEF::CloneOwner (*expression) : nullptr, userId);
    // The constructor takes neither the id nor the flag, so both are copied by hand; a field added
    // to the class needs the same.
    copy->id = id;
    copy->clientCreated = clientCreated;
    return copy;
}

// Changes the object only: a space or container already holding it still has it under the old id.
void NamedExpression::ReIdentify (const NamedExpressionIdSpace* space)
{
    id = space != nullptr ? space->GenerateId () : Id::Generate ();
}

bool NamedExpression::IsUsableIn (MirelEF::CriteriaEnvironmentType type) const
{
    return expression != nullptr && expression->IsUsableIn (type);
}

GSErrCode NamedExpression::WriteObjectXML (Tavi::XMLOChannel& oc) const
{
    return WriteObjectPart (oc, id);
}

GSErrCode NamedExpression::ReadObjectXML (Tavi::XMLIChannel& ic)
{
    return ReadObjectPart (ic, id);
}

// --- Observer defaults

NamedExpressionContainerObserver::~NamedExpressionContainerObserver () = default;
void NamedExpressionContainerObserver::ExpressionAdded (const NamedExpression&, const Tavi::GenericAny&) {}
void NamedExpressionContainerObserver::ExpressionDeleted (const NamedExpression&, const Tavi::GenericAny&) {}
void NamedExpressionContainerObserver::ContainerReceived () {}
void NamedExpressionContainerObserver::ContainerSent () {}

// --- Container

NamedExpressionContainer::NamedExpressionContainer (Tavi::UInt32 perUser, const UniString& idSpaceName)
    : id (Id::Generate ()), perUser (perUser), idSpace (idSpaceName)
{
}

GSErrCode NamedExpressionContainer::Add (const Ref<NamedExpression>& expression, const Tavi::GenericAny& userData)
{
    if (expression == nullptr)
        return Tavi::ErrParam;
    // A null id gets past this check, because Put replaces null ids before anything is indexed.
    if (index.Contains (expression->GetId ()))
        return Tavi::Error;
    // Must precede the index entry: Put may change the id, and the index needs the final one.
    idSpace.Put (expression);
    index.Add (expression->GetId (), expressions.size ());
    expressions.Push (expression);
    observers.NotifyAll ([&] (NamedExpressionContainerObserver& o) { o.ExpressionAdded (*expression, userData); });
    return NoError;
}

// The set leaves a hole; holes are squeezed out once they are the majority or before the
// sets are iterated, so that deleting every set stays linear.
GSErrCode NamedExpressionContainer::Delete (const Id& expressionId, const Tavi::GenericAny& userData)
{
    const Tavi::USize* found = index.Find (expressionId);
    if (found == nullptr)
        return Tavi::Error;
    const Tavi::USize at = *found;
    // This reference keeps the set alive once its slot is cleared, for the observers and for a
    // caller who passed the set's own id by reference.
    const Ref<NamedExpression> removed = expressions[at];
    expressions[at].Clear ();
    ++holes;
    index.Delete (expressionId);
    // Holes at the end are dropped at once, which moves no other set. Deleting C from [A, null, C]
    // makes two holes, then removes both slots and leaves [A] with none.
    while (!expressions.IsEmpty () && expressions.GetLast () == nullptr) {
        expressions.DeleteLast ();
        --holes;
    }
    // With 40 slots the 20th hole triggers this; with 20 slots the minimum of 16 decides. A pass
    // over n slots thus follows at least n/2 deletions.
    if (holes >= 16 && holes * 2 >= expressions.size ())
        Squeeze ();
    idSpace.Remove (expressionId);
    observers.NotifyAll ([&] (NamedExpressionContainerObserver& o) { o.ExpressionDeleted (*removed, userData); });
    return NoError;
}

// Const so that the const iterators can call it; it invalidates earlier iterators when there are
// holes. In [A, null, C], A stays, C moves from 2 to 1 with its index entry, and the size becomes
// 2.
void NamedExpressionContainer::Squeeze () const
{
    if (holes == 0)
        return;
    Tavi::USize to = 0;
    for (Tavi::USize from = 0; from < expressions.size (); ++from) {
        if (expressions[from] == nullptr)
            continue;
        // The look-up is dereferenced unchecked, so a set's id must not change while the container
        // holds it.
        if (to != from) {
            expressions[to] = std::move (expressions[from]);
            *index.Find (expressions[to]->GetId ()) = to;
        }
        ++to;
    }
    expressions.resize (to);
    holes = 0;
}

void NamedExpressionContainer::Reserve (Tavi::USize more)
{
    expressions.reserve (expressions.size () + more);
    index.Reserve (index.GetSize () + more);
    // The space adds its own size, so it takes the extra count, not a total.
    idSpace.Reserve (more);
}

void NamedExpressionContainer::Clear ()
{
    // Ids are removed one by one, before the array is emptied, so other objects put into the space
    // through GetIdSpace stay there.
    for (const Ref<NamedExpression>& expression : expressions)
        if (expression != nullptr)
            idSpace.Remove (expression->GetId ());
    expressions.Clear ();
    index.Clear ();
    holes = 0;
}

bool NamedExpressionContainer::Contains (const UniString& name, const Id& ownerId, bool ignoreCase) const
{
    const Tavi::CaseSensitivity cs = ignoreCase ? Tavi::CaseSensitivity::CaseInsensitive : Tavi::CaseSensitivity::CaseSensitive;
    // Reads the array directly, stepping over holes, so unlike iteration this does not squeeze.
    for (const Ref<NamedExpression>& expression : expressions)
        if (expression != nullptr && expression->GetUserId () == ownerId && expression->GetName ().IsEqual (name, cs))
            return true;
    return false;
}

Ref<NamedExpression> NamedExpressionContainer::GetNamedExpression (const Id& expressionId) const
{
    const Tavi::USize* found = index.Find (expressionId);
    return found != nullptr ? expressions[*found] : Ref<NamedExpression> ();
}

void NamedExpressionContainer::ReceiveContainer (const NamedExpressionContainer& received)
{
    // Receiving itself must skip the copying, since Clear would empty the source; observers are
    // still told.
    if (&received != this) {
        Clear ();
        for (const Ref<NamedExpression>& expression : received) {
            Ref<NamedExpression> copy (expression->Clone ());
            // A copy keeps its source's id unless another object in this space has it; then Put
            // gives it a fresh one, so the index is filled afterwards.
            idSpace.Put (copy);
            index.Add (copy->GetId (), expressions.size ());
            expressions.Push (copy);
        }
    }
    observers.NotifyAll ([] (NamedExpressionContainerObserver& o) { o.ContainerReceived (); });
}

void NamedExpressionContainer::NotifyContainerSent ()
{
    observers.NotifyAll ([] (NamedExpressionContainerObserver& o) { o.ContainerSent (); });
}

GSErrCode NamedExpressionContainer::WriteObjectXML (Tavi::XMLOChannel& oc) const
{
    return WriteObjectPart (oc, id);
}

GSErrCode NamedExpressionContainer::ReadObjectXML (Tavi::XMLIChannel& ic)
{
    return ReadObjectPart (ic, id);
}

}  // namespace FindAndSelect
