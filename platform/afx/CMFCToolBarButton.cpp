// CMFCToolBarButton.cpp: one button of a toolbar.
#include <krd/platform/afx/CMFCToolBarButton.h>

IMPLEMENT_DYNCREATE(CMFCToolBarButton, CObject)

CMFCToolBarButton::CMFCToolBarButton() = default;

// A user button keeps its index in m_iUserImage and any other button keeps it in m_iImage; the
// other index keeps its default. A null text becomes an empty string.
CMFCToolBarButton::CMFCToolBarButton(UINT id, int image, LPCSTR text, BOOL userButton, BOOL locked)
    : m_nID(id), m_strText(text != nullptr ? text : ""), m_bUserButton(userButton),
      m_bLocked(locked) {
    if (userButton)
        m_iUserImage = image;
    else
        m_iImage = image;
}

CMFCToolBarButton::~CMFCToolBarButton() = default;

// Copies field by field, so InsertButton can fill a new object made from the source's own runtime
// class.
void CMFCToolBarButton::CopyFrom(const CMFCToolBarButton& source) {
    m_nID = source.m_nID;
    m_nStyle = source.m_nStyle;
    m_strText = source.m_strText;
    m_bText = source.m_bText;
    m_bImage = source.m_bImage;
    m_bUserButton = source.m_bUserButton;
    m_bLocked = source.m_bLocked;
    m_iImage = source.m_iImage;
    m_iUserImage = source.m_iUserImage;
    m_bVisible = source.m_bVisible;
}

// Always FALSE here, whatever the argument.
BOOL CMFCToolBarButton::NotifyCommand(int) {
    return FALSE;
}
