// DrawingStep.cpp: step 8 of the tour: the roof plan drawn into a memory bitmap and saved as
// PNG, and a small window of the program rendered as PNG.
#include "DemoContext.h"
#include "DemoFiles.h"
#include "DemoIds.h"
#include "DemoReport.h"
#include "RoofPlan.h"

#include <krd/drawing/CGDIPlusInitHelper.h>
#include <krd/drawing/CImageBase.h>
#include <krd/platform/system/Modules.h>
#include <krd/platform/ui.h>
#include <krd/resources/MessageTexts.h>

#include <cstdint>
#include <memory>

namespace {

// The plan: 2 cm per pixel, with a margin and room for the caption above.
constexpr int kWidth = 680;
constexpr int kHeight = 360;
// With the origin at (40, 70), the plan area on the bitmap covers 1280 by 580 units: (680 - 40) *
// 2 and (360 - 70) * 2.
constexpr int kOriginX = 40;
constexpr int kOriginY = 70;
constexpr int kUnitsPerPixel = 2;

const COLORREF kPaper = RGB(255, 255, 255);
const COLORREF kRoofTiles = RGB(196, 112, 74);
const COLORREF kOutline = RGB(60, 60, 60);
// The deduction colour draws the dormer and chimney outlines and their labels.
const COLORREF kDeduction = RGB(30, 90, 160);
// The window background is a system colour (index 5, the window colour), given as index + 1.
constexpr std::uintptr_t kWindowBackground = 5 + 1;

// Scales a plan point by the unit factor and shifts it to the origin, so (100, 50) becomes (90,
// 95). Integer division truncates, so odd coordinates lose half a unit.
CPoint ToPixel(CPoint planPoint) {
    return CPoint(kOriginX + planPoint.x / kUnitsPerPixel, kOriginY + planPoint.y / kUnitsPerPixel);
}

/// Fills every pixel whose centre lies on the net area, one run of a row at a time.
void FillNetArea(CDC& dc, const CPolygonClipper_Path& net) {
    // The hole information is built once for the whole fill and passed to every point test; the
    // unique_ptr deletes it on return.
    const std::unique_ptr<CPointInPolygonAbzugsflaechenInformation> holes(
        net.InitPointInPolygon(PointInPolygon_AbzugsflaechenNegativ));
    // Rows and columns start at the origin, so plan points with negative coordinates are never
    // filled.
    for (int y = kOriginY; y < kHeight; ++y) {
        int runStart = -1;
        // x runs one past the last column, where inside is forced false, so a run that touches the
        // right edge is still closed and painted.
        for (int x = kOriginX; x <= kWidth; ++x) {
            // Samples the plan coordinate plus 1, the middle of the 2 by 2 units a pixel covers;
            // pixel (41, 70) tests plan point (3, 1).
            const bool inside =
                x < kWidth && net.PointInPolygon((x - kOriginX) * kUnitsPerPixel + 1,
                                                 (y - kOriginY) * kUnitsPerPixel + 1, *holes);
            if (inside && runStart < 0)
                runStart = x;
            if (!inside && runStart >= 0) {
                // Each run becomes one rectangle one pixel high, instead of one call per pixel.
                dc.FillSolidRect(runStart, y, x - runStart, 1, kRoofTiles);
                runStart = -1;
            }
        }
    }
}

void DrawOutline(CDC& dc, const std::vector<CPoint>& corners, COLORREF color) {
    CPen pen(PS_SOLID, 2, color);
    CPen* previous = dc.SelectObject(&pen);
    // corners must not be empty, because front() is read without a check.
    const CPoint first = ToPixel(corners.front());
    dc.MoveTo(first.x, first.y);
    // Running i up to size() and wrapping with the modulo draws the closing edge back to the first
    // corner; four corners give lines to corners 1, 2, 3 and 0.
    for (size_t i = 1; i <= corners.size(); ++i) {
        const CPoint next = ToPixel(corners[i % corners.size()]);
        dc.LineTo(next.x, next.y);
    }
    // The previous pen is restored before the local pen is destroyed.
    dc.SelectObject(previous);
}

void DrawLabel(CDC& dc, const std::vector<CPoint>& corners, const char* text) {
    // Needs at least four corners; the label starts 4 pixels below the pixel of the fourth corner.
    const CPoint below = ToPixel(corners[3]);
    dc.SetTextColor(kDeduction);
    dc.TextOut(below.x, below.y + 4, text);
}

/// Draws the plan into a new bitmap; false when the device context or bitmap cannot be made.
bool DrawRoofPlan(CBitmap& bitmap, const RoofPlan& plan, const CPolygonClipper_Path& net,
                  const CString& caption) {
    // The screen DC serves only as the model for the memory DC and the bitmap, and is released
    // right after; Detach hands the handle back for the release.
    CDC* screen = CDC::FromHandle(GetDC(nullptr));
    CDC dc;
    const bool made =
        dc.CreateCompatibleDC(screen) && bitmap.CreateCompatibleBitmap(screen, kWidth, kHeight);
    ReleaseDC(nullptr, screen->Detach());
    if (!made)
        return false;
    // Drawing order: paper, then the net fill, then the outlines on top of the fill, then the
    // caption and labels.
    CBitmap* previousBitmap = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, kWidth, kHeight, kPaper);
    FillNetArea(dc, net);
    DrawOutline(dc, plan.face, kOutline);
    DrawOutline(dc, plan.dormer, kDeduction);
    DrawOutline(dc, plan.chimney, kDeduction);

