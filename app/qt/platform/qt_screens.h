#pragma once
// The screens as Qt knows them, in logical pixels (15 twips each).
#include "seams/screens.h"

namespace skyvane {

class QtScreens final : public Screens {
public:
    // Qt lists the primary screen first. A screen showing the same area as one before it is a
    // clone (mirrored outputs).
    std::vector<ScreenGeometry> screens() const override;
    ScreenGeometry primaryScreen() const override;
};

}  // namespace skyvane
