#pragma once
// Texts of hotlinked modules as the host's reference manager composes them: a context that
// knows the project's stories (the floor name composer) and the module item text.
#include "base/Ref.hpp"
#include "base/UniString.hpp"
#include "project/Hotlinks.hpp"

namespace PRJ {

class Project;

class HotlinkTextContext {
public:
    // The context keeps a reference to the project; it must not outlive it.
    explicit HotlinkTextContext (const Project& project) : project (project) {}
    virtual ~HotlinkTextContext ();

    // "2. First Floor" for a story with a name, "2" without one; "?" for a floor the
    // project does not have (a module whose story was deleted).
    virtual Tavi::UniString ComposeFloorName (Tavi::Int16 floorIndex) const;

private:
    const Project& project;
};

}  // namespace PRJ

namespace SRM {

// The text a module list shows for a hotlink node: its name, for floor modules the story
// it is placed on, and, when asked and known, the story of the source it was taken from.
// Non-empty cache data is a note about the cached module, shown in brackets.
Tavi::UniString GetHotlinkNodeUIItemText (const Tavi::ConstRef<PRJ::HotlinkNode>& node, const PRJ::HotlinkCacheRawData& cacheData,
                                          bool withFloor, bool withReferenceFloor, const PRJ::HotlinkTextContext& floorNameComposer,
                                          const Tavi::UniString* suffix = nullptr);

}  // namespace SRM
