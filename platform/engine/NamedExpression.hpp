#pragma once
// Named expressions (stored criteria sets) and the containers a project keeps them in.
//
// A NamedExpression is an object of the object database: it has an id, lives in an id
// space, and owns its criterion expression. A NamedExpressionContainer keeps named
// expressions in the order they were added and tells its observers about every change.

#include "base/Containers.hpp"
#include "base/Events.hpp"
#include "base/Guid.hpp"
#include "base/Ref.hpp"
#include "base/UniString.hpp"
#include "engine/CriterionExpression.hpp"
#include "engine/IdMap.hpp"

namespace FindAndSelect {

using Tavi::GSErrCode;
using Tavi::Id;
using Tavi::Ref;
using Tavi::UniString;

class NamedExpression;

// Objects of the object database by id: the default sets live in one, each container has
// its own. Ids are unique within a space.
class NamedExpressionIdSpace {
public:
    explicit NamedExpressionIdSpace (const UniString& name = UniString ()) : name (name) {}

    const UniString& GetName () const { return name; }
    // A fresh id not used in this space.
    Id GenerateId () const;
    // Puts the object into the space; an object with the null id, or with an id another
    // object of the space already has, is given a fresh id first.
    void Put (const Ref<NamedExpression>& expression);
    bool Remove (const Id& id) { return objects.Delete (id); }
    bool Contains (const Id& id) const { return objects.Contains (id); }
    // Null when the space has no object with the id.
    Ref<NamedExpression> Find (const Id& id) const;
    Tavi::USize GetSize () const { return objects.GetSize (); }
    // Room for this many more objects without growing.
    void Reserve (Tavi::USize more) { objects.Reserve (objects.GetSize () + more); }

private:
    UniString name;
    MirelEF::IdMap<Ref<NamedExpression>> objects;
};

class NamedExpression {
public:
    static const Tavi::ClassInfo classInfo;

    NamedExpression () = default;
    NamedExpression (const UniString& name, Tavi::Owner<MirelEF::CriterionExpression> expression, const Id& userId = Tavi::NullId)
        : name (name), userId (userId), expression (std::move (expression)) {}
    NamedExpression (const NamedExpression&) = delete;
    NamedExpression& operator= (const NamedExpression&) = delete;

    // A deep copy with the same id, name, user id and flag.
    Tavi::Owner<NamedExpression> Clone () const;

    const Id& GetId () const { return id; }
    void SetId (const Id& newId) { id = newId; }
    // Gives the object a new identity: a fresh id, unique in the space when one is given.
    void ReIdentify (const NamedExpressionIdSpace* space);

    const UniString& GetName () const { return name; }
    void SetName (const UniString& newName) { name = newName; }
    void SetName (UniString&& newName) { name = std::move (newName); }
    // The owner's user id; the null id for sets that belong to nobody in particular.
    const Id& GetUserId () const { return userId; }
    void SetUserId (const Id& newUserId) { userId = newUserId; }
    // Whether this client created the set (rather than received it from the shared store).
    bool IsClientCreated () const { return clientCreated; }
    void SetClientCreated (bool created) { clientCreated = created; }

    bool IsCriterionExpression () const { return expression != nullptr; }
    // Null when the set holds no expression.
    const MirelEF::CriterionExpression* GetCriterionExpression () const { return expression.get (); }
    MirelEF::CriterionExpression* GetCriterionExpression () { return expression.get (); }
    void SetCriterionExpression (Tavi::Owner<MirelEF::CriterionExpression> newExpression) { expression = std::move (newExpression); }
    void SetCriterionExpression (MirelEF::CriterionExpression* newExpression) { expression.reset (newExpression); }

    // False without an expression.
    bool IsUsableIn (MirelEF::CriteriaEnvironmentType type) const;

    // The object-database part of the XML form: element "ODBObject" with the class version
    // and "Id". Reading changes the id only when everything was read.
    GSErrCode WriteObjectXML (Tavi::XMLOChannel& oc) const;
    GSErrCode ReadObjectXML (Tavi::XMLIChannel& ic);

private:
    Id id;
    UniString name;
    Id userId;
    bool clientCreated = false;
    Tavi::Owner<MirelEF::CriterionExpression> expression;
};

// Observer of a container; every operation has an empty default.
class NamedExpressionContainerObserver {
public:
    virtual ~NamedExpressionContainerObserver ();

