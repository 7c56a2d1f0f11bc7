// SendMailDialogTest.cpp: the mail dialog in a program of the family, with stand-in mail
// programs beside it that end with the codes the cases give.
#include <krd/mail/CNewSendMail.h>
#include <krd/settings/CompanyRegistry.h>

#include "MailTestSupport.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>

namespace {

using krd::test::ProgramFolder;
using krd::test::ReadFileBytes;
using krd::test::SendMailTraceLines;
using krd::test::WindowsFormOf;
using krd::test::WriteFileBytes;

// These are the dialog results the driver reports, with the values of Windows' IDOK and IDCANCEL.
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;
// This is the only box the driver shows after both programs failed. The cases compare against it.
const std::string kNeither =
    "Die EMail konnte weder mit der 32- noch mit der 64-bit-Version verschickt werden.";

/// The request files in the user's folder.
int RequestFilesLeft() {
    // Request files are the ones named "SendMail_*" in the user's folder. After a run that waited
    // for its program, none should be left.
    int count = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(krd::test::HomeFolder() + "/Dokumente/Korvalis"))
        count += entry.path().filename().string().rfind("SendMail_", 0) == 0 ? 1 : 0;
    return count;
}

/// The trace lines about the programs, their folder left out.
std::vector<std::string> ProgramLines() {
    std::vector<std::string> lines;
    for (const std::string& line : SendMailTraceLines()) {
        if (line.rfind("CNewSendMail::StarteProgramm ", 0) == 0) {
            // The prefix "CNewSendMail::StarteProgramm " is 29 characters long. The rest is a
            // Windows-form path, cut after its last backslash, so "...\SendMail32.exe" gives
            // "start SendMail32.exe".
            const std::string path = line.substr(29);
            lines.push_back("start " + path.substr(path.rfind('\\') + 1));
        } else if (line.rfind("Fehler beim Starten von ", 0) == 0) {
            // A failed start names the program at the line's end. Its folder is cut the same way.
            lines.push_back("cannot start " + line.substr(line.rfind('\\') + 1));
        } else if (line.rfind("Empfangen: ", 0) == 0 || line.rfind("Fehlercode: ", 0) == 0) {
            lines.push_back(line);
        }
    }
    return lines;
}

