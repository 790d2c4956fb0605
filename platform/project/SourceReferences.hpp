#pragma once
// The project's source reference root: where hotlinked modules and X-refs come from. The
// nodes keep the order in which they were added, which is the order the user sees.
#include "base/Containers.hpp"
#include "base/Guid.hpp"
#include "base/Ref.hpp"
#include "base/UniString.hpp"

namespace PRJ {

// A reference to an outside file: the object GUID that identifies the referenced object
// (stable across reloads), the file and the name the user gave it.
class SourceReference {
public:
    SourceReference (const Tavi::Guid& objectGuid, const Tavi::UniString& filePath, const Tavi::UniString& name = {})
        : objectGuid (objectGuid), filePath (filePath), name (name) {}

    const Tavi::Guid&      GetObjectGuid () const { return objectGuid; }
    const Tavi::UniString& GetFilePath () const { return filePath; }
    const Tavi::UniString& GetName () const { return name; }

    // The name shown to the user: the given name when there is one; otherwise the file's name,
    // with its folder when it does not sit beside the project file.
    Tavi::UniString ComposeDisplayName (const Tavi::UniString& projectFilePath) const;

private:
    Tavi::Guid      objectGuid;
    Tavi::UniString filePath;
    Tavi::UniString name;
};

// The last path component of a file path ('/' or '\' separated).
Tavi::UniString FileNameOfPath (const Tavi::UniString& path);
// Everything before the last separator; empty for a bare name.
Tavi::UniString FolderOfPath (const Tavi::UniString& path);

class SourceNode {
public:
    enum class Kind { HotlinkSource, XRef };

    SourceNode (Kind kind, const Tavi::Guid& guid, const Tavi::UniString& filePath, Tavi::Owner<SourceReference> reference = nullptr);

    Kind GetKind () const { return kind; }
    bool IsHotlinkSourceNode () const { return kind == Kind::HotlinkSource; }
    bool IsXRefNode () const { return kind == Kind::XRef; }

    const Tavi::Guid&      GetGuid () const { return guid; }
    const Tavi::UniString& GetFilePath () const { return filePath; }
    // A name built from the file location, as source choices show it.
    Tavi::UniString GetNameFromLocation () const { return FileNameOfPath (filePath); }

    bool                   HasSourceReference () const { return reference != nullptr; }
    const SourceReference* GetSourceReference () const { return reference.get (); }

private:
    Kind                         kind;
    Tavi::Guid                   guid;
    Tavi::UniString              filePath;
    Tavi::Owner<SourceReference> reference;
};

class SourceReferenceRoot {
public:
    // Adds a node; refuses (false) a node whose GUID is already used.
    bool AddNode (Tavi::Ref<SourceNode> node);

    const Tavi::Array<Tavi::Ref<SourceNode>>& GetNodes () const { return nodes; }
    Tavi::Ref<SourceNode>                     FindNode (const Tavi::Guid& guid) const;
    Tavi::Array<Tavi::Ref<SourceNode>>        GetHotlinkSourceNodes () const;
    Tavi::USize                               GetNodeCount () const { return nodes.GetSize (); }

private:
    Tavi::Array<Tavi::Ref<SourceNode>> nodes;
    Tavi::HashTable<Tavi::Guid, Tavi::USize> nodeIndex;
};

}  // namespace PRJ
