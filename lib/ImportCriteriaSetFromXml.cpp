/*
 * Turns criteria set XML, from a file or from a text, into a new named expression of the current
 * user. Both entry points only open a channel and hand it to Import, which does the work in a
 * fixed order: find the project, read, check, set owner and identity, choose a free name, and add
 * to the private container last. Failures travel back in the result as a code and a text.
 */
#include "ImportCriteriaSetFromXml.hpp"

#include "ContainerUtils.hpp"
#include "CriteriaSetEditorEnvironment.hpp"
#include "MirelElemFilterUIMain.hpp"
#include "NamedExpressionXMLIO.hpp"
#include "base/XMLChannel.hpp"
#include "engine/PropertyConditionUtils.hpp"
#include "project/Project.hpp"

namespace CriteriaSetEditor {

namespace {

using FindAndSelect::NamedExpression;
using FindAndSelect::NamedExpressionContainer;

constexpr int CustomEntryTextList = 5210;
constexpr int CustomEntryTextIndex = 1;

// The expression stays null here, and that is what makes IsOk false; the error code plays no part
// in it.
ImportCriteriaSetResult Failure (Tavi::Int32 code, std::string text)
{
    ImportCriteriaSetResult result;
    result.errorCode = code;
    result.errorText = std::move (text);
    return result;
}

ImportCriteriaSetResult Import (Tavi::XMLIChannel& ic, const ICriteriaSetEditorEnvironment& environment, const Tavi::Guid& subElemEditMode,
                                const Tavi::GenericAny& userData)
{
    Tavi::Ref<PRJ::Project> project;
    environment.GetProjectForModification (project);
    if (project == nullptr)
        return Failure (NamedExpressionXMLIO::RefusedCode, "there is no project to import into");
    const bool plexaMode = environment.IsPlexaMode ();
    const Tavi::Ref<NamedExpressionContainer> privateContainer = project->GetProjectData ().GetNamedExpressionContainer (false);
    // Outside this mode the shared container stays null, and isTaken then skips the lookup in it.
    const Tavi::Ref<NamedExpressionContainer> sharedContainer =
        plexaMode ? project->GetProjectData ().GetNamedExpressionContainer (true) : Tavi::Ref<NamedExpressionContainer> ();

    auto set = Tavi::NewRef<NamedExpression> ();
    std::string problem;
    if (const Tavi::Int32 err = NamedExpressionXMLIO::ReadXML (environment, *set, ic, &problem); err != Tavi::NoError)
        return Failure (err, problem);
    // Has to come before the two steps below, which both dereference the criterion expression.
    if (!set->IsCriterionExpression ())
        return Failure (NamedExpressionXMLIO::RefusedCode, "the criteria set holds no criteria");
    if (!MirelEF::CheckExpressionElemTypesInSubElemEditMode (*set->GetCriterionExpression (), subElemEditMode))
        return Failure (NamedExpressionXMLIO::RefusedCode,
                        "the criteria set uses element types that cannot be chosen while editing these sub-elements");

    ImportCriteriaSetResult result;
    // Missing references do not stop the import. They are kept in this result only, so a failing
    // Add further down, which returns a fresh one, does not report them.
    result.missingReferences = CheckCriteriaSetReferences (*set->GetCriterionExpression (), environment);

    // NOTE: the set always becomes the current user's, in a team project or not: with the
    // owner read from the file it would not be listed among the user's sets, and its name
    // would be compared with the wrong owner's.
    Tavi::Id owner;
    environment.GetCurrentUserId (owner);
    set->SetUserId (owner);
    set->SetClientCreated (true);
    set->ReIdentify (privateContainer != nullptr ? &privateContainer->GetIdSpace () : nullptr);

    const Tavi::UniString customEntryText = MirelElemFilterUI::GetResourceString (CustomEntryTextList, CustomEntryTextIndex);
    // A name can be taken in four ways: by a set of this owner, by a shared set, which is looked
    // up under the null owner, by the custom entry's text in any case, or by a default set. The
    // owner must be known by now.
    const auto isTaken = [&] (const Tavi::UniString& name) {
        return privateContainer->Contains (name, owner, true) || (sharedContainer != nullptr && sharedContainer->Contains (name, Tavi::NullId, true)) ||
               name.IsEqual (customEntryText, Tavi::CaseSensitivity::CaseInsensitive) ||
               FindAndSelect::ContainerUtils::IsDefaultExpression (environment, name);
    };
    const Tavi::UniString readName = set->GetName ();
    // The number is always put after the name as read, so suffixes do not pile up: with "Walls"
    // and "Walls (1)" taken, the result is "Walls (2)". A file that itself says "Walls (1)"
    // becomes "Walls (1) (1)" when that name is taken.
    Tavi::UniString name = readName;
    for (long n = 1; isTaken (name); ++n)
        name = readName + Tavi::UniString::Printf (" (%ld)", n);
    set->SetName (name);

    // The name is set before this call, so the container receives the set under its final name.
    if (const Tavi::Int32 err = privateContainer->Add (set, userData); err != Tavi::NoError)
        return Failure (err, "the criteria set cannot be added to the project (code " + std::to_string (err) + ")");
    result.namedExpression = set;
    return result;
}

}  // namespace

ImportCriteriaSetResult ImportCriteriaSetFromXml (const Tavi::IO::Location& file, const ICriteriaSetEditorEnvironment& environment,
                                                  Tavi::Guid subElemEditMode, const Tavi::GenericAny& userData)
{
    // Tested before the channel is built, so that a bad path is reported as such and not as a read
    // error.
    if (!file.IsLegal ())
        return Failure (NamedExpressionXMLIO::RefusedCode, "not a legal file location (an absolute path is needed): " + file.ToString ());
    Tavi::XMLIChannel ic (file);
    // The constructor cannot return a code, so the outcome of opening the file is asked for here,
    // before Import reads from the channel.
    if (ic.GetStatus () != Tavi::NoError)
        return Failure (ic.GetStatus (), ic.GetErrorText ());
    return Import (ic, environment, subElemEditMode, userData);
}

ImportCriteriaSetResult ImportCriteriaSetFromXmlText (std::string_view text, const ICriteriaSetEditorEnvironment& environment,
                                                      Tavi::Guid subElemEditMode, const Tavi::GenericAny& userData)
{
    Tavi::XMLIChannel ic;
    // Here the code comes straight from OpenText; content that is well-formed but no usable
    // criteria set is refused later, in Import.
    if (const Tavi::GSErrCode err = ic.OpenText (text); err != Tavi::NoError)
        return Failure (err, "the text is not well-formed XML: " + ic.GetErrorText ());
    return Import (ic, environment, subElemEditMode, userData);
}

}  // namespace CriteriaSetEditor
