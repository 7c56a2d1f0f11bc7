// MenuTexts.cpp: the library's menu captions and items taken over from other menus.
#include <krd/core/LibraryStartup.h>
#include <krd/menus/MenuTexts.h>
#include <krd/resources/CResourceManager.h>

#include <optional>

namespace {

constexpr UINT kCaptionExtras = 2;
constexpr UINT kCaptionHelp = 3;
constexpr int kItemTextBuffer = 100;
constexpr int kMaxDepth = 32; // a menu that holds itself must not loop

/// The text of the first item with the id, depth first in item order.
std::optional<CString> FindItemText(HMENU menu, UINT nID, int depth) {
    if (menu == nullptr || depth > kMaxDepth)
        return std::nullopt;
    const int count = ::GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        if (const HMENU sub = ::GetSubMenu(menu, position)) {
            if (auto text = FindItemText(sub, nID, depth + 1))
                return text;
        } else if (::GetMenuItemID(menu, position) == nID) {
            char text[kItemTextBuffer] = {};
            ::GetMenuStringA(menu, static_cast<UINT>(position), text, kItemTextBuffer,
                             MF_BYPOSITION);
            return CString(text);
        }
    }
    return std::nullopt;
}

/// Appends an item with the id and the source's text for it, or "Menü ID <id>" when the source
/// (none for null) has no such item.
void AppendItemFrom(CMenu& menu, HMENU source, UINT nID) {
    CString text;
    if (auto found = FindItemText(source, nID, 0))
        text = *found;
    else
        text.Format("Men\xFC"
                    " ID %u",
                    nID);
    menu.AppendMenu(MF_STRING, nID, text);
}

} // namespace

void GetMenunamen_Extra(CStringArray& names) {
    names.Add(GetKRDResourceString(kCaptionExtras, hInstanceKRDDLL));
}

void GetMenunamen_Hilfe(CStringArray& names) {
    names.Add("?");
    names.Add(GetKRDResourceString(kCaptionHelp, hInstanceKRDDLL));
}

void AddMenupointFromOther(CMenu& menu, CMenu& source, UINT nID) {
    AppendItemFrom(menu, source.GetSafeHmenu(), nID);
}

void AddMenupointFromOther(CMenu& menu, const CMFCMenuBar* pSource, UINT nID) {
    AppendItemFrom(menu, pSource != nullptr ? pSource->GetHMenu() : nullptr, nID);
}
