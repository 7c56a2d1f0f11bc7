// GdiPlusStartup.h: starting and stopping the image layer and its notification hook.
#pragma once

#include <krd/platform/base/KrdApi.h>
#include <krd/platform/ui/GdiPlusTypes.h>

namespace Gdiplus {

enum DebugEventLevel { DebugEventLevelFatal, DebugEventLevelWarning };
typedef void(WINAPI* DebugEventProc)(DebugEventLevel level, CHAR* message);
typedef Status(WINAPI* NotificationHookProc)(ULONG_PTR* token);
typedef void(WINAPI* NotificationUnhookProc)(ULONG_PTR token);

struct GdiplusStartupInput {
    GdiplusStartupInput(DebugEventProc debugCallback = nullptr,
                        BOOL suppressBackgroundThread = FALSE, BOOL suppressExternalCodecs = FALSE)
        : GdiplusVersion(1), DebugEventCallback(debugCallback),
          SuppressBackgroundThread(suppressBackgroundThread),
          SuppressExternalCodecs(suppressExternalCodecs) {}
    UINT GdiplusVersion;
    DebugEventProc DebugEventCallback;
    BOOL SuppressBackgroundThread;
    BOOL SuppressExternalCodecs;
};

/// With SuppressBackgroundThread the caller runs the layer's background work itself: it calls
/// the hook once from its main thread and the unhook before shutting down.
struct GdiplusStartupOutput {
    NotificationHookProc NotificationHook = nullptr;
    NotificationUnhookProc NotificationUnhook = nullptr;
};

/// Starts the layer (version 1 only: UnsupportedGdiplusVersion otherwise). Every start gives a
/// token of its own for GdiplusShutdown.
KRD_API Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input,
                              GdiplusStartupOutput* output);
KRD_API void GdiplusShutdown(ULONG_PTR token);

} // namespace Gdiplus
