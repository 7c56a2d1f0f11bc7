// Presenter.h: the interface through which the port layer shows modal boxes to a person.
#pragma once

#include <krd/platform/base/CString.h>
#include <krd/platform/base/KrdApi.h>
#include <krd/platform/base/WinTypes.h>

#include <memory>

namespace krd {

/// What a message box asks of the person in front of the program.
struct MessageBoxRequest {
    HWND owner = nullptr;
    CString text;
    CString caption;
    UINT type = 0;
};

/// Shows what the program wants a person to see and returns the person's answer. The station
/// runs headless: the default presenter answers every box with its default button and logs
/// caption and text to stderr; tests install a presenter that records and answers as told.
class KRD_API Presenter {
public:
    virtual ~Presenter();
    /// The id of the chosen button (IDOK, IDYES, ...).
    virtual int ShowMessageBox(const MessageBoxRequest& request) = 0;
    /// The program's cursor changed (SetCursor, the wait cursor); the headless default shows
    /// nothing.
    virtual void CursorChanged(HCURSOR cursor);
};

/// The presenter in use (never null: the default one when none was installed).
KRD_API std::shared_ptr<Presenter> GetPresenter();

/// Installs a presenter for the whole process and returns the one it replaces; null restores
/// the default presenter.
KRD_API std::shared_ptr<Presenter> SetPresenter(std::shared_ptr<Presenter> presenter);

} // namespace krd
