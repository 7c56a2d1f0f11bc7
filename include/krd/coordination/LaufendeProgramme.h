// LaufendeProgramme.h: the running programs of the family, found through their monitoring
// windows, and the coordinated request to end them before a program change.
#pragma once

#include <krd/coordination/ProgrammAenderung.h>
#include <krd/platform/base/CArray.h>
#include <krd/platform/base/CString.h>

/// One running program: its name (the file title of its executable) and the monitoring window
/// of each of its processes, in the order they were found.
class KRD_API CLaufendesProgrammInfo {
public:
    CLaufendesProgrammInfo() = default;
    CLaufendesProgrammInfo(CString name, HWND window);
    CLaufendesProgrammInfo(const CLaufendesProgrammInfo& other);
    CLaufendesProgrammInfo& operator=(const CLaufendesProgrammInfo& other);

    CString m_ProgrammName;
    CArray<HWND, HWND> m_Fenster;
};

/// The running programs, one element per program name (compared without regard to case), in
/// the order the names were first found.
class KRD_API CLaufendesProgrammInfoArray
    : public CArray<CLaufendesProgrammInfo, CLaufendesProgrammInfo> {
public:
    /// The element of that name (without regard to case), or null.
    CLaufendesProgrammInfo* Find(CString name);
    /// Adds the window under the file title of `windowText` (an executable's path).
    void AddInfo(CString windowText, HWND window);
    /// One line per program, "\n" between them: the name, or "<count in hex> x <name>" when the
    /// program runs more than once.
    CString GetGefundeneProgrammeText();
};

/// Empties `found` and fills it with the programs whose monitoring window replies
/// Result_ProgrammAenderung_BenoetigeNeustart for the reason; every top-level window is asked,
/// each with at most 5 seconds for its reply.
KRD_API void AlleKRProgrammeInformieren(CLaufendesProgrammInfoArray& found,
                                        T_ProgrammAenderungsGrund reason);

/// Asks every window in `found` to end its program, then shows the waiting dialog until none of
/// the programs answers any more (at most 30 seconds). `found` is left as it is.
KRD_API void AlleKRProgrammeBeenden(CLaufendesProgrammInfoArray& found,
                                    T_ProgrammAenderungsGrund reason);

/// Sends the request to end to every window of `found` (blocking, 5 seconds per window; the
/// replies and failures are not looked at).
KRD_API void SendeProgrammBeendenAnAlle(const CLaufendesProgrammInfoArray& found,
                                        T_ProgrammAenderungsGrund reason);
