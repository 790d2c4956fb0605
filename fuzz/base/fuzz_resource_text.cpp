// Parses any bytes as resource text and looks up what it declares.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/Resources.hpp"

// Text that fails to parse ends the run early; otherwise each string list id, string index and
// alert id the image reports goes back into its find calls, whose results are dropped.
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    Tavi::ResourceImage image;
    std::string error;
    if (image.Parse (std::string_view (reinterpret_cast<const char*> (data), size), &error) != Tavi::NoError)
        return 0;
    for (const Tavi::Int32 list : image.GetStringListIds ())
        for (const Tavi::Int32 index : image.GetStringIndexes (list))
            image.FindString (list, index);
    for (const Tavi::Int32 id : image.GetAlertIds ())
        image.FindAlert (id);
    return 0;
}
