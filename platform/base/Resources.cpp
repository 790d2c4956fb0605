/*
 * Parses resource text into strings, alerts, icons and dialogs, and serves them by module handle
 * and id. A module's text is registered once per language; opening the module then gives a handle,
 * and a lookup goes from handle to module, to the current language's image, to the resource.
 * Registration must come before opening, and unregistering closes the module's handles. Lookups
 * return pointers into the stored images, except for strings, which are returned by value; what is
 * not found is reported with the caller's file and line.
 */
#include "Resources.hpp"

#include <charconv>

#include "Assertions.hpp"

namespace Tavi {

namespace {

std::string_view Trim (std::string_view s)
{
    // Lines are split at '\n' only, so the carriage return of a CRLF ending is removed here as a
    // blank.
    const auto isSpace = [] (char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty () && isSpace (s.front ()))
        s.remove_prefix (1);
    while (!s.empty () && isSpace (s.back ()))
        s.remove_suffix (1);
    return s;
}

bool ParseId (std::string_view text, Int32& value)
{
    text = Trim (text);
    Int32 v = 0;
    const auto [end, ec] = std::from_chars (text.data (), text.data () + text.size (), v);
    // The whole trimmed text must be a number in the range of Int32. A minus sign is accepted, so
    // callers that need positive ids test for that themselves; value is set only on success.
    if (text.empty () || ec != std::errc () || end != text.data () + text.size ())
        return false;
    value = v;
    return true;
}

// A value as written after "=": plain text trimmed, or a quoted text with escapes.
bool ParseValue (std::string_view text, std::string& value, std::string& error)
{
    text = Trim (text);
    // Quoted only when the text both starts and ends with a quote mark, so that a text such
    // as "^1" is in use. stays plain.
    if (text.size () < 2 || text.front () != '"' || text.back () != '"') {
        value.assign (text);
        return true;
    }
    value.clear ();
    // The bounds leave out the two outer quote marks. On an error value holds the part decoded so
    // far, and the caller must not use it.
    for (USize i = 1; i + 1 < text.size (); ++i) {
        const char c = text[i];
        if (c == '"') {
            error = "unescaped quote mark inside quotes (write \\\")";
            return false;
        }
        if (c != '\\') {
            value += c;
            continue;
        }
        // The last character is the closing quote and cannot serve as the escaped one. In "ab\"
        // the backslash is at index 3 of 5 characters, and 3 + 2 reaches the size, so the escape
        // has nothing to act on.
        if (i + 2 >= text.size ()) {
            error = "dangling escape";
            return false;
        }
        switch (text[++i]) {
            case 'n': value += '\n'; break;
            case 't': value += '\t'; break;
            case '"': value += '"'; break;
            case '\\': value += '\\'; break;
            default: error = "unknown escape"; return false;
        }
    }
    return true;
}

}  // namespace

UniString DialogResource::Get (std::string_view key) const
{
    // Parsing keeps repeated dialog keys, and the first one in the text wins here. A missing key
    // gives the same empty string as an empty value.
    for (const auto& [k, v] : entries)
        if (k == key)
            return v;
    return UniString ();
}

GSErrCode ResourceImage::Parse (std::string_view text, std::string* errorText)
{
    // Everything is collected in a local image and moved into this one at the very end, so a text
    // with an error leaves the present content unchanged.
    ResourceImage result;
    enum class Section { None, Strings, Alert, Icon, Dialog } section = Section::None;
    Int32 sectionId = 0;
    USize lineNumber = 0;
    std::string error;

    // Captures by reference, so the message carries the number of the line being read when it is
    // called.
    const auto fail = [&] (const std::string& reason) {
        if (errorText != nullptr)
            *errorText = "line " + std::to_string (lineNumber) + ": " + reason;
        return ErrBadFormat;
    };

    USize pos = 0;
    // The comparison includes the end so that a last line without '\n' is read. An empty text is
    // then one blank line and gives an empty image without error.
    while (pos <= text.size ()) {
        USize end = text.find ('\n', pos);
        if (end == std::string_view::npos)
            end = text.size ();
        const std::string_view line = Trim (text.substr (pos, end - pos));
        pos = end + 1;
        ++lineNumber;
        // A '#' starts a comment only at the beginning of a line; later in the line it belongs to
        // the value.
        if (line.empty () || line.front () == '#')
            continue;

        if (line.front () == '[') {
            // A line of just "[" fails here as well, so there are at least two characters when the
            // brackets are cut off below and the length cannot wrap around.
            if (line.back () != ']')
                return fail ("section header without ']'");
            const std::string_view header = Trim (line.substr (1, line.size () - 2));
            // Only a space separates kind and id: "[alert 12]" gives "alert" and 12, while a tab
            // between them counts as no id.
            const USize blank = header.find (' ');
            if (blank == std::string_view::npos)
                return fail ("section header without id");
            const std::string_view kind = header.substr (0, blank);
            if (!ParseId (header.substr (blank + 1), sectionId) || sectionId <= 0)
                return fail ("bad section id");
            if (kind == "strings") {
                section = Section::Strings;
                // Must be asked before the next line, where operator[] creates the list. Creating
                // it at once makes a section without any strings appear among the list ids.
                if (result.strings.count (sectionId) != 0)
                    return fail ("string list " + std::to_string (sectionId) + " given twice");
                result.strings[sectionId];
            } else if (kind == "alert") {
                section = Section::Alert;
                if (!result.alerts.emplace (sectionId, AlertResource {}).second)
                    return fail ("alert " + std::to_string (sectionId) + " given twice");
            } else if (kind == "icon") {
                section = Section::Icon;
                if (!result.icons.emplace (sectionId, IconResource {}).second)
                    return fail ("icon " + std::to_string (sectionId) + " given twice");
            } else if (kind == "dialog") {
                section = Section::Dialog;
                if (!result.dialogs.emplace (sectionId, DialogResource {}).second)
                    return fail ("dialog " + std::to_string (sectionId) + " given twice");
            } else {
                return fail ("unknown section kind '" + std::string (kind) + "'");
            }
            continue;
        }

        // The first '=' separates, so a value may contain more of them: "a = b=c" has key "a" and
        // value "b=c".
        const USize equals = line.find ('=');
        if (equals == std::string_view::npos)
            return fail ("expected 'key = value'");
        const std::string_view key = Trim (line.substr (0, equals));
        std::string value;
        if (!ParseValue (line.substr (equals + 1), value, error))
            return fail (error);

        switch (section) {
            case Section::None:
                return fail ("value outside a section");
            case Section::Strings: {
                Int32 index = 0;
                if (!ParseId (key, index) || index <= 0)
                    return fail ("string index must be a number from 1");
                // emplace keeps the existing string and reports the duplicate, where an assignment
                // would silently replace it.
                if (!result.strings[sectionId].emplace (index, UniString (value)).second)
                    return fail ("string " + std::to_string (sectionId) + "/" + std::to_string (index) + " given twice");
                break;
            }
            case Section::Alert: {
                AlertResource& alert = result.alerts[sectionId];
                // A repeated title or message replaces the earlier one, while each button line
                // adds a button, in the order of the text.
                if (key == "title")
                    alert.title = UniString (value);
                else if (key == "message")
                    alert.message = UniString (value);
                else if (key == "button")
                    alert.buttons.Push (UniString (value));
                else
                    return fail ("unknown alert key '" + std::string (key) + "'");
                break;
            }
            case Section::Icon: {
                IconResource& icon = result.icons[sectionId];
                if (key == "name") {
                    icon.name = UniString (value);
                } else if (key == "size") {
                    // Writes straight into the icon; a refused size does no harm, because the
                    // whole result is dropped on failure.
                    if (!ParseId (value, icon.size) || icon.size <= 0)
                        return fail ("bad icon size");
                } else {
                    return fail ("unknown icon key '" + std::string (key) + "'");
                }
                break;
            }
            case Section::Dialog:
                // Any key is accepted and repeats are kept; unlike alerts and icons, dialogs have
                // no fixed set of keys to check against.
                result.dialogs[sectionId].entries.Push (Pair<std::string, UniString> (std::string (key), UniString (value)));
                break;
        }
    }
    *this = std::move (result);
    if (errorText != nullptr)
        errorText->clear ();
    return NoError;
}

const UniString* ResourceImage::FindString (Int32 listId, Int32 index) const
{
    const auto list = strings.find (listId);
    if (list == strings.end ())
        return nullptr;
    // Uses find and not operator[], so asking for a missing string adds nothing. The pointer leads
    // into this image and is good only until the image is parsed again or destroyed.
    const auto it = list->second.find (index);
    return it == list->second.end () ? nullptr : &it->second;
}

const AlertResource* ResourceImage::FindAlert (Int32 alertId) const
{
    const auto it = alerts.find (alertId);
    return it == alerts.end () ? nullptr : &it->second;
}

const IconResource* ResourceImage::FindIcon (Int32 iconId) const
{
    const auto it = icons.find (iconId);
    return it == icons.end () ? nullptr : &it->second;
}

const DialogResource* ResourceImage::FindDialog (Int32 dialogId) const
{
    const auto it = dialogs.find (dialogId);
    return it == dialogs.end () ? nullptr : &it->second;
}

Array<Int32> ResourceImage::GetStringListIds () const
{
    Array<Int32> ids;
    for (const auto& entry : strings)
        ids.Push (entry.first);
    return ids;
}

Array<Int32> ResourceImage::GetStringIndexes (Int32 listId) const
{
    Array<Int32> indexes;
    const auto list = strings.find (listId);
    // An unknown list gives an empty array, the same as a list without strings.
    if (list != strings.end ())
        for (const auto& entry : list->second)
            indexes.Push (entry.first);
    return indexes;
}

Array<Int32> ResourceImage::GetAlertIds () const
{
    Array<Int32> ids;
    for (const auto& entry : alerts)
        ids.Push (entry.first);
    return ids;
}

Array<Int32> ResourceImage::GetIconIds () const
{
    Array<Int32> ids;
    for (const auto& entry : icons)
        ids.Push (entry.first);
    return ids;
}

// ---- service ---------------------------------------------------------------------------

ResourceService& ResourceService::GetInstance ()
{
    static ResourceService instance;
    return instance;
}

GSErrCode ResourceService::RegisterModuleImage (ModuleInstance instance, const std::string& language, std::string_view text,
                                                std::string* errorText)
{
    // Parsed before the registry is touched, so a faulty text leaves an image registered earlier
    // for this module and language in use.
    ResourceImage image;
    const GSErrCode err = image.Parse (text, errorText);
    if (err != NoError)
        return err;
    // Replaces an image of the same language, which ends the life of pointers obtained from it.
    // Open handles stay usable, since they hold the module and not the image.
    images[instance].languages[language] = std::move (image);
    return NoError;
}

void ResourceService::UnregisterModuleImage (ModuleInstance instance)
{
    images.erase (instance);
    // Handles of the module go with its images, so IsOpen turns false for them. erase returns the
    // next entry, hence no increment in that branch.
    for (auto it = openCaches.begin (); it != openCaches.end ();) {
        if (it->second == instance)
            it = openCaches.erase (it);
        else
            ++it;
    }
}

ResModule ResourceService::OpenImageCache (ModuleInstance instance)
{
    if (images.count (instance) == 0)
        return NoResModule;
    // Each call gives a new handle, even for a module already open, so every opening is released
    // on its own.
    const ResModule handle = nextHandle++;
    openCaches.emplace (handle, instance);
    return handle;
}

void ResourceService::ReleaseImageCache (ResModule module)
{
    // Ends only this handle; the images stay registered and the module can be opened again.
    openCaches.erase (module);
}

bool ResourceService::IsOpen (ResModule module) const
{
    return openCaches.count (module) != 0;
}

const ResourceImage* ResourceService::GetImage (ResModule module) const
{
    const auto cache = openCaches.find (module);
    if (cache == openCaches.end ())
        return nullptr;
    const auto image = images.find (cache->second);
    if (image == images.end ())
        return nullptr;
    const auto& languages = image->second.languages;
    auto it = languages.find (currentLanguage);
    // English stands in for a language as a whole: when the current language has an image, a
    // string missing from it is not searched for in the English one.
    if (it == languages.end ())
        it = languages.find ("en");
    return it == languages.end () ? nullptr : &it->second;
}

const ResourceImage* ResourceService::Lookup (ResModule module, const char* sourceFile, Int32 line, const char* what) const
{
    const ResourceImage* image = GetImage (module);
    if (image == nullptr)
        ReportAssertion (sourceFile, "Tavi::ResourceService::Lookup", line,
                         std::string (what) + " asked of resource module " + std::to_string (module) + ", which is not open");
    return image;
}

UniString ResourceService::GetIndString (ResModule module, Int32 listId, Int32 index, const char* sourceFile, Int32 line) const
{
    const ResourceImage* image = Lookup (module, sourceFile, line, "String");
    // Lookup has already reported this case, so the empty string is returned without a second
    // report.
    if (image == nullptr)
        return UniString ();
    const UniString* text = image->FindString (listId, index);
    if (text == nullptr) {
        ReportAssertion (sourceFile, "Tavi::ResourceService::GetIndString", line,
                         "Missing resource string " + std::to_string (listId) + "/" + std::to_string (index));
        return UniString ();
    }
    return *text;
}

namespace {

// A resource of an open module by id; a missing one is reported with the caller's location.
template <typename Resource>
const Resource* FindReported (const ResourceImage* image, const Resource* (ResourceImage::*find) (Int32) const, Int32 id,
                              const char* sourceFile, Int32 line, const char* function, const char* what)
{
    // A null image was reported by Lookup while the caller's arguments were evaluated.
    if (image == nullptr)
        return nullptr;
    // The member pointer selects the map to search and also fixes the Resource type, so one body
    // serves alerts, icons and dialogs.
    const Resource* resource = (image->*find) (id);
    if (resource == nullptr)
        ReportAssertion (sourceFile, function, line, std::string ("Missing ") + what + " " + std::to_string (id));
    return resource;
}

}  // namespace

const AlertResource* ResourceService::GetAlert (ResModule module, Int32 alertId, const char* sourceFile, Int32 line) const
{
    return FindReported (Lookup (module, sourceFile, line, "Alert"), &ResourceImage::FindAlert, alertId, sourceFile, line,
                         "Tavi::ResourceService::GetAlert", "alert");
}

const IconResource* ResourceService::GetIcon (ResModule module, Int32 iconId, const char* sourceFile, Int32 line) const
{
    return FindReported (Lookup (module, sourceFile, line, "Icon"), &ResourceImage::FindIcon, iconId, sourceFile, line,
                         "Tavi::ResourceService::GetIcon", "icon");
}

const DialogResource* ResourceService::GetDialog (ResModule module, Int32 dialogId, const char* sourceFile, Int32 line) const
{
    return FindReported (Lookup (module, sourceFile, line, "Dialog"), &ResourceImage::FindDialog, dialogId, sourceFile, line,
                         "Tavi::ResourceService::GetDialog", "dialog");
}

}  // namespace Tavi
