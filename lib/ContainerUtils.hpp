#pragma once
// The built-in default criteria sets every criteria set pop-up offers, and utilities over
// the project's stored sets.
//
// The default sets are built once per process, on the first call of any function here,
// with that call's environment; nothing keeps the environment afterwards, so later calls
// may pass another one (or the first may be destroyed) without harm.
#include "base/Containers.hpp"
#include "base/Guid.hpp"
#include "base/Ref.hpp"
#include "base/UniString.hpp"
#include "engine/NamedExpression.hpp"

namespace MirelEF {
class IAttributeNewIndexTable;
}

namespace CriteriaSetEditor {
class ICriteriaSetEditorEnvironment;
}

namespace FindAndSelect::ContainerUtils {

using CriteriaSetEditor::ICriteriaSetEditorEnvironment;

// The id of the all-elements set, the same in every process: {CA1AA7D6-A715-4543-B138-A725A61AFF27}.
const Tavi::Id& GetAllElementExpressionId (const ICriteriaSetEditorEnvironment& environment);

// The six default sets in pop-up order: all elements, drawing elements, model elements,
// elements on visible and unlocked layers, walls, columns and zones with inverted height,
// stairs with invalid riser height.
const Tavi::HashSet<Tavi::Ref<NamedExpression>>& GetDefaultExpressions (const ICriteriaSetEditorEnvironment& environment);

// The default set with the id; a reference to nothing for any other id.
Tavi::ConstRef<NamedExpression> GetDefaultExpression (const ICriteriaSetEditorEnvironment& environment, const Tavi::Id& id);

bool IsDefaultExpression (const ICriteriaSetEditorEnvironment& environment, const Tavi::Id& id);
// Exact, case-sensitive comparison with the default sets' names.
bool IsDefaultExpression (const ICriteriaSetEditorEnvironment& environment, const Tavi::UniString& name);

// Makes the attribute references of the container's sets follow the host's renumbering.
// In a team project whose ownership is tracked, a container shared by everyone skips the
// sets the environment may not re-index.
void ReindexAttributes (const ICriteriaSetEditorEnvironment& environment, Tavi::Ref<NamedExpressionContainer> container,
                        const MirelEF::IAttributeNewIndexTable& newIndexTable);

}  // namespace FindAndSelect::ContainerUtils
