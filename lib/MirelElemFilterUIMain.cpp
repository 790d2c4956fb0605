#include "MirelElemFilterUIMain.hpp"

#include "CommonAttributes.hpp"

#include <string>

#include "base/Assertions.hpp"
#include "base/Resources.hpp"
#include "resources/EmbeddedResources.hpp"

namespace MirelElemFilterUI {

namespace {

// The resource service's diagnostics name this place for every string the library asks for.
constexpr const char* ResourceCallFile = "MirelElemFilterUIMain";
constexpr Tavi::Int32 ResourceCallLine = 59;

Tavi::ResModule libResModule = Tavi::NoResModule;

// Our stand-in for the loader mapping the module's image: the compiled-in resource files
// become the image of this module instance.
void RegisterModuleImage (Tavi::ModuleInstance moduleInstance)
{
    Tavi::ResourceService& service = Tavi::ResourceService::GetInstance ();
    for (std::size_t i = 0; i < Detail::EmbeddedResourceCount; ++i) {
        const Detail::EmbeddedResource& resource = Detail::EmbeddedResources[i];
        std::string error;
        if (service.RegisterModuleImage (moduleInstance, resource.language, std::string_view (resource.text, resource.size), &error) !=
            Tavi::NoError)
            DBBREAK_STR ("Resources of language " + std::string (resource.language) + " do not parse: " + error);
    }
}

}  // namespace

int Dummy ()
{
    return 1;
}

Tavi::Int64 GetLibResModule ()
{
    return libResModule;
}

Tavi::UniString GetResourceString (int stringListId, int index)
{
    return Tavi::ResourceService::GetInstance ().GetIndString (libResModule, stringListId, index, ResourceCallFile,
                                                               ResourceCallLine);
}

Tavi::Int32 ModuleLoadHook (Tavi::Int64 moduleInstance, Tavi::Int32 reason)
{
    Tavi::ResourceService& service = Tavi::ResourceService::GetInstance ();
    switch (reason) {
        case ModuleLoad:
            // A second load without unload would otherwise leak the first cache.
            if (libResModule > 0)
                service.ReleaseImageCache (libResModule);
            RegisterModuleImage (moduleInstance);
            libResModule = service.OpenImageCache (moduleInstance);
            // Stored IFC criteria are re-created by class GUID; a static library's own
            // initialisers may never run when nothing else of that unit is referenced.
            FindAndSelect::RegisterIFCClasses ();
            break;
        case ModuleUnload:
            if (libResModule > 0)
                service.ReleaseImageCache (libResModule);
            libResModule = Tavi::NoResModule;
            break;
        default:
            break;
    }
    return 1;
}

}  // namespace MirelElemFilterUI
