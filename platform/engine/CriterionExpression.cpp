/*
 * Owns one optional root criterion, passes evaluation, queries and reindexing down to it, and
 * supplies a fixed answer when there is no root. Copying clones the whole criterion, so two
 * expressions share no root. Both readers build the new root in a local owner, close the frame or
 * tag, and replace the member as the last step. The XML reader also updates the new criteria
 * before that swap, while the binary reader has no update services and stores them as read.
 */
#include "engine/CriterionExpression.hpp"

#include "base/MemoryChannel.hpp"
#include "base/XMLChannel.hpp"
#include "engine/EngineClasses.hpp"

namespace MirelEF {

using Tavi::ClassInfo;
using Tavi::ClassVersion;
using Tavi::NoError;
using Tavi::Owner;

const ClassInfo CriterionExpression::classInfo ("CriterionExpression", "{95D24B46-2900-4E66-82D1-39221EF6E8B6}",
                                                ClassVersion (1, 0));

// The root is cloned rather than shared, because evaluation may change what criteria keep between
// calls; a null root stays null.
CriterionExpression::CriterionExpression (const CriterionExpression& other)
    : Tavi::Object (other), root (other.root != nullptr ? CloneOwner (*other.root) : nullptr)
{
}

CriterionExpression& CriterionExpression::operator= (const CriterionExpression& other)
{
    // Self-assignment would clone the root for nothing. For another source, the clone is finished
    // before the old root is released.
    if (this != &other)
        root = other.root != nullptr ? CloneOwner (*other.root) : nullptr;
    return *this;
}

CriterionExpression::~CriterionExpression () = default;

bool CriterionExpression::Evaluate (const IElemDataGetter& elemData, const IEvaluationSettings& settings,
                                    EvaluationResults* results) const
{
    // A missing root gives false here, but true in the three queries below: an empty expression
    // matches no element, yet restricts no environment, version or edit mode.
    return root != nullptr && root->Evaluate (elemData, settings, results);
}

bool CriterionExpression::IsUsableIn (CriteriaEnvironmentType type) const
{
    return root == nullptr || root->IsUsableIn (type);
}

bool CriterionExpression::IsCompatibleWithVersion (UInt32 version) const
{
    return root == nullptr || root->IsCompatibleWithVersion (version);
}

bool CriterionExpression::IsSupportedSubElemEditMode (const Tavi::Guid& subElemEditMode) const
{
    return root == nullptr || root->IsSupportedSubElemEditMode (subElemEditMode);
}

void CriterionExpression::Reindex (const IAttributeNewIndexTable& table, const Property::PropertyQuery& propertyQuery)
{
    if (root != nullptr)
        root->Reindex (table, propertyQuery);
}

// The set is filled by the root, which adds to the one passed in; without a root the result is
// empty.
Tavi::HashSet<Tavi::Guid> CriterionExpression::CollectUsedAttrs () const
{
    Tavi::HashSet<Tavi::Guid> result;
    if (root != nullptr)
        root->CollectUsedAttrs (result);
    return result;
}

namespace {

// The root must be a composite; anything else is refused.
Owner<CompositeCriterion> ToComposite (Owner<ICriterion> criterion)
{
    // The type is tested while the parameter still owns the criterion, so a refused one is
    // destroyed on return. Ownership is released once the cast is known to succeed. A null
    // criterion also fails the test and gives null.
    if (dynamic_cast<CompositeCriterion*> (criterion.get ()) == nullptr)
        return nullptr;
    return Owner<CompositeCriterion> (static_cast<CompositeCriterion*> (criterion.release ()));
}

}  // namespace

GSErrCode CriterionExpression::WriteXML (Tavi::XMLOChannel& oc, const IXMLIOServices& ioServices) const
{
    Tavi::XMLTag tag (oc, classInfo.GetName ());
    GSErrCode err = tag.GetStatus ();
    if (err == NoError)
        err = oc.WriteVersion (classInfo);
    if (err == NoError)
        err = oc.Write ("HasCriterion", root != nullptr);
    if (err == NoError && root != nullptr)
        err = WriteCriterionXML (oc, *root, ioServices);
    // The tag is closed even after an error, and the earlier error wins over the result of
    // closing.
    const GSErrCode end = tag.End ();
    return err != NoError ? err : end;
}

GSErrCode CriterionExpression::ReadXML (Tavi::XMLIChannel& ic, const IXMLIOServices& ioServices,
                                        const IUpdateServices& updateServices)
{
    // Must come before the root is read, so that the engine classes are registered when
    // ReadCriterionXML runs.
    RegisterEngineClasses ();
    Tavi::XMLITag tag (ic, classInfo.GetName ());
    GSErrCode err = tag.GetStatus ();
    ClassVersion version;
    if (err == NoError)
        err = ic.ReadVersion (version);
    // Major versions must be equal, while the minor one is ignored: with class version 1.0, data
    // of version 1.3 is accepted and 2.0 gives ErrVersion.
    if (err == NoError && version.major != classInfo.GetMainVersion ())
        err = Tavi::ErrVersion;
    bool hasCriterion = false;
    if (err == NoError)
        err = ic.Read ("HasCriterion", hasCriterion);
    Owner<CompositeCriterion> newRoot;
    if (err == NoError && hasCriterion) {
        Owner<ICriterion> criterion;
        err = ReadCriterionXML (ic, ioServices, criterion);
        if (err == NoError) {
            newRoot = ToComposite (std::move (criterion));
            if (newRoot == nullptr)
                err = Tavi::Error;
        }
    }
    const GSErrCode end = tag.End ();
    if (err == NoError)
        err = end;
    if (err != NoError)
        return err;
    // Runs on the local root, after the last step that can return an error and before the
    // expression takes it over.
    if (newRoot != nullptr)
        newRoot->UpdateCriterion (updateServices);
    // When "HasCriterion" was false, newRoot is null here, so a successful read clears a root that
    // was set before.
    root = std::move (newRoot);
    return NoError;
}

GSErrCode CriterionExpression::Write (Tavi::MemoryOChannel& oc) const
{
    Tavi::OFrame frame (oc, classInfo);
    GSErrCode err = oc.Write (root != nullptr);
    if (err == NoError && root != nullptr)
        err = WriteCriterion (oc, *root);
    const GSErrCode end = frame.End ();
    return err != NoError ? err : end;
}

// Follows the same steps as ReadXML, with the frame given classInfo in place of the separate
// version check. The caller has to update the criteria itself if they depend on the tool registry
// or similar services.
GSErrCode CriterionExpression::Read (Tavi::MemoryIChannel& ic)
{
    RegisterEngineClasses ();
    Tavi::IFrame frame (ic, classInfo);
    if (frame.GetStatus () != NoError)
        return frame.GetStatus ();
    bool hasCriterion = false;
    GSErrCode err = ic.Read (hasCriterion);
    Owner<CompositeCriterion> newRoot;
    if (err == NoError && hasCriterion) {
        Owner<ICriterion> criterion;
        err = ReadCriterion (ic, criterion);
        if (err == NoError) {
            newRoot = ToComposite (std::move (criterion));
            if (newRoot == nullptr)
                err = Tavi::Error;
        }
    }
    const GSErrCode end = frame.End ();
    if (err == NoError)
        err = end;
    if (err == NoError)
        root = std::move (newRoot);
    return err;
}

}  // namespace MirelEF
