#pragma once
// The view setting that value-selector dialogs are opened with: which model view the
// values are shown for (its name and scale), and whether hidden values are offered.
#include "base/UniString.hpp"

namespace Property {

class ViewSetting {
public:
    ViewSetting () = default;
    ViewSetting (const Tavi::UniString& viewName, double scale, bool showHiddenValues = false)
        : viewName (viewName), scale (scale), showHiddenValues (showHiddenValues) {}

    const Tavi::UniString& GetViewName () const { return viewName; }
    // Drawing scale of the view (100 for 1:100).
    double GetScale () const { return scale; }
    bool ShowsHiddenValues () const { return showHiddenValues; }

private:
    Tavi::UniString viewName = "Model";
    double scale = 100.0;
    bool showHiddenValues = false;
};

}  // namespace Property
