// Dialogs from templates: positions in dialog units become pixels of the dialog font, damaged
// templates and unknown control classes fail cleanly.
#include <krd/core/LibraryStartup.h>
#include <krd/krd.h>
#include <krd/platform/ui/detail/DialogTemplate.h>

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Checks how dialog templates become windows. Two tests build the library's waiting dialog from
// its resource: they check the caption, the font metrics and the pixel rectangles of its two
// controls, then render it to a PNG. Other tests feed the template reader every shorter prefix of
// that resource, and feed CreateDialogIndirectParamA hand-built TemplateWriter templates that are
// inconsistent or name an unknown class. Those must fail with no new top-level window and no
// WM_INITDIALOG. RecordingDialogProc logs each WM_INITDIALOG into DialogCalls, which is how a test
// tells that a dialog started.
constexpr const char* kWaitingDialog = "IDD_KRD_WARTE_AUF_MANDANTEN_PROGRAMMBEENDIGUNGEN";

std::vector<std::string>& DialogCalls() {
    static std::vector<std::string> calls;
    return calls;
}

INT_PTR CALLBACK RecordingDialogProc(HWND, UINT message, WPARAM, LPARAM) {
    if (message == WM_INITDIALOG)
        DialogCalls().push_back("init");
    return FALSE;
}

// Converts both corners into the parent's client coordinates; the casts rely on left/top and
// right/bottom each lying in RECT as a POINT.
RECT WindowRectInParent(HWND control) {
    RECT rect{};
    GetWindowRect(control, &rect);
    ScreenToClient(GetParent(control), reinterpret_cast<LPPOINT>(&rect.left));
    ScreenToClient(GetParent(control), reinterpret_cast<LPPOINT>(&rect.right));
    return rect;
}

std::string ClassOf(HWND hwnd) {
    char name[64] = "";
    GetClassNameA(hwnd, name, sizeof name);
    return name;
}

// The callback counts each window and returns nonzero while the count is positive, so the
// enumeration runs through every top-level window.
int TopLevelWindowCount() {
    int count = 0;
    EnumWindows([](HWND, LPARAM counter) -> BOOL { return ++*reinterpret_cast<int*>(counter) > 0; },
                reinterpret_cast<LPARAM>(&count));
    return count;
}

/// The compiled bytes of the library's waiting dialog.
std::string WaitingDialogBytes() {
    // EXPECT is used rather than ASSERT because the gtest ASSERT macros can only be used in
    // functions returning void.
    const HRSRC resource = FindResourceA(hInstanceKRDDLL, kWaitingDialog, RT_DIALOG);
    EXPECT_NE(resource, nullptr);
    const auto* data =
        static_cast<const char*>(LockResource(LoadResource(hInstanceKRDDLL, resource)));
    return std::string(data, SizeofResource(hInstanceKRDDLL, resource));
}

/// Writes a dialog template in the compiled layout, for templates the resource compiler would
/// never write.
class TemplateWriter {
public:
    // The header is written in this order: style, extended style, control count, x, y, cx, cy,
    // then the menu, class and caption strings. The tests pass WS_POPUP without DS_SETFONT, so no
    // font fields follow the caption.
    TemplateWriter(DWORD style, WORD count, short cx, short cy) {
        U32(style);
        U32(0);
        U16(count);
        for (short value : {short{0}, short{0}, cx, cy})
            U16(static_cast<WORD>(value));
        Text("");
        Text("");
        Text("Kaputt");
    }
    TemplateWriter& Control(const char* className, int id, short cx, short cy) {
        // Each control item starts on a four-byte boundary. The padding is counted from the start
        // of the buffer, which is why Padded copies the bytes into DWORD-aligned memory.
        while (m_bytes.size() % 4 != 0)
            m_bytes.push_back(0);
        U32(WS_CHILD | WS_VISIBLE);
        U32(0);
        for (short value : {short{2}, short{2}, cx, cy})
            U16(static_cast<WORD>(value));
        U16(static_cast<WORD>(id));
        Text(className);
        Text("x");
        return *this;
    }
    /// The template followed by zeros, as memory after a short template would look.
    std::vector<DWORD> Padded(size_t zeros) const {
        // Rounds the bytes plus the trailing zeros up to whole DWORDs. For example, 45 bytes and 0
        // zeros give (45 + 0 + 3) / 4 = 12 words, and the last three bytes are zero.
        std::vector<DWORD> words((m_bytes.size() + zeros + 3) / 4, 0);
        std::memcpy(words.data(), m_bytes.data(), m_bytes.size());
        return words;
    }

private:
    void U16(WORD value) {
        m_bytes.push_back(static_cast<char>(value & 0xFF));
        m_bytes.push_back(static_cast<char>(value >> 8));
    }
    void U32(DWORD value) {
        U16(static_cast<WORD>(value & 0xFFFF));
        U16(static_cast<WORD>(value >> 16));
    }
    // Stores each char as one 16-bit unit, followed by a zero unit, which is how strings are laid
    // out in the template.
    void Text(const char* text) {
        for (; *text != '\0'; ++text)
            U16(static_cast<unsigned char>(*text));
        U16(0);
    }
    std::string m_bytes;
};

