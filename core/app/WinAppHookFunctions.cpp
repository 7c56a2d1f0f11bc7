// WinAppHookFunctions.cpp: the application's hook lists for callers without the object at hand;
// without an application object each does nothing.
#include <krd/core/app/CZUVAzuzBaseWinApp.h>

// Each wrapper looks up the application on every call. Without an application object a
// registration is dropped silently, so a later Remove with the same key finds nothing.
void Add_WinApp_ExitInstance_Function(std::function<void()> function, void* key) {
    if (CZUVAzuzBaseWinApp* app = GetZUVAzuzBaseWinApp())
        app->Add_ExitInstance_Function(std::move(function), key);
}

void Remove_WinApp_ExitInstance_Function(void* key) {
    if (CZUVAzuzBaseWinApp* app = GetZUVAzuzBaseWinApp())
        app->Remove_ExitInstance_Function(key);
}

void Add_WinApp_PrintSetupChanged_Function(std::function<void()> function, void* key) {
    if (CZUVAzuzBaseWinApp* app = GetZUVAzuzBaseWinApp())
        app->Add_PrintSetupChanged_Function(std::move(function), key, AddAction_Position_AmEnde);
}

// This function inserts the hook at the front of the list; the other Add functions append at the
// end.
void AddFirst_WinApp_PrintSetupChanged_Function(std::function<void()> function, void* key) {
    if (CZUVAzuzBaseWinApp* app = GetZUVAzuzBaseWinApp())
        app->Add_PrintSetupChanged_Function(std::move(function), key, AddAction_Position_AmAnfang);
}

void Remove_WinApp_PrintSetupChanged_Function(void* key) {
    if (CZUVAzuzBaseWinApp* app = GetZUVAzuzBaseWinApp())
        app->Remove_PrintSetupChanged_Function(key);
}

// Besides running the hooks, this call resets the application's printer name cache.
void Call_WinApp_PrintSetupChanged_Functions() {
    if (CZUVAzuzBaseWinApp* app = GetZUVAzuzBaseWinApp())
        app->Call_PrintSetupChanged_Functions();
}

// The hook's int result is what PreTranslateMessage treats as handled or not handled.
void Add_WinApp_PreTranslateMessage_Function(std::function<int(MSG*)> function, void* key) {
    if (CZUVAzuzBaseWinApp* app = GetZUVAzuzBaseWinApp())
        app->Add_ZUVAzuzBaseWinApp_PreTranslateMessage_Function(std::move(function), key);
}

void Remove_WinApp_PreTranslateMessage_Function(void* key) {
    if (CZUVAzuzBaseWinApp* app = GetZUVAzuzBaseWinApp())
        app->Remove_ZUVAzuzBaseWinApp_PreTranslateMessage_Function(key);
}
