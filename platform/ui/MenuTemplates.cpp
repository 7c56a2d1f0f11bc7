// MenuTemplates.cpp: builds menus from menu resources (LoadMenuA).
#include <krd/platform/ui/Menus.h>

#include <krd/platform/base/LastError.h>
#include <krd/platform/system/Resources.h>

#include "ResourceBlobFormat.h"
#include <krd/platform/system/detail/ResourceReader.h>
#include <krd/platform/system/detail/StringResources.h>

namespace {

namespace rsrc = krd::rsrc;

/// Resource data of a module loaded as a data file is outside input: nesting and size are
/// bounded so that damaged data ends in an error, not in a crash.
constexpr int kMaxDepth = 32;

/// Reads the items of one menu level into the menu; false on damaged data.
bool ReadLevel(krd::ResourceReader& reader, HMENU menu, int depth) {
    if (depth > kMaxDepth)
        return false;
    for (;;) {
        const std::uint16_t flags = reader.U16();
        const bool popup = (flags & rsrc::kMenuPopup) != 0;
        const std::uint16_t id = popup ? 0 : reader.U16();
        const std::string text = krd::AnsiText(reader.Text());
        if (reader.Failed())
            return false;
        const UINT itemFlags = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_MENUBREAK |
                                        MF_MENUBARBREAK | MF_HELP);
        if (popup) {
            const HMENU sub = CreatePopupMenu();
            if (!AppendMenuA(menu, itemFlags | MF_POPUP, reinterpret_cast<UINT_PTR>(sub),
                             text.c_str())) {
                DestroyMenu(sub);
                return false;
            }
            if (!ReadLevel(reader, sub, depth + 1))
                return false;
        } else if ((flags & rsrc::kMenuSeparator) != 0 || (id == 0 && text.empty())) {
            AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        } else {
            AppendMenuA(menu, itemFlags | MF_STRING, id, text.c_str());
        }
        if ((flags & rsrc::kMenuEnd) != 0)
            return true;
    }
}

HMENU BuildMenu(const void* data, size_t size) {
    krd::ResourceReader reader(data, size);
    reader.U16(); // version
    reader.Skip(reader.U16());
    const HMENU menu = CreateMenu();
    if (reader.Failed() || !ReadLevel(reader, menu, 0)) {
        DestroyMenu(menu);
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    return menu;
}

} // namespace

HMENU LoadMenuA(HINSTANCE instance, LPCSTR menuName) {
    const HRSRC resource = FindResourceA(instance, menuName, RT_MENU);
    if (resource == nullptr)
        return nullptr;
    const void* data = LockResource(LoadResource(instance, resource));
    return BuildMenu(data, SizeofResource(instance, resource));
}
