// CDataExchange.h: dialog data exchange: moving values between a window's controls and its
// members (DoDataExchange), with validation.
#pragma once

#include <krd/platform/base/CString.h>
#include <krd/platform/base/KrdApi.h>
#include <krd/platform/ui/WinUser.h>

class CWnd;

/// One exchange: from the members to the controls, or (saveAndValidate) back with validation.
class KRD_API CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate);

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;

    /// The control of the id, remembered as the one a failed validation gives the focus to.
    HWND PrepareCtrl(int id);
    HWND PrepareEditCtrl(int id);
    /// Ends a failed validation: the last prepared control gets the focus (an edit control with
    /// its text selected) and the exchange stops (CUserException).
    [[noreturn]] void Fail();

private:
    HWND m_hWndLastControl = nullptr;
    BOOL m_bEditLastControl = FALSE;
};

/// Subclasses the control of the id with the object (once; later exchanges leave it).
KRD_API void DDX_Control(CDataExchange* dx, int id, CWnd& control);
/// The control's text and a CString member.
KRD_API void DDX_Text(CDataExchange* dx, int id, CString& value);
/// The control's text and a number member; a text that is no number fails the validation with
/// a message.
KRD_API void DDX_Text(CDataExchange* dx, int id, int& value);
KRD_API void DDX_Text(CDataExchange* dx, int id, UINT& value);
KRD_API void DDX_Text(CDataExchange* dx, int id, double& value);
/// A check box's state (BST_UNCHECKED, BST_CHECKED, BST_INDETERMINATE).
KRD_API void DDX_Check(CDataExchange* dx, int id, int& value);
/// The index of the checked radio button of the group that starts with the id (-1: none).
KRD_API void DDX_Radio(CDataExchange* dx, int id, int& value);
/// Validation of a text's length: more than maxChars fails with a message.
KRD_API void DDV_MaxChars(CDataExchange* dx, const CString& value, int maxChars);
KRD_API void DDV_MinMaxInt(CDataExchange* dx, int value, int minimum, int maximum);
