// AfxWindowMessages.h: the message-map entries of the window messages (ON_WM_...), each with the
// cracker that turns wParam and lParam into the handler's parameters and its result into the
// reply, as the framework defines the handlers.
#pragma once

#include <krd/platform/afx/AfxMsgMap.h>
#include <krd/platform/afx/CWnd.h>
#include <krd/platform/ui/CDC.h>

namespace krd::afx {

// Low word of lParam is x, high word is y. Casting each word to short keeps negative coordinates:
// lParam 0x0014FFF6 gives x -10, y 20, where an unsigned word would give x 65526.
inline CPoint PointOf(LPARAM l) {
    return CPoint(static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l)));
}
// Wraps the window handle that a message carries in wParam, as WM_SETFOCUS, WM_KILLFOCUS,
// WM_CONTEXTMENU and WM_SETCURSOR do.
inline CWnd* WndOf(WPARAM w) {
    return CWnd::FromHandle(reinterpret_cast<HWND>(w));
}
// Same as the wParam overload, for handles carried in lParam, as in WM_ACTIVATE.
inline CWnd* WndOf(LPARAM l) {
    return CWnd::FromHandle(reinterpret_cast<HWND>(l));
}

// One cracker per handler form; named after the message that uses it first.
template <auto H> LRESULT Create(CCmdTarget* t, WPARAM, LPARAM l) {
    // lParam is the creation structure pointer, read in its narrow-string form. The handler's
    // result is the reply.
    return (Target<H>(t)->*H)(reinterpret_cast<LPCREATESTRUCTA>(l));
}
// For handlers that take nothing and return nothing. The reply is always 0.
template <auto H> LRESULT Void(CCmdTarget* t, WPARAM, LPARAM) {
    (Target<H>(t)->*H)();
    return 0;
}
// Has the same body as UintVoid. Keeping two names lets each map macro state the handler's form.
// The handler's BOOL becomes the reply.
template <auto H> LRESULT BoolVoid(CCmdTarget* t, WPARAM, LPARAM) {
    return (Target<H>(t)->*H)();
}
// The handler's UINT becomes the reply, which WM_GETDLGCODE relies on.
template <auto H> LRESULT UintVoid(CCmdTarget* t, WPARAM, LPARAM) {
    return (Target<H>(t)->*H)();
}
// wParam is the size type; lParam holds the width in its low word and the height in its high word.
// Example: lParam 0x01E00280 gives cx 640, cy 480.
template <auto H> LRESULT Size(CCmdTarget* t, WPARAM w, LPARAM l) {
    (Target<H>(t)->*H)(static_cast<UINT>(w), static_cast<short>(LOWORD(l)),
                       static_cast<short>(HIWORD(l)));
    return 0;
}
// The new position is packed like PointOf, with the sign of each word kept.
template <auto H> LRESULT Move(CCmdTarget* t, WPARAM, LPARAM l) {
    (Target<H>(t)->*H)(static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l)));
    return 0;
}
template <auto H> LRESULT Timer(CCmdTarget* t, WPARAM w, LPARAM) {
    (Target<H>(t)->*H)(static_cast<UINT_PTR>(w));
    return 0;
}
// wParam carries the device context handle, wrapped through CDC::FromHandle. The handler's BOOL is
// the reply.
template <auto H> LRESULT EraseBkgnd(CCmdTarget* t, WPARAM w, LPARAM) {
    return (Target<H>(t)->*H)(CDC::FromHandle(reinterpret_cast<HDC>(w)));
}
// Low word of wParam is the activation state. A nonzero high word becomes the handler's third
// argument as true. lParam holds the other window's handle.
template <auto H> LRESULT Activate(CCmdTarget* t, WPARAM w, LPARAM l) {
    (Target<H>(t)->*H)(LOWORD(w), WndOf(l), HIWORD(w) != 0);
    return 0;
}
template <auto H> LRESULT ActivateApp(CCmdTarget* t, WPARAM w, LPARAM l) {
    (Target<H>(t)->*H)(static_cast<BOOL>(w), static_cast<DWORD>(l));
    return 0;
}
// Passes wParam as a BOOL and replies with the handler's result. VoidFlag below passes wParam the
// same way but always replies 0.
template <auto H> LRESULT BoolFlag(CCmdTarget* t, WPARAM w, LPARAM) {
    return (Target<H>(t)->*H)(static_cast<BOOL>(w));
}
template <auto H> LRESULT VoidFlag(CCmdTarget* t, WPARAM w, LPARAM) {
    (Target<H>(t)->*H)(static_cast<BOOL>(w));
    return 0;
}
template <auto H> LRESULT Focus(CCmdTarget* t, WPARAM w, LPARAM) {
    (Target<H>(t)->*H)(WndOf(w));
    return 0;
}
template <auto H> LRESULT ShowWindow(CCmdTarget* t, WPARAM w, LPARAM l) {
    (Target<H>(t)->*H)(static_cast<BOOL>(w), static_cast<UINT>(l));
    return 0;
}
// wParam is the event and lParam is passed on unchanged. The handler's result is the reply.
template <auto H> LRESULT PowerBroadcast(CCmdTarget* t, WPARAM w, LPARAM l) {
    return (Target<H>(t)->*H)(static_cast<UINT>(w), l);
}
template <auto H> LRESULT SysCommand(CCmdTarget* t, WPARAM w, LPARAM l) {
    (Target<H>(t)->*H)(static_cast<UINT>(w), l);
    return 0;
}
template <auto H> LRESULT ContextMenu(CCmdTarget* t, WPARAM w, LPARAM l) {
    (Target<H>(t)->*H)(WndOf(w), PointOf(l));
    return 0;
}
template <auto H> LRESULT MinMaxInfo(CCmdTarget* t, WPARAM, LPARAM l) {
    (Target<H>(t)->*H)(reinterpret_cast<MINMAXINFO*>(l));
    return 0;
}
template <auto H> LRESULT WindowPos(CCmdTarget* t, WPARAM, LPARAM l) {
    (Target<H>(t)->*H)(reinterpret_cast<WINDOWPOS*>(l));
    return 0;
}
// lParam is read as a pointer to a narrow string.
template <auto H> LRESULT SettingChange(CCmdTarget* t, WPARAM w, LPARAM l) {
    (Target<H>(t)->*H)(static_cast<UINT>(w), reinterpret_cast<LPCSTR>(l));
    return 0;
}
// Low word of lParam is the hit-test code and the high word is the mouse message. The handler's
// BOOL is the reply.
template <auto H> LRESULT SetCursor(CCmdTarget* t, WPARAM w, LPARAM l) {
    return (Target<H>(t)->*H)(WndOf(w), LOWORD(l), HIWORD(l));
}
// wParam holds the key-state flags, and lParam becomes the point through PointOf.
template <auto H> LRESULT Mouse(CCmdTarget* t, WPARAM w, LPARAM l) {
    (Target<H>(t)->*H)(static_cast<UINT>(w), PointOf(l));
    return 0;
}
// Low word of wParam is the key-state flags. The high word is cast to short so a wheel turned back
// stays negative: 0xFF88 gives -120.
template <auto H> LRESULT MouseWheel(CCmdTarget* t, WPARAM w, LPARAM l) {
    return (Target<H>(t)->*H)(LOWORD(w), static_cast<short>(HIWORD(w)), PointOf(l));
}
// wParam is the key or character code. lParam is split into its low word and its high word and
// passed as two arguments.
template <auto H> LRESULT Key(CCmdTarget* t, WPARAM w, LPARAM l) {
    (Target<H>(t)->*H)(static_cast<UINT>(w), LOWORD(l), HIWORD(l));
    return 0;
}

} // namespace krd::afx

