// ControlMessages.h: the styles and messages of the dialog controls (static texts, buttons, edit
// fields, list and combo boxes, progress bars) beyond those of WinUser.h.
#pragma once

#include <krd/platform/ui/WinUser.h>

// Each value is defined only where no other header of the station has it yet, so that the
// controls' own headers and this one can be included in any order.

// Static texts.
#ifndef SS_ICON
#define SS_ICON 0x00000003L
#endif
#ifndef SS_BITMAP
// SS_ICON and SS_BITMAP are values of the style's low type field, not bits: 0x03 | 0x0E gives
// 0x0F, so a static text takes one of them, while SS_NOPREFIX (0x80) lies outside that field and
// can be combined.
#define SS_BITMAP 0x0000000EL
#endif
#ifndef SS_NOPREFIX
#define SS_NOPREFIX 0x00000080L
#endif
#ifndef STM_SETICON
// The four static-text messages take the consecutive numbers 0x0170 to 0x0173.
#define STM_SETICON 0x0170
#endif
#ifndef STM_GETICON
#define STM_GETICON 0x0171
#endif
#ifndef STM_SETIMAGE
#define STM_SETIMAGE 0x0172
#endif
#ifndef STM_GETIMAGE
#define STM_GETIMAGE 0x0173
#endif

// Buttons.
#ifndef BS_RADIOBUTTON
#define BS_RADIOBUTTON 0x00000004L
#endif
#ifndef BS_3STATE
// Button types are also values rather than bits: BS_RADIOBUTTON (4) | BS_3STATE (5) gives 5, so
// combining two types silently yields one of them.
#define BS_3STATE 0x00000005L
#endif
#ifndef BS_AUTO3STATE
#define BS_AUTO3STATE 0x00000006L
#endif
#ifndef BS_AUTORADIOBUTTON
#define BS_AUTORADIOBUTTON 0x00000009L
#endif
#ifndef BST_INDETERMINATE
// The third button state beside checked and unchecked; IsDlgButtonChecked can return it for
// three-state buttons.
#define BST_INDETERMINATE 0x0002
#endif
#ifndef BM_GETSTATE
#define BM_GETSTATE 0x00F2
#endif
#ifndef BM_SETSTATE
#define BM_SETSTATE 0x00F3
#endif
#ifndef BM_SETSTYLE
#define BM_SETSTYLE 0x00F4
#endif

// Edit fields.
#ifndef EM_GETSEL
#define EM_GETSEL 0x00B0
#endif
#ifndef EM_SETSEL
#define EM_SETSEL 0x00B1
#endif
#ifndef EM_GETMODIFY
#define EM_GETMODIFY 0x00B8
#endif
#ifndef EM_SETMODIFY
#define EM_SETMODIFY 0x00B9
#endif
#ifndef EM_GETLINECOUNT
#define EM_GETLINECOUNT 0x00BA
#endif
#ifndef EM_REPLACESEL
#define EM_REPLACESEL 0x00C2
#endif
#ifndef EM_LIMITTEXT
#define EM_LIMITTEXT 0x00C5
#endif
#ifndef EM_SETLIMITTEXT
// Not a message of its own: it has EM_LIMITTEXT's number 0x00C5, so both names send the same
// message.
#define EM_SETLIMITTEXT EM_LIMITTEXT
#endif
#ifndef EM_SETREADONLY
#define EM_SETREADONLY 0x00CF
#endif
#ifndef EM_GETLIMITTEXT
// Reads back the limit that EM_LIMITTEXT / EM_SETLIMITTEXT set.
#define EM_GETLIMITTEXT 0x00D5
#endif

// List boxes.
#ifndef LB_ERR
#define LB_ERR (-1)
#endif
#ifndef LB_ADDSTRING
// The list-box messages use numbers from 0x0180, the combo-box messages from 0x0140, so the two
// sets never collide.
#define LB_ADDSTRING 0x0180
#endif
#ifndef LB_INSERTSTRING
#define LB_INSERTSTRING 0x0181
#endif
#ifndef LB_DELETESTRING
#define LB_DELETESTRING 0x0182
#endif
#ifndef LB_RESETCONTENT
#define LB_RESETCONTENT 0x0184
#endif
#ifndef LB_SETCURSEL
#define LB_SETCURSEL 0x0186
#endif
#ifndef LB_GETCURSEL
#define LB_GETCURSEL 0x0188
#endif
#ifndef LB_GETTEXT
#define LB_GETTEXT 0x0189
#endif
#ifndef LB_GETTEXTLEN
#define LB_GETTEXTLEN 0x018A
#endif
#ifndef LB_GETCOUNT
#define LB_GETCOUNT 0x018B
#endif
#ifndef LB_FINDSTRING
#define LB_FINDSTRING 0x018F
#endif
#ifndef LB_GETITEMDATA
#define LB_GETITEMDATA 0x0199
#endif
#ifndef LB_SETITEMDATA
#define LB_SETITEMDATA 0x019A
#endif
#ifndef LB_FINDSTRINGEXACT
// Unlike LB_FINDSTRING, which matches a prefix of an item's text, this one matches the whole text.
#define LB_FINDSTRINGEXACT 0x01A2
#endif

// Combo boxes.
#ifndef CB_ERR
#define CB_ERR (-1)
#endif
#ifndef CB_LIMITTEXT
#define CB_LIMITTEXT 0x0141
#endif
#ifndef CB_ADDSTRING
#define CB_ADDSTRING 0x0143
#endif
#ifndef CB_DELETESTRING
#define CB_DELETESTRING 0x0144
#endif
#ifndef CB_GETCOUNT
#define CB_GETCOUNT 0x0146
#endif
#ifndef CB_GETCURSEL
#define CB_GETCURSEL 0x0147
#endif
#ifndef CB_GETLBTEXT
#define CB_GETLBTEXT 0x0148
#endif
#ifndef CB_GETLBTEXTLEN
#define CB_GETLBTEXTLEN 0x0149
#endif
#ifndef CB_INSERTSTRING
#define CB_INSERTSTRING 0x014A
#endif
#ifndef CB_RESETCONTENT
#define CB_RESETCONTENT 0x014B
#endif
#ifndef CB_FINDSTRING
#define CB_FINDSTRING 0x014C
#endif
#ifndef CB_SELECTSTRING
#define CB_SELECTSTRING 0x014D
#endif
#ifndef CB_SETCURSEL
#define CB_SETCURSEL 0x014E
#endif
#ifndef CB_SHOWDROPDOWN
#define CB_SHOWDROPDOWN 0x014F
#endif
#ifndef CB_GETITEMDATA
#define CB_GETITEMDATA 0x0150
#endif
#ifndef CB_SETITEMDATA
#define CB_SETITEMDATA 0x0151
#endif
#ifndef CB_GETDROPPEDSTATE
#define CB_GETDROPPEDSTATE 0x0157
#endif
#ifndef CB_FINDSTRINGEXACT
// The combo-box counterpart of LB_FINDSTRINGEXACT.
#define CB_FINDSTRINGEXACT 0x0158
#endif

// Progress bars.
#ifndef PBS_SMOOTH
#define PBS_SMOOTH 0x01
#endif
#ifndef PBS_VERTICAL
// PBS_SMOOTH and PBS_VERTICAL are separate bits: 0x01 | 0x04 gives 0x05, a smooth vertical bar.
#define PBS_VERTICAL 0x04
#endif
#ifndef PBM_GETSTEP
// Counted from WM_USER in WinUser.h, so its value follows whatever WM_USER is defined as there.
#define PBM_GETSTEP (WM_USER + 13)
#endif
