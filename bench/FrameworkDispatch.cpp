// FrameworkDispatch.cpp: what the framework adds to a message: one handled through a message
// map three classes deep against the same message handled by a plain window procedure, and
// one idle pass updating 100 command items (menu and toolbar-like) through CCmdUI.
#include <krd/krd.h>
#include <krd/platform/afx.h>

#include <benchmark/benchmark.h>

namespace {

constexpr UINT kAsk = WM_USER + 7;
constexpr UINT kFirstCommand = 40100;
constexpr UINT kCommands = 100;

LRESULT CALLBACK PlainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kAsk)
        return static_cast<LRESULT>(wParam) + 1;
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

/// Three levels: the handler sits in the base, below two maps that handle other messages.
class CBaseLevel : public CWnd {
public:
    afx_msg LRESULT OnAsk(WPARAM wParam, LPARAM) { return static_cast<LRESULT>(wParam) + 1; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CBaseLevel, CWnd)
ON_MESSAGE(kAsk, OnAsk)
END_MESSAGE_MAP()

class CMiddleLevel : public CBaseLevel {
public:
    afx_msg LRESULT OnOther(WPARAM, LPARAM) { return 0; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CMiddleLevel, CBaseLevel)
ON_MESSAGE(WM_USER + 20, OnOther)
ON_MESSAGE(WM_USER + 21, OnOther)
END_MESSAGE_MAP()

class CTopLevel : public CMiddleLevel {
public:
    afx_msg LRESULT OnOther(WPARAM, LPARAM) { return 0; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTopLevel, CMiddleLevel)
ON_MESSAGE(WM_USER + 22, OnOther)
ON_MESSAGE(WM_USER + 23, OnOther)
ON_MESSAGE(WM_USER + 24, OnOther)
END_MESSAGE_MAP()

void BM_PlainWindowProcedure(benchmark::State& state) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = PlainProc;
    windowClass.lpszClassName = "BenchPlain";
    RegisterClassA(&windowClass);
    const HWND hwnd = CreateWindowExA(0, "BenchPlain", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                      nullptr, nullptr);
    for (auto _ : state)
        benchmark::DoNotOptimize(SendMessageA(hwnd, kAsk, 1, 0));
    DestroyWindow(hwnd);
}
BENCHMARK(BM_PlainWindowProcedure);

void BM_ThreeLevelMessageMap(benchmark::State& state) {
    CTopLevel window;
    window.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
    for (auto _ : state)
        benchmark::DoNotOptimize(window.SendMessage(kAsk, 1, 0));
    window.DestroyWindow();
}
BENCHMARK(BM_ThreeLevelMessageMap);

/// A frame whose commands are half its own and half the application's, as menu items and
/// toolbar buttons of a program are.
class CBenchFrame : public CFrameWnd {
public:
    afx_msg void OnUpdateOwn(CCmdUI* cmdUI) { cmdUI->Enable(cmdUI->m_nID % 2 == 0); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CBenchFrame, CFrameWnd)
ON_UPDATE_COMMAND_UI_RANGE(kFirstCommand, kFirstCommand + kCommands / 2 - 1, OnUpdateOwn)
END_MESSAGE_MAP()

class CBenchApp : public CWinApp {
public:
    afx_msg void OnUpdateApp(CCmdUI* cmdUI) { cmdUI->SetCheck(cmdUI->m_nID % 3 == 0); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CBenchApp, CWinApp)
ON_UPDATE_COMMAND_UI_RANGE(kFirstCommand + kCommands / 2, kFirstCommand + kCommands - 1,
                           OnUpdateApp)
END_MESSAGE_MAP()

/// Counts what the updates set, so that nothing of the pass is optimised away.
class CCountingCmdUI : public CCmdUI {
public:
    int changes = 0;
    void Enable(BOOL) override { ++changes; }
    void SetCheck(int) override { ++changes; }
};

void BM_IdleUpdateOf100CommandItems(benchmark::State& state) {
    CBenchApp app;
    auto* frame = new CBenchFrame;
    frame->Create(nullptr, "Bench");
    app.m_pMainWnd = frame;
    CCountingCmdUI item;
    item.m_nIndexMax = kCommands;
    for (auto _ : state) {
        item.changes = 0;
        for (UINT i = 0; i < kCommands; ++i) {
            item.m_nID = kFirstCommand + i;
            item.m_nIndex = i;
            item.DoUpdate(frame, TRUE);
        }
        benchmark::DoNotOptimize(item.changes);
    }
    state.SetLabel("one pass over 100 items");
    app.m_pMainWnd = nullptr;
    frame->DestroyWindow();
}
BENCHMARK(BM_IdleUpdateOf100CommandItems)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
