// CMFCToolBarCommands.cpp: the toolbar's commands: the buttons' states at idle, clicks, and the
// tooltips from the string resources.
#include <krd/platform/afx/CMFCToolBar.h>

#include <krd/platform/afx/CFrameWnd.h>
#include <krd/platform/afx/CMFCToolTipCtrl.h>
#include <krd/platform/afx/ResourceChain.h>
#include <krd/platform/ui/DeviceContext.h>

namespace {

// The command state of one button, as the frame's update handlers set it.
class CToolCmdUI : public CCmdUI {
public:
    // The caller sets m_nIndex and m_nID before each DoUpdate, so one object serves every button
    // of the bar.
    explicit CToolCmdUI(CMFCToolBar& toolbar) : m_toolbar(toolbar) {}

    void Enable(BOOL on) override {
        // Marks that a handler answered, so DoUpdate does not disable the button as one without a
        // handler.
        m_bEnableChanged = TRUE;
        Change(TBBS_DISABLED, on ? 0 : TBBS_DISABLED);
    }
    void SetCheck(int check) override {
        // Both check bits are cleared first: 1 sets checked, 2 sets indeterminate, any other value
        // sets neither. A checked button given SetCheck(2) ends up indeterminate only.
        Change(TBBS_CHECKED | TBBS_INDETERMINATE, check == 1   ? TBBS_CHECKED
                                                  : check == 2 ? TBBS_INDETERMINATE
                                                               : 0);
    }
    void SetRadio(BOOL on) override { SetCheck(on ? 1 : 0); }
    // Text changes from update handlers are ignored.
    void SetText(LPCSTR) override {} // buttons keep their text

    // Set when any button's style changed during the pass, so the bar repaints once at the end
    // rather than once per button.
    bool m_changed = false;

private:
    // Clears the mask bits and then sets the given ones, writing back only on a real change. With
    // the style TBBS_DISABLED, Enable(TRUE) gives mask TBBS_DISABLED and bits 0, so the style
    // becomes 0 and m_changed is set.
    void Change(UINT mask, UINT bits) {
        const UINT style = m_toolbar.GetButtonStyle(static_cast<int>(m_nIndex));
        const UINT changed = (style & ~mask) | bits;
        if (changed != style) {
            m_toolbar.GetButton(static_cast<int>(m_nIndex))->m_nStyle = changed;
            m_changed = true;
        }
    }

    CMFCToolBar& m_toolbar;
};

} // namespace

void CMFCToolBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) {
    UpdateButtonStates(target, disableIfNoHandler);
}

// Asks the target for the state of each button that is neither a separator nor has command id 0. A
// null target leaves every style as it is.
void CMFCToolBar::UpdateButtonStates(CCmdTarget* target, BOOL disableIfNoHandler) {
    if (target == nullptr)
        return;
    CToolCmdUI state(*this);
    state.m_pOther = this;
    // The count at the start, compared after each handler to see whether the handler added or
    // removed buttons.
    state.m_nIndexMax = static_cast<UINT>(GetCount());
    for (int i = 0; i < GetCount(); ++i) {
        const CMFCToolBarButton& button = *m_Buttons[static_cast<size_t>(i)];
        if (button.IsSeparator() || button.m_nID == 0)
            continue;
        state.m_nIndex = static_cast<UINT>(i);
        state.m_nID = button.m_nID;
        state.DoUpdate(target, disableIfNoHandler);
        if (GetCount() != static_cast<int>(state.m_nIndexMax))
            break; // a handler changed the buttons: the next idle time goes on
    }
    // No repaint when nothing changed or the window does not exist.
    if (state.m_changed && m_hWnd != nullptr)
        Invalidate();
}

CWnd* CMFCToolBar::GetCommandTarget() const {
    // The owner is the parent given to CreateEx. There is no target before the window exists or
    // after it is destroyed.
    return m_hWnd != nullptr ? GetOwner() : nullptr;
}

// Returns the PostMessage result: the command id is in the low word and a notification code of 0
// is in the high word.
BOOL CMFCToolBar::OnSendCommand(const CMFCToolBarButton* button) {
    CWnd* target = GetCommandTarget();
    if (button == nullptr || target == nullptr)
        return FALSE;
    // Posted: the command may well destroy the bar whose click sent it.
    return target->PostMessage(WM_COMMAND, MAKEWPARAM(button->m_nID, 0), 0);
}

void CMFCToolBar::SetHighlighted(int index) {
    // Repaints only when the highlighted index really changes.
    if (index == m_iHighlighted)
        return;
    m_iHighlighted = index;
    Invalidate();
}

void CMFCToolBar::OnMouseMove(UINT, CPoint point) {
    const int index = HitTest(point);
    const CMFCToolBarButton* button = GetButton(index);
    // Separators and points off every button give -1. That removes the highlight and, through
    // ShowToolTip, hides the tooltip.
    const int hot = button != nullptr && !button->IsSeparator() ? index : -1;
    if (hot == m_iHighlighted)
        return;
    SetHighlighted(hot);
    // Tooltips need both this bar's CBRS_TOOLTIPS style and the switch shared by all toolbars.
    if ((m_dwStyle & CBRS_TOOLTIPS) != 0 && m_bShowTooltips)
        ShowToolTip(hot);
}

