// DemoIds.h: resource ids of the demo program, shared by its resources and its code.
#pragma once

#define IDS_PROGRAMMNAME 1
#define IDS_BEGRUESSUNG 2
#define IDS_DACHFLAECHE 3
#define IDS_BILDTITEL 4
#define IDS_FENSTER_HINWEIS 5
#define IDS_FENSTER_SCHLIESSEN 6
#define IDS_MAIL_BETREFF 7
#define IDS_MAIL_TEXT 8

#define IDR_DEMO 100
#define ID_DATEI_OEFFNEN 200
#define ID_DATEI_BEENDEN 201
#define ID_ANSICHT_DACHPLAN 202

// The main window's menu, toolbars, status bar indicators and context menu.
#define IDR_HAUPTFENSTER 110
#define IDR_HAUPTLEISTE 111
#define IDR_ZUSATZLEISTE 112
#define IDR_KONTEXTMENUE 113
#define ID_DATEI_NEU 203
#define ID_DATEI_SPEICHERN 204
#define ID_DATEI_DRUCKEN 205
#define ID_DATEI_VORSCHAU 206
#define ID_DACH_NEUE_FLAECHE 210
#define ID_DACH_GAUBE 211
#define ID_DACH_FLAECHEN 212
#define ID_DACH_MAIL 213
#define ID_INDICATOR_FLAECHE 220
#define ID_INDICATOR_MASSSTAB 221