    // After the set was added; userData is what the caller of Add passed.
    virtual void ExpressionAdded (const NamedExpression& expression, const Tavi::GenericAny& userData);
    // After the set was removed (it is still alive during the call).
    virtual void ExpressionDeleted (const NamedExpression& expression, const Tavi::GenericAny& userData);
    // The container's content was replaced by the shared store's.
    virtual void ContainerReceived ();
    // The container's content was sent to the shared store.
    virtual void ContainerSent ();
};

class NamedExpressionContainer {
public:
    static const Tavi::ClassInfo classInfo;

    using Iterator = Tavi::Array<Ref<NamedExpression>>::iterator;
    using ConstIterator = Tavi::Array<Ref<NamedExpression>>::const_iterator;

    // perUser not 0: the sets belong to users (new sets get the current user's id).
    explicit NamedExpressionContainer (Tavi::UInt32 perUser = 0, const UniString& idSpaceName = UniString ());
    NamedExpressionContainer (const NamedExpressionContainer&) = delete;
    NamedExpressionContainer& operator= (const NamedExpressionContainer&) = delete;

    // Adds the set and tells the observers (with userData). A set with the null id is
    // given one. Tavi::ErrParam for a null reference, Tavi::Error when a set with that id
    // is already in the container; nothing changes then.
    GSErrCode Add (const Ref<NamedExpression>& expression, const Tavi::GenericAny& userData = {});
    // Removes the set and tells the observers; Tavi::Error when there is none with the id.
    GSErrCode Delete (const Id& id, const Tavi::GenericAny& userData = {});
    // Removes everything without telling anyone (before a received content is set).
    void Clear ();

    // Whether a set with the name belongs to the owner id (compared exactly; the null id is
    // the owner of shared sets). ignoreCase compares the names with their case folded.
    bool Contains (const UniString& name, const Id& ownerId, bool ignoreCase) const;
    bool Contains (const Id& id) const { return index.Contains (id); }
    // Null when there is no set with the id.
    Ref<NamedExpression> GetNamedExpression (const Id& id) const;
    Tavi::USize GetSize () const { return expressions.size () - holes; }
    bool IsEmpty () const { return GetSize () == 0; }

    // NOTE: even the const forms squeeze out the holes of deleted sets first, so a
    // container is not to be iterated from two threads at once.
    Iterator begin ()
    {
        Squeeze ();
        return expressions.begin ();
    }
    Iterator end ()
    {
        Squeeze ();
        return expressions.end ();
    }
    ConstIterator begin () const
    {
        Squeeze ();
        return expressions.cbegin ();
    }
    ConstIterator end () const
    {
        Squeeze ();
        return expressions.cend ();
    }

    // Observers are told last attached first.
    void Attach (NamedExpressionContainerObserver& observer) { observers.Attach (observer); }
    void Detach (NamedExpressionContainerObserver& observer) { observers.Detach (observer); }

    Tavi::UInt32 GetPerUser () const { return perUser; }
    void SetPerUser (Tavi::UInt32 value) { perUser = value; }
    const NamedExpressionIdSpace& GetIdSpace () const { return idSpace; }
    NamedExpressionIdSpace& GetIdSpace () { return idSpace; }

    // Room for this many more sets without growing.
    void Reserve (Tavi::USize more);

    // Replaces the content with copies of the sets of the other container (the shared
    // store's state) and tells the observers ContainerReceived.
    void ReceiveContainer (const NamedExpressionContainer& received);
    // Tells the observers that the content was sent to the shared store.
    void NotifyContainerSent ();

    // The object-database part of the XML form (element "ODBObject": version, "Id").
    GSErrCode WriteObjectXML (Tavi::XMLOChannel& oc) const;
    GSErrCode ReadObjectXML (Tavi::XMLIChannel& ic);
    const Id& GetId () const { return id; }
    void SetId (const Id& newId) { id = newId; }

private:
    Id id;
    Tavi::UInt32 perUser;
    // Moves the sets over the holes left by deleted ones.
    void Squeeze () const;

    // In order of addition; null where a set was deleted and not yet squeezed out.
    mutable Tavi::Array<Ref<NamedExpression>> expressions;
    mutable MirelEF::IdMap<Tavi::USize> index;   // position in expressions
    mutable Tavi::USize holes = 0;
    NamedExpressionIdSpace idSpace;
    Tavi::EventSource<NamedExpressionContainerObserver> observers;
};

}  // namespace FindAndSelect
