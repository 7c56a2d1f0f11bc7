// CMFCToolBar.cpp: the toolbar: creation, the list of all toolbars, loading from resources and
// the buttons.
#include <krd/platform/afx/CMFCToolBar.h>

#include <krd/platform/afx/AfxWindowMessages.h>
#include <krd/platform/afx/CMFCToolTipCtrl.h>
#include <krd/platform/afx/ResourceChain.h>
#include <krd/platform/system/Resources.h>
#include <krd/platform/ui/DeviceContext.h>
#include <krd/platform/ui/WindowRender.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include <ResourceBlobFormat.h>

IMPLEMENT_DYNCREATE(CMFCToolBar, CPane)

BEGIN_MESSAGE_MAP(CMFCToolBar, CPane)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_SIZE()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

SIZE CMFCToolBar::m_sizeButton{23, 22};
SIZE CMFCToolBar::m_sizeImage{16, 15};
BOOL CMFCToolBar::m_bLargeIcons = FALSE;
BOOL CMFCToolBar::m_bShowTooltips = TRUE;
double CMFCToolBar::m_dblLargeImageRatio = 2.0;

namespace {

/// The background colour of toolbar bitmaps without alpha, which is not drawn.
constexpr COLORREF kToolbarBackground = RGB(192, 192, 192);

std::vector<CMFCToolBar*>& AllToolbars() {
    static std::vector<CMFCToolBar*> toolbars;
    return toolbars;
}

// The layout of a compiled toolbar resource: button size and command ids (0: separator).
struct ToolbarResource {
    CSize imageSize;
    std::vector<UINT> ids;
};

// Reads the toolbar resource of the module; nullopt when it is missing or damaged (it comes
// from a file on disk: every length is checked).
std::optional<ToolbarResource> ReadToolbarResource(HINSTANCE module, UINT resId) {
    const HRSRC found = ::FindResourceA(module, MAKEINTRESOURCEA(resId), RT_TOOLBAR);
    if (found == nullptr)
        return std::nullopt;
    const auto* data =
        static_cast<const unsigned char*>(::LockResource(::LoadResource(module, found)));
    const DWORD size = ::SizeofResource(module, found);
    auto word = [data](size_t index) {
        std::uint16_t value = 0;
        std::memcpy(&value, data + 2 * index, sizeof value);
        return value;
    };
    if (data == nullptr || size < 8 || word(0) != krd::rsrc::kToolbarVersion)
        return std::nullopt;
    const size_t count = word(3);
    if (word(1) == 0 || word(2) == 0 || size < 8 + 2 * count)
        return std::nullopt;
    ToolbarResource toolbar{CSize(word(1), word(2)), {}};
    for (size_t i = 0; i < count; ++i)
        toolbar.ids.push_back(word(4 + i));
    return toolbar;
}

// Loads an optional image set (a cold, hot or disabled variant); an id of 0 leaves it empty.
void LoadVariant(CMFCToolBarImages& images, UINT resId, CSize imageSize) {
    images.Clear();
    images.SetImageSize(imageSize);
    if (resId == 0)
        return;
    const LPCSTR name = MAKEINTRESOURCEA(resId);
    if (!images.Load(resId, AfxFindResourceHandle(name, RT_BITMAP)))
        images.Clear();
}

} // namespace

CMFCToolBar::CMFCToolBar() = default;

CMFCToolBar::~CMFCToolBar() {
    // Down while still a toolbar, so that the window leaves the list of all toolbars.
    if (m_hWnd != nullptr)
        DestroyWindow();
    std::erase(AllToolbars(), this);
    delete m_pToolTip;
}

const std::vector<CMFCToolBar*>& CMFCToolBar::GetAllToolbars() {
    return AllToolbars();
}

BOOL CMFCToolBar::Create(CWnd* parent, DWORD style, UINT id) {
    return CreateEx(parent, TBSTYLE_FLAT, style, CRect(1, 1, 1, 1), id);
}

BOOL CMFCToolBar::CreateEx(CWnd* parent, DWORD ctrlStyle, DWORD style, CRect borders, UINT id) {
    if (parent == nullptr)
        return FALSE;
    m_dwCtrlStyle = ctrlStyle;
    m_rectBorders = borders;
    if (!CPane::CreateEx(0, nullptr, "", style, CRect(0, 0, 0, 0), parent, id, AFX_CBRS_FLOAT))
        return FALSE;
    // Commands go to the frame the bar was made for, wherever it docks.
    SetOwner(parent);
    return TRUE;
}

