// afx.h: the port layer's application framework: message maps and command routing, window
// objects, threads, the application object with its settings, frames, dialogs and their
// controls, dialog data, the feature pack's managers, tooltips and docking panes, toolbar image
// sets and image lists, menus, the resource chain, and the visual managers that choose the
// application's look.
#pragma once

#include <krd/platform/afx/AfxDowncast.h>
#include <krd/platform/afx/AfxMsgMap.h>
#include <krd/platform/afx/AfxRes.h>
#include <krd/platform/afx/AfxWindowMessages.h>
#include <krd/platform/afx/CBasePane.h>
#include <krd/platform/afx/CButton.h>
#include <krd/platform/afx/CCmdTarget.h>
#include <krd/platform/afx/CComboBox.h>
#include <krd/platform/afx/CDataExchange.h>
#include <krd/platform/afx/CDialog.h>
#include <krd/platform/afx/CDialogEx.h>
#include <krd/platform/afx/CDockSite.h>
#include <krd/platform/afx/CDockingManager.h>
#include <krd/platform/afx/CDockingPanesRow.h>
#include <krd/platform/afx/CEdit.h>
#include <krd/platform/afx/CFeaturePackManagers.h>
#include <krd/platform/afx/CFileDialog.h>
#include <krd/platform/afx/CFrameWnd.h>
#include <krd/platform/afx/CFrameWndEx.h>
#include <krd/platform/afx/CImageList.h>
#include <krd/platform/afx/CListBox.h>
#include <krd/platform/afx/CMFCAcceleratorKey.h>
#include <krd/platform/afx/CMFCButton.h>
#include <krd/platform/afx/CMFCMenuBar.h>
#include <krd/platform/afx/CMFCStatusBar.h>
#include <krd/platform/afx/CMFCToolBar.h>
#include <krd/platform/afx/CMFCToolBarButton.h>
#include <krd/platform/afx/CMFCToolBarImages.h>
#include <krd/platform/afx/CMFCToolTipCtrl.h>
#include <krd/platform/afx/CMFCVisualManager.h>
#include <krd/platform/afx/CMFCVisualManagerOffice2003.h>
#include <krd/platform/afx/CMFCVisualManagerOffice2007.h>
#include <krd/platform/afx/CMFCVisualManagerOfficeXP.h>
#include <krd/platform/afx/CMFCVisualManagerVS2005.h>
#include <krd/platform/afx/CMFCVisualManagerWindows.h>
#include <krd/platform/afx/CMFCVisualManagerWindows7.h>
#include <krd/platform/afx/CMenu.h>
#include <krd/platform/afx/CPane.h>
#include <krd/platform/afx/CPaneFrameWnd.h>
#include <krd/platform/afx/CProgressCtrl.h>
#include <krd/platform/afx/CRecentFileList.h>
#include <krd/platform/afx/CStatic.h>
#include <krd/platform/afx/CTooltipManager.h>
#include <krd/platform/afx/CWinApp.h>
#include <krd/platform/afx/CWinAppEx.h>
#include <krd/platform/afx/CWinThread.h>
#include <krd/platform/afx/CWnd.h>
#include <krd/platform/afx/ResourceChain.h>
#include <krd/platform/afx/VisualManagerSuite.h>
