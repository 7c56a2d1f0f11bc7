// ProgrammAenderung.h: the kind of a program change and the replies to the query whether a
// running program must end for it.
#pragma once

#include <krd/platform/base/KrdApi.h>
#include <krd/platform/base/WinTypes.h>

/// The reason of a program change. The programs define its values; the library passes it on
/// unchanged (wParam of both coordination messages) and never looks at it.
enum T_ProgrammAenderungsGrund : int {};

/// The answering program must end for this change.
KRD_API extern const unsigned int Result_ProgrammAenderung_BenoetigeNeustart; // 0x0A0B0C0D
/// The answering program need not end (also what a window that knows no such message replies).
KRD_API extern const unsigned int Result_ProgrammAenderung_BenoetigeKeinenNeustart; // 0
