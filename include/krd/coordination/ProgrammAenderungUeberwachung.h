// ProgrammAenderungUeberwachung.h: the hidden window through which a program answers the
// program-change requests of the family.
#pragma once

#include <krd/coordination/ProgrammAenderung.h>
#include <krd/platform/afx/CWnd.h>

/// The process's monitoring window: a top-level window (a child of the desktop, never visible)
/// whose text is the path of the program's executable, so that other programs of the family
/// find it among the top-level windows and name the program by it. It answers
/// WM_GLOBAL_PROGRAMMUEBERWACHUNG (does the change need a restart?) and
/// WM_GLOBAL_PROGRAMMUEBERWACHUNG_PROGRAMMBEENDEN (end for the change).
class KRD_API CProgrammAenderungUeberwachungWnd : public CWnd {
public:
    /// Makes the window in the calling thread; without success the object has no window.
    CProgrammAenderungUeberwachungWnd();
    ~CProgrammAenderungUeberwachungWnd() override;

protected:
    afx_msg LRESULT OnProgrammAenderung(WPARAM reason, LPARAM);
    afx_msg LRESULT OnProgrammBeenden(WPARAM reason, LPARAM);
    DECLARE_MESSAGE_MAP()
};

/// Replaces the default reply to the query (Result_ProgrammAenderung_BenoetigeNeustart).
KRD_API extern unsigned int (*GetProgrammAenderungResult)(T_ProgrammAenderungsGrund reason);
/// Replaces the default reaction to the request to end (save, then close the main window).
KRD_API extern void (*ProgrammAenderung_ProgrammBeenden)(T_ProgrammAenderungsGrund reason);

/// Creates the monitoring window (once per process); called at the library's process attach.
KRD_API void StarteProgrammAenderungUeberwachungWnd();
/// Destroys the window (the process can no longer be found); creates the object first when it
/// does not exist yet.
KRD_API void DoneProgrammAenderungUeberwachungWnd();
