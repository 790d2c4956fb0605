/*
 * Implements criteria that test an element's type: against a chosen tool, against the drawing or
 * model trait, or, for one part of an element, against a tool together with a condition on an
 * attribute. The shared Evaluate fetches the element, asks the derived class's IsOfType and
 * applies the operator. Tools are stored by class GUID, variation and creator, and UpdateCriterion
 * later rebuilds them from the tool registry. The sub-element criterion writes and reads its
 * fields by hand, in matching order, because its condition is a separate object.
 */
#include "engine/ElemTypeCriteria.hpp"

#include <type_traits>

#include "engine/ElemClassification.hpp"
#include "engine/IOServices.hpp"

namespace MirelEF {

using MirelElem::ElemType;
using Tavi::ClassInfo;
using Tavi::ClassVersion;
using Tavi::Guid;
using Tavi::NoError;

const ClassInfo ElemTypeCriterion::classInfo ("ElemTypeCriterion", "{2DEB09C6-1200-4144-91D9-56E2BF8639B7}", ClassVersion (1, 0));
const ClassInfo DrawingElementCriterion::classInfo ("DrawingElementCriterion", "{207B8B12-9A24-4617-8154-AAAFDEBFDFC7}",
                                                    ClassVersion (1, 0));
const ClassInfo ModelElementCriterion::classInfo ("ModelElementCriterion", "{9C714E30-82A4-4C43-A3DC-5C0888EAAE5F}",
                                                  ClassVersion (1, 0));
const ClassInfo SubElemTypeCriterion::classInfo ("SubElemTypeCriterion", "{4E420D01-9568-413D-90BF-253ABE8EB5BA}",
                                                 ClassVersion (1, 0));

// --- CritToolType

CritToolType CreateCritToolTypeByElemType (const MirelElem::IToolRegistry& registry, const ElemType& elemType)
{
    // An invalid type gives a default tool without asking the registry.
    if (!elemType.IsValid ())
        return CritToolType ();
    const MirelElem::ToolType toolType = registry.CreateToolTypeByElemType (elemType);
    return CritToolType (elemType, toolType.GetUniqueId ());
}

namespace {

// The tool's three fields: read into locals, so a half-read tool is never kept.
template <typename Self, typename IO>
void ToolFields (Self& tool, IO& io)
{
    // The constness of Self picks the direction: a const tool is written, a non-const one is read.
    // Keeping both in one function keeps names and order alike, which the binary form depends on.
    if constexpr (std::is_const_v<Self>) {
        io ("ToolClassGuid", tool.GetElemType ().GetClassGuid ());
        io ("ToolVariation", tool.GetElemType ().GetVariation ());
        io ("CreatorUnID", tool.GetCreatorUnID ());
    } else {
        Guid classGuid;
        UInt32 variation = 0;
        Guid creator;
        io ("ToolClassGuid", classGuid);
        io ("ToolVariation", variation);
        io ("CreatorUnID", creator);
        // A null class GUID stands for an empty tool, and the variation and creator read with it
        // are dropped.
        tool = classGuid.IsNull () ? CritToolType () : CritToolType (ElemType (classGuid, variation), creator);
    }
}

}  // namespace

// --- Common part

bool ElemTypeCriterionBase::Evaluate (const IElemDataGetter& elemData, const IEvaluationSettings& settings,
                                      EvaluationResults*) const
{
    // Without an element the answer is false for both operators, so IsNot does not match a missing
    // element.
    const EDB::GeneralElem* elem = elemData.GetElem ();
    if (elem == nullptr)
        return false;
    switch (op) {
        case Is:    return IsOfType (elem->GetElemType (), settings);
        case IsNot: return !IsOfType (elem->GetElemType (), settings);
        // An operator other than Is and IsNot matches nothing, instead of being treated as one of
        // them.
        default:    return false;
    }
}

// --- ElemTypeCriterion

template <typename Self, typename IO>
void ElemTypeCriterion::Fields (Self& self, IO& io)
{
    // The base fields come before the tool, in writing and reading alike; changing the order would
    // change the stored form.
    BaseFields (self, io);
    ToolFields (self.tool, io);
}

bool ElemTypeCriterion::IsOfType (const ElemType& elemType, const IEvaluationSettings&) const
{
    return tool.Covers (elemType);
}

// Overrides the common version and asks the tool directly, with the same rules for a missing
// element and for other operators. The settings play no part, since Covers needs just the element
// type.
bool ElemTypeCriterion::Evaluate (const IElemDataGetter& elemData, const IEvaluationSettings&, EvaluationResults*) const
{
    const EDB::GeneralElem* elem = elemData.GetElem ();
    if (elem == nullptr)
        return false;
    switch (op) {
        case Is:    return tool.Covers (elem->GetElemType ());
        case IsNot: return !tool.Covers (elem->GetElemType ());
        default:    return false;
    }
}

bool ElemTypeCriterion::IsSupportedSubElemEditMode (const Guid& subElemEditMode) const
{
    // An empty tool names no class to check, so it fits any edit mode.
    return tool.IsEmpty () || IsClassAllowedInSubElemEditMode (tool.GetElemType ().GetClassGuid (), subElemEditMode);
}

void ElemTypeCriterion::UpdateCriterion (const IUpdateServices& services)
{
    // Rebuilding from the element type replaces the stored creator with the one the registry gives
    // now. An empty tool is skipped and stays empty.
    if (!tool.IsEmpty ())
        tool = CreateCritToolTypeByElemType (services.GetToolRegistry (), tool.GetElemType ());
}

GSErrCode ElemTypeCriterion::Read (Tavi::MemoryIChannel& ic)
{
    return Serial::ReadFields (ic, *this, classInfo);
}

GSErrCode ElemTypeCriterion::Write (Tavi::MemoryOChannel& oc) const
{
    return Serial::WriteFields (oc, *this, classInfo);
}

GSErrCode ElemTypeCriterion::ReadXML (Tavi::XMLIChannel& ic, const IXMLIOServices&)
{
    return Serial::ReadFieldsXML (ic, *this, classInfo);
}

GSErrCode ElemTypeCriterion::WriteXML (Tavi::XMLOChannel& oc, const IXMLIOServices&) const
{
    return Serial::WriteFieldsXML (oc, *this, classInfo);
}

// --- Drawing and model elements

namespace {

// Asks the tool registry first, since it may know classes that are not built in. For a registered
// class its answer is final, even when it is false. The builtIn function decides when the settings
// have no registry or the class is not registered there.
bool ClassHasTrait (const ElemType& elemType, const IEvaluationSettings& settings, MirelElem::ElemClassTrait trait,
                    bool (*builtIn) (const Guid&))
{
    const Guid& classGuid = elemType.GetClassGuid ();
    if (const MirelElem::IToolRegistry* registry = settings.GetToolRegistry ()) {
        if (registry->IsElemClassRegistered (classGuid)) {
            // Traits are bits in a mask: with traits 6 and trait 4, 6 & 4 is 4, so the trait is
            // present; with trait 1 the result is 0.
            if ((registry->GetElemClassTraits (classGuid) & trait) != 0)
                return true;
            // A sub-element takes the trait from its owner, the same rule as HasTraitOrOwnerTrait
            // uses for built-in classes.
            const Guid owner = registry->GetOwnerClass (classGuid);
            return !owner.IsNull () && (registry->GetElemClassTraits (owner) & trait) != 0;
        }
    }
    return builtIn (classGuid);
}

}  // namespace

// The trait and the fallback function must ask the same question, or the answer would depend on
// whether the class is registered.
bool DrawingElementCriterion::IsOfType (const ElemType& elemType, const IEvaluationSettings& settings) const
{
    return ClassHasTrait (elemType, settings, MirelElem::DrawingElemTrait, &IsDrawingElem);
}

bool ModelElementCriterion::IsOfType (const ElemType& elemType, const IEvaluationSettings& settings) const
{
    return ClassHasTrait (elemType, settings, MirelElem::ModelElemTrait, &IsModelElem);
}

// --- SubElemTypeCriterion

bool SubElemTypeCriterion::IsSupportedSubElemEditMode (const Guid& subElemEditMode) const
{
    return tool.IsEmpty () || IsClassAllowedInSubElemEditMode (tool.GetElemType ().GetClassGuid (), subElemEditMode);
}

bool SubElemTypeCriterion::EvaluateInternal (const GuidAttribute& attribute, const IElemDataGetter& elemData,
                                             const IEvaluationSettings& settings, EvaluationResults* results) const
{
    const EDB::GeneralElem& elem = *elemData.GetElem ();
    // The operator applies to the type test alone, and the condition is not negated. For example,
    // IsNot with a tool that covers the element gives false.
    bool typeMatches = tool.Covers (elem.GetElemType ());
    if (op == IsNot)
        typeMatches = !typeMatches;
    else if (op != Is)
        return false;
    // Tested from left to right, so the attribute is looked at once the type fits and a condition
    // is set. The sub-group id tells MatchesPart which part of the element is meant.
    return typeMatches && condition != nullptr &&
           attribute.MatchesPart (elem, elemData.GetSubGroupId (), *condition, settings, results);
}

void SubElemTypeCriterion::UpdateCriterion (const IUpdateServices& services)
{
    // Same refresh as in ElemTypeCriterion; the attribute GUID and the condition are left as they
    // are.
    if (!tool.IsEmpty ())
        tool = CreateCritToolTypeByElemType (services.GetToolRegistry (), tool.GetElemType ());
}

GSErrCode SubElemTypeCriterion::Write (Tavi::MemoryOChannel& oc) const
{
    // Both checks come before the frame is opened, so a criterion that cannot be stored writes
    // nothing. They also guarantee that the reader will not meet an operator it rejects.
    if (condition == nullptr)
        return Tavi::Error;
    if (op != Is && op != IsNot)
        return Tavi::ErrParam;
    Tavi::OFrame frame (oc, classInfo);
    // Order in the frame: attribute part, operator, the three tool fields, condition. Read has to
    // follow it exactly.
    GSErrCode err = WriteAttributedCriterionPart (oc, attributeGuid);
    Serial::BinaryWriter writer { oc };
    if (err == NoError) {
        writer ("Operator", op);
        ToolFields (tool, writer);
        // The writer collects its errors in status, which must be copied to err before the next
        // step is decided on.
        err = writer.status;
    }
    if (err == NoError)
        err = WriteCondition (oc, *condition);
    const GSErrCode end = frame.End ();
    return err != NoError ? err : end;
}

GSErrCode SubElemTypeCriterion::Read (Tavi::MemoryIChannel& ic)
{
    Tavi::IFrame frame (ic, classInfo);
    if (frame.GetStatus () != NoError)
        return frame.GetStatus ();
    // The values are read into locals, so that a failure part-way leaves the criterion unchanged.
    Guid guid;
    Int32 newOp = Is;
    CritToolType newTool;
    Tavi::Owner<GuidCondition> newCondition;
    GSErrCode err = ReadAttributedCriterionPart (ic, guid);
    Serial::BinaryReader reader { ic };
    if (err == NoError) {
        reader ("Operator", newOp);
        ToolFields (newTool, reader);
        err = reader.status;
    }
    // Checked before the condition is read, so bad data stops here and the condition is not built.
    if (err == NoError && newOp != Is && newOp != IsNot)
        err = Tavi::ErrBadFormat;
    if (err == NoError)
        err = ReadConditionAs<GuidCondition> (ic, newCondition);
    // The frame is closed on failure too; its result counts when nothing failed earlier.
    const GSErrCode end = frame.End ();
    if (err == NoError)
        err = end;
    // The four members change together, after the frame has closed without error, and the
    // condition is moved because this criterion owns it.
    if (err == NoError) {
        attributeGuid = guid;
        op = newOp;
        tool = newTool;
        condition = std::move (newCondition);
    }
    return err;
}

GSErrCode SubElemTypeCriterion::WriteXML (Tavi::XMLOChannel& oc, const IXMLIOServices&) const
{
    if (condition == nullptr)
        return Tavi::Error;
    if (op != Is && op != IsNot)
        return Tavi::ErrParam;
    Tavi::XMLTag tag (oc, classInfo.GetName ());
    GSErrCode err = tag.GetStatus ();
    // The version is written explicitly here, whereas the binary form hands classInfo to its
    // frame. ReadXML expects it before the attribute part.
    if (err == NoError)
        err = oc.WriteVersion (classInfo);
    if (err == NoError)
        err = WriteAttributedCriterionPartXML (oc, attributeGuid);
    Serial::XMLWriter writer { oc };
    if (err == NoError) {
        writer ("Operator", op);
        ToolFields (tool, writer);
        err = writer.status;
    }
    if (err == NoError)
        err = WriteConditionXML (oc, *condition);
    const GSErrCode end = tag.End ();
    return err != NoError ? err : end;
}

GSErrCode SubElemTypeCriterion::ReadXML (Tavi::XMLIChannel& ic, const IXMLIOServices&)
{
    Tavi::XMLITag tag (ic, classInfo.GetName ());
    GSErrCode err = tag.GetStatus ();
    ClassVersion version;
    if (err == NoError)
        err = ic.ReadVersion (version);
    // A differing major version stops the read before any field is taken; minor versions are not
    // compared.
    if (err == NoError && version.major != classInfo.GetMainVersion ())
        err = Tavi::ErrVersion;
    Guid guid;
    Int32 newOp = Is;
    CritToolType newTool;
    Tavi::Owner<GuidCondition> newCondition;
    if (err == NoError)
        err = ReadAttributedCriterionPartXML (ic, guid);
    Serial::XMLReader reader { ic };
    if (err == NoError) {
        reader ("Operator", newOp);
        ToolFields (newTool, reader);
        err = reader.status;
    }
    if (err == NoError && newOp != Is && newOp != IsNot)
        err = Tavi::ErrBadFormat;
    // Takes a GuidCondition as its target, the type that the member holds and that MatchesPart is
    // given.
    if (err == NoError)
        err = ReadConditionXMLAs<GuidCondition> (ic, newCondition);
    const GSErrCode end = tag.End ();
    if (err == NoError)
        err = end;
    // As in Read, nothing is stored until the closing tag has been accepted.
    if (err == NoError) {
        attributeGuid = guid;
        op = newOp;
        tool = newTool;
        condition = std::move (newCondition);
    }
    return err;
}

}  // namespace MirelEF
