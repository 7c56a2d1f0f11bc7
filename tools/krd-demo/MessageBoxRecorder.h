// MessageBoxRecorder.h: the presenter of the demo, which keeps the last message box's text and
// takes pictures of the dialogs and popup menus it is asked to.
#pragma once

#include <krd/platform/ui/Presenter.h>

#include <mutex>

/// Answers every box with its default button, as the headless default does, and keeps the
/// text so that a step can report why the library refused something.
class MessageBoxRecorder : public krd::Presenter {
public:
    int ShowMessageBox(const krd::MessageBoxRequest& request) override;
    /// The text of the last box since the last call, then forgets it; empty when none came.
    CString TakeLastText();

    /// A modal dialog came up: its picture goes to the file asked for (once).
    void ModalDialogShown(HWND dialog) override;
    /// Asks for a PNG picture (Linux path) of the next modal dialog.
    void PictureOfNextDialog(const CString& linuxPath);
    /// Whether the asked picture was written, then forgets it.
    bool TakeDialogPictured();

    /// A popup menu came up: its picture, with the item highlighted that is asked for, goes to
    /// the file asked for (once); the tour chooses nothing from it.
    UINT ShowPopupMenu(const krd::PopupMenuRequest& request) override;
    void PictureOfNextPopupMenu(const CString& linuxPath, int highlightedItem);
    bool TakePopupMenuPictured();

private:
    std::mutex m_lock;
    CString m_lastText;
    CString m_dialogPicture;
    bool m_dialogPictured = false;
    CString m_popupPicture;
    int m_popupHighlight = -1;
    bool m_popupPictured = false;
};
