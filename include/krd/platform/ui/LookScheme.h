// LookScheme.h: the colours and metrics of one look of the station's renderer, the built-in
// looks and the one the station draws with now.
#pragma once

#include <krd/platform/base/KrdApi.h>
#include <krd/platform/base/WinTypes.h>

namespace krd::ui {

/// A fill from the first colour to the second: top to bottom, or left to right where a part says
/// so. Two equal colours make a flat fill.
struct Gradient {
    COLORREF from;
    COLORREF to;
};

/// A part that has a face, a border around it and text on it.
struct PartColors {
    Gradient face;
    COLORREF border;
    COLORREF text;
};

/// The frame of a top-level window in one activation state.
struct FrameColors {
    COLORREF outline; ///< the outermost line
    COLORREF fill;    ///< the sizing border between outline and client area
    Gradient caption;
    COLORREF captionText;
};

/// One look: every colour and metric the renderer draws with. Metrics are design pixels at 96
/// dots per inch; the renderer scales them to the station's resolution.
struct LookScheme {
    const char* name;
    /// The style number that selects the look (0 to 10), or -1 for the station's own look.
    int style;

    // Windows.
    FrameColors activeFrame;
    FrameColors inactiveFrame;
    bool horizontalCaption; ///< the caption gradient runs from left to right
    bool boldCaption;
    /// Classic three-dimensional edges: raised buttons and frames, sunken fields.
    bool bevelled;

    // The system's colours (the client background is the face).
    COLORREF face;
    COLORREF window;
    COLORREF windowText;
    COLORREF grayText;
    COLORREF highlight;
    COLORREF highlightText;
    COLORREF light;      ///< lit edge of a bevel
    COLORREF shadow;     ///< shaded edge of a bevel, outlines
    COLORREF darkShadow; ///< outer shaded edge of a bevel

    // Push buttons.
    PartColors button;
    PartColors buttonHot;
    PartColors buttonPressed;
    COLORREF defaultButtonBorder;

    // Check boxes and radio buttons.
    Gradient checkFace;
    COLORREF checkBorder;
    COLORREF checkMark;

    // Edit fields, list boxes and combo boxes.
    COLORREF fieldBorder;
    COLORREF fieldDisabled;
    PartColors comboButton;
    COLORREF groupLine;

    // Progress bars.
    Gradient progressBar;
    COLORREF progressTrack;
    COLORREF progressBorder;
    bool progressBlocks; ///< the bar is drawn as separate blocks

    PartColors tooltip;

    // Menus.
    Gradient menuBar;
    COLORREF menuBarText;
    PartColors menuHot;
    COLORREF menuBackground;
    COLORREF menuText;
    COLORREF menuGutter; ///< the band behind the items' images; the menu background for none
    COLORREF menuSeparator;

    // Toolbars, tabs, panes and the status bar.
    Gradient toolbar;
    COLORREF toolbarBorder;
    PartColors toolbarButtonHot;
    PartColors toolbarButtonPressed;
    PartColors tabActive;
    PartColors tabInactive;
    PartColors paneCaptionActive;
    PartColors paneCaptionInactive;
    Gradient statusBar;
    COLORREF statusPaneBorder;
    COLORREF statusText;

    // Metrics.
    int captionHeight;
    int thickFrame;  ///< border of a sizable window
    int dialogFrame; ///< border of a dialog frame
    int frameRadius; ///< rounding of a caption's upper corners
    int buttonRadius;
    int checkSize;
    int tooltipRadius;
    int tabRadius;
};

/// The built-in look of a style number: 0 "Windows 2000", 1 "Office XP", 2 "Office 2003",
/// 3 "Windows XP", 4 the modern look, 6 to 9 the blue, black, silver and translucent looks of
/// "Office 2007", 10 "Windows 7"; null for any other number.
KRD_API const LookScheme* LookSchemeForStyle(int style);
/// The station's own look, which it draws with until a program chooses another.
KRD_API const LookScheme& StationLookScheme();

/// The look the station draws with now.
KRD_API const LookScheme& CurrentLookScheme();
/// Makes the look the current one. The scheme must outlive its use (the built-in ones do).
/// Windows show it when they are painted next.
KRD_API void SetCurrentLookScheme(const LookScheme& scheme);

/// Repaints every top-level window of this process with its frame and children, after the
/// look changed: the calling thread's windows now (their frames may have changed size, so they
/// hear WM_SIZE), those of other threads when their threads paint next.
KRD_API void RedrawTopLevelWindows();

} // namespace krd::ui
