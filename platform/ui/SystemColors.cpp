// SystemColors.cpp: the system's colours by index (COLOR_WINDOW, COLOR_BTNFACE, ...), taken from
// the current look.
#include "SystemColors.h"

#include <krd/platform/ui/LookScheme.h>

namespace krd::ui {
namespace {

// The indices of the system colours.
enum SystemColorIndex {
    // Only indices 0 to 24 are named here; any other index, negative ones included, reaches the
    // default branch of SystemColor and yields the face colour.
    kScrollBar = 0,
    kBackground = 1,
    kActiveCaption = 2,
    kInactiveCaption = 3,
    kMenu = 4,
    kWindow = 5,
    kWindowFrame = 6,
    kMenuText = 7,
    kWindowText = 8,
    kCaptionText = 9,
    kActiveBorder = 10,
    kInactiveBorder = 11,
    kAppWorkspace = 12,
    kHighlight = 13,
    kHighlightText = 14,
    kButtonFace = 15,
    kButtonShadow = 16,
    kGrayText = 17,
    kButtonText = 18,
    kInactiveCaptionText = 19,
    kButtonHighlight = 20,
    kDarkShadow = 21,
    kLight = 22,
    kInfoText = 23,
    kInfoBackground = 24,
};

} // namespace

COLORREF SystemColor(int index) {
    const LookScheme& scheme = CurrentLookScheme();
    switch (index) {
    case kActiveCaption:
        // Captions are gradients in the look, so only the gradient's starting colour stands for
        // the caption colour; the tooltip background below is taken the same way.
        return scheme.activeFrame.caption.from;
    case kInactiveCaption:
        return scheme.inactiveFrame.caption.from;
    case kCaptionText:
        return scheme.activeFrame.captionText;
    case kInactiveCaptionText:
        return scheme.inactiveFrame.captionText;
    case kActiveBorder:
        return scheme.activeFrame.fill;
    case kInactiveBorder:
        return scheme.inactiveFrame.fill;
    case kWindowFrame:
        return scheme.activeFrame.outline;
    case kMenu:
        return scheme.menuBackground;
    case kMenuText:
        return scheme.menuText;
    case kWindow:
        return scheme.window;
    case kWindowText:
    // Several indices share one look entry: button text uses the window text colour, and scroll
    // bar, app workspace and button shadow all return the shadow colour.
    case kButtonText:
        return scheme.windowText;
    case kHighlight:
        return scheme.highlight;
    case kHighlightText:
        return scheme.highlightText;
    case kButtonShadow:
    case kAppWorkspace:
    case kScrollBar:
        return scheme.shadow;
    case kGrayText:
        return scheme.grayText;
    case kButtonHighlight:
    case kLight:
        return scheme.light;
    case kDarkShadow:
        return scheme.darkShadow;
    case kInfoText:
        return scheme.tooltip.text;
    case kInfoBackground:
        return scheme.tooltip.face.from;
    // Background and button face fall together with every unnamed index onto the face colour.
    case kBackground:
    case kButtonFace:
    default:
        return scheme.face;
    }
}

} // namespace krd::ui