// Builds an entry from ThisClass, so it can only be used between BEGIN_MESSAGE_MAP and
// END_MESSAGE_MAP. The expansion ends with its own comma. The class must declare the member under
// that exact name with a signature the cracker can call, or the map fails to compile.
#define KRD_ON_WM(message, cracker, memberFxn)                                                     \
    krd::afx::MessageEntry(message, &krd::afx::cracker<&ThisClass::memberFxn>),

// Each message fixes its handler's name. One cracker may serve several messages, as Focus does for
// WM_SETFOCUS and WM_KILLFOCUS.
#define ON_WM_CREATE() KRD_ON_WM(WM_CREATE, Create, OnCreate)
#define ON_WM_DESTROY() KRD_ON_WM(WM_DESTROY, Void, OnDestroy)
#define ON_WM_NCDESTROY() KRD_ON_WM(WM_NCDESTROY, Void, OnNcDestroy)
#define ON_WM_CLOSE() KRD_ON_WM(WM_CLOSE, Void, OnClose)
#define ON_WM_PAINT() KRD_ON_WM(WM_PAINT, Void, OnPaint)
#define ON_WM_ERASEBKGND() KRD_ON_WM(WM_ERASEBKGND, EraseBkgnd, OnEraseBkgnd)
#define ON_WM_SIZE() KRD_ON_WM(WM_SIZE, Size, OnSize)
#define ON_WM_MOVE() KRD_ON_WM(WM_MOVE, Move, OnMove)
#define ON_WM_TIMER() KRD_ON_WM(WM_TIMER, Timer, OnTimer)
#define ON_WM_ACTIVATE() KRD_ON_WM(WM_ACTIVATE, Activate, OnActivate)
#define ON_WM_ACTIVATEAPP() KRD_ON_WM(WM_ACTIVATEAPP, ActivateApp, OnActivateApp)
#define ON_WM_NCACTIVATE() KRD_ON_WM(WM_NCACTIVATE, BoolFlag, OnNcActivate)
#define ON_WM_SETFOCUS() KRD_ON_WM(WM_SETFOCUS, Focus, OnSetFocus)
#define ON_WM_KILLFOCUS() KRD_ON_WM(WM_KILLFOCUS, Focus, OnKillFocus)
#define ON_WM_SHOWWINDOW() KRD_ON_WM(WM_SHOWWINDOW, ShowWindow, OnShowWindow)
#define ON_WM_ENABLE() KRD_ON_WM(WM_ENABLE, VoidFlag, OnEnable)
#define ON_WM_POWERBROADCAST() KRD_ON_WM(WM_POWERBROADCAST, PowerBroadcast, OnPowerBroadcast)
#define ON_WM_QUERYENDSESSION() KRD_ON_WM(WM_QUERYENDSESSION, BoolVoid, OnQueryEndSession)
#define ON_WM_ENDSESSION() KRD_ON_WM(WM_ENDSESSION, VoidFlag, OnEndSession)
#define ON_WM_SYSCOMMAND() KRD_ON_WM(WM_SYSCOMMAND, SysCommand, OnSysCommand)
#define ON_WM_CONTEXTMENU() KRD_ON_WM(WM_CONTEXTMENU, ContextMenu, OnContextMenu)
#define ON_WM_GETMINMAXINFO() KRD_ON_WM(WM_GETMINMAXINFO, MinMaxInfo, OnGetMinMaxInfo)
#define ON_WM_WINDOWPOSCHANGING() KRD_ON_WM(WM_WINDOWPOSCHANGING, WindowPos, OnWindowPosChanging)
#define ON_WM_WINDOWPOSCHANGED() KRD_ON_WM(WM_WINDOWPOSCHANGED, WindowPos, OnWindowPosChanged)
#define ON_WM_SETTINGCHANGE() KRD_ON_WM(WM_SETTINGCHANGE, SettingChange, OnSettingChange)
#define ON_WM_SETCURSOR() KRD_ON_WM(WM_SETCURSOR, SetCursor, OnSetCursor)
#define ON_WM_MOUSEMOVE() KRD_ON_WM(WM_MOUSEMOVE, Mouse, OnMouseMove)
#define ON_WM_LBUTTONDOWN() KRD_ON_WM(WM_LBUTTONDOWN, Mouse, OnLButtonDown)
#define ON_WM_LBUTTONUP() KRD_ON_WM(WM_LBUTTONUP, Mouse, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() KRD_ON_WM(WM_LBUTTONDBLCLK, Mouse, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() KRD_ON_WM(WM_RBUTTONDOWN, Mouse, OnRButtonDown)
#define ON_WM_RBUTTONUP() KRD_ON_WM(WM_RBUTTONUP, Mouse, OnRButtonUp)
#define ON_WM_MOUSEWHEEL() KRD_ON_WM(WM_MOUSEWHEEL, MouseWheel, OnMouseWheel)
#define ON_WM_KEYDOWN() KRD_ON_WM(WM_KEYDOWN, Key, OnKeyDown)
#define ON_WM_KEYUP() KRD_ON_WM(WM_KEYUP, Key, OnKeyUp)
#define ON_WM_CHAR() KRD_ON_WM(WM_CHAR, Key, OnChar)
#define ON_WM_SYSKEYDOWN() KRD_ON_WM(WM_SYSKEYDOWN, Key, OnSysKeyDown)
#define ON_WM_GETDLGCODE() KRD_ON_WM(WM_GETDLGCODE, UintVoid, OnGetDlgCode)

// Notifications of controls through WM_COMMAND.
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
// Each of these is a WM_COMMAND entry for one control id and one notification code. The handler
// takes no arguments, through CommandVoid, and the command counts as handled.
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
