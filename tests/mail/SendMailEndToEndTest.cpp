// SendMailEndToEndTest.cpp: a program of the family sends through the mail dialog and the real
// mail program (krd-sendmail as SendMail32/SendMail64) to a mail server on loopback.
#include <krd/diagnostics/CTraceDateinamen.h>
#include <krd/mail/CNewSendMail.h>
#include <krd/platform/system/Processes.h>
#include <krd/settings/CompanyRegistry.h>

#include "MailPaths.h"
#include "MailTestSupport.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <thread>

namespace {

using krd::test::Hex;
using krd::test::MailServer;
using krd::test::ProgramFolder;
using krd::test::ReadFileBytes;
using krd::test::SendMailTraceLines;
using krd::test::Tagged;
using krd::test::WindowsFormOf;
using krd::test::WriteFileBytes;

constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;

// UseServer points the SMTP settings in the registry at the loopback server. ASSERT_GT ends only
// this helper on failure, not the calling test.
void UseServer(const MailServer& server, const std::string& user = "") {
    ASSERT_GT(server.Port(), 0);
    SetRegistryEntry("SendMail\\SMTP\\Server", "127.0.0.1");
    SetRegistryEntry("SendMail\\SMTP\\Port", static_cast<unsigned long>(server.Port()));
    SetRegistryEntry("SendMail\\SMTP\\From", "buero@dachplaner.example");
    // A user is stored only when one is given, so by default the mail goes out without login.
    if (!user.empty())
        SetRegistryEntry("SendMail\\SMTP\\User", user.c_str());
}

std::string PasswordFile() {
    return std::string(std::getenv("XDG_CONFIG_HOME")) + "/korvalis/smtp-password";
}

// The password file gets a trailing newline and the given mode. Mode 0600 is accepted, and 0644 is
// refused in a later test.
void WritePassword(const std::string& password, mode_t mode) {
    std::filesystem::create_directories(std::filesystem::path(PasswordFile()).parent_path());
    WriteFileBytes(PasswordFile(), password + "\n");
    ::chmod(PasswordFile().c_str(), mode);
}

std::vector<std::string> ReceivedLines() {
    std::vector<std::string> lines;
    for (const std::string& line : SendMailTraceLines())
        if (line.rfind("Empfangen: ", 0) == 0)
            lines.push_back(line.substr(11));
    return lines;
}

TEST(SendMailEndToEnd, DocumentArrivesWithSubjectRecipientsTextAndAttachments) {
    MailServer server;
    UseServer(server);
    ProgramFolder programs;
    programs.AddMailProgram("SendMail32");
    programs.AddMailProgram("SendMail64");
    const std::string folder = krd::test::MakeTempFolder("docs");
    std::string binary;
    // The attachment holds every byte value from 0 to 255 once, so any byte changed on the way
    // shows up in the hex comparison.
    for (int i = 0; i < 256; ++i)
        binary += static_cast<char>(i);
    WriteFileBytes(folder + "/plan.dat", binary);
    WriteFileBytes(folder + "/masse.txt", "L\xC3\xA4nge 12 m\n");
    // The subject and the attachment name are passed as single-byte characters. The server's
    // summary at 757 shows them in their two-byte UTF-8 form.
    const auto run = programs.Run({"dialog", "--to", "smtp:anna@example.org", "--to",
                                   "bert@example.org", "--subject", "Angebot f\xFCr Ihr Dach",
                                   "--text", "Guten Tag,\nanbei der Plan.\n\xC4nderungen folgen.",
                                   "--attach", WindowsFormOf(folder + "/plan.dat"), "Plan.dat",
                                   "--attach", WindowsFormOf(folder + "/masse.txt"),
                                   "Ma\xDF"
                                   "e.txt"});
    EXPECT_EQ(run.result, kIdOk);
    EXPECT_TRUE(run.boxes.empty());
    const auto messages = server.Messages();
    ASSERT_EQ(messages.size(), 1u);
    const std::string& mail = messages[0];
    EXPECT_EQ(Tagged(mail, "from"), std::vector<std::string>{"buero@dachplaner.example"});
    EXPECT_EQ(Tagged(mail, "rcpt"),
              (std::vector<std::string>{"anna@example.org", "bert@example.org"}));
    EXPECT_EQ(Tagged(mail, "subject"), std::vector<std::string>{"Angebot f\xC3\xBCr Ihr Dach"});
    // The summary writes the newlines of the text as a backslash followed by n, so each message
    // has one "text" line.
    EXPECT_EQ(Tagged(mail, "text"),
              std::vector<std::string>{"Guten Tag,\\nanbei der Plan.\\n\xC3\x84nderungen folgen."});
    // Each attachment line is the name, a blank, then Hex of its bytes, in the order the files
    // were attached.
    EXPECT_EQ(
        Tagged(mail, "attachment"),
        (std::vector<std::string>{"Plan.dat " + Hex(binary), "Ma\xC3\x9F"
                                                             "e.txt " +
                                                                 Hex("L\xC3\xA4nge 12 m\n")}));
    // Only the 32-bit program ran, and because it succeeded the remembered order stays at 1.
    EXPECT_EQ(ReceivedLines(), std::vector<std::string>{"ExitCode: SendMailResult_OK"});
    EXPECT_EQ(GetRegistryEntry("SendMail\\TryFirst32"), 1u);
}

TEST(SendMailEndToEnd, MergedPdfAndZipArriveWithAllTheirPagesAndFiles) {
    MailServer server;
    UseServer(server);
    ProgramFolder programs;
    programs.AddMailProgram("SendMail32");
    const std::string folder = krd::test::MakeTempFolder("pdfs");
    WriteFileBytes(folder + "/eins.pdf", krd::test::MinimalPdf(1));
    WriteFileBytes(folder + "/zwei.pdf", krd::test::MinimalPdf(2));
    WriteFileBytes(folder + "/notiz.txt", "Notiz");
    const std::vector<std::string> attachments = {
        "--attach", WindowsFormOf(folder + "/eins.pdf"),  "Eins.pdf",
        "--attach", WindowsFormOf(folder + "/notiz.txt"), "Notiz.txt",
        "--attach", WindowsFormOf(folder + "/zwei.pdf"),  "Zwei.pdf"};
    std::vector<std::string> merge = {"dialog", "--to", "a@example.org", "--merge"};
    merge.insert(merge.end(), attachments.begin(), attachments.end());
    std::vector<std::string> both = merge;
    both.push_back("--zip");
    // The two runs are stored as mail-1 and mail-2, so messages[0] is the merged mail and
    // messages[1] the zipped one.
    ASSERT_EQ(programs.Run(merge).result, kIdOk);
    ASSERT_EQ(programs.Run(both).result, kIdOk);
    const auto messages = server.Messages();
    ASSERT_EQ(messages.size(), 2u);

    const auto merged = Tagged(messages[0], "attachment");
    ASSERT_EQ(merged.size(), 2u);
    // "Eins.pdf " is nine characters long. The hex after it is the joined PDF, named after the
    // first PDF.
    EXPECT_EQ(merged[0].substr(0, 9), "Eins.pdf ");
    EXPECT_EQ(merged[1], "Notiz.txt " + Hex("Notiz"));
    const std::string received = folder + "/received.pdf";
    WriteFileBytes(received, krd::test::FromHex(merged[0].substr(9)));
    const std::string count = folder + "/count.txt";
    ASSERT_EQ(std::system(("qpdf --show-npages '" + received + "' > '" + count + "'").c_str()), 0);
    // The merged file must hold the 1 + 2 = 3 pages of both inputs. qpdf prints the count followed
    // by a newline.
    EXPECT_EQ(ReadFileBytes(count), "3\n");

    const auto zipped = Tagged(messages[1], "attachment");
    ASSERT_EQ(zipped.size(), 1u);
    // "Dateien.zip " is twelve characters long. The rest is the archive's hex.
    ASSERT_EQ(zipped[0].substr(0, 12), "Dateien.zip ");
    const std::string archive = folder + "/received.zip";
    WriteFileBytes(archive, krd::test::FromHex(zipped[0].substr(12)));
    const std::string listing = folder + "/listing.txt";
    ASSERT_EQ(std::system(("unzip -Z1 '" + archive + "' > '" + listing + "'").c_str()), 0);
    // The archive holds the already merged PDF and the text file, so merging comes before zipping.
    EXPECT_EQ(ReadFileBytes(listing), "Eins.pdf\nNotiz.txt\n");
}

TEST(SendMailEndToEnd, MissingThirtyTwoBitProgramLeavesItToTheSixtyFourBitOne) {
    MailServer server;
    UseServer(server);
    ProgramFolder programs;
    programs.AddMailProgram("SendMail64");
    // The "text" mode takes recipient, subject and text as plain arguments.
    const auto run = programs.Run({"text", "anna@example.org", "Kurz", "Nur Text"});
    EXPECT_EQ(run.result, kIdOk);
    const auto messages = server.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(Tagged(messages[0], "subject"), std::vector<std::string>{"Kurz"});
    EXPECT_EQ(Tagged(messages[0], "attachment"), std::vector<std::string>{});
    EXPECT_EQ(ReceivedLines(), std::vector<std::string>{"ExitCode: SendMailResult_OK"});
    // SendMail32 is missing, so SendMail64 sends and the remembered order becomes 0.
    EXPECT_EQ(GetRegistryEntry("SendMail\\TryFirst32"), 0u);
}

TEST(SendMailEndToEnd, RefusedRecipientEndsTheDialogWithoutTryingAgain) {
    MailServer server;
    UseServer(server);
    ProgramFolder programs;
    programs.AddMailProgram("SendMail32");
    programs.AddMailProgram("SendMail64");
    const auto run = programs.Run({"dialog", "--to", "anna@example.org", "--to",
                                   "refuse-me@example.org", "--subject", "Nein"});
    // The refused recipient yields the program's "other failure". That ends the dialog without
    // trying SendMail64, so only one program ran.
    EXPECT_EQ(run.result, kIdCancel);
    EXPECT_TRUE(server.Messages().empty());
    EXPECT_EQ(ReceivedLines(),
              std::vector<std::string>{"ExitCode: SendMailResult_Fehler_Sonstiges"});
}

TEST(SendMailEndToEnd, NoWayToSendFailsBothProgramsAndTellsThePerson) {
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    ProgramFolder programs;
    programs.AddMailProgram("SendMail32");
    programs.AddMailProgram("SendMail64");
    // No server is configured here and no display is set, so each program reports the MAPI failure
    // and the driver shows its box.
    const auto run = programs.Run({"dialog", "--to", "anna@example.org", "--silent"});
    EXPECT_EQ(run.result, kIdCancel);
    EXPECT_EQ(run.boxes, std::vector<std::string>{"Die EMail konnte weder mit der 32- noch mit "
                                                  "der 64-bit-Version verschickt werden."});
    EXPECT_EQ(ReceivedLines(), (std::vector<std::string>{"ExitCode: SendMailResult_Fehler_MAPI",
                                                         "ExitCode: SendMailResult_Fehler_MAPI"}));
}

TEST(SendMailEndToEnd, WithoutServerTheDesktopComposerGetsTheMailAsPlainArguments) {
    // A stand-in xdg-email first on the path writes down the arguments it got, one per line.
    const std::string tools = krd::test::MakeTempFolder("desktop tools");
    const std::string got = tools + "/arguments.txt";
    // The script writes each argument on its own line. Shell characters in subject and body
    // arriving unchanged shows they were passed as separate arguments and never through a shell.
    WriteFileBytes(tools + "/xdg-email",
                   "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + got + "'\n");
    ::chmod((tools + "/xdg-email").c_str(), 0755);
    ::setenv("PATH", (tools + ":" + std::getenv("PATH")).c_str(), 1);
    ::setenv("DISPLAY", ":5", 1);
    const std::string folder = krd::test::MakeTempFolder("docs");
    WriteFileBytes(folder + "/plan.dat", "x");
    ProgramFolder programs;
    programs.AddMailProgram("SendMail32");
    const auto run = programs.Run({"dialog", "--to", "anna@example.org", "--subject",
                                   "Plan; rm -rf $HOME", "--text", "`id`", "--attach",
                                   WindowsFormOf(folder + "/plan.dat"), "plan.dat"});
    EXPECT_EQ(run.result, kIdOk);
    // The attachment reaches the composer by its Linux path, and the recipient comes last, after
    // "--to".
    EXPECT_EQ(ReadFileBytes(got), "--utf8\n--subject\nPlan; rm -rf $HOME\n--body\n`id`\n"
                                  "--attach\n" +
                                      folder + "/plan.dat\n--to\nanna@example.org\n");
}

TEST(SendMailEndToEnd, UnreadableRequestEndsTheMailProgramWithOtherFailure) {
    const std::string folder = krd::test::MakeTempFolder("bad");
    WriteFileBytes(folder + "/request.xml", "<kein/>");
    // The mail program is started directly on a request file it cannot use, without the driver.
    std::string line =
        "\"" + std::string(KRD_SENDMAIL) + "\" \"" + WindowsFormOf(folder + "/request.xml") + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    // CreateProcessA may write into the command line, so it gets the string's writable buffer, not
    // a literal.
    ASSERT_TRUE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &startup, &info));
    ASSERT_EQ(WaitForSingleObject(info.hProcess, 20000), WAIT_OBJECT_0);
    DWORD code = 0;
    ASSERT_TRUE(GetExitCodeProcess(info.hProcess, &code));
    EXPECT_EQ(code, DWORD(SendMailResult_Fehler_Sonstiges));
    // Both handles that CreateProcessA opened are closed.
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
}

