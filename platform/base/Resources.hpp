#pragma once
// The host's resource service. A module's resources travel in its image (here: resource
// texts registered for the module instance by whoever loads the module); opening the
// image cache of an instance gives a handle > 0 through which strings are answered by
// (string list id, 1-based index), alerts by number, icons and dialogs by id.
//
// Asking for a resource that does not exist is a programming error: it is reported
// through the assertion facility with the caller's source location, and the answer is
// empty.
//
// Resource text format, one file per language:
//
//     # comment
//     [strings 2301]
//     154 = Element Type
//     157 = "  kept blanks  "        a text that starts and ends with a quote mark keeps
//                                    its outer blanks; \" \\ \n \t inside it
//     [alert 1910]
//     title = Store Criteria Set
//     message = "^1" is already used.  ^1 to ^3 are the alert's parameters
//     button = OK                    one line per button, first button first
//     [icon 24007]
//     name = info
//     size = 16
//     [dialog 5230]
//     title = Store Criteria Set     any keys; kept in order for the dialog's builder
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "Containers.hpp"
#include "Types.hpp"
#include "UniString.hpp"

namespace Tavi {

using ModuleInstance = Int64;   // identity of a loaded module, given by the module loader
using ResModule = Int64;        // handle of an open image cache; > 0 when valid
inline constexpr ResModule NoResModule = 0;

struct AlertResource {
    UniString title;
    UniString message;          // may contain ^1, ^2, ^3
    Array<UniString> buttons;   // first button first
};

struct IconResource {
    UniString name;
    Int32 size = 16;            // square, in pixels
};

struct DialogResource {
    Array<Pair<std::string, UniString>> entries;   // in file order

    // The first value of the key; empty when absent.
    UniString Get (std::string_view key) const;
};

// The resources of one language of a module.
class ResourceImage {
public:
    // Parses resource text. On failure returns ErrBadFormat, fills errorText with the line
    // and the reason, and leaves the image unchanged.
    GSErrCode Parse (std::string_view text, std::string* errorText = nullptr);

    const UniString* FindString (Int32 listId, Int32 index) const;
    const AlertResource* FindAlert (Int32 alertId) const;
    const IconResource* FindIcon (Int32 iconId) const;
    const DialogResource* FindDialog (Int32 dialogId) const;

    Array<Int32> GetStringListIds () const;
    // Indexes present in a list, ascending.
    Array<Int32> GetStringIndexes (Int32 listId) const;
    Array<Int32> GetAlertIds () const;
    Array<Int32> GetIconIds () const;

private:
    std::map<Int32, std::map<Int32, UniString>> strings;
    std::map<Int32, AlertResource> alerts;
    std::map<Int32, IconResource> icons;
    std::map<Int32, DialogResource> dialogs;
};

class ResourceService {
public:
    static ResourceService& GetInstance ();

    // The loader's part: the resource text of one language of a module instance.
    // ErrBadFormat (with errorText) when the text does not parse; nothing is registered then.
    GSErrCode RegisterModuleImage (ModuleInstance instance, const std::string& language, std::string_view text,
                                   std::string* errorText = nullptr);
    void UnregisterModuleImage (ModuleInstance instance);

    // Opens the image cache of a registered instance: a handle > 0; NoResModule when the
    // instance has no image.
    ResModule OpenImageCache (ModuleInstance instance);
    void ReleaseImageCache (ResModule module);
    bool IsOpen (ResModule module) const;

    // The language whose texts are answered ("en" by default); a module without that
    // language answers in English.
    void SetLanguage (const std::string& language) { currentLanguage = language; }
    const std::string& GetLanguage () const { return currentLanguage; }

    // The string at a 1-based index of a string list; missing ones are reported with the
    // given source location and give an empty string.
    UniString GetIndString (ResModule module, Int32 listId, Int32 index, const char* sourceFile, Int32 line) const;
    // Null when missing, reported as above.
    const AlertResource* GetAlert (ResModule module, Int32 alertId, const char* sourceFile, Int32 line) const;
    const IconResource* GetIcon (ResModule module, Int32 iconId, const char* sourceFile, Int32 line) const;
    const DialogResource* GetDialog (ResModule module, Int32 dialogId, const char* sourceFile, Int32 line) const;

    // The image answering for an open module in the current language; null when not open.
    const ResourceImage* GetImage (ResModule module) const;

private:
    struct Module {
        std::map<std::string, ResourceImage> languages;
    };
    const ResourceImage* Lookup (ResModule module, const char* sourceFile, Int32 line, const char* what) const;

    std::map<ModuleInstance, Module> images;
    std::map<ResModule, ModuleInstance> openCaches;
    ResModule nextHandle = 1;
    std::string currentLanguage = "en";
};

}  // namespace Tavi
