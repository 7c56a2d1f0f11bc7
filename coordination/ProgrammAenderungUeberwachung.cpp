// ProgrammAenderungUeberwachung.cpp: the program-change monitoring window. Creates no window
// until the coordination between the programs exists; the process attach already calls it.
#include <krd/coordination/ProgrammAenderungUeberwachung.h>

void StarteProgrammAenderungUeberwachungWnd() {}