// In every case, a result that is neither success nor a user cancel makes the driver try the other
// program. A success stores which program worked in "SendMail\TryFirst32" (1 for 32-bit). A cancel
// or a plain failure ends at once.
TEST(SendMailDialog, ProgramsAreTriedInOrderUntilOneReportsAndTheWinnerIsRemembered) {
    struct Case {
        const char* name;
        // This field is left empty for the cases that begin with the 32-bit program.
        std::optional<unsigned> tryFirst32; // preset of "SendMail\TryFirst32"
        std::optional<unsigned> code32;     // none: SendMail32 is missing
        std::optional<unsigned> code64;
        int result;
        std::vector<std::string> trace;
        // This is the value the entry must hold after the run. It is 0 once SendMail64 has sent,
        // and unchanged after a cancel, a plain failure or a double failure.
        unsigned tryFirst32After;
        bool neitherBox;
    };
    const std::vector<Case> cases = {
        {"32-bit sends",
         {},
         SendMailResult_OK,
         SendMailResult_OK,
         kIdOk,
         {"start SendMail32.exe", "Empfangen: ExitCode: SendMailResult_OK"},
         1,
         false},
        {"32-bit has no mail system, 64-bit sends",
         {},
         SendMailResult_Fehler_MAPI,
         SendMailResult_OK,
         kIdOk,
         {"start SendMail32.exe", "Empfangen: ExitCode: SendMailResult_Fehler_MAPI",
          "start SendMail64.exe", "Empfangen: ExitCode: SendMailResult_OK"},
         0,
         false},
        {"32-bit missing",
         {},
         {},
         SendMailResult_OK,
         kIdOk,
         {"start SendMail32.exe", "cannot start SendMail32.exe", "Fehlercode: 2",
          "start SendMail64.exe", "Empfangen: ExitCode: SendMailResult_OK"},
         0,
         false},
        {"64-bit first when remembered",
         0u,
         SendMailResult_OK,
         SendMailResult_OK,
         kIdOk,
         {"start SendMail64.exe", "Empfangen: ExitCode: SendMailResult_OK"},
         0,
         false},
        {"person cancels",
         {},
         SendMailResult_UserAbbort,
         SendMailResult_OK,
         kIdCancel,
         {"start SendMail32.exe", "Empfangen: ExitCode: SendMailResult_UserAbbort"},
         1,
         false},
        {"other failure ends at once",
         0u,
         SendMailResult_OK,
         SendMailResult_Fehler_Sonstiges,
         kIdCancel,
         {"start SendMail64.exe", "Empfangen: ExitCode: SendMailResult_Fehler_Sonstiges"},
         0,
         false},
        {"unknown code tries the next",
         {},
         0x1234u,
         SendMailResult_OK,
         kIdOk,
         {"start SendMail32.exe", "Empfangen: ExitCode: unbekannter Code 4660",
          "start SendMail64.exe", "Empfangen: ExitCode: SendMailResult_OK"},
         0,
         false},
        {"both fail",
         {},
         SendMailResult_Fehler_MAPI,
         SendMailResult_Fehler_MAPI,
         kIdCancel,
         {"start SendMail32.exe", "Empfangen: ExitCode: SendMailResult_Fehler_MAPI",
          "start SendMail64.exe", "Empfangen: ExitCode: SendMailResult_Fehler_MAPI"},
         1,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramFolder programs;
        // Without a preset, the entry is reset to 1. Earlier cases leave 0 behind in the shared
        // registry, and that 0 would otherwise put SendMail64 first.
        if (c.tryFirst32)
            SetRegistryEntry("SendMail\\TryFirst32", static_cast<unsigned long>(*c.tryFirst32));
        else
            SetRegistryEntry("SendMail\\TryFirst32", 1ul);
        // A missing code means no file at all, so starting SendMail32 fails. The trace then shows
        // "cannot start" and the error code, and the driver goes on to SendMail64.
        if (c.code32)
            programs.AddFakeProgram("SendMail32", *c.code32);
        if (c.code64)
            programs.AddFakeProgram("SendMail64", *c.code64);
        // The "dialog" mode opens the mail dialog with the recipients given by "--to".
        const auto run = programs.Run({"dialog", "--to", "anna@example.org"});
        EXPECT_EQ(run.result, c.result);
        EXPECT_EQ(ProgramLines(), c.trace);
        EXPECT_EQ(GetRegistryEntry("SendMail\\TryFirst32"), c.tryFirst32After);
        // The box is expected only in the case where both programs failed. Every other case must
        // show no box at all.
        EXPECT_EQ(run.boxes,
                  c.neitherBox ? std::vector<std::string>{kNeither} : std::vector<std::string>{});
    }
}

TEST(SendMailDialog, TraceStartsAnewAndHasItsLinesInOrder) {
    ProgramFolder programs;
    programs.AddFakeProgram("SendMail32", SendMailResult_OK);
    // The old content must vanish, because the driver starts the trace anew. Its first line is an
    // empty one.
    WriteFileBytes(krd::test::HomeFolder() + "/Dokumente/KRSendMail.txt", "old\r\n");
    ASSERT_EQ(programs.Run({"dialog", "--to", "a@b.de"}).result, kIdOk);
    // The trace names the program by its Windows-form path with ".exe", although the copy in the
    // folder has no extension.
    const std::string program = WindowsFormOf(programs.Path()) + "\\SendMail32.exe";
    const std::vector<std::string> expected = {
        "",
        "CNewSendMail::CNewSendMail TryFirst32: 1",
        "CNewSendMail::CNewSendMail TryFirst32",
        "CNewSendMail::SendMail: Speichern",
        "CNewSendMail::SendMail: Speichern Fertig",
        "CNewSendMail::StarteProgramm " + program,
        "Empfangen: ExitCode: SendMailResult_OK",
    };
    EXPECT_EQ(SendMailTraceLines(), expected);
}

TEST(SendMailDialog, RequestCarriesTheMailAndItsFilesGoWithTheDialog) {
    ProgramFolder programs;
    programs.AddFakeProgram("SendMail32", SendMailResult_OK);
    const std::string folder = krd::test::MakeTempFolder("docs");
    WriteFileBytes(folder + "/plan.dat", "Dachplan");
    // Both recipients carry an "smtp:" prefix in different letter case, and both come out
    // stripped.
    const auto run =
        programs.Run({"dialog", "--to", "smtp:anna@example.org", "--to", "SMTP:bert@example.org",
                      "--subject", "Angebot", "--text", "Sehr geehrte Damen und Herren,",
                      "--attach", WindowsFormOf(folder + "/plan.dat"), "Plan.dat"});
    ASSERT_EQ(run.result, kIdOk);
    CSendMailItem request;
    // BaseInitialisierung must succeed before LoadFrom, which reads the copy of the request that
    // the fake program kept.
    ASSERT_TRUE(request.BaseInitialisierung());
    ASSERT_TRUE(request.LoadFrom(WindowsFormOf(programs.RequestOf("SendMail32")).c_str()));
    const auto& to = request.m_Main.m_To.m_Recipient.m_Values;
    ASSERT_EQ(to.GetSize(), 2);
    EXPECT_STREQ(to[0], "anna@example.org");
    EXPECT_STREQ(to[1], "bert@example.org");
    // Setting recipients through the dialog also sets the flag that puts the address into the name
    // field.
    EXPECT_TRUE(request.m_Main.m_To.m_AdresseInNamensfeld.m_Value);
    EXPECT_STREQ(request.m_Main.m_Subject.m_Value, "Angebot");
    // The attachment arrives under the display name given after its path ("Plan.dat"), not under
    // the file's own name.
    EXPECT_EQ(ReadFileBytes(programs.FilesOf("SendMail32") + "/Plan.dat"), "Dachplan");
    // The request file was the dialog's to delete; the document stays.
    EXPECT_TRUE(std::filesystem::exists(folder + "/plan.dat"));
    // Once the program has reported, the dialog has removed its request file, so none is left in
    // the user's folder.
    EXPECT_EQ(RequestFilesLeft(), 0);
}

TEST(SendMailDialog, NotWaitingClosesAfterTheStartAndLeavesTheRequestForTheProgram) {
    ProgramFolder programs;
    programs.AddFakeProgram("SendMail32", SendMailResult_Fehler_MAPI);
    // With "--nowait" the dialog closes right after the start and reports Cancel. Its request file
    // stays for the program to read, and the program's code is never read.
    const auto run = programs.Run({"dialog", "--to", "a@b.de", "--nowait"});
    EXPECT_EQ(run.result, kIdCancel);
    EXPECT_EQ(RequestFilesLeft(), 1);
    // Nothing was evaluated: the remembered order stays.
    EXPECT_EQ(GetRegistryEntry("SendMail\\TryFirst32"), 1u);
}

TEST(SendMailDialog, ZippedAttachmentsTravelAsOneArchive) {
    ProgramFolder programs;
    programs.AddFakeProgram("SendMail32", SendMailResult_OK);
    const std::string folder = krd::test::MakeTempFolder("zip");
    WriteFileBytes(folder + "/a.txt", "erste");
    WriteFileBytes(folder + "/b.txt", "zweite");
    const auto run = programs.Run({"dialog", "--to", "a@b.de", "--zip", "--attach",
                                   WindowsFormOf(folder + "/a.txt"), "a.txt", "--attach",
                                   WindowsFormOf(folder + "/b.txt"), "b.txt"});
    // Zipping shows no box, and the attachments reach the program as one archive.
    ASSERT_EQ(run.result, kIdOk);
    EXPECT_TRUE(run.boxes.empty());
    const std::string files = programs.FilesOf("SendMail32");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(files))
        names.push_back(entry.path().filename().string());
    // Only the archive is in the program's folder, not the single files.
    ASSERT_EQ(names, std::vector<std::string>{"Dateien.zip"});
    const std::string listing = files + "/listing.txt";
    // "unzip -Z1" lists only entry names, one per line. That proves both files are in the archive,
    // in the order they were attached.
    ASSERT_EQ(std::system(("unzip -Z1 '" + files + "/Dateien.zip' > '" + listing + "'").c_str()),
              0);
    EXPECT_EQ(ReadFileBytes(listing), "a.txt\nb.txt\n");
    // The archive was a temporary file of the dialog: gone with it.
    for (const auto& entry : std::filesystem::directory_iterator(krd::test::TestRoot() + "/tmp"))
        EXPECT_EQ(entry.path().filename().string().rfind("krt", 0), std::string::npos)
            << entry.path();
}

