// ArchiveStep.cpp: step 7 of the tour: the program's bzip2-packed note unpacked, and the files
// of the tour packed into a zip archive and listed.
#include "DemoContext.h"
#include "DemoFiles.h"
#include "DemoReport.h"

#include <krd/archive/CZipArchiveMantel.h>
#include <krd/archive/DecompressBzip2.h>
#include <krd/diagnostics/TraceFiles.h>
#include <krd/resources/Sprachen.h>

#include <vector>

namespace {

// Unpacks the bzip2 file to target, reads it back as lines and prints them. Returns false when
// either step fails, and also when the unpacked note has no lines.
bool ShowBzip2(DemoReport& report, const CString& source, const CString& target) {
    CString error;
    if (!DecompressBzip2(source, target, error)) {
        report.Failure("Die bzip2-Datei wurde nicht entpackt.", error);
        return false;
    }
    CStringArray lines;
    if (!ReadTextLines(target, lines, error)) {
        report.Failure("Der entpackte Hinweis fehlt.", error);
        return false;
    }
    report.Line("Entpackt: %s", DemoReport::Utf8(source).c_str());
    // The note is UTF-8 text; it is printed as it is.
    for (INT_PTR i = 0; i < lines.GetSize(); ++i)
        report.Line("  | %s", lines[i].GetString());
    return lines.GetSize() > 0;
}

/// A file of the tour and the name it gets in the archive.
struct ArchiveEntry {
    CString path;
    const char* name;
};

bool ShowZip(DemoReport& report, const CString& archivePath,
             const std::vector<ArchiveEntry>& entries) {
    {
        CZipArchiveMantel archive;
        if (!archive.Open(archivePath, CZipArchive::zipCreate)) {
            report.Failure("Das Zip-Archiv wurde nicht angelegt.", archive.m_strLastError);
            return false;
        }
        for (const ArchiveEntry& entry : entries) {
            CString error;
            if (!archive.AddNewFile(entry.path, entry.name, error)) {
                report.Failure("Eine Datei kam nicht ins Zip-Archiv.", error);
                return false;
            }
        }
        archive.Close();
    }
    // Reopening the archive read-only checks that what was written can be read back.
    CZipArchiveMantel archive;
    if (!archive.Open(archivePath, CZipArchive::zipOpenReadOnly)) {
        report.Failure("Das Zip-Archiv ist nicht lesbar.", archive.m_strLastError);
        return false;
    }
    report.Line("Zip-Archiv %s (%s):", DemoReport::Utf8(archivePath).c_str(),
                DemoReport::Utf8(GetCurrentVersionZipArchive()).c_str());
    // Each entry is extracted into memory to show its real size; "%-28s %6llu" pads the name to 28
    // columns and right-aligns the size in 6.
    for (int i = 0; i < archive.GetCount(); ++i) {
        CZipArchiveBufferMantel content;
        const bool extracted = archive.ExtractFile(static_cast<ULONGLONG>(i), content);
        report.Line("  %-28s %6llu Bytes%s", DemoReport::Utf8(archive.GetFileName(i)).c_str(),
                    static_cast<unsigned long long>(content.m_nSize),
                    extracted ? "" : " (nicht lesbar)");
        if (!extracted) {
            report.Failure("Ein Eintrag des Zip-Archivs ist nicht lesbar.", archive.m_strLastError);
            return false;
        }
    }
    // The count check catches entries that are missing even when every entry present extracts.
    if (archive.GetCount() != static_cast<int>(entries.size())) {
        report.Failure("Das Zip-Archiv enthält nicht alle Dateien.", CString());
        return false;
    }
    return true;
}

} // namespace

bool ShowArchives(DemoReport& report, DemoContext& context) {
    const CString note = context.outputFolder + "Hinweis.txt";
    // The note is unpacked from the Daten subfolder of the program folder into the output folder.
    const bool bzip2 = ShowBzip2(report, CurrentPfad + "Daten\\Hinweis.txt.bz2", note);
    std::vector<ArchiveEntry> entries{
        {context.outputFolder + "Dachplaner.ini", "Dachplaner.ini"},
        {context.outputFolder + "Mailauftrag.xml", "Mailauftrag.xml"},
        {GetTraceDateiName("Dachplaner-Demo.out"), "Trace/Dachplaner-Demo.out"},
    };
    // The note joins the archive only when it was unpacked; the zip is still made without it.
    if (bzip2)
        entries.push_back({note, "Hinweis.txt"});
    const bool zip = ShowZip(report, context.outputFolder + "Dachplaner.zip", entries);
    // Both parts always run, and the step succeeds only if both did.
    return bzip2 && zip;
}
