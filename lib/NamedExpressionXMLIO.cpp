/*
 * Writes criteria sets and containers of them as XML elements and reads them back. Writers and
 * readers go through the same fields in the same order, so a change on one side needs its match on
 * the other. Each step stops at the first failure and returns that code; the readers also put a
 * sentence for the user into `problem`. Reading goes into local objects, and the caller's object
 * is assigned only once the closing tag was accepted. A container is read by running the single
 * set reader once per set, with one pair of services shared by them all.
 */
#include "NamedExpressionXMLIO.hpp"

#include <algorithm>

#include "CommonAttributes.hpp"
#include "CriteriaSetEditorEnvironment.hpp"
#include "OrvanUpdateServices.hpp"
#include "XMLIOServices.hpp"
#include "base/TextEscaping.hpp"
#include "engine/IdMap.hpp"
#include "engine/PropertyConditionUtils.hpp"

namespace NamedExpressionXMLIO {

namespace {

using Tavi::GSErrCode;
using Tavi::Int32;
using Tavi::NoError;

constexpr const char* NamedExpressionElement = "NamedExpression";
constexpr const char* ContainerElement = "NamedExpressionContainer";

// Hands back the code it was given, so a reader can record the reason and leave in one statement.
// A null `problem` drops the text but not the code.
Int32 Fail (std::string* problem, Int32 code, const std::string& text)
{
    if (problem != nullptr)
        *problem = text;
    return code;
}

std::string CodeText (Int32 code) { return " (code " + std::to_string (code) + ")"; }

// Control characters (C0, DEL and C1) would corrupt what lists and terminals show.
bool HasControlCharacter (const std::string& utf8)
{
    // Works on the bytes of the UTF-8 text. C0 characters and DEL are single bytes, while the C1
    // characters U+0080 to U+009F are encoded as C2 followed by 80 to 9F.
    for (std::size_t i = 0; i < utf8.size (); ++i) {
        const unsigned char c = static_cast<unsigned char> (utf8[i]);
        if (c < 0x20 || c == 0x7F)
            return true;
        // U+0085, for example, is C2 85 and is caught, while the no-break space C2 A0 passes. A C2
        // in last place has no byte after it to look at and is passed over.
        if (c == 0xC2 && i + 1 < utf8.size ()) {
            const unsigned char next = static_cast<unsigned char> (utf8[i + 1]);
            if (next >= 0x80 && next <= 0x9F)
                return true;
        }
    }
    return false;
}

// Whether nothing is left of the name once trimmed. An ASCII character other than white
// space ahead of any other byte, as nearly every name has, settles it without a trimmed copy.
bool IsBlank (const Tavi::UniString& name)
{
    for (const char c : name.ToUtf8 ()) {
        // A byte of 0x80 or more belongs to a character outside ASCII, which may itself be white
        // space, so the answer is left to Trimmed below.
        if (static_cast<unsigned char> (c) >= 0x80)
            break;
        // The name "  A" is settled here at its third byte. A name of two spaces runs through the
        // loop and is decided by Trimmed, as is an empty name, for which the loop has no turn.
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\v' && c != '\f')
            return false;
    }
    return name.Trimmed ().IsEmpty ();
}

// Empty when the name may be stored, otherwise why not.
std::string CheckName (const Tavi::UniString& name)
{
    if (IsBlank (name))
        return "the criteria set has no name";
    // A length of exactly MaxNameLength still passes; one more is refused.
    if (name.GetLength () > MaxNameLength)
        return "the criteria set's name is longer than " + std::to_string (MaxNameLength) + " bytes";
    if (HasControlCharacter (name.ToUtf8 ()))
        return "the criteria set's name holds control characters";
    return {};
}

}  // namespace

namespace Versioned {

// The tag and the version go out before the refusals below, so after a failure the channel holds
// part of an element and the output is not a usable set.
Int32 WriteXML (const ICriteriaSetEditorEnvironment& environment, const NamedExpression& namedExpression, Tavi::XMLOChannel& oc,
                Tavi::ClassVersion version)
{
    Tavi::XMLTag tag (oc, NamedExpressionElement);
    if (tag.GetStatus () != NoError)
        return tag.GetStatus ();
    GSErrCode err = oc.WriteVersion (version);
    if (err != NoError)
        return err;
    if (version.major != 1)
        return RefusedCode;
    // A set without criteria would be read back as a damaged file.
    const MirelEF::CriterionExpression* expression = namedExpression.GetCriterionExpression ();
    if (expression == nullptr)
        return RefusedCode;
    const FindAndSelect::XMLIOServices services (environment);
    // The order from here on is object part, name, owner, criteria. ReadSet asks for them in just
    // this order.
    if ((err = namedExpression.WriteObjectXML (oc)) != NoError)
        return err;
    if ((err = oc.Write ("Name", namedExpression.GetName ())) != NoError)
        return err;
    if ((err = oc.Write ("UserId", namedExpression.GetUserId ().ToString ())) != NoError)
        return err;
    if ((err = expression->WriteXML (oc, services)) != NoError)
        return err;
    // Ended explicitly, so that a failure to close the element becomes the result of the whole
    // write.
    return tag.End ();
}

Int32 WriteContainerXML (const ICriteriaSetEditorEnvironment& environment, const NamedExpressionContainer& container,
                         Tavi::XMLOChannel& oc, Tavi::ClassVersion version)
{
    Tavi::XMLTag tag (oc, ContainerElement);
    if (tag.GetStatus () != NoError)
        return tag.GetStatus ();
    GSErrCode err = oc.WriteVersion (version);
    if (err != NoError)
        return err;
    // NOTE: a version without a layout is refused rather than written as an empty success.
    if (version.major == 0 || version.major > 4)
        return RefusedCode;
    if ((err = container.WriteObjectXML (oc)) != NoError)
        return err;
    // The count stands ahead of the sets because ReadContainerXML uses it as the bound of its
    // loop. An empty container is written as a count of 0 with no set after it.
    if ((err = oc.Write ("Size", Tavi::UInt32 (container.GetSize ()))) != NoError)
        return err;
    // `version` belongs to the container element alone. Each set carries the current version of
    // its own class, whatever version was asked for the container.
    for (const Tavi::Ref<NamedExpression>& set : container)
        if ((err = WriteXML (environment, *set, oc, NamedExpression::classInfo.GetVersion ())) != NoError)
            return err;
    return tag.End ();
}

}  // namespace Versioned

Int32 WriteXML (const ICriteriaSetEditorEnvironment& environment, const NamedExpression& namedExpression, Tavi::XMLOChannel& oc)
{
    return Versioned::WriteXML (environment, namedExpression, oc, NamedExpression::classInfo.GetVersion ());
}

Int32 WriteContainerXML (const ICriteriaSetEditorEnvironment& environment, const NamedExpressionContainer& container, Tavi::XMLOChannel& oc)
{
    return Versioned::WriteContainerXML (environment, container, oc, NamedExpressionContainer::classInfo.GetVersion ());
}

namespace {

// What the criteria of the sets are read with; made once for all the sets of a container.
struct ReadServices {
    explicit ReadServices (const ICriteriaSetEditorEnvironment& environment) : io (environment), update (environment) {}

