#pragma once
// Services that the host gives the engine while criterion expressions are read and
// written: the project the expression belongs to, the conversion of old property group
// GUIDs, and the tool registry for bringing element type criteria up to date.
#include "base/Containers.hpp"
#include "base/Guid.hpp"
#include "base/Ref.hpp"

namespace PRJ {
class Project;   // passed through only; the engine never looks into a project
}

namespace MirelElem {
class IToolRegistry;
}

namespace MirelEF {

class IXMLIOServices {
public:
    virtual ~IXMLIOServices ();

    virtual Tavi::ConstRef<PRJ::Project> GetEDBProject () const = 0;
    // Old property group GUID to current one; a new table on every call.
    virtual Tavi::Owner<Tavi::HashTable<Tavi::Guid, Tavi::Guid>> GetPropertyGroupGuidConversionTable () const = 0;
};

class IUpdateServices {
public:
    virtual ~IUpdateServices ();

    virtual const MirelElem::IToolRegistry& GetToolRegistry () const = 0;
};

// Services without a project: no project, an empty conversion table. For tests, tools and
// the engine's own copies of expressions.
class PlainXMLIOServices : public IXMLIOServices {
public:
    Tavi::ConstRef<PRJ::Project> GetEDBProject () const override { return nullptr; }
    Tavi::Owner<Tavi::HashTable<Tavi::Guid, Tavi::Guid>> GetPropertyGroupGuidConversionTable () const override
    {
        return Tavi::NewOwner<Tavi::HashTable<Tavi::Guid, Tavi::Guid>> ();
    }
};

class PlainUpdateServices : public IUpdateServices {
public:
    explicit PlainUpdateServices (const MirelElem::IToolRegistry& toolRegistry) : toolRegistry (toolRegistry) {}
    const MirelElem::IToolRegistry& GetToolRegistry () const override { return toolRegistry; }

private:
    const MirelElem::IToolRegistry& toolRegistry;
};

}  // namespace MirelEF