TEST(DialogTemplates, WaitingDialogIsLaidOutInUnitsOfItsFont) {
    const HWND dialog =
        CreateDialogParamA(hInstanceKRDDLL, kWaitingDialog, nullptr, RecordingDialogProc, 0);
    ASSERT_NE(dialog, nullptr) << GetLastError();
    char caption[64] = "";
    GetWindowTextA(dialog, caption, sizeof caption);
    EXPECT_STREQ(caption, "Bitte warten ...");
    EXPECT_EQ(DialogCalls(), std::vector<std::string>{"init"});
    EXPECT_FALSE(IsWindowVisible(dialog)); // the template has no WS_VISIBLE

    // "MS Sans Serif" 8 is drawn with the station's dialog font (DejaVu Sans, 11 pixels at
    // 96 DPI): its letters average 7 pixels across, its cells are 14 high, so a dialog unit
    // is 1.75 pixels across and 1.75 down.
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0)));
    SIZE letters{};
    GetTextExtentPoint32A(dc, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &letters);
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    DeleteDC(dc);
    // (cx / 26 + 1) / 2 is the average width of the 52 letters, rounded to the nearest whole pixel
    // using integers only.
    EXPECT_EQ((letters.cx / 26 + 1) / 2, 7);
    EXPECT_EQ(metrics.tmHeight, 14);
    // 4 horizontal and 8 vertical dialog units are one average character width and one character
    // height of the dialog font.
    RECT unit{0, 0, 4, 8};
    ASSERT_TRUE(MapDialogRect(dialog, &unit));
    EXPECT_EQ(unit.right, 7);
    EXPECT_EQ(unit.bottom, 14);
    RECT client{};
    GetClientRect(dialog, &client);
    EXPECT_EQ(client.right, 326); // 186 units
    EXPECT_EQ(client.bottom, 72); // 41 units

    // The expected pixels are the template's units times 1.75, rounded. The Static's right edge at
    // 4 + 176 = 180 units becomes 315. The bar's bottom at 24 + 14 = 38 units gives 66.5, which is
    // expected as 67.
    const struct {
        int id;
        const char* className;
        RECT pixels;
    } controls[] = {
        {-1, "Static", RECT{7, 7, 315, 35}},           // 4, 4, 176 x 16 units
        {2005, PROGRESS_CLASSA, RECT{7, 42, 322, 67}}, // 4, 24, 180 x 14 units
    };
    for (const auto& expected : controls) {
        const HWND control = GetDlgItem(dialog, expected.id);
        ASSERT_NE(control, nullptr) << expected.id;
        EXPECT_EQ(ClassOf(control), expected.className);
        const RECT rect = WindowRectInParent(control);
        EXPECT_EQ(rect.left, expected.pixels.left) << expected.id;
        EXPECT_EQ(rect.top, expected.pixels.top) << expected.id;
        EXPECT_EQ(rect.right, expected.pixels.right) << expected.id;
        EXPECT_EQ(rect.bottom, expected.pixels.bottom) << expected.id;
    }
    char text[128] = "";
    GetWindowTextA(GetDlgItem(dialog, -1), text, sizeof text);
    EXPECT_STREQ(text, "Es wird versucht, die laufenden Programme zu beenden. ");
    const LONG progressStyle = GetWindowLongA(GetDlgItem(dialog, 2005), GWL_STYLE);
    EXPECT_EQ(progressStyle & (PBS_SMOOTH | WS_BORDER), PBS_SMOOTH | WS_BORDER);
    // The dialog knows its font; the progress bar takes the waiting dialog's range.
    EXPECT_NE(SendMessageA(dialog, WM_GETFONT, 0, 0), 0);
    SendDlgItemMessageA(dialog, 2005, PBM_SETRANGE, 0, MAKELPARAM(0, 30));
    SendDlgItemMessageA(dialog, 2005, PBM_SETPOS, 12, 0);
    EXPECT_EQ(SendDlgItemMessageA(dialog, 2005, PBM_GETPOS, 0, 0), 12);
    // 4711 names no control in this dialog, so the call reaches no window and returns 0.
    EXPECT_EQ(SendDlgItemMessageA(dialog, 4711, PBM_GETPOS, 0, 0), 0);
    DestroyWindow(dialog);
}

