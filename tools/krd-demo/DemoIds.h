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
