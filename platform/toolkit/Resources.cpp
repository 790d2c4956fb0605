/*
 * Holds one alert text provider for the whole program; the setter returns the previous one so that
 * a caller can put it back.
 */
#include "toolkit/Resources.hpp"

namespace DG {

namespace {
IResourceTextProvider* textProvider = nullptr;
}

IResourceTextProvider::~IResourceTextProvider () = default;

IResourceTextProvider* SetResourceTextProvider (IResourceTextProvider* provider)
{
    IResourceTextProvider* previous = textProvider;
    textProvider = provider;
    return previous;
}

IResourceTextProvider* GetResourceTextProvider ()
{
    return textProvider;
}

}  // namespace DG