/// Everything readable in /proc/<pid>/cmdline of every process, joined.
std::string AllCommandLines() {
    std::string all;
    DIR* proc = ::opendir("/proc");
    // Only the entries of /proc whose name starts with a digit are processes. If opendir fails,
    // the loop never runs and the result is empty.
    while (dirent* entry = proc != nullptr ? ::readdir(proc) : nullptr) {
        if (entry->d_name[0] >= '0' && entry->d_name[0] <= '9')
            all += ReadFileBytes(std::string("/proc/") + entry->d_name + "/cmdline") + "\n";
    }
    if (proc != nullptr)
        ::closedir(proc);
    return all;
}

/// The request files of the dialog while they exist, joined.
std::string RequestFiles() {
    std::string all;
    const std::string folder = krd::test::HomeFolder() + "/Dokumente/Korvalis";
    // The folder may not exist yet while the dialog starts, and then there is nothing to read.
    if (!std::filesystem::exists(folder))
        return all;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().rfind("SendMail_", 0) == 0)
            all += ReadFileBytes(entry.path().string());
    return all;
}

TEST(SendMailEndToEnd, LoginPasswordReachesTheServerAndNothingElse) {
    const std::string password = "Dach-Geheimnis-4711";
    WritePassword(password, 0600);
    // The server's "--delay 1.5" holds the mail before storing it, which gives the loop below time
    // to sample while the sender still runs.
    MailServer server({"--user", "anna", "--password-file", PasswordFile(), "--delay", "1.5"});
    UseServer(server, "anna");
    ProgramFolder programs;
    programs.AddMailProgram("SendMail32");
    programs.AddMailProgram("SendMail64");
    auto driver = programs.Start({"dialog", "--to", "bert@example.org", "--subject", "Login"});
    // While the server holds the mail, the sender runs: look at every process and file.
    bool sawSender = false;
    bool sawRequest = false;
    std::string exposed;
    // There are at most 100 rounds of 30 ms, and the loop stops early once a message is stored.
    // Each round reads all command lines and all request files and looks for the password in them.
    for (int i = 0; i < 100 && server.Messages().empty(); ++i) {
        const std::string commandLines = AllCommandLines();
        sawSender = sawSender || commandLines.find("SendMail32") != std::string::npos;
        const std::string requests = RequestFiles();
        sawRequest = sawRequest || !requests.empty();
        if ((commandLines + requests).find(password) != std::string::npos)
            exposed = "command line or request";
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    const auto run = krd::test::WaitForResult(*driver);
    EXPECT_EQ(run.result, kIdOk);
    // These two flags prove the sampling overlapped the sender and its request. Without them an
    // empty "exposed" would prove nothing.
    EXPECT_TRUE(sawSender);
    EXPECT_TRUE(sawRequest);
    EXPECT_EQ(exposed, "");
    const auto messages = server.Messages();
    ASSERT_EQ(messages.size(), 1u);
    // The server logged in the user named in the registry, so the password did reach it.
    EXPECT_EQ(Tagged(messages[0], "auth"), std::vector<std::string>{"anna"});
    const std::string prefix = std::getenv("KRD_PREFIX");
    // The registry database, its write-ahead log and the trace must not hold the password either.
    for (const std::string& file : {prefix + "/registry.db", prefix + "/registry.db-wal",
                                    krd::test::HomeFolder() + "/Dokumente/KRSendMail.txt"})
        EXPECT_EQ(ReadFileBytes(file).find(password), std::string::npos) << file;
}

TEST(SendMailEndToEnd, PasswordFileOthersCanReadIsRefused) {
    // Mode 0644 lets others read the file, so the mail program refuses it, sends nothing and
    // reports other failure once.
    WritePassword("geheim", 0644);
    MailServer server({"--user", "anna", "--password-file", PasswordFile()});
    UseServer(server, "anna");
    ProgramFolder programs;
    programs.AddMailProgram("SendMail32");
    const auto run = programs.Run({"dialog", "--to", "bert@example.org"});
    EXPECT_EQ(run.result, kIdCancel);
    EXPECT_TRUE(server.Messages().empty());
    EXPECT_EQ(ReceivedLines(),
              std::vector<std::string>{"ExitCode: SendMailResult_Fehler_Sonstiges"});
}

TEST(SendMailEndToEnd, SendMailIsAvailableWithOurProgramAndAWayToSend) {
    struct Case {
        const char* name;
        bool program;
        bool server;
        const char* display;
        int avail;
    };
    // SendMail is available only with a mail program beside the driver and either an SMTP server
    // or a display for the desktop composer.
    const std::vector<Case> cases = {
        {"program and server", true, true, nullptr, 1},
        {"server but no program", false, true, ":5", 0},
        {"program, no server, no desktop", true, false, nullptr, 0},
        {"program and a desktop composer", true, false, ":5", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty server entry counts as no server.
        SetRegistryEntry("SendMail\\SMTP\\Server", c.server ? "mail.example.org" : "");
        if (c.display != nullptr)
            ::setenv("DISPLAY", c.display, 1);
        else
            ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        // Each case gets a fresh folder, so the program of an earlier case is never beside the
        // driver.
        ProgramFolder programs;
        if (c.program)
            programs.AddMailProgram("SendMail64");
        // The "avail" mode reports the availability as its result, 1 or 0.
        EXPECT_EQ(programs.Run({"avail"}).result, c.avail);
    }
}

TEST(SendMailEndToEnd, ErrorProtocolSentFromTheMenuCommandReachesSupport) {
    MailServer server;
    UseServer(server);
    ProgramFolder programs;
    programs.AddMailProgram("SendMail32");
    // The folder string is used with the file name appended directly, so it already ends with a
    // separator.
    const std::string folder = krd::test::LinuxFormOf(GetPathFehlerprotokoll().GetString());
    const std::string base = "Dachplaner_2026_12_13_16_05_09_0042";
    WriteFileBytes(folder + base + "_info.txt", "Zugriffsverletzung\n");
    WriteFileBytes(folder + base + "_mini.dmp", "MDMP klein");
    WriteFileBytes(folder + base + "_full.dmp", "MDMP gross");
    // The "protocol-command" mode sends the error protocol through the menu command, without
    // asking the person anything.
    const auto run = programs.Run({"protocol-command"});
    EXPECT_EQ(run.result, 1) << "the error-protocol menu takes the command";
    EXPECT_TRUE(run.boxes.empty());
    const auto messages = server.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(Tagged(messages[0], "rcpt"), std::vector<std::string>{"support@korvalis.de"});
    // The subject is "Fehlermeldung " followed by the info file's name without its extension.
    EXPECT_EQ(Tagged(messages[0], "subject"),
              std::vector<std::string>{"Fehlermeldung " + base + "_info"});
    // Only the info text and the mini dump are attached. The full dump stays behind.
    EXPECT_EQ(Tagged(messages[0], "attachment"),
              (std::vector<std::string>{base + "_info.txt " + Hex("Zugriffsverletzung\n"),
                                        base + "_mini.dmp " + Hex("MDMP klein")}))
        << "never the full dump";
    EXPECT_EQ(ReceivedLines(), std::vector<std::string>{"ExitCode: SendMailResult_OK"});
}

} // namespace
