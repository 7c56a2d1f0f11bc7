// LanguageProgramIds.h: resource ids of the language program.
#pragma once

#define IDS_TITEL 1
#define IDS_NUR_DEUTSCH 2
#define IDS_LEER_UEBERSETZT 3
#define IDS_NIRGENDS 100
#define ID_DATEI_OEFFNEN 200
