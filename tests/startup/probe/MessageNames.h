// MessageNames.h: every registered message of the library with its fixed name, for the tests
// and the probe program.
#pragma once

#include <krd/core/RegisteredMessages.h>

#include <string>
#include <vector>

namespace krd::test {

// Pairs a fixed message name with the library variable that holds the id registered for it at
// load.
struct RegisteredName {
    const char* name;
    const unsigned int* exported; // null for the library's internal messages
};

// The tests and the probe both build their tables from this list, so the tables have the same
// keys. There are 16 entries: 12 point to an exported id and 4 are internal, with a null pointer.
// Each call returns a new vector.
inline std::vector<RegisteredName> RegisteredNames() {
    return {
        {"KR WM_PREPARE_FOR_CLOSE_FRAME", &WM_PREPARE_FOR_CLOSE_FRAME},
        {"KR_WM_GETCURRENTPAGECOUNT_FORPREVIEW", &WM_GETCURRENTPAGECOUNT_FORPREVIEW},
        {"CMFCDocViewUIThread DoAction", nullptr},
        {"KR WM_KR_GRIDCTRL_STARTEDITFIRSTITEM", nullptr},
        {"KR OnResetAlleComboBoxen", nullptr},
        {"KR Server Message IstServer", &WM_SERVER_ISTSERVER},
        {"KR Server Message SoftOff", &WM_SERVER_SOFTOFF},
        {"WM_ZUVAzuz_OnChangeActiveTab", &WM_ZUVAzuzBaseOutlookBar_OnChangeActiveTab},
        {"KR Starte Mail Prg", nullptr},
        {"KR ProgrammAenderung", &WM_GLOBAL_PROGRAMMUEBERWACHUNG},
        {"KR ProgrammAenderung ProgrammBeenden", &WM_GLOBAL_PROGRAMMUEBERWACHUNG_PROGRAMMBEENDEN},
        {"WM_KR_AFTER_DOCTEMPLATE_OPENDOCUMENTFILE_COMPLETE",
         &WM_KR_AFTER_DOCTEMPLATE_OPENDOCUMENTFILE_COMPLETE},
        {"KRDLanguageChanged", &WM_LANGUAGECHANGED},
        {"KR after activation frame", &WM_KR_AFTERACTIVATIONFRAME},
        {"KR after deactivation frame", &WM_KR_AFTERDEACTIVATIONFRAME},
        {"KR MainFrame After Restore", &WM_MAINRAME_AFTERRESTORE},
    };
}

} // namespace krd::test
