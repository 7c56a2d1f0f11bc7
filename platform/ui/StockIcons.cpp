// StockIcons.cpp: the built-in pictures of the stock icons (IDI_APPLICATION and the message box
// symbols) and of the shell's drives, folders and files, drawn with Cairo in the size asked for.
#include "IconFile.h"
#include "IconObject.h"
#include "PixelSurface.h"

#include <cmath>
#include <iterator>

namespace krd::gdi {

namespace {

// Fills a disc of radius 0.44 centred in the unit square. Paint scales the context by the icon
// size, so at size 32 this disc is about 14 pixels in radius.
void Circle(cairo_t* cr, double r, double g, double b) {
    cairo_arc(cr, 0.5, 0.5, 0.44, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, r, g, b);
    cairo_fill(cr);
}

// Only sets the source colour; the caller still has to fill or stroke the path it builds next.
void White(cairo_t* cr) {
    cairo_set_source_rgb(cr, 1, 1, 1);
}

// A bar with a dot above (information) or below (exclamation, question).
void BarAndDot(cairo_t* cr, bool dotAbove) {
    // The bar is 0.38 tall in both layouts. With the dot above, the bar runs from 0.42 to 0.80
    // under a dot at 0.26; otherwise it runs from 0.20 to 0.58 over a dot at 0.76.
    const double barTop = dotAbove ? 0.42 : 0.20, dotY = dotAbove ? 0.26 : 0.76;
    cairo_rectangle(cr, 0.44, barTop, 0.12, 0.38);
    cairo_arc(cr, 0.5, dotY, 0.07, 0, 2 * M_PI);
    // One fill covers the bar and the dot together, in whatever source colour the caller set.
    cairo_fill(cr);
}

void Application(cairo_t* cr) {
    cairo_rectangle(cr, 0.06, 0.12, 0.88, 0.76);
    cairo_set_source_rgb(cr, 0.25, 0.25, 0.25);
    cairo_fill(cr);
    cairo_rectangle(cr, 0.09, 0.15, 0.82, 0.16);
    cairo_set_source_rgb(cr, 0.16, 0.38, 0.74);
    cairo_fill(cr);
    cairo_rectangle(cr, 0.09, 0.31, 0.82, 0.54);
    White(cr);
    cairo_fill(cr);
}

void Hand(cairo_t* cr) {
    Circle(cr, 0.80, 0.10, 0.10);
    White(cr);
    cairo_set_line_width(cr, 0.11);
    // The second move_to starts a new subpath, so the single stroke draws both diagonals as a
    // cross with no line joining them.
    cairo_move_to(cr, 0.32, 0.32);
    cairo_line_to(cr, 0.68, 0.68);
    cairo_move_to(cr, 0.68, 0.32);
    cairo_line_to(cr, 0.32, 0.68);
    cairo_stroke(cr);
}

void Question(cairo_t* cr) {
    Circle(cr, 0.16, 0.38, 0.74);
    White(cr);
    cairo_set_line_width(cr, 0.11);
    // Cairo's y axis points down, so the arc runs from the left of the hook over its top to just
    // past the right. The line_to then continues from the arc's end down into the stem at 0.60.
    cairo_arc(cr, 0.5, 0.38, 0.14, M_PI, 2.3 * M_PI);
    cairo_line_to(cr, 0.5, 0.60);
    cairo_stroke(cr);
    // The dot is a separate closed path, filled after the stroke has cleared the hook's path.
    cairo_arc(cr, 0.5, 0.76, 0.07, 0, 2 * M_PI);
    cairo_fill(cr);
}

void Exclamation(cairo_t* cr) {
    cairo_move_to(cr, 0.5, 0.06);
    cairo_line_to(cr, 0.95, 0.90);
    cairo_line_to(cr, 0.05, 0.90);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.98, 0.80, 0.10);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_rectangle(cr, 0.45, 0.32, 0.10, 0.32);
    cairo_arc(cr, 0.5, 0.76, 0.06, 0, 2 * M_PI);
    cairo_fill(cr);
}

void Asterisk(cairo_t* cr) {
    Circle(cr, 0.16, 0.38, 0.74);
    White(cr);
    BarAndDot(cr, true);
}

void WinLogo(cairo_t* cr) {
    const double colours[4][3] = {{0.9, 0.3, 0.1}, {0.4, 0.7, 0.1}, {0.1, 0.6, 0.9}, {1, 0.75, 0}};
    for (int i = 0; i < 4; ++i) {
        // i % 2 picks the column and i / 2 the row, so i = 3 lands at (0.52, 0.52), the lower
        // right quarter.
        cairo_rectangle(cr, 0.08 + (i % 2) * 0.44, 0.08 + (i / 2) * 0.44, 0.40, 0.40);
        cairo_set_source_rgb(cr, colours[i][0], colours[i][1], colours[i][2]);
        cairo_fill(cr);
    }
}

void Shield(cairo_t* cr) {
    cairo_move_to(cr, 0.5, 0.05);
    cairo_line_to(cr, 0.9, 0.2);
    cairo_curve_to(cr, 0.9, 0.6, 0.7, 0.85, 0.5, 0.95);
    cairo_curve_to(cr, 0.3, 0.85, 0.1, 0.6, 0.1, 0.2);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.16, 0.38, 0.74);
    cairo_fill(cr);
    cairo_rectangle(cr, 0.5, 0.2, 0.3, 0.3);
    cairo_rectangle(cr, 0.2, 0.5, 0.3, 0.3);
    cairo_set_source_rgb(cr, 0.98, 0.80, 0.10);
    cairo_fill(cr);
}

