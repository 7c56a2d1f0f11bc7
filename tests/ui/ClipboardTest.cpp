// The clipboard of a process: opened by one thread at a time, formats put in and taken out, and
// the two text formats made of each other.
#include "RecordingWindow.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

using krd::test::Recorder;

namespace {

// Exercises the process clipboard through its raw calls, with helpers that copy bytes into a
// movable global block and read a block back as narrow or UTF-16 text, holding the lock only for
// the copy. One test stores CF_TEXT and checks that CF_UNICODETEXT is offered and converted on
// request, while enumeration lists only the format actually stored. The other checks that changes
// need the clipboard open, that the opening thread may open it again, and that a second thread is
// refused while it is held.
HGLOBAL BlockWith(const void* bytes, size_t size) {
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    std::memcpy(GlobalLock(block), bytes, size);
    GlobalUnlock(block);
    return block;
}

std::string AnsiText(HANDLE block) {
    const std::string text(static_cast<const char*>(GlobalLock(block)));
    GlobalUnlock(block);
    return text;
}

std::u16string UnicodeText(HANDLE block) {
    const std::u16string text(static_cast<const char16_t*>(GlobalLock(block)));
    GlobalUnlock(block);
    return text;
}

TEST(Clipboard, TextPutInComesOutInBothFormats) {
    const HWND window = Recorder::Create("Kopieren");
    // The literal is split so that the escape \xE4 does not swallow the following 'c', which is
    // also a hex digit; the bytes above 0x7F and the CR LF pair are what the conversion to UTF-16
    // is checked on.
    const char text[] = "Dachfl\xE4"
                        "che 41,5 m\xB2\r\n\x80 12";
    ASSERT_TRUE(OpenClipboard(window));
    ASSERT_TRUE(EmptyClipboard());
    // sizeof text counts the terminating zero, which AnsiText depends on because it reads the
    // block back as a C string.
    const HGLOBAL block = BlockWith(text, sizeof text);
    EXPECT_EQ(SetClipboardData(CF_TEXT, block), block);
    ASSERT_TRUE(CloseClipboard());

    EXPECT_EQ(GetClipboardOwner(), window);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    // Only the stored CF_TEXT is counted and enumerated; the UTF-16 format is reported as
    // available but made only when asked for.
    EXPECT_EQ(CountClipboardFormats(), 1);
    EXPECT_EQ(EnumClipboardFormats(0), static_cast<UINT>(CF_TEXT));
    EXPECT_EQ(EnumClipboardFormats(CF_TEXT), 0u);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(AnsiText(GetClipboardData(CF_TEXT)), text);
    EXPECT_EQ(UnicodeText(GetClipboardData(CF_UNICODETEXT)),
              u"Dachfl\u00E4che 41,5 m\u00B2\r\n\u20AC 12");
    EXPECT_EQ(GetClipboardData(CF_DIB), nullptr);
    EXPECT_TRUE(EmptyClipboard());
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr) << "emptied";
    CloseClipboard();
    DestroyWindow(window);
}

TEST(Clipboard, OnlyTheThreadThatOpenedItChangesIt) {
    const char text[] = "eins";
    SetLastError(0);
    EXPECT_EQ(SetClipboardData(CF_TEXT, BlockWith(text, sizeof text)), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLIPBOARD_NOT_OPEN));
    EXPECT_FALSE(EmptyClipboard());
    EXPECT_FALSE(CloseClipboard());

    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_TRUE(OpenClipboard(nullptr)) << "the same thread may open it again";
    BOOL openedElsewhere = TRUE;
    DWORD error = 0;
    // join returns before the two locals are read, so the lambda's by-reference captures are used
    // only while they are alive.
    std::thread([&] {
        openedElsewhere = OpenClipboard(nullptr);
        error = GetLastError();
    }).join();
    EXPECT_FALSE(openedElsewhere);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_ACCESS_DENIED));
    // The clipboard is still open on this thread, so the null block alone makes this call fail.
    EXPECT_EQ(SetClipboardData(CF_TEXT, nullptr), nullptr) << "a block is needed";
    CloseClipboard();
}

} // namespace