int CMFCToolBar::OnCreate(LPCREATESTRUCTA createStruct) {
    if (CPane::OnCreate(createStruct) == -1)
        return -1;
    AllToolbars().push_back(this);
    return 0;
}

void CMFCToolBar::OnDestroy() {
    std::erase(AllToolbars(), this);
    if (m_pToolTip != nullptr && m_pToolTip->m_hWnd != nullptr)
        m_pToolTip->DestroyWindow();
    CPane::OnDestroy();
}

BOOL CMFCToolBar::LoadToolBar(UINT resId, UINT coldResId, UINT menuResId, BOOL locked,
                              UINT disabledResId, UINT menuDisabledResId, UINT hotResId) {
    CMFCToolBarInfo params;
    params.m_uiColdResID = coldResId;
    params.m_uiHotResID = hotResId;
    params.m_uiDisabledResID = disabledResId;
    params.m_uiMenuResID = menuResId;
    params.m_uiMenuDisabledResID = menuDisabledResId;
    return LoadToolBarEx(resId, params, locked);
}

BOOL CMFCToolBar::LoadToolBarEx(UINT resId, CMFCToolBarInfo& params, BOOL locked) {
    const LPCSTR name = MAKEINTRESOURCEA(resId);
    const auto toolbar = ReadToolbarResource(AfxFindResourceHandle(name, RT_TOOLBAR), resId);
    if (!toolbar)
        return FALSE;
    // The images are the hot ones when the program names them, else the toolbar's own bitmap.
    const UINT imagesId = params.m_uiHotResID != 0 ? params.m_uiHotResID : resId;
    const LPCSTR imagesName = MAKEINTRESOURCEA(imagesId);
    const HINSTANCE imagesModule = AfxFindResourceHandle(imagesName, RT_BITMAP);
    if (::FindResourceA(imagesModule, imagesName, RT_BITMAP) == nullptr)
        return FALSE;
    m_Images.Clear();
    m_Images.SetImageSize(toolbar->imageSize);
    if (!m_Images.Load(imagesId, imagesModule))
        return FALSE;
    LoadVariant(m_ColdImages, params.m_uiColdResID, toolbar->imageSize);
    LoadVariant(m_DisabledImages, params.m_uiDisabledResID, toolbar->imageSize);
    for (CMFCToolBarImages* images : {&m_Images, &m_ColdImages, &m_DisabledImages}) {
        // Toolbar bitmaps without alpha paint their background in the classic light grey,
        // which the bar's own background shows through.
        if (images->IsValid() && images->GetBitsPerPixel() < 32 &&
            images->GetTransparentColor() == static_cast<COLORREF>(-1))
            images->SetTransparentColor(kToolbarBackground);
        ScaleToScreen(*images);
    }

    m_bLocked = locked;
    m_uiResourceId = resId;
    // A locked toolbar keeps its sizes; the others share the framework's, as they share
    // its look.
    const CSize buttonSize(toolbar->imageSize.cx + 7, toolbar->imageSize.cy + 7);
    SetLockedSizes(buttonSize, toolbar->imageSize);
    if (!locked)
        SetSizes(buttonSize, toolbar->imageSize);
    return SetButtons(toolbar->ids.data(), static_cast<int>(toolbar->ids.size()));
}

double CMFCToolBar::ScreenImageScale() {
    // Images keep their size on screens near 96 dots per inch (86.4 to 105.6), as the family's
    // image lists do; elsewhere they grow with the screen, whose resolution a process keeps.
    static const double scale = [] {
        const HDC screen = ::GetDC(nullptr);
        const double factor = ::GetDeviceCaps(screen, LOGPIXELSY) / 96.0;
        ::ReleaseDC(nullptr, screen);
        return std::abs(factor - 1.0) <= 0.1 ? 1.0 : factor;
    }();
    return scale;
}

void CMFCToolBar::ScaleToScreen(CMFCToolBarImages& images) {
    const double scale = ScreenImageScale();
    if (scale == 1.0 || !images.IsValid())
        return;
    // Smooth scaling needs the colours of 24 bits or more; fewer are stretched when drawn.
    if (images.GetBitsPerPixel() == 24)
        images.ConvertTo32Bits(images.GetTransparentColor());
    if (images.GetBitsPerPixel() >= 24)
        images.SmoothResize(scale);
}

BOOL CMFCToolBar::SetButtons(const UINT* ids, int count) {
    if (ids == nullptr && count > 0)
        return FALSE;
    m_Buttons.clear();
    m_iHighlighted = m_iPressed = -1;
    int image = 0;
    for (int i = 0; i < count; ++i) {
        if (ids[i] == 0) {
            InsertSeparator();
            continue;
        }
        InsertButton(CMFCToolBarButton(ids[i], image++, nullptr, FALSE, m_bLocked));
    }
    AdjustLayout();
    return TRUE;
}