void Document(cairo_t* cr) {
    cairo_move_to(cr, 0.2, 0.05);
    cairo_line_to(cr, 0.62, 0.05);
    cairo_line_to(cr, 0.82, 0.25);
    cairo_line_to(cr, 0.82, 0.95);
    cairo_line_to(cr, 0.2, 0.95);
    cairo_close_path(cr);
    White(cr);
    // fill_preserve keeps the page outline, so the grey stroke that follows draws its border.
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.4, 0.4, 0.4);
    cairo_set_line_width(cr, 0.04);
    cairo_stroke(cr);
}

void Folder(cairo_t* cr) {
    // The tab and the body overlap between 0.28 and 0.32 and are filled as one path in a single
    // colour.
    cairo_rectangle(cr, 0.06, 0.18, 0.36, 0.14);
    cairo_rectangle(cr, 0.06, 0.28, 0.88, 0.58);
    cairo_set_source_rgb(cr, 0.96, 0.78, 0.30);
    cairo_fill(cr);
}

// A drive: a grey box with a green light, and what tells the kinds apart.
void DriveBox(cairo_t* cr) {
    cairo_rectangle(cr, 0.06, 0.34, 0.88, 0.36);
    cairo_set_source_rgb(cr, 0.55, 0.57, 0.60);
    cairo_fill(cr);
    cairo_rectangle(cr, 0.74, 0.56, 0.1, 0.06);
    cairo_set_source_rgb(cr, 0.2, 0.8, 0.2);
    cairo_fill(cr);
}

void FixedDrive(cairo_t* cr) {
    DriveBox(cr);
}

void RemovableDrive(cairo_t* cr) {
    DriveBox(cr);
    cairo_rectangle(cr, 0.16, 0.44, 0.46, 0.06);
    cairo_set_source_rgb(cr, 0.15, 0.15, 0.15);
    cairo_fill(cr);
}

void NetworkDrive(cairo_t* cr) {
    DriveBox(cr);
    cairo_rectangle(cr, 0.46, 0.70, 0.08, 0.16);
    cairo_rectangle(cr, 0.2, 0.86, 0.6, 0.06);
    cairo_set_source_rgb(cr, 0.16, 0.38, 0.74);
    cairo_fill(cr);
}

void CdDrive(cairo_t* cr) {
    DriveBox(cr);
    cairo_arc(cr, 0.5, 0.3, 0.26, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.85, 0.87, 0.92);
    cairo_fill(cr);
    cairo_arc(cr, 0.5, 0.3, 0.06, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.4, 0.4, 0.4);
    cairo_fill(cr);
}

bool Paint(void (*painter)(cairo_t*), int size, ArgbImage& image) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    // Scaling by the pixel size lets every painter use 0..1 coordinates for any size.
    cairo_scale(cr, size, size);
    painter(cr);
    cairo_destroy(cr);
    PixelImage pixels;
    std::string error;
    // The surface is destroyed whether or not the conversion succeeds, and image is left untouched
    // on failure.
    const bool ok = PixelsFromSurface(surface, pixels, error);
    cairo_surface_destroy(surface);
    if (!ok)
        return false;
    TakeDecodedPixels(pixels, image);
    return true;
}

} // namespace

bool ShellIconImage(int kind, int size, ArgbImage& image) {
    // kind indexes this table directly: 0 is the document, 1 the folder, and 2 to 5 the fixed,
    // removable, network and CD drives.
    void (*const painters[])(cairo_t*) = {Document,       Folder,       FixedDrive,
                                          RemovableDrive, NetworkDrive, CdDrive};
    if (kind < 0 || kind >= int(std::size(painters)) || size <= 0)
        return false;
    return Paint(painters[kind], size, image);
}

bool StockIconImage(std::uintptr_t id, int size, ArgbImage& image) {
    // The table follows the id range in order, so 32512 paints the application window and 32515
    // (index 3) the exclamation triangle. Ids outside 32512..32518 and non-positive sizes are
    // refused before indexing.
    void (*const painters[])(cairo_t*) = {Application, Hand,    Question, Exclamation,
                                          Asterisk,    WinLogo, Shield};
    if (id < 32512 || id > 32518 || size <= 0)
        return false;
    return Paint(painters[id - 32512], size, image);
}

} // namespace krd::gdi
