// MenuMerging.cpp: the library's menus merged into the programs' top-level menus by caption.
#include <krd/menus/MenuChecks.h>
#include <krd/menus/MenuMerging.h>

#include <string>

namespace {

constexpr int kTextBuffer = 500;
constexpr int kMaxDepth = 32; // a menu that holds itself must not loop

CString CaptionWithoutAmpersands(HMENU menu, int position) {
    char text[kTextBuffer] = {};
    ::GetMenuStringA(menu, static_cast<UINT>(position), text, kTextBuffer, MF_BYPOSITION);
    CString caption(text);
    caption.Remove('&');
    return caption;
}

bool IsSeparatorItem(HMENU menu, int position) {
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE;
    return ::GetMenuItemInfoA(menu, static_cast<UINT>(position), TRUE, &info) &&
           (info.fType & MFT_SEPARATOR) != 0;
}

/// Inserts the loaded menu's sub-menus and separators at the position of the target, walking
/// from the last item to the first so that they keep their order; plain commands at the top of
/// the loaded menu are not merged. 1 when the loaded menu has a sub-menu.
int InsertLoadedItems(HMENU hMenu, HMENU target, UINT position, HMENU loaded, int bCopy) {
    int result = 0;
    for (int item = ::GetMenuItemCount(loaded) - 1; item >= 0; --item) {
        const HMENU sub = ::GetSubMenu(loaded, item);
        if (sub != nullptr) {
            result = 1;
            if (CheckeMenuItemsAufDoppelteVorkommen(sub, hMenu) == CheckMenuItem_DoppeltesVorkommen)
                continue;
            const CString caption = [&] {
                char text[kTextBuffer] = {};
                ::GetMenuStringA(loaded, static_cast<UINT>(item), text, kTextBuffer, MF_BYPOSITION);
                return CString(text);
            }();
            if (bCopy) {
                const HMENU copy = ::CreateMenu();
                InsertCopyOfSubMenu(0, CMenu::FromHandle(copy), sub);
                ::InsertMenuA(target, position, MF_BYPOSITION | MF_POPUP,
                              reinterpret_cast<UINT_PTR>(copy), caption);
            } else {
                ::InsertMenuA(target, position, MF_BYPOSITION | MF_POPUP,
                              reinterpret_cast<UINT_PTR>(sub), caption);
            }
        } else if (IsSeparatorItem(loaded, item)) {
            ::InsertMenuA(target, position, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
        }
    }
    return result;
}

int AppendStrategy(HMENU hMenu, HMENU target, HMENU loaded, int bCopy) {
    ::AppendMenuA(target, MF_SEPARATOR, 0, nullptr);
    const UINT after = static_cast<UINT>(::GetMenuItemCount(target));
    return InsertLoadedItems(hMenu, target, after, loaded, bCopy);
}

int InsertFirstStrategy(HMENU hMenu, HMENU target, HMENU loaded, int bCopy) {
    ::InsertMenuA(target, 0, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
    return InsertLoadedItems(hMenu, target, 0, loaded, bCopy);
}

using Strategy = int (*)(HMENU, HMENU, HMENU, int);

/// Every top-level menu whose caption is the name gets the merge, from the last to the first.
/// Without bCopy the loaded menu stays: its sub-menus may now belong to hMenu. With bCopy
/// nothing of it is used any more, and it goes.
int MergeIntoMatchingMenus(HMENU hMenu, const CString& name, const CString& resource,
                           HINSTANCE hInst, int bCopy, Strategy strategy) {
    if (name.IsEmpty())
        return 0;
    int result = 0;
    for (int position = ::GetMenuItemCount(hMenu) - 1; position >= 0; --position) {
        const HMENU target = ::GetSubMenu(hMenu, position);
        if (target == nullptr || CaptionWithoutAmpersands(hMenu, position).CompareNoCase(name) != 0)
            continue;
        const HMENU loaded = ::LoadMenuA(hInst, resource);
        if (loaded == nullptr)
            continue;
        result = strategy(hMenu, target, loaded, bCopy);
        if (bCopy)
            ::DestroyMenu(loaded);
    }
    return result;
}

void CopyItems(int nPos, HMENU dest, HMENU source, int depth) {
    for (int item = ::GetMenuItemCount(source) - 1; item >= 0; --item) {
        char text[kTextBuffer] = {};
        MENUITEMINFOA info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
        info.dwTypeData = text;
        info.cch = kTextBuffer;
        if (!::GetMenuItemInfoA(source, static_cast<UINT>(item), TRUE, &info))
            continue;
        if (info.hSubMenu != nullptr) {
            if (depth >= kMaxDepth)
                continue;
            const HMENU copy = ::CreateMenu();
            CopyItems(0, copy, info.hSubMenu, depth + 1);
            ::InsertMenuA(dest, static_cast<UINT>(nPos), MF_BYPOSITION | MF_POPUP,
                          reinterpret_cast<UINT_PTR>(copy), text);
        } else if ((info.fType & MFT_SEPARATOR) != 0) {
            ::InsertMenuA(dest, static_cast<UINT>(nPos), MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
        } else {
            ::InsertMenuA(dest, static_cast<UINT>(nPos), MF_BYPOSITION | MF_STRING, info.wID, text);
        }
    }
}

} // namespace

int AppendNewCommonMenu(HMENU hMenu, CString strMenuName, CString strResourceName, HINSTANCE hInst,
                        int bCopy) {
    return MergeIntoMatchingMenus(hMenu, strMenuName, strResourceName, hInst, bCopy,
                                  AppendStrategy);
}

int InsertFirstNewCommonMenu(HMENU hMenu, CString strMenuName, CString strResourceName,
                             HINSTANCE hInst, int bCopy) {
    return MergeIntoMatchingMenus(hMenu, strMenuName, strResourceName, hInst, bCopy,
                                  InsertFirstStrategy);
}

void InsertCopyOfSubMenu(int nPos, CMenu* pDest, HMENU hSource) {
    if (pDest != nullptr && hSource != nullptr)
        CopyItems(nPos, pDest->GetSafeHmenu(), hSource, 0);
}
