#pragma once
// Ids of the built-in curtain wall frame and panel types, of the library part subtypes the
// curtain wall parts belong to, and the value that stands for any hotlink source. They are
// fixed: element data and stored criteria refer to them.
#include "base/Guid.hpp"
#include "base/UniString.hpp"

namespace MirelElem {

inline const Tavi::UniString CWInvisibleFrameTypeId = "{4D5A5A4C-0F26-4C39-8A4B-1B8C4C2E1001}";
inline const Tavi::UniString CWGenericFrameTypeId = "{4D5A5A4C-0F26-4C39-8A4B-1B8C4C2E1002}";
inline const Tavi::UniString CWButtGlazedFrameTypeId = "{4D5A5A4C-0F26-4C39-8A4B-1B8C4C2E1003}";
inline const Tavi::UniString CWGenericPanelTypeId = "{4D5A5A4C-0F26-4C39-8A4B-1B8C4C2E2001}";

inline const Tavi::Guid CWFrameSubtypeId ("{6A1F0C2E-51D7-4B1B-9E0A-7C3D2B4E3001}");
inline const Tavi::Guid CWPanelSubtypeId ("{6A1F0C2E-51D7-4B1B-9E0A-7C3D2B4E3002}");
inline const Tavi::Guid CWAccessorySubtypeId ("{6A1F0C2E-51D7-4B1B-9E0A-7C3D2B4E3003}");
inline const Tavi::Guid CWJunctionSubtypeId ("{6A1F0C2E-51D7-4B1B-9E0A-7C3D2B4E3004}");

}  // namespace MirelElem

namespace MirelEF {

// The hotlink source value that matches elements of every hotlink.
inline const Tavi::Guid AnyHotlinkSourceGuid ("{B1C3D5E7-0A2B-4C6D-8E0F-1A3B5C7D9E01}");

}  // namespace MirelEF
