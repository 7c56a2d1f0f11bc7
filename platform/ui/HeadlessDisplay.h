// HeadlessDisplay.h: the display of a process without a screen: windows live only in their
// surfaces, which tests and the demo write as PNG pictures.
#pragma once

#include "DisplayBackend.h"

namespace krd::ui {

class HeadlessDisplay final : public DisplayBackend {
public:
    const char* Name() const override { return "headless"; }
    void TopLevelChanged(const TopLevelState&) override {}
    void TopLevelDestroyed(HWND) override {}
    void Present(HWND, cairo_surface_t*, const RECT&) override {}
};

} // namespace krd::ui
