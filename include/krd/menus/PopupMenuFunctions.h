// PopupMenuFunctions.h: popup menus shown for a window, with or without asking the program for
// the items' states, and the state update of a popup shown outside a frame.
#pragma once

#include <krd/platform/afx/CMenu.h>

class CWnd;

/// Shows the menu at the screen point and returns the chosen command (0: none); the command is
/// not sent. Through the application's context-menu manager (which asks the window for the
/// items' states) unless the window is a dialog; else the plain popup menu without
/// notifications.
KRD_API UINT ZUVAzuzBaseTrackPopupMenu(HMENU hMenu, int x, int y, CWnd* pWnd, int bRightAlign);
/// The same, but the items keep the states they have in the menu: the menu is shown for a
/// hidden window that handles no commands (a child of pWnd, or of the main window).
KRD_API UINT ZUVAzuzBaseTrackPopupMenu_NoInitMenuPopup(HMENU hMenu, int x, int y, CWnd* pWnd,
                                                       int bRightAlign);
/// Updates the states of a popup menu's commands through pTarget's routing, sub-menus included;
/// commands without handler are disabled.
KRD_API void OnInitMenuPopup(CWnd* pTarget, CMenu* pPopup);
