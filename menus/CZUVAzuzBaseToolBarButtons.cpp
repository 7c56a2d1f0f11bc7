// CZUVAzuzBaseToolBarButtons.cpp: merging another toolbar's buttons, hiding what the program
// does not support, and the shortcut keys of the extra accelerators.
#include <krd/menus/CZUVAzuzBaseToolBar.h>

#include <krd/platform/afx/CMFCAcceleratorKey.h>

#include <algorithm>

// The other bar's images are appended after this bar's own, so each button image index of 0 or
// more is shifted by the old count, e.g. 10 images here turn image 2 into 12; the other bar's
// buttons are changed in place.
void CZUVAzuzBaseToolBar::InsertOtherToolbar(CZUVAzuzBaseToolBar& other, int index,
                                             bool separatorBefore, bool separatorAfter) {
    const int offset = GetImages()->GetCount();
    for (int image = 0; image < other.GetImages()->GetCount(); ++image)
        GetImages()->AddImage(*other.GetImages(), image);
    // An index outside 0..GetCount() means the end of the bar.
    if (index < 0 || index > GetCount())
        index = GetCount();
    // With index 3, a separator before goes to 3, the buttons to 4 through 3+count, and a
    // separator after to 4+count.
    if (separatorBefore)
        InsertSeparator(index++);
    const int count = other.GetCount();
    for (int i = 0; i < count; ++i) {
        CMFCToolBarButton* button = other.GetButton(i);
        if (button->GetImage() >= 0)
            button->SetImage(button->GetImage() + offset);
        InsertButton(*button, index + i);
    }
    if (separatorAfter)
        InsertSeparator(index + count);
    AdjustLayout();
}

// A temporary bar is created as a child of this one, loads from the given module, is merged, and
// loses its window; at the return its destructor unregisters it.
BOOL CZUVAzuzBaseToolBar::InsertOtherToolbar(UINT resId, int index, HINSTANCE module,
                                             bool separatorBefore, bool separatorAfter) {
    CZUVAzuzBaseToolBar other;
    other.m_hResourceModule = module;
    // A toolbar that could not be loaded has lost its window again: nothing to insert, not
    // even the separators around nothing.
    if (!other.CreateAndLoad(resId, this, WS_CHILD) || other.m_hWnd == nullptr)
        return FALSE;
    InsertOtherToolbar(other, index, separatorBefore, separatorAfter);
    other.DestroyWindow();
    return TRUE;
}

// Walks backwards and hides visible non-separator buttons whose id the callback rejects;
// separators are left to the cleanup, which runs with the layout update only when something was
// hidden.
void CZUVAzuzBaseToolBar::HideNotSupportedButtons(const std::function<bool(UINT id)>& supported) {
    bool hidden = false;
    for (int i = GetCount() - 1; i >= 0; --i) {
        CMFCToolBarButton* button = GetButton(i);
        if (button->IsVisible() && !button->IsSeparator() && !supported(button->m_nID)) {
            button->SetVisible(FALSE);
            hidden = true;
        }
    }
    if (!hidden)
        return;
    SetDoppelteSeparatorenInvisible();
    AdjustLayout();
}

// Each pass stops at the first separator it hides and starts over, until a pass changes nothing;
// hidden buttons are skipped, and a trailing separator stays visible.
void CZUVAzuzBaseToolBar::SetDoppelteSeparatorenInvisible() {
    for (bool changed = true; changed;) {
        changed = false;
        // The start of the bar counts as a separator: one there is not needed either.
        bool afterSeparator = true;
        for (int i = 0; i < GetCount() && !changed; ++i) {
            CMFCToolBarButton* button = GetButton(i);
            if (!button->IsVisible())
                continue;
            if (!button->IsSeparator()) {
                afterSeparator = false;
            } else if (afterSeparator) {
                button->SetVisible(FALSE);
                changed = true;
            } else {
                afterSeparator = true;
            }
        }
    }
}

// The first call with a null buffer returns the table's entry count, and the second copies the
// entries; the vector is cut to what was copied, and the entries are appended without removing
// duplicates.
void CZUVAzuzBaseToolBar::AddZusatzAccelArray(HACCEL accelerators) {
    const int count = ::CopyAcceleratorTableA(accelerators, nullptr, 0);
    if (count <= 0)
        return;
    std::vector<ACCEL> entries(static_cast<size_t>(count));
    const int copied = ::CopyAcceleratorTableA(accelerators, entries.data(), count);
    entries.resize(static_cast<size_t>(std::max(copied, 0)));
    m_ZusatzAccel.insert(m_ZusatzAccel.end(), entries.begin(), entries.end());
}

// The first entry with the id decides; FALSE when none matches or its formatted text is empty.
BOOL CZUVAzuzBaseToolBar::GetCommandShortcut(UINT id, CString& text) const {
    for (ACCEL accel : m_ZusatzAccel) {
        if (accel.cmd != id)
            continue;
        CMFCAcceleratorKey(&accel).Format(text);
        return !text.IsEmpty();
    }
    return FALSE;
}