TEST(DialogTemplates, WaitingDialogBecomesAPicture) {
    const HWND dialog =
        CreateDialogParamA(hInstanceKRDDLL, kWaitingDialog, nullptr, RecordingDialogProc, 0);
    ASSERT_NE(dialog, nullptr) << GetLastError();
    SendDlgItemMessageA(dialog, 2005, PBM_SETRANGE, 0, MAKELPARAM(0, 30));
    SendDlgItemMessageA(dialog, 2005, PBM_SETPOS, 12, 0);
    ShowWindow(dialog, SW_SHOW);
    // Left in the build folder for people to look at.
    const std::string folder = std::string(KRD_TEST_BINARY_DIR) + "/pictures";
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/waiting-dialog.png";
    ASSERT_TRUE(krd::RenderWindowToPng(dialog, path.c_str()));
    // A PNG file begins with one byte, 0x89, followed by the letters PNG, which is why bytes 1 to
    // 3 are compared.
    EXPECT_EQ(krd::test::ReadFileBytes(path).substr(1, 3), "PNG");
    // 12 of 30: the bar is filled to two fifths of its inside and empty behind that.
    const HWND bar = GetDlgItem(dialog, 2005);
    RECT inside{};
    GetClientRect(bar, &inside);
    HDC dc = GetDC(bar);
    // The sample at one fifth of the width falls inside the 12/30 = 40% filled part, and the one
    // at four fifths in the empty part. The one-third sample is also filled, so it must match the
    // first.
    const int middle = inside.bottom / 2;
    EXPECT_NE(GetPixel(dc, inside.right / 5, middle), GetPixel(dc, inside.right * 4 / 5, middle));
    EXPECT_EQ(GetPixel(dc, inside.right / 5, middle), GetPixel(dc, inside.right / 3, middle));
    ReleaseDC(bar, dc);
    // The text left ink on the dialog's face.
    const HWND text = GetDlgItem(dialog, -1);
    dc = GetDC(text);
    const COLORREF face = GetPixel(dc, 0, 0);
    int ink = 0;
    // Counts pixels that differ from the top-left one over a 200 by 13 strip at the top of the
    // label; more than 50 means letters were drawn.
    for (int x = 0; x < 200; ++x)
        for (int y = 0; y < 13; ++y)
            ink += GetPixel(dc, x, y) != face;
    ReleaseDC(text, dc);
    EXPECT_GT(ink, 50);
    DestroyWindow(dialog);
}

