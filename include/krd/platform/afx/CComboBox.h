// CComboBox.h: the framework's combo box control.
#pragma once

#include <krd/platform/afx/CWnd.h>
#include <krd/platform/ui/ControlMessages.h>

/// A combo box (class "ComboBox") as a window object. Indexes count from 0; CB_ERR (-1) for
/// none.
class KRD_API CComboBox : public CWnd {
    DECLARE_DYNAMIC(CComboBox)
public:
    CComboBox() = default;

    using CWnd::Create; // the window's own Create stays callable
    // Makes the window with the class name "ComboBox" and no window text; the style, rectangle,
    // parent and id go unchanged to CWnd::Create.
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CWnd::Create("ComboBox", nullptr, style, rect, parent, id);
    }
    // Each member below sends one CB_ message to the control and casts the LRESULT to the type it
    // returns, so failures come back as CB_ERR (-1).
    int GetCount() const { return static_cast<int>(SendMessage(CB_GETCOUNT)); }
    int GetCurSel() const { return static_cast<int>(SendMessage(CB_GETCURSEL)); }
    int SetCurSel(int index) {
        return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index)));
    }
    // Returns the index the item got; with a sorted style that may be anywhere in the list, not
    // only at the end.
    int AddString(LPCSTR text) {
        return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
    }
    int InsertString(int index, LPCSTR text) {
        return static_cast<int>(SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(index),
                                            reinterpret_cast<LPARAM>(text)));
    }
    /// Returns the number of items left.
    int DeleteString(UINT index) { return static_cast<int>(SendMessage(CB_DELETESTRING, index)); }
    void ResetContent() { SendMessage(CB_RESETCONTENT); }
    int GetLBTextLen(int index) const {
        return static_cast<int>(SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(index)));
    }
    // The buffer must hold GetLBTextLen(index) characters plus the terminator.
    int GetLBText(int index, LPSTR buffer) const {
        return static_cast<int>(SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(index),
                                            reinterpret_cast<LPARAM>(buffer)));
    }
    /// The item's text; empty for an index out of range.
    void GetLBText(int index, CString& text) const;
    // Searches from the item after startAfter for an item that begins with the text;
    // FindStringExact below needs the whole text to match instead.
    int FindString(int startAfter, LPCSTR text) const {
        return static_cast<int>(SendMessage(CB_FINDSTRING, static_cast<WPARAM>(startAfter),
                                            reinterpret_cast<LPARAM>(text)));
    }
    int FindStringExact(int startAfter, LPCSTR text) const {
        return static_cast<int>(SendMessage(CB_FINDSTRINGEXACT, static_cast<WPARAM>(startAfter),
                                            reinterpret_cast<LPARAM>(text)));
    }
    /// Selects the first item from startAfter on that begins with the text; its index.
    int SelectString(int startAfter, LPCSTR text) {
        return static_cast<int>(SendMessage(CB_SELECTSTRING, static_cast<WPARAM>(startAfter),
                                            reinterpret_cast<LPARAM>(text)));
    }
    // The pointer-sized value that SetItemData stored with the item at index.
    DWORD_PTR GetItemData(int index) const {
        return static_cast<DWORD_PTR>(SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(index)));
    }
    // Returns an int built from the LRESULT, which is CB_ERR when the index is out of range.
    int SetItemData(int index, DWORD_PTR data) {
        return static_cast<int>(
            SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
    }
    void ShowDropDown(BOOL show = TRUE) { SendMessage(CB_SHOWDROPDOWN, static_cast<WPARAM>(show)); }
    // Comparing with 0 makes the result exactly TRUE or FALSE, whatever nonzero value the message
    // returns.
    BOOL GetDroppedState() const { return SendMessage(CB_GETDROPPEDSTATE) != 0; }
    // maxChars is passed as WPARAM, so a negative value becomes a very large unsigned limit.
    BOOL LimitText(int maxChars) {
        return static_cast<BOOL>(SendMessage(CB_LIMITTEXT, static_cast<WPARAM>(maxChars)));
    }
};
