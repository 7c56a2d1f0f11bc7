// DemoMainFrame.cpp: the demo's main window and its bars.
#include "DemoMainFrame.h"

#include "DemoIds.h"

#include <krd/core/LibraryStartup.h>
#include <krd/resources/CResourceManager.h>

namespace {

// ID_SEPARATOR makes pane 0 the free text pane that CreateStatusBar fills with "Bereit"; the two
// indicators follow it.
constexpr UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_FLAECHE, ID_INDICATOR_MASSSTAB};
constexpr DWORD kToolBarStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS |
                                CBRS_FLYBY | CBRS_SIZE_DYNAMIC;

} // namespace

// Every listed command goes to the empty OnDemoCommand, so each command has a handler but does
// nothing.
BEGIN_MESSAGE_MAP(CDemoMainFrame, CFrameWndEx)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_COMMAND(ID_DATEI_NEU, OnDemoCommand)
ON_COMMAND(ID_DATEI_OEFFNEN, OnDemoCommand)
ON_COMMAND(ID_DATEI_SPEICHERN, OnDemoCommand)
ON_COMMAND(ID_DATEI_DRUCKEN, OnDemoCommand)
ON_COMMAND(ID_DACH_NEUE_FLAECHE, OnDemoCommand)
ON_COMMAND(ID_DACH_GAUBE, OnDemoCommand)
ON_COMMAND(ID_DACH_FLAECHEN, OnDemoCommand)
ON_COMMAND(ID_DACH_MAIL, OnDemoCommand)
ON_COMMAND(ID_ANSICHT_DACHPLAN, OnDemoCommand)
END_MESSAGE_MAP()

CDemoMainFrame::~CDemoMainFrame() {
    // The menu loaded in CreateMenuBar is destroyed here; a null handle means it was never loaded.
    if (m_menu != nullptr)
        ::DestroyMenu(m_menu);
}

// Creates the frame window and then its parts in a fixed order: view, menu bar, toolbars, status
// bar. The first part that fails stops the rest, and its message goes into failure.
bool CDemoMainFrame::CreateWithBars(CString& failure) {
    if (!Create(nullptr, "Dachplaner-Demo", WS_OVERLAPPEDWINDOW, CRect(0, 0, 640, 360))) {
        failure = "Das Hauptfenster wurde nicht angelegt.";
        return false;
    }
    // A table of member-function pointers, each with its failure text, called in order through
    // this.
    const struct {
        bool (CDemoMainFrame::*make)();
        const char* failure;
    } parts[] = {
        {&CDemoMainFrame::CreateView, "Die Ansicht wurde nicht angelegt."},
        {&CDemoMainFrame::CreateMenuBar, "Die Men\xC3\xBC"
                                         "leiste wurde nicht angelegt."},
        {&CDemoMainFrame::CreateToolBars, "Die Werkzeugleisten wurden nicht angelegt."},
        {&CDemoMainFrame::CreateStatusBar, "Die Statusleiste wurde nicht angelegt."},
    };
    for (const auto& part : parts) {
        if (!(this->*part.make)()) {
            failure = part.failure;
            return false;
        }
    }
    // The layout is recalculated once all bars exist, so the view fills the space the bars leave.
    RecalcLayout();
    ShowWindow(SW_SHOW);
    UpdateWindow();
    return true;
}

int CDemoMainFrame::OnCreate(LPCREATESTRUCTA createStruct) {
    if (CFrameWndEx::OnCreate(createStruct) == -1)
        return -1;
    // Docking is enabled during window creation, before CreateToolBars docks bars into the frame.
    EnableDocking(CBRS_ALIGN_ANY);
    return 0;
}

void CDemoMainFrame::OnDestroy() {
    // The status bar goes with the window: nobody may reach it through the pointer any more.
    if (pProgrammStatusBar == &m_statusBar)
        pProgrammStatusBar = nullptr;
    CFrameWndEx::OnDestroy();
}

bool CDemoMainFrame::CreateView() {
    // AFX_IDW_PANE_FIRST makes the view the frame's client pane, so RecalcLayout sizes it and the
    // 10 by 10 rectangle is only a starting size.
    if (!m_view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), this,
                       AFX_IDW_PANE_FIRST))
        return false;
    // The controls are children of the view, not of the frame; the edit box, check box and button
    // get ids 1001 to 1003.
    m_text.Create("Dach S\xFC"
                  "d: 41,64 m\xB2 netto",
                  WS_CHILD | WS_VISIBLE, CRect(20, 20, 300, 40), &m_view);
    m_edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(20, 50, 300, 74), &m_view, 1001);
    m_edit.SetWindowText("Haus M\xFCller, Dachgeschoss");
    m_check.Create("Abz\xFCge anzeigen", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX,
                   CRect(20, 90, 300, 112), &m_view, 1002);
    m_check.SetCheck(BST_CHECKED);
    m_button.Create("Berechnen", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, CRect(20, 130, 140, 158),
                    &m_view, 1003);
    return true;
}

bool CDemoMainFrame::CreateMenuBar() {
    // The menu comes from the executable's own resources, while the appended menus come from the
    // library module.
    m_menu = ::LoadMenuA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_HAUPTFENSTER));
    if (m_menu == nullptr || !m_menuBar.Create(this))
        return false;
    AddPane(&m_menuBar); // at the top, above the toolbars' rows
    // The library's look menu goes into "Ansicht", its error-protocol menu into "Extras".
    AppendNewCommonMenu(m_menu, GetKRDResourceString(1, hInstanceKRDDLL), "IDR_APP_LOOK_SUBMENU",
                        hInstanceKRDDLL, TRUE);
    AppendNewCommonMenu(m_menu, GetKRDResourceString(2, hInstanceKRDDLL),
                        "IDR_APP_SENDEFEHLERPROTOKOLL", hInstanceKRDDLL, TRUE);
    // The menu bar is built only after both library menus are appended, so that they appear in it.
    m_menuBar.CreateFromMenu(m_menu, TRUE);
    // An empty menu bar counts as a failure.
    return m_menuBar.GetCount() > 0;
}

bool CDemoMainFrame::CreateToolBars() {
    // The program's extra toolbar stands after each frame's main toolbar.
    SetDockToolbarManager(
        new CDockToolbarManager_ImmerAmEnde(IDR_ZUSATZLEISTE, ::GetModuleHandleA(nullptr)));
    // Set before CreateAndLoad so that IDR_HAUPTLEISTE is looked up in the executable.
    m_mainToolBar.m_hResourceModule = ::GetModuleHandleA(nullptr);
    if (!m_mainToolBar.CreateAndLoad(IDR_HAUPTLEISTE, this, kToolBarStyle) ||
        m_mainToolBar.GetCount() == 0)
        return false;
    CArray<CZUVAzuzBaseToolBar*, CZUVAzuzBaseToolBar*> others;
    // No other toolbars are passed, so only the main toolbar is docked here.
    DockToolbars(this, &m_mainToolBar, others);
    // Success requires the manager's default toolbar table to hold an entry for this frame.
    return GetDockToolbarManager_DefaultToolbarInfoArray().GetToolbar(this) != nullptr;
}

bool CDemoMainFrame::CreateStatusBar() {
    if (!m_statusBar.Create(this) ||
        !m_statusBar.SetIndicators(kIndicators, static_cast<int>(std::size(kIndicators))))
        return false;
    // The global pointer is set only after the bar exists; OnDestroy clears it again.
    pProgrammStatusBar = &m_statusBar;
    m_statusBar.SetPaneText(0, "Bereit");
    return true;
}