TEST(DialogTemplates, UnitsWorkOnlyOnDialogs) {
    const LONG units = GetDialogBaseUnits();
    EXPECT_GT(LOWORD(units), 0);
    EXPECT_GT(HIWORD(units), LOWORD(units));
    const HWND plain = CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                       nullptr, nullptr);
    RECT rect{0, 0, 4, 8};
    EXPECT_FALSE(MapDialogRect(plain, &rect));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_WINDOW_NOT_DIALOG));
    EXPECT_FALSE(EndDialog(plain, 1));
    DestroyWindow(plain);
}

TEST(DialogTemplates, EveryTruncationOfATemplateIsRejected) {
    const std::string bytes = WaitingDialogBytes();
    const auto whole = krd::ui::ReadDialogTemplate(bytes.data(), bytes.size());
    ASSERT_TRUE(whole.has_value());
    EXPECT_EQ(whole->cx, 186);
    EXPECT_EQ(whole->cy, 41);
    EXPECT_EQ(whole->fontFace, "MS Sans Serif");
    EXPECT_EQ(whole->pointSize, 8);
    ASSERT_EQ(whole->controls.size(), 2u);
    EXPECT_EQ(whole->controls[1].id, 2005);
    // Each shorter piece in a buffer of exactly its size, so that a read past it is caught.
    for (size_t length = 0; length < bytes.size(); ++length) {
        const auto piece = std::make_unique<char[]>(length + 1);
        std::memcpy(piece.get(), bytes.data(), length);
        // Every length from 0 up to one byte short must give no template; only the full size was
        // accepted above.
        EXPECT_FALSE(krd::ui::ReadDialogTemplate(piece.get(), length).has_value()) << length;
    }
}

TEST(DialogTemplates, DamagedTemplatesInMemoryFailWithoutAWindow) {
    // The first template claims 300 controls but holds one. The second claims 2 but has only zeros
    // after its first control. The third has a width of -5. The last is well formed except for its
    // unknown class, and that fails with a different error code.
    const struct {
        const char* what;
        std::vector<DWORD> words;
        DWORD error;
    } cases[] = {
        {"more controls than the template holds",
         TemplateWriter(WS_POPUP, 300, 100, 50).Control("Static", 1, 20, 10).Padded(64),
         ERROR_INVALID_DATA},
        {"a control without class",
         TemplateWriter(WS_POPUP, 2, 100, 50).Control("Static", 1, 20, 10).Padded(4096),
         ERROR_INVALID_DATA},
        {"a negative size", TemplateWriter(WS_POPUP, 0, -5, 50).Padded(0), ERROR_INVALID_DATA},
        {"a control of an unknown class",
         TemplateWriter(WS_POPUP, 2, 100, 50)
             .Control("Static", 1, 20, 10)
             .Control("KrdNoSuchControl", 2, 20, 10)
             .Padded(0),
         ERROR_CANNOT_FIND_WND_CLASS},
    };
    for (const auto& c : cases) {
        DialogCalls().clear();
        // Counted before and after, so that a window made and left behind by a failed creation
        // would show up.
        const int windowsBefore = TopLevelWindowCount();
        SetLastError(0);
        const HWND dialog =
            CreateDialogIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(c.words.data()),
                                       nullptr, RecordingDialogProc, 0);
        EXPECT_EQ(dialog, nullptr) << c.what;
        EXPECT_EQ(GetLastError(), c.error) << c.what;
        EXPECT_EQ(TopLevelWindowCount(), windowsBefore) << c.what;
        EXPECT_TRUE(DialogCalls().empty()) << c.what; // never started
    }
    // The same template with a known class makes its dialog.
    const auto good = TemplateWriter(WS_POPUP, 1, 100, 50).Control("Button", 7, 20, 10).Padded(0);
    const HWND dialog = CreateDialogIndirectParamA(
        nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(good.data()), nullptr, RecordingDialogProc, 0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(GetDlgItem(dialog, 7), nullptr);
    DestroyWindow(dialog);
}

TEST(DialogTemplates, MissingTemplateResourceFails) {
    EXPECT_EQ(CreateDialogParamA(nullptr, "KEIN_DIALOG", nullptr, RecordingDialogProc, 0), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
}

} // namespace
