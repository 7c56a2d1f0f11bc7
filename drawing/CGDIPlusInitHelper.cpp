// CGDIPlusInitHelper.cpp: starting the image layer once, with its notification hook run by the
// thread that starts it, and shutting it down at unload.
#include <krd/drawing/CGDIPlusInitHelper.h>

#include <memory>
#include <mutex>

namespace {

std::once_flag startOnce;
std::unique_ptr<CGDIPlusInitHelper>& Helper() {
    static std::unique_ptr<CGDIPlusInitHelper> helper; // destroyed when the library unloads
    return helper;
}

} // namespace

CGDIPlusInitHelper::CGDIPlusInitHelper()
    : m_startupInput(nullptr, TRUE /* background thread suppressed */, FALSE) {
    m_startupResult = Gdiplus::GdiplusStartup(&m_gdiplusToken, &m_startupInput, &m_startupOutput);
    if (m_startupResult == Gdiplus::Ok && m_startupOutput.NotificationHook)
        m_hookResult = m_startupOutput.NotificationHook(&m_hookToken);
}

CGDIPlusInitHelper::~CGDIPlusInitHelper() {
    if (m_hookResult == Gdiplus::Ok && m_startupOutput.NotificationUnhook)
        m_startupOutput.NotificationUnhook(m_hookToken);
    if (m_startupResult == Gdiplus::Ok)
        Gdiplus::GdiplusShutdown(m_gdiplusToken);
}

void CGDIPlusInitHelper::InitGDIPlus() {
    std::call_once(startOnce, [] { Helper().reset(new CGDIPlusInitHelper()); });
}

Gdiplus::Status GetGdiplus_Startup_Result() {
    const std::unique_ptr<CGDIPlusInitHelper>& helper = Helper();
    return helper ? helper->m_startupResult : Gdiplus::GenericError;
}
