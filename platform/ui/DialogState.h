// DialogState.h: what the station keeps about each dialog window besides its window values.
#pragma once

#include <krd/platform/ui/WinUser.h>

#include <atomic>
#include <memory>

namespace krd::ui {

/// A dialog's font and units, its default button and how it ended. The font and units do not
/// change after creation; the rest is changed by the dialog's own thread only.
struct DialogState {
    HFONT font = nullptr;
    bool ownsFont = false;
    SIZE baseUnits{};
    int defaultId = 0;              ///< 0: none chosen (Enter then means IDOK)
    std::atomic<bool> ended{false}; ///< EndDialog may come from another thread
    std::atomic<INT_PTR> result{0};
    HWND lastFocus = nullptr; ///< the control that had the focus when the dialog lost it
};

/// Makes the window a dialog of the station with that state.
void AddDialogState(HWND dialog, std::shared_ptr<DialogState> state);
/// The state of a dialog, null for a window that is none.
std::shared_ptr<DialogState> FindDialogState(HWND dialog);
/// Forgets the dialog (its window is going) and frees the font it made for itself.
void RemoveDialogState(HWND dialog);

/// The dialog's character width and height: the average width of the Latin letters and the
/// height of the font, in pixels.
SIZE BaseUnitsOfFont(HFONT font);

} // namespace krd::ui
