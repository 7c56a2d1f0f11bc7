// LookRenderer.h: the one renderer through which the station and the framework draw window
// frames, controls, menus and bars in a look.
#pragma once

#include <krd/platform/base/KrdApi.h>
#include <krd/platform/ui/LookScheme.h>
#include <krd/platform/ui/WinUser.h>

#include <string_view>

namespace krd::ui {

/// The states of a part; they combine.
enum PartState : unsigned {
    kPartNormal = 0,
    kPartHot = 0x01,     ///< under the mouse
    kPartPressed = 0x02, ///< pushed down, or a dropped-down list
    kPartDefault = 0x04, ///< the default button of a dialog
    kPartDisabled = 0x08,
    kPartFocused = 0x10,
    kPartChecked = 0x20,
    kPartMixed = 0x40,     ///< a three-state check box in its third state
    kPartActive = 0x80,    ///< an active window, tab or pane
    kPartSelected = 0x100, ///< a selected list item
};

/// The frame of a window: everything outside its client area.
struct FramePart {
    RECT window{};         ///< the whole window, in the device context's coordinates
    int border = 0;        ///< width of the frame on each side, client edge included
    int captionHeight = 0; ///< 0 for a window without caption
    int clientEdge = 0;    ///< width of the sunken edge around the client area
    bool child = false;    ///< a child window (a control's border) rather than a top-level one
    unsigned state = kPartNormal; ///< kPartActive for the active window
    std::string_view text;        ///< the caption
};

/// Draws the parts of the user interface in one look. It holds nothing but the look, so it is
/// cheap to make and to copy. Lengths are device pixels; the look's metrics are scaled to the
/// station's resolution. Text is Windows-1252; a null font means the dialog font.
class KRD_API LookRenderer {
public:
    explicit LookRenderer(const LookScheme& scheme) : m_scheme(&scheme) {}

    const LookScheme& Scheme() const { return *m_scheme; }
    /// A length of the look (design pixels at 96 dots per inch) at the station's resolution.
    int Scale(int designPixels) const;
    int CaptionHeight() const;
    /// The width of the frame of a window with these styles, client edge included.
    int FrameWidth(DWORD style, DWORD exStyle) const;

    // Windows.
    void DrawFrame(HDC dc, const FramePart& frame) const;
    void DrawClientBackground(HDC dc, const RECT& rect) const;
    /// A dotted rectangle around the part that has the keyboard focus.
    void DrawFocusRect(HDC dc, const RECT& rect) const;

    // Controls.
    void DrawPushButton(HDC dc, const RECT& rect, std::string_view text, unsigned state,
                        HFONT font = nullptr) const;
    /// kPartChecked draws the mark, kPartMixed the third state.
    void DrawCheckBox(HDC dc, const RECT& rect, std::string_view text, unsigned state,
                      HFONT font = nullptr) const;
    void DrawRadioButton(HDC dc, const RECT& rect, std::string_view text, unsigned state,
                         HFONT font = nullptr) const;
    void DrawGroupBox(HDC dc, const RECT& rect, std::string_view text, unsigned state,
                      HFONT font = nullptr) const;
    /// Text with DrawText's format flags (DT_...).
    void DrawStaticText(HDC dc, const RECT& rect, std::string_view text, UINT format,
                        unsigned state, HFONT font = nullptr) const;
    /// The background of an edit field or list: the window colour, or the face of a disabled or
    /// read-only one (kPartDisabled).
    void DrawField(HDC dc, const RECT& rect, unsigned state) const;
    /// One line of an edit field starting at the rectangle's left edge, the bytes from
    /// selectionStart to selectionEnd highlighted (kPartFocused: in the highlight colour).
    void DrawEditLine(HDC dc, const RECT& rect, std::string_view text, int selectionStart,
                      int selectionEnd, unsigned state, HFONT font = nullptr) const;
    void DrawCaret(HDC dc, const RECT& rect) const;
    /// One item of a list (kPartSelected, kPartFocused for the focus rectangle).
    void DrawListItem(HDC dc, const RECT& rect, std::string_view text, unsigned state,
                      HFONT font = nullptr) const;
    /// A combo box: its field with the text (unless editable: an edit control shows it) and the
    /// button that drops the list down (kPartPressed while it is down).
    void DrawComboBox(HDC dc, const RECT& rect, std::string_view text, unsigned state,
                      bool editable, HFONT font = nullptr) const;
    /// Where a combo box of this size has its drop-down button.
    RECT ComboButtonRect(const RECT& rect) const;
    /// A progress bar filled to the share (0 to 1).
    void DrawProgressBar(HDC dc, const RECT& rect, double share) const;
    /// The background and border of a tooltip.
    void DrawTooltip(HDC dc, const RECT& rect) const;
    /// Text on a tooltip, bold or not; with DT_CALCRECT only measures into rect. Returns the
    /// height of the text.
    int DrawTooltipText(HDC dc, RECT& rect, std::string_view text, UINT format, bool bold,
                        HFONT font = nullptr) const;

    // Menus and bars.
    void DrawMenuBar(HDC dc, const RECT& rect) const;
    void DrawMenuBarItem(HDC dc, const RECT& rect, std::string_view text, unsigned state,
                         HFONT font = nullptr) const;
    /// A popup menu's background with the band of the items' images on its left.
    void DrawPopupMenu(HDC dc, const RECT& rect, int gutterWidth) const;
    /// An item of a popup menu; text and shortcut are separated by a tab in the item's text.
    void DrawPopupMenuItem(HDC dc, const RECT& rect, std::string_view text, unsigned state,
                           int gutterWidth, HFONT font = nullptr) const;
    void DrawMenuSeparator(HDC dc, const RECT& rect, int gutterWidth) const;
    /// The arrow at the right end of an item that opens a sub-menu.
    void DrawSubMenuArrow(HDC dc, const RECT& rect, unsigned state) const;
    void DrawToolbar(HDC dc, const RECT& rect) const;
    /// The face of a toolbar button (kPartHot, kPartPressed, kPartChecked); a normal one has none.
    void DrawToolbarButton(HDC dc, const RECT& rect, unsigned state) const;
    void DrawTab(HDC dc, const RECT& rect, std::string_view text, unsigned state,
                 HFONT font = nullptr) const;
    void DrawPaneCaption(HDC dc, const RECT& rect, std::string_view text, unsigned state,
                         HFONT font = nullptr) const;
    void DrawStatusBar(HDC dc, const RECT& rect) const;
    void DrawStatusPane(HDC dc, const RECT& rect, std::string_view text,
                        HFONT font = nullptr) const;

private:
    const LookScheme* m_scheme;
};

/// The renderer of the station's current look.
KRD_API LookRenderer CurrentRenderer();

} // namespace krd::ui
