// GdiPlusStartup.cpp: start and shutdown of the image layer. The layer needs no process-wide
// state, so the start only checks the version and hands out tokens and the notification hook.
#include <krd/platform/ui/GdiPlusStartup.h>

#include <atomic>

namespace Gdiplus {

namespace {

std::atomic<ULONG_PTR> nextToken{1};

Status WINAPI NotificationHook(ULONG_PTR* token) {
    if (!token)
        return InvalidParameter;
    *token = nextToken++;
    return Ok;
}

void WINAPI NotificationUnhook(ULONG_PTR) {}

} // namespace

Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input,
                      GdiplusStartupOutput* output) {
    if (!token || !input)
        return InvalidParameter;
    if (input->GdiplusVersion != 1)
        return UnsupportedGdiplusVersion;
    if (input->SuppressBackgroundThread) {
        if (!output)
            return InvalidParameter;
        output->NotificationHook = NotificationHook;
        output->NotificationUnhook = NotificationUnhook;
    }
    *token = nextToken++;
    return Ok;
}

void GdiplusShutdown(ULONG_PTR) {}

} // namespace Gdiplus
