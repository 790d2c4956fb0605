#pragma once
// What the toolkit needs of resource modules: a module handle, icons by id, and the texts
// of alerts. Alert texts come from an installed text provider, or else from the base
// library's resource service when the module is open there.
#include "base/Containers.hpp"
#include "base/Resources.hpp"
#include "base/UniString.hpp"
#include "toolkit/Geometry.hpp"

namespace DG {

// Handle of an open resource module (its image cache); 0 means none.
using ResModule = Tavi::ResModule;
inline constexpr ResModule NoResModule = Tavi::NoResModule;

class Icon {
public:
    constexpr Icon () = default;
    constexpr Icon (ResModule module, Int32 resourceId) : module (module), resourceId (resourceId) {}

    constexpr bool IsEmpty () const { return resourceId == 0; }
    constexpr ResModule GetResModule () const { return module; }
    constexpr Int32 GetResourceId () const { return resourceId; }
    constexpr bool operator== (const Icon&) const = default;

private:
    ResModule module = NoResModule;
    Int32 resourceId = 0;
};

inline constexpr Icon EmptyIcon {};

struct AlertText {
    Tavi::UniString title;
    Tavi::UniString message;      // may contain ^1, ^2, ^3 for the parameters
    Tavi::Array<Tavi::UniString> buttons;   // button 1 first
};

class IResourceTextProvider {
public:
    virtual ~IResourceTextProvider ();
    virtual Tavi::Optional<AlertText> GetAlert (ResModule module, Int32 alertId) const = 0;
};

// The provider in force (not owned); nullptr removes it. Returns the previous one.
IResourceTextProvider* SetResourceTextProvider (IResourceTextProvider* provider);
IResourceTextProvider* GetResourceTextProvider ();

}  // namespace DG
