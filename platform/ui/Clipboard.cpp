// Clipboard.cpp: the process's clipboard: the formats a program put in, opened by one thread at a
// time, and the text it shares with the other programs on the display.
#include <krd/platform/base/CodePages.h>
#include <krd/platform/base/LastError.h>
#include <krd/platform/system/GlobalMemory.h>
#include <krd/platform/system/ThreadIds.h>
#include <krd/platform/ui/Clipboard.h>

#include "ClipboardText.h"
#include "DisplayBackend.h"

#include <map>
#include <mutex>
#include <vector>

namespace krd::ui {
namespace {

struct ClipboardState {
    std::mutex lock;
    DWORD openThread = 0;
    HWND openWindow = nullptr;
    HWND owner = nullptr;
    /// The formats this process put in, as bytes.
    std::map<UINT, std::vector<BYTE>> formats;
    /// The blocks handed out (put in, or made for GetClipboardData), freed when the contents
    /// change.
    std::map<UINT, HGLOBAL> blocks;
    bool changedWhileOpen = false;
};

ClipboardState& State() {
    static ClipboardState state;
    return state;
}

bool OpenedByCaller(const ClipboardState& state) {
    return state.openThread != 0 && state.openThread == GetCurrentThreadId();
}

void FreeBlocks(ClipboardState& state) {
    for (auto& [format, block] : state.blocks)
        GlobalFree(block);
    state.blocks.clear();
}

std::vector<BYTE> BytesOf(HGLOBAL block) {
    const SIZE_T size = GlobalSize(block);
    const auto* bytes = static_cast<const BYTE*>(GlobalLock(block));
    std::vector<BYTE> copy(bytes, bytes + (bytes != nullptr ? size : 0));
    GlobalUnlock(block);
    return copy;
}

HGLOBAL BlockOf(const std::vector<BYTE>& bytes) {
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (block == nullptr)
        return nullptr;
    if (void* target = GlobalLock(block); target != nullptr && !bytes.empty())
        std::copy(bytes.begin(), bytes.end(), static_cast<BYTE*>(target));
    GlobalUnlock(block);
    return block;
}

/// The bytes of the format that this process put in, or made of its other text format. Empty
/// when it is not there.
std::vector<BYTE> OwnFormatBytes(const ClipboardState& state, UINT format) {
    if (auto found = state.formats.find(format); found != state.formats.end())
        return found->second;
    const auto unicode = state.formats.find(CF_UNICODETEXT);
    const auto text = state.formats.find(CF_TEXT);
    if (format == CF_TEXT && unicode != state.formats.end())
        return AnsiOfUnicodeText(unicode->second);
    if (format == CF_UNICODETEXT && text != state.formats.end())
        return UnicodeOfAnsiText(text->second);
    return {};
}

bool IsText(UINT format) {
    return format == CF_TEXT || format == CF_UNICODETEXT;
}

/// The text another program offers, in the format. Asked without the clipboard's lock: the
/// display's answer may need its event thread, which may be telling the clipboard that it was
/// taken.
std::vector<BYTE> ForeignFormatBytes(UINT format) {
    const std::optional<std::string> foreign = TheDisplay().ForeignClipboardText();
    if (!foreign)
        return {};
    const std::vector<BYTE> unicodeText = UnicodeTextOfUtf8(*foreign);
    return format == CF_UNICODETEXT ? unicodeText : AnsiOfUnicodeText(unicodeText);
}

/// The format's bytes: this process's, or, when it holds nothing, another program's text.
std::vector<BYTE> FormatBytes(ClipboardState& state, std::unique_lock<std::mutex>& guard,
                              UINT format) {
    std::vector<BYTE> bytes = OwnFormatBytes(state, format);
    if (!bytes.empty() || !state.formats.empty() || !IsText(format))
        return bytes;
    guard.unlock();
    bytes = ForeignFormatBytes(format);
    guard.lock();
    return bytes;
}

/// What the other programs get of the contents: the text, if there is one.
std::optional<std::string> OfferedText(const ClipboardState& state) {
    if (auto unicode = state.formats.find(CF_UNICODETEXT); unicode != state.formats.end())
        return Utf8OfUnicodeText(unicode->second);
    if (auto text = state.formats.find(CF_TEXT); text != state.formats.end())
        return Utf8OfUnicodeText(UnicodeOfAnsiText(text->second));
    return std::nullopt;
}

} // namespace

void ClipboardTakenByAnotherProgram() {
    ClipboardState& state = State();
    std::lock_guard guard(state.lock);
    if (state.openThread != 0)
        return; // being filled again right now: the new contents will be offered
    state.formats.clear();
    state.owner = nullptr;
}

} // namespace krd::ui

