// ToolbarLargeIcons.h: the large-icon setting of the toolbars, kept in the registry per program.
#pragma once

#include <krd/drawing/CDpiAwareUmrechnung.h> // LargeImageRatio_Big
#include <krd/platform/base.h>

/// The large-icon setting as stored: off, or on at one of the scale factors.
enum T_SizeToolbarOption : unsigned {
    SizeToolbar_Normal = 0, ///< off, factor 1.0
    SizeToolbar_Gross = 1,  ///< factor 2.0
    SizeToolbar_125 = 2,    ///< factor 1.25
    SizeToolbar_150 = 3,    ///< factor 1.5
    SizeToolbar_175 = 4,    ///< factor 1.75
    SizeToolbar_075 = 5,    ///< factor 0.75
    SizeToolbar_050 = 6,    ///< factor 0.5
};

/// The option when the registry holds none (0 unless the program sets it).
KRD_API extern unsigned DefaultLargeIcons;
/// Non-zero offers the menu entry for the large-icon choice (0 unless the program sets it).
KRD_API extern int DefaultEnableMenuLargeIcons;

/// "Large Icons\" + the program file's name and extension; empty without application object or
/// module.
KRD_API CString GetToolBarLargeIconsRegistryEntry();
/// Reads the program's option (default DefaultLargeIcons) and applies it.
KRD_API void InitToolBarLargeIcons();
/// Stores the option for the program and applies it to every toolbar; without a registry entry
/// name nothing is stored or applied.
KRD_API void InitToolBarLargeIcons(T_SizeToolbarOption option);
/// Whether the menu entry for the choice shows: the helper has its handlers and the menu is
/// enabled (registry value "Large Icons\EnableMenu" 1, or DefaultEnableMenuLargeIcons). Each
/// part is taken once per process.
KRD_API BOOL ShowLargeIconsRegistryMenuEntry();
