// TraceStep.cpp: step 3 of the tour: a named trace file and the indented function trace.
#include "DemoContext.h"
#include "DemoFiles.h"
#include "DemoReport.h"

#include <krd/diagnostics/CTraceFunction.h>
#include <krd/diagnostics/TraceFiles.h>

#include <algorithm>
#include <initializer_list>

namespace {

// The one name that both the writing and the reading side use: DoTrace_File writes under it, and
// ShowTrace adds ".out" and passes the result to GetTraceDateiName to find the file it reads back.
const char* const kTraceName = "Dachplaner-Demo";

void BerechneSparren() {
    // The CTraceFunction objects carry the function names that ShowTrace searches for in the
    // common trace file.
    CTraceFunction trace("BerechneSparren");
    DoTrace_File(kTraceName, "Sparren berechnet: %d Stueck, Laenge %d cm\n", 14, 583);
    trace.SubTrace("Sparren fertig");
}

void PlaneDach() {
    CTraceFunction trace("PlaneDach");
    DoTrace_File(kTraceName, "Dachplanung beginnt: %s\n", "Dachflaeche Sued");
    // The call sits inside PlaneDach's trace scope, so the common trace shows BerechneSparren
    // nested within PlaneDach.
    BerechneSparren();
    trace.SubTrace("Flaechen berechnet");
    DoTrace_File(kTraceName, "Dachplanung beendet\n");
}

/// Prints the lines of the trace file that contain one of the texts (all lines for no texts);
/// tabs of the indentation become two blanks each.
bool PrintTraceFile(DemoReport& report, const CString& path,
                    std::initializer_list<const char*> containing, int& printed) {
    CStringArray lines;
    CString error;
    if (!ReadTextLines(path, lines, error)) {
        report.Failure("Die Trace-Datei fehlt.", error);
        return false;
    }
    report.Line("%s:", DemoReport::Utf8(path).c_str());
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
        CString line = lines[i];
        // An empty list of texts keeps every line, which is how the named trace file is printed
        // whole.
        const bool wanted = containing.size() == 0 ||
                            std::any_of(containing.begin(), containing.end(),
                                        [&line](const char* text) { return line.Find(text) >= 0; });
        if (!wanted)
            continue;
        line.Replace("\t", "  ");
        report.Line("  | %s", DemoReport::Utf8(line).c_str());
        ++printed;
    }
    return true;
}

} // namespace

bool ShowTrace(DemoReport& report, DemoContext&) {
    // The traces must be written before either file is read back, or both counts stay low.
    PlaneDach();
    int namedLines = 0;
    int functionLines = 0;
    const bool named =
        PrintTraceFile(report, GetTraceDateiName(CString(kTraceName) + ".out"), {}, namedLines);
    const bool common = PrintTraceFile(report, __CommonTraceFileObject().GetDateiname(),
                                       {"PlaneDach", "BerechneSparren"}, functionLines);
    // The named file gets three DoTrace_File lines, two from PlaneDach and one from
    // BerechneSparren. A missing file was already reported by PrintTraceFile, so the counts are
    // judged only when both files were read.
    if (named && common && (namedLines < 3 || functionLines < 6)) {
        report.Failure("Die Trace-Dateien enthalten nicht alle geschriebenen Zeilen.", CString());
        return false;
    }
    return named && common;
}