TEST(SendMailDialog, PdfMergeKeepsOrderAndWithoutMergeFunctionSendsThemSingly) {
    const std::string folder = krd::test::MakeTempFolder("pdf");
    // These files are not real PDFs. With "--concat" the bytes are simply joined, which makes the
    // order visible as "eins;zwei;".
    WriteFileBytes(folder + "/1.pdf", "eins;");
    WriteFileBytes(folder + "/note.txt", "notiz");
    // The capital extension shows that ".PDF" also counts as a PDF file.
    WriteFileBytes(folder + "/2.PDF", "zwei;");
    const std::vector<std::string> attachments = {
        "--attach", WindowsFormOf(folder + "/1.pdf"),    "Erster.pdf",
        "--attach", WindowsFormOf(folder + "/note.txt"), "note.txt",
        "--attach", WindowsFormOf(folder + "/2.PDF"),    "Zweiter.pdf"};
    {
        ProgramFolder programs;
        programs.AddFakeProgram("SendMail32", SendMailResult_OK);
        std::vector<std::string> arguments = {"dialog", "--to", "a@b.de", "--merge", "--concat"};
        arguments.insert(arguments.end(), attachments.begin(), attachments.end());
        ASSERT_EQ(programs.Run(arguments).result, kIdOk);
        const std::string files = programs.FilesOf("SendMail32");
        // The joined PDF takes the display name of the first PDF. The text file stays a separate
        // attachment, and the second PDF's name disappears.
        EXPECT_EQ(ReadFileBytes(files + "/Erster.pdf"), "eins;zwei;");
        EXPECT_EQ(ReadFileBytes(files + "/note.txt"), "notiz");
        EXPECT_FALSE(std::filesystem::exists(files + "/Zweiter.pdf"));
    }
    {
        ProgramFolder programs;
        programs.AddFakeProgram("SendMail32", SendMailResult_OK);
        std::vector<std::string> arguments = {"dialog", "--to", "a@b.de", "--merge",
                                              "--no-merge-function"};
        arguments.insert(arguments.end(), attachments.begin(), attachments.end());
        const auto run = programs.Run(arguments);
        ASSERT_EQ(run.result, kIdOk);
        ASSERT_EQ(run.boxes.size(), 1u);
        // Without a merge function, the driver shows one box whose text contains this prefix and
        // sends the PDFs one by one.
        EXPECT_NE(run.boxes[0].find("Kein Concat f"), std::string::npos) << run.boxes[0];
        const std::string files = programs.FilesOf("SendMail32");
        EXPECT_EQ(ReadFileBytes(files + "/Erster.pdf"), "eins;");
        EXPECT_EQ(ReadFileBytes(files + "/Zweiter.pdf"), "zwei;");
    }
    // Merging works on copies, so the source document keeps its bytes.
    EXPECT_EQ(ReadFileBytes(folder + "/1.pdf"), "eins;");
}

