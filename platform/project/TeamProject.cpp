/*
 * Changes who the user is and decides whether the shared container can be used.
 */
#include "project/TeamProject.hpp"

namespace PRJ {

void PlexaUserAttributes::SetUser (const Tavi::Id& id, const Tavi::UniString& name)
{
    // Permissions granted earlier stay as they were.
    userId = id;
    userName = name;
}

bool TeamProjectState::IsSharedContainerAvailable (bool forModification) const
{
    if (!sharedContainerAvailable)
        return false;
    // Reading is still allowed while someone else holds the reservation.
    if (forModification && publicContainerState == PublicContainerState::ReservedByOther)
        return false;
    return true;
}

}  // namespace PRJ
