/* StartWork.h: what both start programs of the start benchmark read and draw, so that the one
   on the library and the one on SQLite, Cairo and Pango do the same work. */
#pragma once

/* The five settings: in the registry store under kRegistryKey (the family program) or in the
   table "settings" of an SQLite file (the direct program), and in the INI file's section. */
#define START_REGISTRY_KEY "Software\\Korvalis\\Dachplaner\\Start"
#define START_INI_SECTION "Fenster"
#define START_SETTING_COUNT 5
static const char* const kStartSettingNames[START_SETTING_COUNT] = {
    "Sprache", "Einheit", "LetzteDatei", "Dachneigung", "Ansicht"};
static const char* const kStartSettingValues[START_SETTING_COUNT] = {
    "deutsch", "Meter", "C:\\Daten\\Haus Meier.dach", "35", "Draufsicht"};

/* The one string resource: the window's title. */
#define START_TITLE_ID 101
#define START_TITLE "Dachplaner - Start"

/* The window: 320 x 200 pixels with a line of text. */
#define START_WINDOW_WIDTH 320
#define START_WINDOW_HEIGHT 200