    CFont captionFont;
    CFont labelFont;
    // CreatePointFont takes tenths of a point, so these are 14 and 9 points.
    captionFont.CreatePointFont(140, "DejaVu Sans", &dc);
    labelFont.CreatePointFont(90, "DejaVu Sans", &dc);
    // Transparent mode keeps the text from painting a background box over the plan.
    dc.SetBkMode(TRANSPARENT);
    CFont* previousFont = dc.SelectObject(&captionFont);
    dc.SetTextColor(kOutline);
    dc.TextOut(kOriginX, 20, caption);
    dc.SelectObject(&labelFont);
    DrawLabel(dc, plan.dormer, "Gaube");
    DrawLabel(dc, plan.chimney, "Schornstein");
    dc.SelectObject(previousFont);
    // Restoring the previous bitmap deselects the plan bitmap from the memory DC before it is
    // handed to SaveBitmapAsPng.
    dc.SelectObject(previousBitmap);
    return true;
}

/// Saves the bitmap as PNG and loads the file again; false with the reason.
bool SaveBitmapAsPng(CBitmap& bitmap, const CString& path, CString& why) {
    CImageBase image;
    // A failure to convert the bitmap or to write the file is reported as a file write error.
    if (!image.LoadFromBitmap(bitmap) || !image.SaveAs(path, CImageBase::GetImageFormatPNG())) {
        why = GetFehlermeldungText_DateiOeffnenSchreiben().GetFehlermeldungText_Datei(path);
        return false;
    }
    CImageBase reloaded;
    // Reading the PNG back and comparing its size with 680 by 360 checks that the file really
    // holds the plan.
    if (!reloaded.LoadFromFile(path) || reloaded.GetSize() != CSize(kWidth, kHeight)) {
        why = GetFehlermeldungText_DateiOeffnenFalschesFormat().GetFehlermeldungText_Datei(path);
        return false;
    }
    return true;
}

bool ShowRoofPlan(DemoReport& report, DemoContext& context) {
    const RoofPlan plan;
    CPolygonClipper_Path net;
    // ClipRoofFace fills net with the roof face minus the deductions.
    if (!ClipRoofFace(plan, net)) {
        report.Failure("Der Polygon-Clipper konnte die Abzugsflächen nicht abziehen.", CString());
        return false;
    }
    CString caption = context.resources.Load(IDS_BILDTITEL);
    // The net area from SquareMeters is appended with two decimals.
    caption.AppendFormat(": %.2f m\xB2", SquareMeters(net));
    CBitmap bitmap;
    if (!DrawRoofPlan(bitmap, plan, net, caption)) {
        report.Failure("Der Speicher-Gerätekontext oder die Bitmap fehlt.", CString());
        return false;
    }
    const CString path = context.outputFolder + "Dachplan.png";
    CString why;
    if (!SaveBitmapAsPng(bitmap, path, why)) {
        report.Failure("Der Dachplan wurde nicht als PNG gespeichert.", why);
        return false;
    }
    report.Line("Dachplan %d x %d Pixel: %s", kWidth, kHeight, DemoReport::Utf8(path).c_str());
    report.Line("Beschriftung: \"%s\"", DemoReport::Utf8(caption).c_str());
    return true;
}