using krd::ui::ClipboardState;

BOOL OpenClipboard(HWND newOwner) {
    ClipboardState& state = krd::ui::State();
    std::lock_guard guard(state.lock);
    if (state.openThread != 0 && state.openThread != GetCurrentThreadId()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    state.openThread = GetCurrentThreadId();
    state.openWindow = newOwner;
    return TRUE;
}

BOOL CloseClipboard() {
    std::optional<std::string> offer;
    bool changed = false;
    {
        ClipboardState& state = krd::ui::State();
        std::lock_guard guard(state.lock);
        if (!krd::ui::OpenedByCaller(state)) {
            SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
            return FALSE;
        }
        state.openThread = 0;
        state.openWindow = nullptr;
        changed = state.changedWhileOpen;
        state.changedWhileOpen = false;
        if (changed)
            offer = krd::ui::OfferedText(state);
    }
    if (changed)
        krd::ui::TheDisplay().OfferClipboardText(std::move(offer));
    return TRUE;
}

BOOL EmptyClipboard() {
    ClipboardState& state = krd::ui::State();
    std::lock_guard guard(state.lock);
    if (!krd::ui::OpenedByCaller(state)) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return FALSE;
    }
    krd::ui::FreeBlocks(state);
    state.formats.clear();
    state.owner = state.openWindow;
    state.changedWhileOpen = true;
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE memory) {
    ClipboardState& state = krd::ui::State();
    std::lock_guard guard(state.lock);
    if (!krd::ui::OpenedByCaller(state)) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return nullptr;
    }
    // Contents made only when asked for (a null block) are not kept: give the block.
    if (memory == nullptr || GlobalSize(static_cast<HGLOBAL>(memory)) == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    state.formats[format] = krd::ui::BytesOf(static_cast<HGLOBAL>(memory));
    if (auto old = state.blocks.find(format); old != state.blocks.end() && old->second != memory)
        GlobalFree(old->second);
    state.blocks[format] = static_cast<HGLOBAL>(memory);
    state.changedWhileOpen = true;
    return memory;
}

HANDLE GetClipboardData(UINT format) {
    ClipboardState& state = krd::ui::State();
    std::unique_lock guard(state.lock);
    if (!krd::ui::OpenedByCaller(state)) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return nullptr;
    }
    if (auto handed = state.blocks.find(format);
        handed != state.blocks.end() && state.formats.count(format) != 0)
        return handed->second;
    const std::vector<BYTE> bytes = krd::ui::FormatBytes(state, guard, format);
    if (bytes.empty())
        return nullptr;
    const HGLOBAL block = krd::ui::BlockOf(bytes);
    if (auto old = state.blocks.find(format); old != state.blocks.end())
        GlobalFree(old->second);
    state.blocks[format] = block;
    return block;
}

BOOL IsClipboardFormatAvailable(UINT format) {
    ClipboardState& state = krd::ui::State();
    std::unique_lock guard(state.lock);
    return !krd::ui::FormatBytes(state, guard, format).empty();
}

UINT EnumClipboardFormats(UINT format) {
    ClipboardState& state = krd::ui::State();
    std::lock_guard guard(state.lock);
    auto next = format == 0 ? state.formats.begin() : state.formats.upper_bound(format);
    return next != state.formats.end() ? next->first : 0;
}

int CountClipboardFormats() {
    ClipboardState& state = krd::ui::State();
    std::lock_guard guard(state.lock);
    return static_cast<int>(state.formats.size());
}

HWND GetClipboardOwner() {
    ClipboardState& state = krd::ui::State();
    std::lock_guard guard(state.lock);
    return state.owner;
}