CMFCToolBarButton* CMFCToolBar::GetButton(int index) const {
    return index >= 0 && index < GetCount() ? m_Buttons[static_cast<size_t>(index)].get() : nullptr;
}

int CMFCToolBar::InsertButton(const CMFCToolBarButton& button, INT_PTR insertAt) {
    // The copy is of the button's own class, so a derived button stays what it is.
    CObject* made = button.GetRuntimeClass()->CreateObject();
    std::unique_ptr<CMFCToolBarButton> copy(DYNAMIC_DOWNCAST(CMFCToolBarButton, made));
    if (copy == nullptr) {
        delete made;
        copy = std::make_unique<CMFCToolBarButton>();
    }
    copy->CopyFrom(button);
    if (insertAt < 0 || insertAt > GetCount())
        insertAt = GetCount();
    m_Buttons.insert(m_Buttons.begin() + insertAt, std::move(copy));
    if (m_iHighlighted >= insertAt)
        m_iHighlighted = -1;
    AdjustLayout();
    return static_cast<int>(insertAt);
}

int CMFCToolBar::InsertSeparator(INT_PTR insertAt) {
    CMFCToolBarButton separator;
    separator.m_nStyle = TBBS_SEPARATOR;
    return InsertButton(separator, insertAt);
}

BOOL CMFCToolBar::RemoveButton(int index) {
    if (GetButton(index) == nullptr)
        return FALSE;
    m_Buttons.erase(m_Buttons.begin() + index);
    m_iHighlighted = m_iPressed = -1;
    AdjustLayout();
    return TRUE;
}

void CMFCToolBar::RemoveAllButtons() {
    m_Buttons.clear();
    m_iHighlighted = m_iPressed = -1;
    AdjustLayout();
}

int CMFCToolBar::CommandToIndex(UINT id, int start) const {
    for (int i = std::max(start, 0); i < GetCount(); ++i)
        if (m_Buttons[static_cast<size_t>(i)]->m_nID == id)
            return i;
    return -1;
}

UINT CMFCToolBar::GetItemID(int index) const {
    const CMFCToolBarButton* button = GetButton(index);
    return button != nullptr ? button->m_nID : 0;
}

void CMFCToolBar::GetItemRect(int index, LPRECT rect) const {
    const CMFCToolBarButton* button = GetButton(index);
    *rect = button != nullptr ? button->Rect() : CRect(0, 0, 0, 0);
}

UINT CMFCToolBar::GetButtonStyle(int index) const {
    const CMFCToolBarButton* button = GetButton(index);
    return button != nullptr ? button->m_nStyle : 0;
}

void CMFCToolBar::SetButtonStyle(int index, UINT style) {
    if (CMFCToolBarButton* button = GetButton(index);
        button != nullptr && button->m_nStyle != style) {
        button->m_nStyle = style;
        AdjustLayout();
    }
}

BOOL CMFCToolBar::SetButtonText(int index, LPCSTR text) {
    CMFCToolBarButton* button = GetButton(index);
    if (button == nullptr || button->IsSeparator())
        return FALSE;
    button->m_strText = text != nullptr ? text : "";
    button->m_bText = !button->m_strText.IsEmpty();
    AdjustLayout();
    return TRUE;
}

CString CMFCToolBar::GetButtonText(int index) const {
    const CMFCToolBarButton* button = GetButton(index);
    return button != nullptr ? button->m_strText : CString();
}

void CMFCToolBar::EnableTextLabels(BOOL enable) {
    m_bTextLabels = enable;
    AdjustLayout();
}

CSize CMFCToolBar::GetButtonSize() const {
    return m_bLocked ? m_sizeButtonLocked : CSize(m_sizeButton);
}

CSize CMFCToolBar::GetImageSize() const {
    return m_bLocked ? m_sizeImageLocked : CSize(m_sizeImage);
}

void CMFCToolBar::SetLockedSizes(SIZE button, SIZE image) {
    m_sizeButtonLocked = button;
    m_sizeImageLocked = image;
}

void CMFCToolBar::SetSizes(SIZE button, SIZE image) {
    m_sizeButton = button;
    m_sizeImage = image;
}

void CMFCToolBar::SetLargeIcons(BOOL on) {
    m_bLargeIcons = on;
    for (CMFCToolBar* toolbar : AllToolbars())
        toolbar->AdjustLayout();
}
