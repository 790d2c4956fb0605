/*
 * Converts text to cache bytes, supplies a shared empty value and sets a node's cache.
 */
#include "project/Hotlinks.hpp"

namespace PRJ {

HotlinkCacheRawData HotlinkCacheRawData::FromText (const Tavi::UniString& text)
{
    const std::string& utf8 = text.ToUtf8 ();
    HotlinkCacheRawData data;
    data.bytes.assign (utf8.begin (), utf8.end ());
    return data;
}

const HotlinkCacheRawData& EmptyHotlinkCacheRawData ()
{
    // Built on first use and then shared, so callers get a reference that outlasts the call.
    static const HotlinkCacheRawData empty;
    return empty;
}

void HotlinkNode::SetCache (const Tavi::Guid& id, Tavi::Optional<HotlinkCacheRawData> content)
{
    // Id and content are replaced together, so passing no content drops the earlier note.
    cacheId = id;
    additionalContent = std::move (content);
}

}  // namespace PRJ
