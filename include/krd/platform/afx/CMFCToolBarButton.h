// CMFCToolBarButton.h: one button of a toolbar: its command, image, text, style and place.
#pragma once

#include <krd/platform/base/AfxCoordinates.h>
#include <krd/platform/base/CObject.h>
#include <krd/platform/base/CString.h>

// Button styles (low word) and states (high word) of toolbar buttons.
#define TBBS_BUTTON 0x00000000L
#define TBBS_SEPARATOR 0x00000001L
#define TBBS_CHECKBOX 0x00000002L
#define TBBS_GROUP 0x00000004L
#define TBBS_CHECKGROUP (TBBS_GROUP | TBBS_CHECKBOX)
#define TBBS_DROPDOWN 0x00000008L
#define TBBS_CHECKED 0x00010000L
#define TBBS_PRESSED 0x00020000L
#define TBBS_DISABLED 0x00040000L
#define TBBS_HIDDEN 0x00080000L
#define TBBS_INDETERMINATE 0x00100000L

/// A toolbar button. A separator has command id 0 and style TBBS_SEPARATOR. The image index
/// points into the toolbar's images (the user image into the user images for a user button).
class KRD_API CMFCToolBarButton : public CObject {
    DECLARE_DYNCREATE(CMFCToolBarButton)
public:
    CMFCToolBarButton();
    CMFCToolBarButton(UINT id, int image, LPCSTR text = nullptr, BOOL userButton = FALSE,
                      BOOL locked = FALSE);
    ~CMFCToolBarButton() override;

    /// Takes over everything of the other button but its place on a toolbar.
    virtual void CopyFrom(const CMFCToolBarButton& source);

    UINT m_nID = 0;
    UINT m_nStyle = TBBS_BUTTON;
    CString m_strText;
    /// Show the text beside (below) the image; show the image.
    BOOL m_bText = FALSE;
    BOOL m_bImage = TRUE;
    BOOL m_bUserButton = FALSE;
    BOOL m_bLocked = FALSE;

    int GetImage() const { return m_iImage; }
    void SetImage(int image) { m_iImage = image; }
    int GetUserImage() const { return m_iUserImage; }
    void SetUserImage(int image) { m_iUserImage = image; }
    /// The image drawn: the user image of a user button, else the standard image.
    int GetDrawnImage() const { return m_bUserButton ? m_iUserImage : m_iImage; }

    BOOL IsVisible() const { return m_bVisible; }
    void SetVisible(BOOL visible = TRUE) { m_bVisible = visible; }
    BOOL IsSeparator() const { return (m_nStyle & TBBS_SEPARATOR) != 0; }
    BOOL IsDisabled() const { return (m_nStyle & TBBS_DISABLED) != 0; }
    BOOL IsChecked() const { return (m_nStyle & TBBS_CHECKED) != 0; }
    BOOL HasDropDown() const { return (m_nStyle & TBBS_DROPDOWN) != 0; }

    /// The button's place on its toolbar (client coordinates); empty while it is not shown.
    const CRect& Rect() const { return m_rect; }
    void SetRect(const CRect& rect) { m_rect = rect; }

    /// Whether the button takes a control notification (a button of a control: an edit, a
    /// combo box); a plain button takes none.
    virtual BOOL NotifyCommand(int notifyCode);

protected:
    int m_iImage = -1;
    int m_iUserImage = -1;
    BOOL m_bVisible = TRUE;
    CRect m_rect;
};
