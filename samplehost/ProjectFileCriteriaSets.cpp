// Stored criteria sets in the project file. Each set is kept in the form of a criteria set
// file ("NamedExpression": class version, object part, "Name", "UserId", the criterion
// expression), wrapped in a <Set> that records the container and the client-created flag.
#include "NamedExpressionXMLIO.hpp"
#include "base/XMLChannel.hpp"
#include "base/TextEscaping.hpp"
#include "engine/NamedExpression.hpp"
#include "samplehost/SampleEnvironment.hpp"
#include "samplehost/ProjectFileSections.hpp"
#include "samplehost/ProjectFileWriting.hpp"

namespace SampleHost {

namespace {

using FindAndSelect::NamedExpression;
using FindAndSelect::NamedExpressionContainer;

// The library reads and writes stored sets through an editor environment; the project being
// read or written is lent to one for the duration, not owned by it.
Tavi::Ref<PRJ::Project> Lend (const PRJ::Project& project)
{
    // NOTE: the environment only reads the project while sets are read or written.
    return Tavi::Ref<PRJ::Project> (std::shared_ptr<PRJ::Project> (const_cast<PRJ::Project*> (&project), [] (PRJ::Project*) {}));
}

}  // namespace

namespace FileReading {

void ReadCriteriaSets (SectionContext& c, const Node& node)
{
    const FileReader& r = c.reader;
    r.CheckNode (node, {});
    const SampleEnvironment environment (Lend (c.project));
    for (const Node child : r.Children (node)) {
        if (child.GetName () != "Set")
            r.UnknownElement (child, node);
        r.CheckNode (child, { "container", "clientCreated" });
        const std::string_view container = r.Required (child, "container");
        if (container != "private" && container != "shared")
            r.Fail (child, "'container' must be private or shared: " + Tavi::QuotedPrefix (container));
        const Elements inner = r.Children (child);
        if (inner.GetSize () != 1 || inner.GetFirst ().GetName () != "NamedExpression")
            r.Fail (child, "a <Set> holds exactly one <NamedExpression>");
        // Read where it stands in the file's document, as the criteria set file it is.
        Tavi::XMLIChannel ic;
        if (ic.OpenElement (inner.GetFirst ()) != Tavi::NoError)
            r.Fail (inner.GetFirst (), "the criteria set cannot be parsed: " + ic.GetErrorText ());
        auto set = Tavi::NewRef<NamedExpression> ();
        std::string problem;
        if (NamedExpressionXMLIO::ReadXML (environment, *set, ic, &problem) != Tavi::NoError)
            r.Fail (inner.GetFirst (), "the criteria set cannot be read: " + problem);
        if (set->GetName ().Trimmed ().IsEmpty ())
            r.Fail (inner.GetFirst (), "a criteria set needs a name");
        if (set->GetId ().IsNull ())
            r.Fail (inner.GetFirst (), "a criteria set needs an id");
        set->SetClientCreated (r.Bool (child, "clientCreated", false));
        const Tavi::Ref<NamedExpressionContainer> target = c.project.GetProjectData ().GetNamedExpressionContainer (container == "shared");
        const Tavi::Ref<NamedExpressionContainer> other = c.project.GetProjectData ().GetNamedExpressionContainer (container != "shared");
        if (target->Contains (set->GetId ()) || other->Contains (set->GetId ()))
            r.Fail (inner.GetFirst (), "criteria set id " + set->GetId ().ToString () + " is used twice");
        if (target->Add (set) != Tavi::NoError)
            r.Fail (inner.GetFirst (), "the criteria set cannot be added");
    }
}

}  // namespace FileReading

namespace FileWriting {

void WriteCriteriaSets (const Node& root, const PRJ::Project& project)
{
    const Node node = root.AppendChild ("CriteriaSets");
    const SampleEnvironment environment (Lend (project));
    for (const bool shared : { false, true }) {
        for (const Tavi::Ref<NamedExpression>& set : *project.GetProjectData ().GetNamedExpressionContainer (shared)) {
            const Node child = node.AppendChild ("Set");
            child.SetAttribute ("container", shared ? "shared" : "private");
            if (set->IsClientCreated ())
                SetBool (child, "clientCreated", true);
            // The set in the form of a criteria set file, inside the <Set>. A file without one
            // of the sets would lose it silently; refuse to write instead.
            const Tavi::GSErrCode err = NamedExpressionXMLIO::WriteXML (environment, *set, child.GetChannel ());
            if (err != Tavi::NoError)
                throw Tavi::Exception ("criteria set " + Tavi::QuotedPrefix (set->GetName ().ToUtf8 ()) + " cannot be written", err);
        }
    }
}

}  // namespace FileWriting

}  // namespace SampleHost
