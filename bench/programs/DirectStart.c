/* DirectStart.c: the same start as FamilyStart.cpp done by calling SQLite, Cairo and Pango
   directly, the yardstick of the start benchmark: five settings from an SQLite table, five from
   an INI file read plainly, one string from a table of the program, and a window-like picture
   (frame, title bar with the title, a line of text) written to PNG. "--setup" writes the
   settings first.
     krd_bench_direct_start [--setup] <work folder> */
#include "StartWork.h"

#include <cairo.h>
#include <pango/pangocairo.h>
#include <sqlite3.h>

#include <stdio.h>
#include <string.h>

/* The title taken from START_TITLE; main reads it at index 0. */
static const char* const kStrings[] = {START_TITLE};

/* Creates the settings table and the INI file with the same names and values, for the reads that
   follow. If settings.db already exists, CREATE TABLE fails, so Setup returns 0 even though the
   INI file is still written. */
static int Setup(const char* database, const char* ini) {
    sqlite3* db = NULL;
    if (sqlite3_open(database, &db) != SQLITE_OK)
        return 0;
    int ok = sqlite3_exec(db, "CREATE TABLE settings(name TEXT PRIMARY KEY, value TEXT)", NULL,
                          NULL, NULL) == SQLITE_OK;
    sqlite3_stmt* insert = NULL;
    /* Short-circuit: the insert is only prepared if the table was created. */
    ok = ok && sqlite3_prepare_v2(db, "INSERT INTO settings VALUES(?, ?)", -1, &insert, NULL) ==
                   SQLITE_OK;
    for (int i = 0; ok && i < START_SETTING_COUNT; ++i) {
        /* SQLITE_STATIC is correct only because the name and value strings live as long as the
           program. */
        sqlite3_bind_text(insert, 1, kStartSettingNames[i], -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 2, kStartSettingValues[i], -1, SQLITE_STATIC);
        /* The reset lets the same statement be bound and stepped again; the loop stops at the
           first failing row. */
        ok = sqlite3_step(insert) == SQLITE_DONE && sqlite3_reset(insert) == SQLITE_OK;
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
    FILE* file = fopen(ini, "w");
    if (file == NULL)
        return 0;
    /* CRLF line endings; ReadIni strips them again before it compares. */
    fprintf(file, "[" START_INI_SECTION "]\r\n");
    for (int i = 0; i < START_SETTING_COUNT; ++i)
        fprintf(file, "%s=%s\r\n", kStartSettingNames[i], kStartSettingValues[i]);
    return fclose(file) == 0 && ok;
}

static int ReadDatabase(const char* database) {
    sqlite3* db = NULL;
    /* Read-only, so a missing database fails here instead of being created empty. */
    if (sqlite3_open_v2(database, &db, SQLITE_OPEN_READONLY, NULL) != SQLITE_OK)
        return 0;
    sqlite3_stmt* select = NULL;
    int ok = sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE name = ?", -1, &select,
                                NULL) == SQLITE_OK;
    for (int i = 0; ok && i < START_SETTING_COUNT; ++i) {
        sqlite3_bind_text(select, 1, kStartSettingNames[i], -1, SQLITE_STATIC);
        /* The value that comes back must equal the expected one, so a changed setting also fails
           the read. */
        ok = sqlite3_step(select) == SQLITE_ROW &&
             strcmp((const char*)sqlite3_column_text(select, 0), kStartSettingValues[i]) == 0;
        sqlite3_reset(select);
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
    return ok;
}

/* Reads the file's lines and finds each name in the section. */
static int ReadIni(const char* ini) {
    FILE* file = fopen(ini, "r");
    if (file == NULL)
        return 0;
    char line[512];
    int inSection = 0, found = 0;
    while (fgets(line, sizeof line, file) != NULL) {
        /* strcspn gives the index of the first CR or LF, or the line's length if there is none, so
           this cuts off the line ending. */
        line[strcspn(line, "\r\n")] = '\0';
        if (line[0] == '[') {
            /* Any section header sets the flag anew, so lines under another section are ignored. */
            inSection = strcmp(line, "[" START_INI_SECTION "]") == 0;
            continue;
        }
        char* equals = strchr(line, '=');
        if (!inSection || equals == NULL)
            continue;
        *equals = '\0';
        for (int i = 0; i < START_SETTING_COUNT; ++i) {
            if (strcmp(line, kStartSettingNames[i]) == 0 &&
                strcmp(equals + 1, kStartSettingValues[i]) == 0)
                ++found;
        }
    }
    fclose(file);
    /* Succeeds only if at least START_SETTING_COUNT matching name and value lines were found. */
    return found == START_SETTING_COUNT;
}

/* Each call builds its own layout and font description and frees both after drawing. */
static void Text(cairo_t* cr, const char* text, const char* font, double x, double y) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* description = pango_font_description_from_string(font);
    pango_layout_set_font_description(layout, description);
    pango_layout_set_text(layout, text, -1);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout);
    pango_font_description_free(description);
    g_object_unref(layout);
}

/* A light grey body, a 24-pixel blue title bar, a grey one-pixel frame, the title in white and the
   third setting value in black. */
static int RenderWindow(const char* title, const char* png) {
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, START_WINDOW_WIDTH, START_WINDOW_HEIGHT);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0.94, 0.94, 0.94);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.0, 0.33, 0.6);
    cairo_rectangle(cr, 0, 0, START_WINDOW_WIDTH, 24);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.4, 0.4, 0.4);
    /* The 0.5 offsets put the one-pixel stroke on pixel centres, so it covers whole pixels rather
       than two half-covered ones. */
    cairo_rectangle(cr, 0.5, 0.5, START_WINDOW_WIDTH - 1, START_WINDOW_HEIGHT - 1);
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    Text(cr, title, "DejaVu Sans Bold 9", 6, 4);
    cairo_set_source_rgb(cr, 0, 0, 0);
    Text(cr, kStartSettingValues[2], "DejaVu Sans 8", 12, 36);
    cairo_destroy(cr);
    /* written is 1 only when the PNG was written without error. */
    const int written = cairo_surface_write_to_png(surface, png) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return written;
}

int main(int argc, char** argv) {
    /* The folder is the last argument in both forms, which is why the paths use argv[argc - 1]. */
    const int setup = argc == 3 && strcmp(argv[1], "--setup") == 0;
    /* Exit code 2 marks wrong arguments, kept apart from 1, which marks a failed run. */
    if (argc != 2 && !setup)
        return 2;
    char database[4096], ini[4096], png[4096];
    snprintf(database, sizeof database, "%s/settings.db", argv[argc - 1]);
    snprintf(ini, sizeof ini, "%s/Direct.ini", argv[argc - 1]);
    snprintf(png, sizeof png, "%s/direct.png", argv[argc - 1]);
    if (setup)
        return Setup(database, ini) ? 0 : 1;
    const char* title = kStrings[0];
    /* && stops at the first failure; exit 0 only if both reads match and the PNG was written. */
    return ReadDatabase(database) && ReadIni(ini) && RenderWindow(title, png) ? 0 : 1;
}
