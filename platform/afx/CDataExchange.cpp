// CDataExchange.cpp: moving values between controls and members, with validation.
#include <krd/platform/afx/CDataExchange.h>

#include <krd/platform/afx/CWinApp.h>
#include <krd/platform/afx/CWnd.h>
#include <krd/platform/base/Exceptions.h>
#include <krd/platform/ui/MessageBox.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#ifndef EM_SETSEL
#define EM_SETSEL 0x00B1
#endif
#ifndef BST_INDETERMINATE
#define BST_INDETERMINATE 0x0002
#endif

// saveAndValidate TRUE moves control values into members; FALSE fills the controls.
CDataExchange::CDataExchange(CWnd* dialog, BOOL saveAndValidate)
    : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

// A missing control throws. The found one is remembered for Fail, as a non-edit until
// PrepareEditCtrl marks it.
HWND CDataExchange::PrepareCtrl(int id) {
    const HWND control = ::GetDlgItem(m_pDlgWnd->m_hWnd, id);
    if (control == nullptr)
        AfxThrowNotSupportedException();
    m_hWndLastControl = control;
    m_bEditLastControl = FALSE;
    return control;
}

HWND CDataExchange::PrepareEditCtrl(int id) {
    const HWND control = PrepareCtrl(id);
    m_bEditLastControl = TRUE;
    return control;
}

// On save, focus goes back to the last control, and its whole text is selected if it is an edit.
// The user exception is always thrown, so this never returns.
void CDataExchange::Fail() {
    if (m_bSaveAndValidate && m_hWndLastControl != nullptr) {
        ::SetFocus(m_hWndLastControl);
        if (m_bEditLastControl)
            ::SendMessageA(m_hWndLastControl, EM_SETSEL, 0, -1);
    }
    AfxThrowUserException();
}

namespace {

CString ControlText(HWND control) {
    CString text;
    CWnd(control).GetWindowText(text);
    return text;
}

[[noreturn]] void FailWith(CDataExchange* dx, LPCSTR message) {
    AfxMessageBox(message, MB_ICONEXCLAMATION);
    dx->Fail();
}

} // namespace

// A control already attached is left alone, so repeated exchanges subclass it only once.
void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
    if (control.m_hWnd != nullptr)
        return;
    const HWND item = dx->PrepareCtrl(id);
    if (!control.SubclassWindow(item))
        AfxThrowNotSupportedException();
}

// On save, the member takes the control's text; otherwise the control shows the member.
void DDX_Text(CDataExchange* dx, int id, CString& value) {
    const HWND control = dx->PrepareEditCtrl(id);
    if (dx->m_bSaveAndValidate)
        value = ControlText(control);
    else
        ::SetWindowTextA(control, value);
}

namespace {

// Example: "  42 " is trimmed to 42. "12abc" fails because end stops at 'a'. "-1" into a UINT and
// "4294967296" both fail the range check.
template <class Number>
void ExchangeWhole(CDataExchange* dx, int id, Number& value, bool isSigned) {
    const HWND control = dx->PrepareEditCtrl(id);
    if (!dx->m_bSaveAndValidate) {
        CString text;
        text.Format(isSigned ? "%d" : "%u", value);
        ::SetWindowTextA(control, text);
        return;
    }
    CString text = ControlText(control);
    text.Trim();
    char* end = nullptr;
    // errno is cleared first, so an ERANGE left by an earlier call is not taken as this one's.
    errno = 0;
    const long long number = std::strtoll(text, &end, 10);
    const bool fits =
        isSigned ? number >= INT32_MIN && number <= INT32_MAX : number >= 0 && number <= UINT32_MAX;
    // Blank text fails too, rather than storing 0.
    if (text.IsEmpty() || *end != '\0' || errno == ERANGE || !fits)
        FailWith(dx, "Bitte geben Sie eine ganze Zahl ein.");
    value = static_cast<Number>(number);
}

} // namespace

void DDX_Text(CDataExchange* dx, int id, int& value) {
    ExchangeWhole(dx, id, value, true);
}

void DDX_Text(CDataExchange* dx, int id, UINT& value) {
    ExchangeWhole(dx, id, value, false);
}

void DDX_Text(CDataExchange* dx, int id, double& value) {
    const HWND control = dx->PrepareEditCtrl(id);
    if (!dx->m_bSaveAndValidate) {
        CString text;
        // Up to 15 significant digits; for example, 0.1 shows as "0.1".
        text.Format("%.15g", value);
        ::SetWindowTextA(control, text);
        return;
    }
    CString text = ControlText(control);
    text.Trim();
    char* end = nullptr;
    const double number = std::strtod(text, &end);
    // Only empty text or trailing characters fail. No range is checked here.
    if (text.IsEmpty() || *end != '\0')
        FailWith(dx, "Bitte geben Sie eine Zahl ein.");
    value = number;
}

// The BM_GETCHECK result is stored as it is, including BST_INDETERMINATE for three-state boxes.
void DDX_Check(CDataExchange* dx, int id, int& value) {
    const HWND control = dx->PrepareCtrl(id);
    if (dx->m_bSaveAndValidate)
        value = static_cast<int>(::SendMessageA(control, BM_GETCHECK, 0, 0));
    else
        ::SendMessageA(control, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}

// Example: with three buttons and the second one checked, saving gives 1. Saving with none checked
// gives -1. Loading -1 unchecks them all.
void DDX_Radio(CDataExchange* dx, int id, int& value) {
    HWND control = dx->PrepareCtrl(id);
    if (dx->m_bSaveAndValidate)
        value = -1;
    // The group runs from the first button to the next control with WS_GROUP.
    for (int index = 0; control != nullptr; ++index) {
        if (dx->m_bSaveAndValidate) {
            if (::SendMessageA(control, BM_GETCHECK, 0, 0) != 0)
                value = index;
        } else {
            ::SendMessageA(control, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
        }
        control = ::GetWindow(control, GW_HWNDNEXT);
        // The walk stops at the last window or at the next control that starts a new group.
        if (control == nullptr || (::GetWindowLongA(control, GWL_STYLE) & WS_GROUP) != 0)
            break;
    }
}

// Checked only on save. The length is counted in the CString's characters.
void DDV_MaxChars(CDataExchange* dx, const CString& value, int maxChars) {
    if (dx->m_bSaveAndValidate && value.GetLength() > maxChars) {
        CString message;
        message.Format("Bitte geben Sie h\xF6"
                       "chstens %d Zeichen ein.",
                       maxChars);
        FailWith(dx, message);
    }
}

// Both bounds are inclusive. With 1 and 10, a value of 0 or 11 fails and 10 passes.
void DDV_MinMaxInt(CDataExchange* dx, int value, int minimum, int maximum) {
    if (dx->m_bSaveAndValidate && (value < minimum || value > maximum)) {
        CString message;
        message.Format("Bitte geben Sie eine ganze Zahl zwischen %d und %d ein.", minimum, maximum);
        FailWith(dx, message);
    }
}
