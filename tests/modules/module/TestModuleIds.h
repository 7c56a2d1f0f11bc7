// TestModuleIds.h: the resource ids of the test module, shared by its resources and the tests.
#pragma once

#define IDS_FIRST 1
#define IDS_UMLAUTS 2
#define IDS_ESCAPES 3
#define IDS_EMPTY 4
#define IDS_LAST_OF_BLOCK 15
#define IDS_FIRST_OF_BLOCK 16
#define IDS_FOREIGN 17
#define IDS_FAR 4000
#define IDS_ONLY_GERMAN 18

#define ID_DATEI_NEU 100
#define ID_DATEI_OEFFNEN 101
#define ID_ANSICHT_GROSS 102
#define ID_ANSICHT_KLEIN 103
#define ID_HILFE 104

#define IDD_TEST 200
#define IDC_NAME 201
#define IDC_FORTSCHRITT 202

#define IDR_TOOLBAR 300
