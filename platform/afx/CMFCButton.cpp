// CMFCButton.cpp: the feature pack's button, drawn in the application's look or the classic one.
#include <krd/platform/afx/AfxWindowMessages.h>
#include <krd/platform/afx/CMFCButton.h>
#include <krd/platform/ui/LookRenderer.h>

#include <atomic>

IMPLEMENT_DYNCREATE(CMFCButton, CWnd)

BEGIN_MESSAGE_MAP(CMFCButton, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {

// One flag for the whole process, off by default, so buttons paint in the classic look until
// EnableWindowsTheming turns it on. The function-local static is initialised once, and the atomic
// lets threads read and write it.
std::atomic<bool>& Theming() {
    static std::atomic<bool> enabled{false};
    return enabled;
}

// Combines the window's enabled state, the focus and pushed bits of BM_GETSTATE, the check state
// in its low two bits, and the default-button style. An enabled, focused, checked check box gives
// kPartNormal | kPartFocused | kPartChecked.
unsigned PartState(HWND hwnd, LONG type) {
    const LRESULT state = ::SendMessageA(hwnd, BM_GETSTATE, 0, 0);
    unsigned part = krd::ui::kPartNormal;
    if (!::IsWindowEnabled(hwnd))
        part |= krd::ui::kPartDisabled;
    if ((state & BST_FOCUS) != 0)
        part |= krd::ui::kPartFocused;
    if ((state & BST_PUSHED) != 0)
        part |= krd::ui::kPartPressed;
    if ((state & 0x3) == BST_CHECKED)
        part |= krd::ui::kPartChecked;
    if ((state & 0x3) == BST_INDETERMINATE)
        part |= krd::ui::kPartMixed;
    if (type == BS_DEFPUSHBUTTON)
        part |= krd::ui::kPartDefault;
    return part;
}

} // namespace

CMFCButton::CMFCButton() = default;

CMFCButton::~CMFCButton() = default;

// WS_CHILD is always added to the style, whatever the caller passed.
BOOL CMFCButton::Create(LPCSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create("Button", caption, style | WS_CHILD, rect, parent, id);
}

void CMFCButton::EnableWindowsTheming(BOOL enable) {
    Theming().store(enable != FALSE);
}

BOOL CMFCButton::IsWindowsThemingEnabled() {
    return Theming().load() ? TRUE : FALSE;
}

// BeginPaint returning null ends the paint without drawing. The look depends on the shared theming
// flag at each paint, so changing it takes effect on the next repaint.
void CMFCButton::OnPaint() {
    PAINTSTRUCT paint;
    HDC dc = ::BeginPaint(m_hWnd, &paint);
    if (dc == nullptr)
        return;
    const krd::ui::LookRenderer renderer =
        IsWindowsThemingEnabled() ? krd::ui::CurrentRenderer()
                                  : krd::ui::LookRenderer(*krd::ui::LookSchemeForStyle(0));
    const LONG style = static_cast<LONG>(GetStyle());
    const LONG type = style & BS_TYPEMASK;
    CRect client;
    GetClientRect(&client);
    CString text;
    GetWindowText(text);
    const auto font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    const unsigned state = PartState(m_hWnd, type);
    const std::string_view label(text.GetString(), static_cast<size_t>(text.GetLength()));
    // Check boxes and radio buttons fill the background themselves before drawing. The group box
    // and the push button draw straight onto the client area.
    if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE ||
        type == BS_AUTO3STATE) {
        renderer.DrawClientBackground(dc, client);
        renderer.DrawCheckBox(dc, client, label, state, font);
    } else if (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON) {
        renderer.DrawClientBackground(dc, client);
        renderer.DrawRadioButton(dc, client, label, state, font);
    } else if (type == BS_GROUPBOX) {
        renderer.DrawGroupBox(dc, client, label, state, font);
    } else {
        renderer.DrawPushButton(dc, client, label, state, font);
    }
    ::EndPaint(m_hWnd, &paint);
}
