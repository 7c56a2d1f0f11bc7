// RegistryReaders.h: reading text values anywhere in the registry, and the browser emulation
// mode of the running program.
#pragma once

#include <krd/platform/base.h>
#include <krd/platform/system/Registry.h>

/// Reads a REG_SZ value of root\subKey with SHRegGetValueA, growing the buffer as needed. True
/// when the value is a text; on failure out is emptied.
KRD_API bool GetRegString(HKEY root, const char* subKey, const char* valueName, CString& out);

/// Empties out, opens root\subKey with KEY_READ and reads the value. 1 when it is a REG_SZ
/// (out then holds it, up to its first NUL), else 0.
KRD_API int GetRegistryString(HKEY root, CString subKey, CString valueName, CString& out);
/// The same read; the empty text when it fails.
KRD_API CString GetRegistryString(HKEY root, CString subKey, CString valueName);

/// The text from HKEY_LOCAL_MACHINE when it is there, else from HKEY_CURRENT_USER, else empty.
KRD_API CString GetRegistryStringHKLMOderHKCU(CString subKey, CString valueName);

/// Sets the browser emulation mode of the running program (the value named by its file name in
/// the key FEATURE_BROWSER_EMULATION of the browser's feature control below
/// HKEY_CURRENT_USER) to the major version of the installed browser times 1000, as its
/// "svcVersion" below HKEY_LOCAL_MACHINE tells it. False when no usable version of at least 8
/// is stored or the value cannot be written.
KRD_API bool SetInternetExplorerEmulationModeAufAktuellenIEFuerDiesesProgramm();
