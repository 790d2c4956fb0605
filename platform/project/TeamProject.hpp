#pragma once
// Team-project (Plexa) client state of a project: whether the project is shared, who the
// current user is and what that user may do, and the state of the shared criteria-set
// container.
#include "base/Containers.hpp"
#include "base/Guid.hpp"
#include "base/UniString.hpp"

namespace PRJ {

// The right that lets a user store criteria sets into the shared container.
constexpr Tavi::Int32 StoreSharedCriteriaSetPermission = 1023;

// The shared-project user's attributes: identity and granted permissions.
class PlexaUserAttributes {
public:
    PlexaUserAttributes () = default;
    PlexaUserAttributes (const Tavi::Id& userId, const Tavi::UniString& userName) : userId (userId), userName (userName) {}

    const Tavi::Id&        GetUserId () const { return userId; }
    const Tavi::UniString& GetUserName () const { return userName; }
    void                   SetUser (const Tavi::Id& id, const Tavi::UniString& name);

    bool HasPermission (Tavi::Int32 permission) const { return permissions.Contains (permission); }
    void GrantPermission (Tavi::Int32 permission) { permissions.Add (permission); }
    void RevokePermission (Tavi::Int32 permission) { permissions.Delete (permission); }
    const Tavi::HashSet<Tavi::Int32>& GetPermissions () const { return permissions; }

private:
    Tavi::Id                   userId;
    Tavi::UniString            userName;
    Tavi::HashSet<Tavi::Int32> permissions;
};

// State of the shared container as the team-project server reports it.
enum class PublicContainerState : Tavi::Int32 {
    NotShared = 0,      // the project is not a team project
    Free = 1,           // nobody has reserved the shared container
    ReservedByMe = 2,   // the current user may edit it
    ReservedByOther = 3 // someone else holds it
};

class TeamProjectState {
public:
    bool IsPlexaMode () const { return plexaMode; }
    void SetPlexaMode (bool value) { plexaMode = value; }

    bool IsOwnershipTracked () const { return ownershipTracked; }
    void SetOwnershipTracked (bool value) { ownershipTracked = value; }

    // The current user; outside a team project this is the local user.
    const PlexaUserAttributes& GetUserAttributes () const { return user; }
    PlexaUserAttributes&       GetUserAttributes () { return user; }
    const Tavi::Id&            GetCurrentUserId () const { return user.GetUserId (); }

    // Whether the shared container can be reached; asked with a flag that tells whether the
    // caller wants to modify it (then a reservation by someone else makes it unavailable).
    bool IsSharedContainerAvailable (bool forModification) const;
    void SetSharedContainerAvailable (bool value) { sharedContainerAvailable = value; }

    PublicContainerState GetPublicContainerState () const { return publicContainerState; }
    void                 SetPublicContainerState (PublicContainerState state) { publicContainerState = state; }

private:
    bool                 plexaMode = false;
    bool                 ownershipTracked = false;
    bool                 sharedContainerAvailable = true;
    PublicContainerState publicContainerState = PublicContainerState::NotShared;
    PlexaUserAttributes  user;
};

}  // namespace PRJ
