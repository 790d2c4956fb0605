/*
 * Turns a command's FILE.xml or --set NAME into a loaded criteria set. LoadCriteriaSet picks the
 * file reader or the search by name; both return either a set with an empty error or a null set
 * with a text for the caller to print, so callers test the set and not the text.
 */
#include "samplehost/commands/CriteriaSetSource.hpp"

#include "ContainerUtils.hpp"
#include "NamedExpressionXMLIO.hpp"
#include "samplehost/CommandLine.hpp"

namespace SampleHost {

LoadedCriteriaSet ReadCriteriaSetFile (const SampleEnvironment& environment, const std::string& file)
{
    const Tavi::IO::Location location = ToLocation (file);
    if (!location.IsLegal ())
        return { nullptr, file + ": not a legal file location" };
    Tavi::XMLIChannel ic (location);
    // The text of these two statuses is returned as it stands; other errors get the file name and
    // a note on the XML in front.
    if (ic.GetStatus () == Tavi::ErrNotFound || ic.GetStatus () == Tavi::ErrIO)
        return { nullptr, ic.GetErrorText () };
    if (ic.GetStatus () != Tavi::NoError)
        return { nullptr, file + ": not well-formed XML: " + ic.GetErrorText () };
    auto set = Tavi::NewRef<FindAndSelect::NamedExpression> ();
    std::string problem;
    if (NamedExpressionXMLIO::ReadXML (environment, *set, ic, &problem) != Tavi::NoError)
        return { nullptr, file + ": " + problem };
    return { set, {} };
}

LoadedCriteriaSet FindCriteriaSetByName (const SampleEnvironment& environment, const std::string& name)
{
    // Stored sets are searched first, so a stored set hides a default one of the same name.
    for (const Tavi::Ref<FindAndSelect::NamedExpression>& set : StoredSets (*environment.GetProjectRef ()))
        if (set->GetName ().ToUtf8 () == name)
            return { set, {} };
    for (const Tavi::Ref<FindAndSelect::NamedExpression>& set : FindAndSelect::ContainerUtils::GetDefaultExpressions (environment))
        if (set->GetName ().ToUtf8 () == name)
            return { set, {} };
    return { nullptr, "the project has no stored or default criteria set \"" + name + "\"" };
}

LoadedCriteriaSet LoadCriteriaSet (const SampleEnvironment& environment, const CriteriaSetSource& source)
{
    // Equal emptiness means both or neither were given. With "a.xml" and no name the test is false
    // == true, so loading goes on.
    if (source.file.empty () == source.setName.empty ())
        return { nullptr, "give either FILE.xml or --set NAME" };
    return source.file.empty () ? FindCriteriaSetByName (environment, source.setName) : ReadCriteriaSetFile (environment, source.file);
}

}  // namespace SampleHost