TEST(SendMailDialog, HtmlMailWithoutTheInteropProgramIsCancelledBeforeAnyStart) {
    ProgramFolder programs;
    programs.AddFakeProgram("SendMail32", SendMailResult_OK);
    // An HTML body needs the interop program. Because it is absent, the dialog ends with Cancel
    // before any start.
    const auto run = programs.Run({"dialog", "--to", "a@b.de", "--html", "<p>Hallo</p>"});
    EXPECT_EQ(run.result, kIdCancel);
    ASSERT_EQ(run.boxes.size(), 1u);
    EXPECT_EQ(
        run.boxes[0].rfind("Datei \\KR_Installer\\SendMailOutlookInterop.exe|existiert nicht.", 0),
        0u)
        << run.boxes[0];
    // No request reached SendMail32, which shows that the check happens before the request is
    // written.
    EXPECT_FALSE(std::filesystem::exists(programs.RequestOf("SendMail32")));
}

TEST(SendMailDialog, SendMailOfFilesAttachesThemUnderTheirNames) {
    ProgramFolder programs;
    programs.AddFakeProgram("SendMail32", SendMailResult_OK);
    const std::string folder = krd::test::MakeTempFolder("files");
    WriteFileBytes(folder + "/Bericht.pdf", "b1");
    std::filesystem::create_directories(folder + "/sub");
    WriteFileBytes(folder + "/sub/Bericht.pdf", "b2");
    // The "files" mode takes one recipient and then the paths. Both files here have the same name.
    const auto run = programs.Run({"files", "smtp:c@d.de", WindowsFormOf(folder + "/Bericht.pdf"),
                                   WindowsFormOf(folder + "/sub/Bericht.pdf")});
    ASSERT_EQ(run.result, kIdOk);
    const std::string files = programs.FilesOf("SendMail32");
    EXPECT_EQ(ReadFileBytes(files + "/Bericht.pdf"), "b1");
    // The second file of that name gets "_2", and its extension arrives in capitals.
    EXPECT_EQ(ReadFileBytes(files + "/Bericht_2.PDF"), "b2");
}

} // namespace
