// Reading and writing criteria set files.
#include "samplehost/CriteriaSetFile.hpp"
#include "base/TextEscaping.hpp"

#include "CommonAttributes.hpp"
#include "base/FileAccess.hpp"
#include "engine/IOServices.hpp"
#include "model/ToolRegistry.hpp"

#include <iterator>

namespace SampleHost {

using FindAndSelect::NamedExpression;

namespace {

// The registry is built on the first call and shared by all later reads, because a static local is
// initialised only once. The reference stays good until the program's statics are destroyed.
const MirelElem::ToolRegistry& UpdateRegistry ()
{
    static const Tavi::Owner<MirelElem::ToolRegistry> registry = MirelElem::ToolRegistry::CreateDefault ();
    return *registry;
}

}  // namespace

// Writes the parts in the order in which ReadNamedExpression reads them, so the two must change
// together. Once a step fails, err keeps the later ones from running, and the caller gets the code
// of that first failure.
Tavi::GSErrCode WriteNamedExpression (const NamedExpression& set, Tavi::XMLOChannel& oc)
{
    Tavi::XMLTag tag (oc, "NamedExpression");
    Tavi::GSErrCode err = oc.WriteVersion (NamedExpression::classInfo);
    if (err == Tavi::NoError)
        err = set.WriteObjectXML (oc);
    if (err == Tavi::NoError)
        err = oc.Write ("Name", set.GetName ());
    if (err == Tavi::NoError)
        err = oc.Write ("UserId", set.GetUserId ().ToString ());
    // A set without an expression gets no element for it; the reader looks at the next element
    // name before it tries to read one.
    if (err == Tavi::NoError && set.GetCriterionExpression () != nullptr)
        err = set.GetCriterionExpression ()->WriteXML (oc, MirelEF::PlainXMLIOServices ());
    // The tag is closed after a failure too, but the code from closing it counts only when
    // everything before went well.
    const Tavi::GSErrCode endErr = tag.End ();
    return err != Tavi::NoError ? err : endErr;
}

// Reads into set; the channel's error text says what went wrong.
Tavi::GSErrCode ReadNamedExpression (NamedExpression& set, Tavi::XMLIChannel& ic, std::string& problem)
{
    Tavi::XMLITag tag (ic, "NamedExpression");
    Tavi::ClassVersion version;
    Tavi::GSErrCode err = ic.ReadVersion (version);
    if (err != Tavi::NoError) {
        problem = "no class version";
        return err;
    }
    // Only the major number decides: a file with the same major and a higher minor version is
    // still read.
    if (version.major > NamedExpression::classInfo.GetVersion ().major) {
        problem = "class version " + std::to_string (version.major) + " is newer than this program reads";
        return Tavi::Error;
    }
    if ((err = set.ReadObjectXML (ic)) != Tavi::NoError) {
        problem = "its object part (ODBObject) cannot be read";
        return err;
    }
    Tavi::UniString name;
    if ((err = ic.Read ("Name", name)) != Tavi::NoError) {
        problem = "no <Name>";
        return err;
    }
    std::string userId;
    if ((err = ic.Read ("UserId", userId)) != Tavi::NoError) {
        problem = "no <UserId>";
        return err;
    }
    const Tavi::Id user (userId);
    // A null id is accepted when the text is empty or spells out the null id. Other text that
    // gives a null id is refused, so a damaged owner does not quietly turn the set into one
    // without an owner.
    if (user.IsNull () && !userId.empty () && userId != Tavi::NullId.ToString ()) {
        problem = "<UserId> is not an id: " + Tavi::QuotedPrefix (userId);
        return Tavi::ErrBadFormat;
    }
    set.SetName (name);
    set.SetUserId (user);
    // The expression is optional at this level: without the element the set is still read
    // successfully, and ReadCriteriaSetFromText does the refusing.
    if (ic.GetNextElementName () == "CriterionExpression") {
        // IFC criteria are re-created by class GUID; a reader used before the library's
        // module is loaded must still know them.
        FindAndSelect::RegisterIFCClasses ();
        auto expression = Tavi::NewOwner<MirelEF::CriterionExpression> ();
        if ((err = expression->ReadXML (ic, MirelEF::PlainXMLIOServices (), MirelEF::PlainUpdateServices (UpdateRegistry ()))) != Tavi::NoError) {
            problem = "its criterion expression cannot be read (code " + std::to_string (err) + ")";
            return err;
        }
        // The expression is handed over only after a complete read; a half-read one is dropped
        // with the local owner.
        set.SetCriterionExpression (std::move (expression));
    }
    return tag.End ();
}

// The result's set is assigned last, so each early return leaves it null and fills error instead.
CriteriaSetFileResult ReadCriteriaSetFromText (std::string_view text)
{
    CriteriaSetFileResult result;
    Tavi::XMLIChannel ic;
    if (ic.OpenText (text) != Tavi::NoError) {
        result.error = "malformed XML: " + ic.GetErrorText ();
        return result;
    }
    // Checked before reading, so that well-formed XML of another kind gets this message and not
    // one about a missing class version.
    if (ic.GetNextElementName () != "NamedExpression") {
        result.error = "the file holds no <NamedExpression>";
        return result;
    }
    auto set = Tavi::NewRef<NamedExpression> ();
    std::string problem;
    if (ReadNamedExpression (*set, ic, problem) != Tavi::NoError) {
        result.error = "the criteria set cannot be read: " + problem;
        return result;
    }
    if (!set->IsCriterionExpression ()) {
        result.error = "the criteria set holds no criterion expression";
        return result;
    }
    result.set = set;
    return result;
}

// Only errors from the text itself get the file's last name in front, as in "walls.xml: malformed
// XML: ..."; location and access errors are returned without that prefix.
CriteriaSetFileResult ReadCriteriaSetFromFile (const Tavi::IO::Location& file)
{
    if (!file.IsLegal ())
        return { nullptr, "not a legal file location (an absolute path is needed): " + file.ToString () };
    std::string text;
    const Tavi::IO::FileResult readResult = Tavi::IO::ReadWholeFile (file.ToString (), text);
    if (!readResult.IsOk ())
        return { nullptr, readResult.message };
    CriteriaSetFileResult result = ReadCriteriaSetFromText (text);
    if (!result.error.empty ())
        result.error = file.GetLastLocalName () + ": " + result.error;
    return result;
}

Tavi::GSErrCode WriteCriteriaSetToFile (const NamedExpression& set, const Tavi::IO::Location& file, std::string* errorText)
{
    if (!file.IsLegal ()) {
        if (errorText != nullptr)
            *errorText = file.ToString () + ": not a legal file location (an absolute path is needed)";
        return Tavi::ErrParam;
    }
    Tavi::XMLOChannel oc (file);
    const Tavi::GSErrCode err = WriteNamedExpression (set, oc);
    if (err != Tavi::NoError) {
        if (errorText != nullptr)
            *errorText = file.ToString () + ": the criteria set cannot be written";
        return err;
    }
    // The code from Flush is the result of the write. The error text is overwritten here on
    // success as well, so callers should judge by the returned code.
    const Tavi::GSErrCode result = oc.Flush ();
    if (errorText != nullptr)
        *errorText = oc.GetErrorText ();
    return result;
}

}  // namespace SampleHost
