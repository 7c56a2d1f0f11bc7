// ControlWrappers.cpp: the framework's control classes (static text, button, edit field,
// progress bar, list and combo box): their run-time classes and the members with a body.
#include <krd/platform/afx/CButton.h>
#include <krd/platform/afx/CComboBox.h>
#include <krd/platform/afx/CEdit.h>
#include <krd/platform/afx/CListBox.h>
#include <krd/platform/afx/CProgressCtrl.h>
#include <krd/platform/afx/CStatic.h>

#include <algorithm>

IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)

namespace {

/// An item text whose length the control tells first; empty when the index is out of range.
template <class LengthOf, class TextOf>
void ItemText(CString& text, LengthOf lengthOf, TextOf textOf) {
    text.Empty();
    const int length = lengthOf();
    if (length <= 0)
        return;
    const int copied = textOf(text.GetBuffer(length));
    text.ReleaseBuffer(copied > 0 ? std::min(copied, length) : 0);
}

} // namespace

void CListBox::GetText(int index, CString& text) const {
    ItemText(
        text, [&] { return GetTextLen(index); },
        [&](LPSTR buffer) { return GetText(index, buffer); });
}

void CComboBox::GetLBText(int index, CString& text) const {
    ItemText(
        text, [&] { return GetLBTextLen(index); },
        [&](LPSTR buffer) { return GetLBText(index, buffer); });
}