void CMFCToolBar::OnLButtonDown(UINT, CPoint point) {
    const int index = HitTest(point);
    const CMFCToolBarButton* button = GetButton(index);
    // Separators, disabled buttons and clicks off every button are ignored, so m_iPressed stays
    // -1.
    if (button == nullptr || button->IsSeparator() || button->IsDisabled())
        return;
    ShowToolTip(-1);
    m_iPressed = index;
    m_iHighlighted = index;
    Invalidate();
}

void CMFCToolBar::OnLButtonUp(UINT, CPoint point) {
    const int pressed = m_iPressed;
    // Cleared before any return, so every path leaves no button pressed.
    m_iPressed = -1;
    if (pressed < 0)
        return;
    Invalidate();
    const CMFCToolBarButton* button = GetButton(pressed);
    if (HitTest(point) != pressed || button == nullptr || button->IsDisabled())
        return; // let go elsewhere: no command
    // A release on the drop-down arrow strip at the button's right edge, DropDownArrowWidth()
    // wide, opens the drop-down. A release anywhere else on the button sends the command.
    if (button->HasDropDown() && point.x >= button->Rect().right - DropDownArrowWidth()) {
        OnDropDown(pressed);
        return;
    }
    OnSendCommand(button);
}

void CMFCToolBar::OnDropDown(int index) {
    // A drop-down button without a menu of its own works as a plain button.
    OnSendCommand(GetButton(index));
}

// No tooltip of its own here: the string resource or the button text is used.
BOOL CMFCToolBar::OnUserToolTip(CMFCToolBarButton*, CString&) const {
    return FALSE;
}

// No shortcut here, so no shortcut suffix is added.
BOOL CMFCToolBar::GetCommandShortcut(UINT, CString&) const {
    return FALSE;
}

// Fills text from the string resource with the button's command id. The part after the first
// newline is the tooltip; without a newline, the button text is used. For "Open a file\nOpen" the
// result is "Open", and a shortcut makes it "Open (Ctrl+O)". Returns FALSE for empty text.
BOOL CMFCToolBar::GetToolTipText(int index, CString& text) const {
    text.Empty();
    CMFCToolBarButton* button = GetButton(index);
    if (button == nullptr || button->IsSeparator())
        return FALSE;
    if (!OnUserToolTip(button, text)) {
        // Looked up now, from the current resource modules: a language switch shows at once.
        char resource[1024] = "";
        CString prompt;
        if (AfxLoadString(button->m_nID, resource, sizeof resource) > 0)
            prompt = resource;
        const int newline = prompt.Find('\n');
        text = newline >= 0 ? prompt.Mid(newline + 1) : button->m_strText;
    }
    if (text.IsEmpty())
        return FALSE;
    CString shortcut;
    if (GetCommandShortcut(button->m_nID, shortcut) && !shortcut.IsEmpty())
        text += " (" + shortcut + ")";
    return TRUE;
}

void CMFCToolBar::ShowToolTip(int index) {
    CString text;
    // An index of -1, a separator or empty text hides any tooltip that is showing.
    if (m_hWnd == nullptr || !GetToolTipText(index, text)) {
        if (m_pToolTip != nullptr && m_pToolTip->m_hWnd != nullptr)
            m_pToolTip->ShowWindow(SW_HIDE);
        return;
    }
    // The tooltip window is made on first use, as a popup owned by the bar; if creation fails,
    // nothing is shown.
    if (m_pToolTip == nullptr)
        m_pToolTip = new CMFCToolTipCtrl;
    if (m_pToolTip->m_hWnd == nullptr &&
        !m_pToolTip->CreateEx(WS_EX_TOOLWINDOW, AFX_WND, "", WS_POPUP, 0, 0, 1, 1, m_hWnd, nullptr))
        return;
    m_pToolTip->SetLabel(text);
    // Sized to its text, just below the button.
    const HDC screen = ::GetDC(nullptr);
    // Draw measures the label here, and the result becomes the window size.
    const CSize size = m_pToolTip->Draw(CDC::FromHandle(screen), CRect(0, 0, 0, 0), TRUE);
    ::ReleaseDC(nullptr, screen);
    // GetToolTipText succeeded above, so the button exists.
    CRect button = GetButton(index)->Rect();
    ClientToScreen(&button);
    // Placed in screen coordinates with its left edge at the button's left, 2 pixels below the
    // button.
    m_pToolTip->SetWindowPos(nullptr, button.left, button.bottom + 2, size.cx, size.cy,
                             SWP_NOZORDER | SWP_NOACTIVATE);
    m_pToolTip->ShowWindow(SW_SHOWNOACTIVATE);
    m_pToolTip->Invalidate();
}
