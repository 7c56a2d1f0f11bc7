// Presenter.cpp: the process-wide presenter and the default one of the headless station.
#include <krd/platform/base/detail/ThreadSafety.h>
#include <krd/platform/ui/MessageBox.h>
#include <krd/platform/ui/Presenter.h>

#include <cstdio>
#include <string>

namespace krd {
namespace {

/// Answers every box with its default button and leaves a trace of it on stderr, so that a
/// program running without a person still shows in its log what it would have asked.
class DefaultPresenter final : public Presenter {
public:
    int ShowMessageBox(const MessageBoxRequest& request) override {
        std::string line = "[MessageBox] ";
        line += request.caption.View();
        line += ": ";
        line += request.text.View();
        line += '\n';
        std::fputs(line.c_str(), stderr);
        return DefaultButtonOfMessageBox(request.type);
    }

    int ShowFileDialog(FileDialogRequest& request) override {
        std::fputs(("[FileDialog] " + request.title + ": nobody to choose, cancelled\n").c_str(),
                   stderr);
        return IDCANCEL;
    }
};

/// The presenter a program or test installed; none until one is.
struct InstalledPresenter {
    Mutex lock;
    std::shared_ptr<Presenter> presenter KRD_GUARDED_BY(lock);
};

InstalledPresenter& Installed() {
    static InstalledPresenter installed;
    return installed;
}

std::shared_ptr<Presenter> DefaultPresenterInstance() {
    static const std::shared_ptr<Presenter> presenter = std::make_shared<DefaultPresenter>();
    return presenter;
}

} // namespace

Presenter::~Presenter() = default;

void Presenter::CursorChanged(HCURSOR) {}

int Presenter::ShowPrintDialog(PrintDialogRequest&) {
    return IDOK;
}

int Presenter::ShowFileDialog(FileDialogRequest&) {
    return IDCANCEL;
}

void Presenter::ModalDialogShown(HWND) {}

UINT Presenter::ShowPopupMenu(const PopupMenuRequest&) {
    return 0;
}

std::shared_ptr<Presenter> GetPresenter() {
    InstalledPresenter& installed = Installed();
    MutexLock lock(installed.lock);
    if (installed.presenter)
        return installed.presenter;
    return DefaultPresenterInstance();
}

std::shared_ptr<Presenter> SetPresenter(std::shared_ptr<Presenter> presenter) {
    InstalledPresenter& installed = Installed();
    MutexLock lock(installed.lock);
    std::shared_ptr<Presenter> previous = std::move(installed.presenter);
    installed.presenter = std::move(presenter);
    return previous ? previous : DefaultPresenterInstance();
}

} // namespace krd
