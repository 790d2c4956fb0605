#pragma once
// The element registry and its tools: which element classes exist, their variations in
// registry order, the tool of each element type and back, the tools and element types
// offered per environment state, and a lock held while the registry is read.
#include <atomic>
#include <mutex>

#include "base/Containers.hpp"
#include "base/Ref.hpp"
#include "model/CriteriaEnvironment.hpp"
#include "model/ElemClasses.hpp"
#include "model/Tool.hpp"

namespace MirelElem {

using Tavi::Array;
using Tavi::HashSet;
using Tavi::Optional;

// Which element types of a state: all, only drawing elements, only model elements.
enum class ElemTypeSet { All, DrawingElems, ModelElems };

struct VariationInfo {
    UInt32          signature = 0;
    Tavi::UniString name;
};

class IToolRegistry {
public:
    virtual ~IToolRegistry ();

    // The invalid element type for an unknown tool.
    virtual ElemType GetElemType (const Tool& tool) const = 0;
    // The zero tool for an element type without a tool.
    virtual Tool GetTool (const ElemType& elemType) const = 0;
    // The zero tool for composite choices and unknown tools.
    virtual Tool GetTool (const ToolType& toolType) const = 0;
    // A single tool type; an unknown tool gives the all-types composite choice.
    virtual ToolType CreateToolType (const Tool& tool) const = 0;
    // A single tool type with the tool's unique id (null when the type has no tool); the
    // invalid element type gives the all-types composite choice.
    virtual ToolType CreateToolTypeByElemType (const ElemType& elemType) const = 0;

    virtual bool IsElemClassRegistered (const Guid& classGuid) const = 0;
    // ElemClassTrait bits of a registered class; 0 for an unknown one.
    virtual UInt32 GetElemClassTraits (const Guid& classGuid) const = 0;
    // The class whose sub-element the class is; the null GUID for none.
    virtual Guid GetOwnerClass (const Guid& classGuid) const = 0;
    // Variation signatures of a class, in registry order (base type 0 not included).
    virtual Array<UInt32> GetVariations (const Guid& classGuid) const = 0;

    virtual Optional<ToolInfo> GetToolInfo (const Tool& tool) const = 0;
    // Every tool, in registration order.
    virtual Array<Tool> GetTools () const = 0;
    // Tools offered in a state; with a sub-element edit mode (a class GUID), the tools of
    // that class's sub-elements.
    virtual Array<Tool> GetToolsOfState (MirelEF::CriteriaEnvironmentState state, const Guid& subElemEditMode) const = 0;
    // Element types offered in a state, without selection tools: all, drawing or model ones.
    virtual HashSet<ElemType> GetElemTypesOfState (MirelEF::CriteriaEnvironmentState state, ElemTypeSet which) const = 0;
    virtual HashSet<ElemType> GetStandardElemTypes () const = 0;

    // The registry's lock: recursive, held while the registry is read in several steps.
    virtual void Lock () const = 0;
    virtual void Unlock () const = 0;
};

// Holds the registry's lock for its lifetime.
class ToolRegistryLock {
public:
    explicit ToolRegistryLock (const IToolRegistry& registry) : registry (registry) { registry.Lock (); }
    ~ToolRegistryLock () { registry.Unlock (); }
    ToolRegistryLock (const ToolRegistryLock&) = delete;
    ToolRegistryLock& operator= (const ToolRegistryLock&) = delete;

private:
    const IToolRegistry& registry;
};

// Whether an element class (by its traits and owner) is offered in a state when no
// sub-element edit mode is active.
bool IsElemClassOfferedInState (UInt32 traits, const Guid& ownerClass, const Guid& classGuid,
                                MirelEF::CriteriaEnvironmentState state);

class ToolRegistry : public IToolRegistry {
public:
    ToolRegistry () = default;
    ToolRegistry (const ToolRegistry&) = delete;
    ToolRegistry& operator= (const ToolRegistry&) = delete;

    // Every built-in class with its variations and tools.
    static Tavi::Owner<ToolRegistry> CreateDefault ();

    // Registering again replaces the class data and keeps its variations.
    void RegisterElemClass (const Guid& classGuid, const Tavi::UniString& name, UInt32 traits, const Guid& ownerClass);
    void RegisterElemClass (const ClassInfo& info);
    // Appends; false for an unknown class or a signature already there (or 0).
    bool RegisterVariation (const Guid& classGuid, UInt32 signature, const Tavi::UniString& name);
    // False when the tool or the element type already has a tool, or the class is unknown.
    bool RegisterTool (const Tool& tool, const ElemType& elemType, const UnID& uniqueId, const ToolInfo& info);
    Optional<Tavi::UniString> GetVariationName (const ElemType& elemType) const;

    ElemType GetElemType (const Tool& tool) const override;
    Tool GetTool (const ElemType& elemType) const override;
    Tool GetTool (const ToolType& toolType) const override;
    ToolType CreateToolType (const Tool& tool) const override;
    ToolType CreateToolTypeByElemType (const ElemType& elemType) const override;
    bool IsElemClassRegistered (const Guid& classGuid) const override;
    UInt32 GetElemClassTraits (const Guid& classGuid) const override;
    Guid GetOwnerClass (const Guid& classGuid) const override;
    Array<UInt32> GetVariations (const Guid& classGuid) const override;
    Optional<ToolInfo> GetToolInfo (const Tool& tool) const override;
    Array<Tool> GetTools () const override;
    Array<Tool> GetToolsOfState (MirelEF::CriteriaEnvironmentState state, const Guid& subElemEditMode) const override;
    HashSet<ElemType> GetElemTypesOfState (MirelEF::CriteriaEnvironmentState state, ElemTypeSet which) const override;
    HashSet<ElemType> GetStandardElemTypes () const override;

    void Lock () const override;
    void Unlock () const override;
    // How many times the lock is held now (by any thread); for diagnostics and tests.
    Int32 GetLockDepth () const { return lockDepth.load (); }

private:
    struct ClassEntry {
        Guid                 guid;
        Tavi::UniString      name;
        UInt32               traits = 0;
        Guid                 ownerClass;
        Array<VariationInfo> variations;
    };
    struct ToolEntry {
        Tool     tool;
        ElemType elemType;
        UnID     uniqueId;
        ToolInfo info;
    };

    const ToolEntry* FindTool (const Tool& tool) const;
    const ToolEntry* FindToolOfElemType (const ElemType& elemType) const;

    Tavi::HashTable<Guid, ClassEntry>   classes;
    Array<ToolEntry>                    tools;
    Tavi::HashTable<Tool, Tavi::USize>  toolIndex;
    Tavi::HashTable<ElemType, Tavi::USize> elemTypeIndex;

    mutable std::recursive_mutex mutex;
    mutable std::atomic<Int32>   lockDepth { 0 };
};

}  // namespace MirelElem
