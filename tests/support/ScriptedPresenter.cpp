// ScriptedPresenter.cpp: the recording presenter of the tests.
#include "support/ScriptedPresenter.h"

#include <krd/platform/ui/MessageBox.h>

namespace krd::test {

// Each box is appended under the lock before any answer is chosen, so Boxes() lists it whether its
// answer came from the queue or from the default. Queued answers are used first in, first out, one
// per box.
int ScriptedPresenter::ShowMessageBox(const krd::MessageBoxRequest& request) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_boxes.push_back(request);
    // With no answer queued, the box gets whatever DefaultButtonOfMessageBox yields for its type.
    if (m_answers.empty())
        return krd::DefaultButtonOfMessageBox(request.type);
    const int answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

// The dialog is recorded even when no action is queued; in that case nothing is done to it and it
// stays open.
void ScriptedPresenter::ModalDialogShown(HWND dialog) {
    DialogAction action;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_dialogs.push_back(dialog);
        if (m_dialogActions.empty())
            return;
        // The action is moved out and popped while still locked, so two threads showing dialogs at
        // once never take the same action.
        action = std::move(m_dialogActions.front());
        m_dialogActions.pop_front();
    }
    // Without the lock: the action may open a nested dialog that comes back here.
    action(dialog);
}

void ScriptedPresenter::QueueDialogAction(DialogAction action) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_dialogActions.push_back(std::move(action));
}

// Returns a copy made under the lock, so a test can read it while other threads keep recording;
// FileDialogs, PopupMenus and Boxes work the same way.
std::vector<HWND> ScriptedPresenter::ShownDialogs() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_dialogs;
}

int ScriptedPresenter::ShowFileDialog(krd::FileDialogRequest& request) {
    FileDialogAnswer answer;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // The copy is taken before the answer runs and fills request.chosen, so the record keeps
        // the request's earlier state.
        m_fileDialogs.push_back(request);
        if (m_fileDialogAnswers.empty())
            return IDCANCEL;
        answer = std::move(m_fileDialogAnswers.front());
        m_fileDialogAnswers.pop_front();
    }
    // Without the lock: the answer may ask something of the presenter itself.
    return answer(request);
}

void ScriptedPresenter::QueueFileDialogAnswer(FileDialogAnswer answer) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_fileDialogAnswers.push_back(std::move(answer));
}

void ScriptedPresenter::QueueChosenFiles(std::vector<std::string> paths) {
    // The paths move into the closure, and each call copies them into request.chosen, replacing
    // whatever the request held.
    QueueFileDialogAnswer([paths = std::move(paths)](krd::FileDialogRequest& request) {
        request.chosen = paths;
        return IDOK;
    });
}

std::vector<krd::FileDialogRequest> ScriptedPresenter::FileDialogs() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_fileDialogs;
}

UINT ScriptedPresenter::ShowPopupMenu(const krd::PopupMenuRequest& request) {
    PopupMenuAnswer answer;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_popupMenus.push_back(request);
        if (m_popupMenuAnswers.empty())
            return 0;
        answer = std::move(m_popupMenuAnswers.front());
        m_popupMenuAnswers.pop_front();
    }
    // Called outside the lock, like the other answers, so an answer may call back into this
    // presenter without deadlocking.
    return answer(request);
}

void ScriptedPresenter::QueuePopupMenuAnswer(PopupMenuAnswer answer) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_popupMenuAnswers.push_back(std::move(answer));
}

// Wraps a fixed command id in an answer that ignores the request.
void ScriptedPresenter::QueuePopupMenuChoice(UINT id) {
    QueuePopupMenuAnswer([id](const krd::PopupMenuRequest&) { return id; });
}

std::vector<krd::PopupMenuRequest> ScriptedPresenter::PopupMenus() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_popupMenus;
}

void ScriptedPresenter::QueueAnswer(int answer) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_answers.push_back(answer);
}

std::vector<krd::MessageBoxRequest> ScriptedPresenter::Boxes() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_boxes;
}

// m_presenter is declared before m_previous, so it is built first and SetPresenter receives the
// new presenter; what SetPresenter returns is kept to be put back later.
ScopedPresenter::ScopedPresenter()
    : m_presenter(std::make_shared<ScriptedPresenter>()),
      m_previous(krd::SetPresenter(m_presenter)) {}

// Reinstalls the presenter that was current at construction; m_presenter is released only
// afterwards, when the members are destroyed.
ScopedPresenter::~ScopedPresenter() {
    krd::SetPresenter(m_previous);
}

} // namespace krd::test
