/*
 * Passes alerts, help information and file dialogs to the modal responder of the event loop.
 * ShowAlert and FileDialog::Invoke paint pending items first, ask for the responder through
 * RequireModalResponder and return a result taken from its answer. The information dialog only
 * notifies a responder if there is one, and raises the UI revision either way.
 */
#include "toolkit/StandardDialogs.hpp"

#include "toolkit/Item.hpp"

namespace DG {

Int32 ShowAlert (ResModule module, Int32 alertId, const Tavi::UniString& parameter1, const Tavi::UniString& parameter2,
                 const Tavi::UniString& parameter3)
{
    AlertRequest request;
    request.module = module;
    request.alertId = alertId;
    request.parameters = { parameter1, parameter2, parameter3 };
    // Only empty parameters at the end are dropped, so the others keep their numbers: "A", "", "C"
    // stays three long, while "A", "", "" shrinks to one.
    while (!request.parameters.empty () && request.parameters.back ().IsEmpty ())
        request.parameters.pop_back ();
    // An installed provider takes precedence: the resource service is not asked, even when the
    // provider returns no text.
    if (const IResourceTextProvider* provider = GetResourceTextProvider ()) {
        request.text = provider->GetAlert (module, alertId);
    } else if (Tavi::ResourceService::GetInstance ().IsOpen (module)) {
        // A missing alert is reported by the service.
        if (const Tavi::AlertResource* alert = Tavi::ResourceService::GetInstance ().GetAlert (module, alertId, __FILE__, __LINE__))
            request.text = AlertText { alert->title, alert->message, alert->buttons };
    }
    EventLoop& loop = EventLoop::Get ();
    PaintPendingItems ();
    return loop.RequireModalResponder ("alert " + std::to_string (alertId)).AnswerAlert (request);
}

void ShowInformationDialogWithHelpLink (Int64 helpTextId, Int16 helpIndex, ResModule module, Int16 panelId, Int16 itemId)
{
    InformationRequest request { helpTextId, helpIndex, module, panelId, itemId };
    if (IModalResponder* responder = EventLoop::Get ().GetModalResponder ())
        responder->InformationShown (request);
    BumpUIRevision ();
}

FileTypeFilter FileTypeFilter::XML ()
{
    return FileTypeFilter { "XML files", { "xml" } };
}

bool FileTypeFilter::Accepts (const Tavi::UniString& path) const
{
    // The dot is part of the comparison, so "xml" accepts "plan.XML" but not "planxml". A filter
    // without extensions accepts every path.
    for (const Tavi::UniString& extension : extensions)
        if (path.EndsWith (Tavi::UniString (".") + extension, Tavi::CaseSensitivity::CaseInsensitive))
            return true;
    return extensions.empty ();
}

FileDialog::FileDialog (Type type) : type (type) {}

bool FileDialog::Invoke ()
{
    selected.clear ();
    PaintPendingItems ();
    IModalResponder& responder = EventLoop::Get ().RequireModalResponder ("file dialog \"" + title.ToUtf8 () + "\"");
    const bool ok = responder.AnswerFileDialog (*this);
    // The responder may have selected files before it declined, and those must not be left for the
    // caller to read.
    if (!ok)
        selected.clear ();
    return ok && !selected.empty ();
}

void FileDialog::SelectFile (const Tavi::UniString& path)
{
    if (!IsMultipleSelection ())
        selected.clear ();
    selected.push_back (path);
}

}  // namespace DG
