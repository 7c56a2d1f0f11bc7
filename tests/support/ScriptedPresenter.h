// ScriptedPresenter.h: a presenter for tests that records every box and answers as told.
#pragma once

#include <krd/platform/ui/Presenter.h>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace krd::test {

/// Records each message box; answers with the next queued answer, or with the box's default
/// button when none is queued. Records each modal dialog shown and runs the next queued
/// dialog action on it (on the dialog's thread). Installed for the lifetime of a
/// ScopedPresenter.
class ScriptedPresenter : public krd::Presenter {
public:
    using DialogAction = std::function<void(HWND dialog)>;
    /// Answers a file dialog: fills the request's answer and returns IDOK or IDCANCEL.
    using FileDialogAnswer = std::function<int(krd::FileDialogRequest& request)>;
    /// Answers a popup menu with the chosen command (0: none); the menu's window is shown.
    using PopupMenuAnswer = std::function<UINT(const krd::PopupMenuRequest& request)>;

    int ShowMessageBox(const krd::MessageBoxRequest& request) override;
    void ModalDialogShown(HWND dialog) override;
    /// Records the request and answers with the next queued answer; IDCANCEL when none is.
    int ShowFileDialog(krd::FileDialogRequest& request) override;
    /// Records the request and answers with the next queued answer; 0 when none is.
    UINT ShowPopupMenu(const krd::PopupMenuRequest& request) override;

    void QueueAnswer(int answer);
    std::vector<krd::MessageBoxRequest> Boxes() const;
    /// What the next modal dialog shown is done with (press a button, type, end it).
    void QueueDialogAction(DialogAction action);
    std::vector<HWND> ShownDialogs() const;
    void QueueFileDialogAnswer(FileDialogAnswer answer);
    /// Queues an answer that chooses these full paths (UTF-8, Windows form) with OK.
    void QueueChosenFiles(std::vector<std::string> paths);
    /// The file dialogs asked, as they were asked (before the answer).
    std::vector<krd::FileDialogRequest> FileDialogs() const;
    void QueuePopupMenuAnswer(PopupMenuAnswer answer);
    void QueuePopupMenuChoice(UINT id);
    std::vector<krd::PopupMenuRequest> PopupMenus() const;

private:
    mutable std::mutex m_lock;
    std::vector<krd::MessageBoxRequest> m_boxes;
    std::deque<int> m_answers;
    std::vector<HWND> m_dialogs;
    std::deque<DialogAction> m_dialogActions;
    std::vector<krd::FileDialogRequest> m_fileDialogs;
    std::deque<FileDialogAnswer> m_fileDialogAnswers;
    std::vector<krd::PopupMenuRequest> m_popupMenus;
    std::deque<PopupMenuAnswer> m_popupMenuAnswers;
};

/// Installs a fresh ScriptedPresenter and restores the previous presenter when it ends.
class ScopedPresenter {
public:
    ScopedPresenter();
    ~ScopedPresenter();
    ScopedPresenter(const ScopedPresenter&) = delete;
    ScopedPresenter& operator=(const ScopedPresenter&) = delete;

    ScriptedPresenter& operator*() const { return *m_presenter; }
    ScriptedPresenter* operator->() const { return m_presenter.get(); }

private:
    std::shared_ptr<ScriptedPresenter> m_presenter;
    std::shared_ptr<krd::Presenter> m_previous;
};

} // namespace krd::test