    const FindAndSelect::XMLIOServices io;
    const FindAndSelect::OrvanUpdateServices update;
};

// Reads one element: version, object part, name, owner, criteria, closing tag. The services come
// from outside so that a container with many sets makes them only once.
Int32 ReadSet (const ReadServices& readServices, NamedExpression& namedExpression, Tavi::XMLIChannel& ic, std::string* problem)
{
    Tavi::XMLITag tag (ic, NamedExpressionElement);
    Tavi::ClassVersion version;
    GSErrCode err = ic.ReadVersion (version);
    // Both cases return the code of the failed version read. The tag's status only decides the
    // wording: a wrong or absent element, or the right element without a version.
    if (err != NoError) {
        if (tag.GetStatus () != NoError)
            return Fail (problem, err, "no criteria set was found: a <NamedExpression> element was expected" + CodeText (err));
        return Fail (problem, err, "the criteria set has no format version" + CodeText (err));
    }
    if (version.major > NamedExpression::classInfo.GetMainVersion ())
        return Fail (problem, RefusedCode,
                     "the criteria set was written in a newer format (version " + std::to_string (version.major) +
                         "); this program reads version " + std::to_string (NamedExpression::classInfo.GetMainVersion ()));

    const FindAndSelect::XMLIOServices& services = readServices.io;
    const FindAndSelect::OrvanUpdateServices& updateServices = readServices.update;

    // Everything is read into a scratch object first, so a failure leaves the caller's as it was.
    NamedExpression scratch;
    if ((err = scratch.ReadObjectXML (ic)) != NoError)
        return Fail (problem, err, "the criteria set's identity (<ODBObject> with its Id) cannot be read" + CodeText (err));
    Tavi::UniString name;
    if ((err = ic.Read ("Name", name)) != NoError)
        return Fail (problem, err, "the criteria set has no <Name>" + CodeText (err));
    // The channel has read the name without an error here, so `err` is still NoError and the
    // refusal needs a code of its own.
    if (const std::string wrong = CheckName (name); !wrong.empty ())
        return Fail (problem, RefusedCode, wrong);
    // The view does not own its characters, so everything that needs the text is done before the
    // channel is read again.
    std::string_view userIdText;
    if ((err = ic.ReadText ("UserId", userIdText)) != NoError)
        return Fail (problem, err, "the criteria set has no <UserId>" + CodeText (err));
    // Text that is no GUID gives the null id, as Id's text constructor does.
    Tavi::Guid userGuid;
    // Reset on failure, so that nothing a failed parse may have left in the GUID gets into the id.
    if (!Tavi::Guid::TryParse (userIdText, userGuid))
        userGuid = Tavi::Guid ();
    const Tavi::Id userId (userGuid);
    // A null owner is accepted only when the file says so, by an empty text or by the text of the
    // null id. The text "abc" also ends up as a null id, but it is refused here instead of
    // silently dropping the owner.
    if (userId.IsNull () && !userIdText.empty () && userIdText != Tavi::NullId.ToString ())
        return Fail (problem, RefusedCode, "the owner of the criteria set is not an id: " + Tavi::QuotedPrefix (userIdText));

    // IFC criteria are created by class GUID; a caller may read before the module is loaded.
    static const bool ifcClassesRegistered = (FindAndSelect::RegisterIFCClasses (), true);
    (void) ifcClassesRegistered;
    auto expression = Tavi::NewOwner<MirelEF::CriterionExpression> ();
    if ((err = expression->ReadXML (ic, services, updateServices)) != NoError)
        return Fail (problem, err,
                     "the criteria of the set cannot be read: the file is damaged or was written by a newer program" + CodeText (err));
    // Runs while the expression still belongs to this function alone, so the caller's set never
    // holds it in the state before this call.
    MirelEF::ConvertOneCriterionExpressionOld2New (*expression, services.GetEDBProject (), MirelEF::ExpressionRefreshMode (0),
                                                   MirelEF::CriteriaEnvironmentType (0));
    // Checked before anything is handed over: a badly closed element must leave the caller's set
    // as it was.
    if ((err = tag.End ()) != NoError)
        return Fail (problem, err, "the criteria set's element is not closed properly" + CodeText (err));

    // No step from here on reports an error, so the four values change together. The name and the
    // criteria are moved, and the set owns the criteria afterwards.
    namedExpression.SetId (scratch.GetId ());
    namedExpression.SetName (std::move (name));
    namedExpression.SetUserId (userId);
    namedExpression.SetCriterionExpression (std::move (expression));
    return NoError;
}

}  // namespace

Int32 ReadXML (const ICriteriaSetEditorEnvironment& environment, NamedExpression& namedExpression, Tavi::XMLIChannel& ic,
               std::string* problem)
{
    const ReadServices services (environment);
    return ReadSet (services, namedExpression, ic, problem);
}

Int32 ReadContainerXML (const ICriteriaSetEditorEnvironment& environment, NamedExpressionContainer& container, Tavi::XMLIChannel& ic,
                        std::string* problem)
{
    Tavi::XMLITag tag (ic, ContainerElement);
    Tavi::ClassVersion version;
    GSErrCode err = ic.ReadVersion (version);
    if (err != NoError) {
        if (tag.GetStatus () != NoError)
            return Fail (problem, err, "no criteria set container was found: a <NamedExpressionContainer> element was expected" + CodeText (err));
        return Fail (problem, err, "the criteria set container has no format version" + CodeText (err));
    }
    // NOTE: a newer major version is refused rather than read as an empty success.
    if (version.major > 4)
        return Fail (problem, RefusedCode,
                     "the criteria set container was written in a newer format (version " + std::to_string (version.major) +
                         "); this program reads versions up to 4");

    // Serves only to take the id from the object part; the sets themselves are gathered in `sets`.
    NamedExpressionContainer scratch;
    if ((err = scratch.ReadObjectXML (ic)) != NoError)
        return Fail (problem, err, "the container's identity (<ODBObject> with its Id) cannot be read" + CodeText (err));
    Tavi::UInt32 size = 0;
    if ((err = ic.Read ("Size", size)) != NoError)
        return Fail (problem, err, "the container does not say how many sets it holds (<Size>)" + CodeText (err));

    // The count is not trusted for allocation: sets are read while the file holds them.
    Tavi::Array<Tavi::Ref<NamedExpression>> sets;
    // A count of 5 reserves 5 places. A count of four billion reserves 1024, and the array grows
    // only as sets really arrive.
    sets.reserve (std::min<Tavi::UInt32> (size, 1024));
    MirelEF::IdMap<bool> ids;   // of the sets read so far
    ids.Reserve (std::min<Tavi::UInt32> (size, 1024));
    // Takes the message of a single set, which is then put behind the number of that set, counted
    // from 1.
    std::string inner;
    const ReadServices services (environment);
    for (Tavi::UInt32 i = 0; i < size; ++i) {
        // Looks at the next element before reading it. With a count of 3 and two sets in the file,
        // this stops at i = 2 and reports that only 2 follow.
        if (ic.GetNextElementName () != NamedExpressionElement)
            return Fail (problem, Tavi::ErrNotFound,
                         "the container says it holds " + std::to_string (size) + " sets, but only " + std::to_string (i) + " follow");
        auto set = Tavi::NewRef<NamedExpression> ();
        if ((err = ReadSet (services, *set, ic, &inner)) != NoError)
            return Fail (problem, err, "set " + std::to_string (i + 1) + ": " + inner);
        // An id counts as taken when the caller's container holds it or when an earlier set of
        // this file had it. Add does the second test and records the id in the same call. Null ids
        // are exempt, so several sets without an id can stand side by side.
        if (!set->GetId ().IsNull () && (container.Contains (set->GetId ()) || !ids.Add (set->GetId (), true)))
            return Fail (problem, RefusedCode,
                         "set " + std::to_string (i + 1) + " (" + Tavi::QuotedPrefix (set->GetName ().ToUtf8 ()) + ") has the id of another set");
        sets.Push (std::move (set));
    }
    if ((err = tag.End ()) != NoError)
        return Fail (problem, err, "the container's element is not closed properly" + CodeText (err));

    // Until here the caller's container was only asked for ids. It now takes the id that was read.
    container.SetId (scratch.GetId ());
    container.Reserve (sets.size ());
    for (const Tavi::Ref<NamedExpression>& set : sets)
        if ((err = container.Add (set, Tavi::GenericAny ())) != NoError)
            return Fail (problem, err, "a set cannot be added to the container" + CodeText (err));
    return NoError;
}

}  // namespace NamedExpressionXMLIO
