/*
 * Splits file paths, composes the names shown for references and keeps the source nodes. Nodes sit
 * in an array in the order they were added, with a table from GUID to array position beside it;
 * nodes are only appended, so a stored position stays right.
 */
#include "project/SourceReferences.hpp"

namespace PRJ {

namespace {

Tavi::USize LastSeparator (const std::string& text)
{
    return text.find_last_of ("/\\");
}

}  // namespace

Tavi::UniString FileNameOfPath (const Tavi::UniString& path)
{
    const std::string& text = path.ToUtf8 ();
    const Tavi::USize sep = LastSeparator (text);
    // "a/b.pln" gives "b.pln", and a path that ends in a separator gives an empty name.
    return sep == std::string::npos ? path : Tavi::UniString (text.substr (sep + 1));
}

Tavi::UniString FolderOfPath (const Tavi::UniString& path)
{
    const std::string& text = path.ToUtf8 ();
    const Tavi::USize sep = LastSeparator (text);
    return sep == std::string::npos ? Tavi::UniString () : Tavi::UniString (text.substr (0, sep));
}

Tavi::UniString SourceReference::ComposeDisplayName (const Tavi::UniString& projectFilePath) const
{
    if (!name.IsEmpty ())
        return name;
    const Tavi::UniString folder = FolderOfPath (filePath);
    // For the project "C:/Job/main.pln", "c:/job/part.mod" shows as "part.mod" but
    // "C:/Lib/part.mod" shows in full. Folders are compared as text, so "C:/Job" and "C:\Job"
    // count as different.
    if (folder.IsEmpty () || folder.IsEqual (FolderOfPath (projectFilePath), Tavi::CaseSensitivity::CaseInsensitive))
        return FileNameOfPath (filePath);
    return filePath;
}

SourceNode::SourceNode (Kind kind, const Tavi::Guid& guid, const Tavi::UniString& filePath, Tavi::Owner<SourceReference> reference)
    : kind (kind), guid (guid), filePath (filePath), reference (std::move (reference))
{
}

bool SourceReferenceRoot::AddNode (Tavi::Ref<SourceNode> node)
{
    if (node == nullptr || nodeIndex.ContainsKey (node->GetGuid ()))
        return false;
    // The size before the push is the position the node will take, and the GUID must be read
    // before the node is moved away.
    nodeIndex.Add (node->GetGuid (), nodes.GetSize ());
    nodes.Push (std::move (node));
    return true;
}

Tavi::Ref<SourceNode> SourceReferenceRoot::FindNode (const Tavi::Guid& guid) const
{
    const Tavi::USize* index = nodeIndex.Find (guid);
    return index == nullptr ? Tavi::Ref<SourceNode> () : nodes[*index];
}

Tavi::Array<Tavi::Ref<SourceNode>> SourceReferenceRoot::GetHotlinkSourceNodes () const
{
    Tavi::Array<Tavi::Ref<SourceNode>> result;
    for (const Tavi::Ref<SourceNode>& node : nodes)
        if (node->IsHotlinkSourceNode ())
            result.Push (node);
    return result;
}

}  // namespace PRJ
