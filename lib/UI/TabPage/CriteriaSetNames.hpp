#pragma once
// One home for what the criteria set part asks of stored sets by name and by id: the rules
// for a name the user types, the default sets, and where a set lives.
#include "base/Containers.hpp"
#include "base/Guid.hpp"
#include "base/Ref.hpp"
#include "base/UniString.hpp"
#include "engine/NamedExpression.hpp"

namespace CriteriaSetEditor {

class ICriteriaSetEditorEnvironment;

// Longest name a set may be given, in code points.
inline constexpr Tavi::USize MaxCriteriaSetNameLength = 255;

enum class CriteriaSetNameProblem { None, Empty, TooLong, ControlCharacter };

// The name as the user typed it, trimmed, judged by the rules every stored name follows.
CriteriaSetNameProblem CheckCriteriaSetName (const Tavi::UniString& trimmedName);

// Names of sets compare ignoring letter case, against the custom entry's text, the default
// sets and the stored sets alike.
bool IsSameCriteriaSetName (const Tavi::UniString& a, const Tavi::UniString& b);
bool IsCustomEntryName (const Tavi::UniString& name);

// The default sets, in the order the pop-up lists them.
Tavi::Array<Tavi::ConstRef<FindAndSelect::NamedExpression>> GetDefaultCriteriaSets (const ICriteriaSetEditorEnvironment& environment);
bool IsDefaultCriteriaSet (const ICriteriaSetEditorEnvironment& environment, const Tavi::Id& id);
bool IsDefaultCriteriaSetName (const ICriteriaSetEditorEnvironment& environment, const Tavi::UniString& name);
Tavi::ConstRef<FindAndSelect::NamedExpression> FindDefaultCriteriaSet (const ICriteriaSetEditorEnvironment& environment, const Tavi::Id& id);
Tavi::Id GetAllElementsCriteriaSetId (const ICriteriaSetEditorEnvironment& environment);

// The project's private (false) or shared (true) container; null without a project.
Tavi::ConstRef<FindAndSelect::NamedExpressionContainer> GetCriteriaSetContainer (const ICriteriaSetEditorEnvironment& environment, bool shared);
Tavi::Ref<FindAndSelect::NamedExpressionContainer> GetCriteriaSetContainerForModification (const ICriteriaSetEditorEnvironment& environment,
                                                                                          bool shared);
// Whether a set of the name belongs to the owner in the container, names compared as above.
bool ContainsCriteriaSetName (const FindAndSelect::NamedExpressionContainer& container, const Tavi::UniString& name, const Tavi::Id& owner);

}  // namespace CriteriaSetEditor
