// MessageBoxRecorder.h: the presenter of the demo, which keeps the last message box's text.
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

private:
    std::mutex m_lock;
    CString m_lastText;
};