LRESULT CALLBACK DemoWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

const char* DemoWindowClass() {
    // Registration runs once, on the first call, and its result is cached; a failed registration
    // is not retried, and every later call gets nullptr.
    static const bool registered = [] {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = &DemoWindowProc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "DachplanerDemoFenster";
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(kWindowBackground);
        return RegisterClassA(&windowClass) != 0;
    }();
    return registered ? "DachplanerDemoFenster" : nullptr;
}

HWND Child(HWND parent, const char* className, const CString& text, DWORD style, int id,
           CRect rect) {
    // For a child window the HMENU argument carries the control id, hence the cast through
    // intptr_t; the static text uses -1.
    return CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | style, rect.left, rect.top,
                           rect.Width(), rect.Height(), parent,
                           reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)), nullptr,
                           nullptr);
}

bool ShowWindowTree(DemoReport& report, DemoContext& context) {
    const CString title = context.resources.Load(IDS_PROGRAMMNAME);
    const HWND frame = DemoWindowClass() == nullptr
                           ? nullptr
                           : CreateWindowExA(0, DemoWindowClass(), title,
                                             WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 100,
                                             100, 420, 150, nullptr, nullptr, nullptr, nullptr);
    if (frame == nullptr) {
        CString why;
        // GetLastError still holds the reason from the failed registration or window creation.
        why.Format("Fehlercode %lu", static_cast<unsigned long>(GetLastError()));
        report.Failure("Das Fenster wurde nicht angelegt.", why);
        return false;
    }
    Child(frame, "Static", context.resources.Load(IDS_FENSTER_HINWEIS), SS_LEFT, -1,
          CRect(12, 12, 400, 32));
    const HWND progress = Child(frame, PROGRESS_CLASSA, "", 0, 2005, CRect(12, 42, 400, 62));
    Child(frame, "Button", context.resources.Load(IDS_FENSTER_SCHLIESSEN), BS_DEFPUSHBUTTON,
          IDCANCEL, CRect(300, 78, 400, 104));
    // MAKELPARAM packs the range minimum 0 in the low word and the maximum 8 in the high word; the
    // position is then set to 7.
    SendMessageA(progress, PBM_SETRANGE, 0, MAKELPARAM(0, 8));
    SendMessageA(progress, PBM_SETPOS, 7, 0);

    const CString path = context.outputFolder + "Fenster.png";
    // The renderer takes the Linux path; a path outside Z: gives an empty text, so rendering is
    // skipped and reported as a failure.
    const CString linuxPath = LinuxPathOf(path);
    const bool rendered =
        !linuxPath.IsEmpty() && krd::RenderWindowToPng(frame, linuxPath.GetString());
    // The error is saved before DestroyWindow, which may overwrite the last error.
    const DWORD error = GetLastError();
    // The window is destroyed whether or not rendering worked.
    DestroyWindow(frame);
    if (!rendered) {
        CString why = GetFehlermeldungText_DateiOeffnenSchreiben().GetFehlermeldungText_Datei(path);
        why.AppendFormat(" (Fehlercode %lu)", static_cast<unsigned long>(error));
        report.Failure("Das Fenster wurde nicht als PNG gespeichert.", why);
        return false;
    }
    report.Line("Fenster \"%s\" mit Text, Fortschrittsbalken (7 von 8) und Knopf: %s",
                DemoReport::Utf8(title).c_str(), DemoReport::Utf8(path).c_str());
    return true;
}

} // namespace

bool ShowDrawing(DemoReport& report, DemoContext& context) {
    // GDI+ is started before any image is saved.
    CGDIPlusInitHelper::InitGDIPlus();
    const bool plan = ShowRoofPlan(report, context);
    // The window part runs even when the plan failed; the step succeeds only if both did.
    const bool window = ShowWindowTree(report, context);
    return plan && window;
}
