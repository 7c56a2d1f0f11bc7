// CListBox.h: the framework's list box control.
#pragma once

#include <krd/platform/afx/CWnd.h>
#include <krd/platform/ui/ControlMessages.h>

/// A list box (class "ListBox") as a window object. Indexes count from 0; LB_ERR (-1) for
/// none.
class KRD_API CListBox : public CWnd {
    DECLARE_DYNAMIC(CListBox)
public:
    CListBox() = default;

    using CWnd::Create; // the window's own Create stays callable
    // Passes the window class name "ListBox" with no caption to the window's Create, so style (WS_
    // and LBS_ bits), rectangle, parent and id go through unchanged.
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CWnd::Create("ListBox", nullptr, style, rect, parent, id);
    }
    // Each query sends one list box message and narrows the LRESULT to int, so LB_ERR reaches the
    // caller as -1.
    int GetCount() const { return static_cast<int>(SendMessage(LB_GETCOUNT)); }
    int GetCurSel() const { return static_cast<int>(SendMessage(LB_GETCURSEL)); }
    // An index of -1 clears the selection; the reply is then LB_ERR although nothing failed.
    int SetCurSel(int index) {
        return static_cast<int>(SendMessage(LB_SETCURSEL, static_cast<WPARAM>(index)));
    }
    // With LBS_SORT the string lands in sorted order, so the returned index need not be the last.
    int AddString(LPCSTR text) {
        return static_cast<int>(SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
    }
    // Never sorts; an index of -1 appends at the end.
    int InsertString(int index, LPCSTR text) {
        return static_cast<int>(SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(index),
                                            reinterpret_cast<LPARAM>(text)));
    }
    /// Returns the number of items left.
    int DeleteString(UINT index) { return static_cast<int>(SendMessage(LB_DELETESTRING, index)); }
    void ResetContent() { SendMessage(LB_RESETCONTENT); }
    int GetTextLen(int index) const {
        return static_cast<int>(SendMessage(LB_GETTEXTLEN, static_cast<WPARAM>(index)));
    }
    // The buffer must hold GetTextLen(index) characters plus the terminating zero; its size is not
    // checked here.
    int GetText(int index, LPSTR buffer) const {
        return static_cast<int>(
            SendMessage(LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer)));
    }
    /// The item's text; empty for an index out of range.
    void GetText(int index, CString& text) const;
    // Case-insensitive prefix match, starting after startAfter and wrapping round; -1 searches
    // from the first item.
    int FindString(int startAfter, LPCSTR text) const {
        return static_cast<int>(SendMessage(LB_FINDSTRING, static_cast<WPARAM>(startAfter),
                                            reinterpret_cast<LPARAM>(text)));
    }
    int FindStringExact(int startAfter, LPCSTR text) const {
        return static_cast<int>(SendMessage(LB_FINDSTRINGEXACT, static_cast<WPARAM>(startAfter),
                                            reinterpret_cast<LPARAM>(text)));
    }
    // A bad index yields LB_ERR converted to DWORD_PTR, a value stored data can also have.
    DWORD_PTR GetItemData(int index) const {
        return static_cast<DWORD_PTR>(SendMessage(LB_GETITEMDATA, static_cast<WPARAM>(index)));
    }
    int SetItemData(int index, DWORD_PTR data) {
        return static_cast<int>(
            SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
    }
};
