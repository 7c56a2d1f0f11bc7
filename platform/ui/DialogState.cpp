// DialogState.cpp: the table of the station's dialogs and the units of a dialog font.
#include "DialogState.h"

#include <krd/platform/base/detail/ThreadSafety.h>
#include <krd/platform/ui/DeviceContext.h>
#include <krd/platform/ui/Fonts.h>
#include <krd/platform/ui/GdiObjects.h>

#include <unordered_map>

namespace krd::ui {
namespace {

/// Dialogs run on several threads (a dialog thread of its own, say), so the table has a lock.
struct DialogTable {
    Mutex lock;
    std::unordered_map<HWND, std::shared_ptr<DialogState>> dialogs KRD_GUARDED_BY(lock);
};

DialogTable& Table() {
    static DialogTable table;
    return table;
}

} // namespace

void AddDialogState(HWND dialog, std::shared_ptr<DialogState> state) {
    DialogTable& table = Table();
    MutexLock guard(table.lock);
    table.dialogs[dialog] = std::move(state);
}

std::shared_ptr<DialogState> FindDialogState(HWND dialog) {
    DialogTable& table = Table();
    MutexLock guard(table.lock);
    const auto found = table.dialogs.find(dialog);
    return found != table.dialogs.end() ? found->second : nullptr;
}

void RemoveDialogState(HWND dialog) {
    std::shared_ptr<DialogState> state;
    {
        DialogTable& table = Table();
        MutexLock guard(table.lock);
        const auto found = table.dialogs.find(dialog);
        if (found == table.dialogs.end())
            return;
        state = std::move(found->second);
        table.dialogs.erase(found);
    }
    if (state->ownsFont)
        DeleteObject(state->font);
}

SIZE BaseUnitsOfFont(HFONT font) {
    // The width is that of the 52 Latin letters, halved and rounded per pair of letters, as
    // dialog layouts have always been measured; the height is the font's cell height.
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, font);
    SIZE extent{};
    GetTextExtentPoint32A(dc, kLetters, 52, &extent);
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, old);
    DeleteDC(dc);
    return SIZE{(extent.cx / 26 + 1) / 2, metrics.tmHeight};
}

} // namespace krd::ui
