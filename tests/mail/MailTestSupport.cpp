// MailTestSupport.cpp: program folders, driver runs, the trace and the loopback mail server.
#include "MailTestSupport.h"

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <thread>

namespace krd::test {

// A blank in the folder: the mail program must be found all the same.
ProgramFolder::ProgramFolder() : m_path(MakeTempFolder("Meine Programme")) {
    // Every run starts this copy, so the driver sees this folder as its own, and the mail programs
    // added later sit beside it.
    std::filesystem::copy_file(KRD_MAIL_DRIVER, m_path + "/Dachplaner");
}

void ProgramFolder::AddFakeProgram(const std::string& name, unsigned code) const {
    // The copy ends with the code given in a companion file "<name>.code", written as hex text
    // with a 0x prefix; code 4660 gives "0x1234".
    std::filesystem::copy_file(KRD_FAKE_MAIL_PROGRAM, m_path + "/" + name);
    std::ostringstream text;
    text << "0x" << std::hex << code;
    WriteFileBytes(m_path + "/" + name + ".code", text.str());
}

void ProgramFolder::AddMailProgram(const std::string& name) const {
    // The real mail program is copied without a ".code" file, so its exit code comes from what it
    // actually did.
    std::filesystem::copy_file(KRD_SENDMAIL, m_path + "/" + name);
}

std::unique_ptr<HelperProcess>
ProgramFolder::Start(const std::vector<std::string>& arguments) const {
    // The driver's own path is the first element of the command and the test's arguments follow it
    // unchanged.
    std::vector<std::string> command = {m_path + "/Dachplaner"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return std::make_unique<HelperProcess>(command);
}

DriverRun ProgramFolder::Run(const std::vector<std::string>& arguments) const {
    // The HelperProcess lives only until Run returns, after WaitForResult has read the result and
    // the exit.
    auto driver = Start(arguments);
    return WaitForResult(*driver);
}

DriverRun WaitForResult(HelperProcess& driver) {
    DriverRun run;
    for (;;) {
        // Each read waits at most 30000 for a line. An empty line ends the loop, and result then
        // keeps its -99 default, so a test comparing it fails.
        const std::string line = driver.ReadLine(30000);
        if (line.empty())
            break;
        // Lines starting "box " are the message boxes the driver showed, kept in order with the
        // five-character prefix removed.
        if (line.rfind("box ", 0) == 0)
            run.boxes.push_back(line.substr(4));
        if (line.rfind("result ", 0) == 0) {
            // "result 2" gives 2. std::stoi throws on text that is not a number.
            run.result = std::stoi(line.substr(7));
            break;
        }
    }
    // The driver must also exit with 0. EXPECT only marks the failure, so the run is still
    // returned to the caller.
    EXPECT_EQ(driver.WaitExit(10000), 0);
    return run;
}

std::vector<std::string> SendMailTraceLines() {
    std::vector<std::string> lines;
    std::istringstream text(ReadFileBytes(HomeFolder() + "/Dokumente/KRSendMail.txt"));
    std::string line;
    while (std::getline(text, line)) {
        // The trace may have CRLF line ends, and getline leaves the CR, so it is cut here.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

MailServer::MailServer(const std::vector<std::string>& options)
    : m_folder(MakeTempFolder("received")) {
    // The server gets the receiving folder as its first argument and the caller's options after
    // it.
    std::vector<std::string> command = {"/usr/bin/python3", KRD_SMTP_SERVER, m_folder};
    command.insert(command.end(), options.begin(), options.end());
    m_process = std::make_unique<HelperProcess>(command);
    // The server's first line announces its port. "port 2525" gives 2525. Any other first line
    // leaves m_port at 0, which UseServer rejects.
    const std::string line = m_process->ReadLine(20000);
    if (line.rfind("port ", 0) == 0)
        m_port = std::stoi(line.substr(5));
}

std::vector<std::string> MailServer::Messages() const {
    std::vector<std::string> messages;
    // Messages are files numbered from 1. The first missing number ends the list, so a gap hides
    // every later file.
    for (int k = 1; std::filesystem::exists(m_folder + "/mail-" + std::to_string(k) + ".txt"); ++k)
        messages.push_back(ReadFileBytes(m_folder + "/mail-" + std::to_string(k) + ".txt"));
    return messages;
}

// The tag must be followed by a blank, so "rcpt" never matches a line starting "rcpts". "rcpt x"
// gives "x".
std::vector<std::string> Tagged(const std::string& summary, const std::string& tag) {
    std::vector<std::string> values;
    std::istringstream text(summary);
    std::string line;
    while (std::getline(text, line))
        if (line.rfind(tag + " ", 0) == 0)
            values.push_back(line.substr(tag.size() + 1));
    return values;
}

std::string MinimalPdf(int pages) {
    // Object 1 is the catalog and object 2 the page tree. Pages are objects 3 onward, so with
    // pages = 2 the kids are "3 0 R 4 0 R " and there are four objects.
    std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>"};
    std::string kids;
    for (int i = 0; i < pages; ++i)
        kids += std::to_string(3 + i) + " 0 R ";
    objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) +
                      " >>");
    for (int i = 0; i < pages; ++i)
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>");
    std::string pdf = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objects.size(); ++i) {
        // Each offset is taken before its object is appended, so it is the byte position at which
        // the xref says the object starts.
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const size_t xref = pdf.size();
    // The xref covers objects + 1 entries, because entry 0 is the fixed free entry that heads
    // every xref.
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const size_t offset : offsets) {
        char line[32];
        // Each entry is a zero-padded ten-digit offset plus generation and flag, 20 bytes with "
        // \n", the fixed width PDF readers expect.
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        pdf += line;
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

std::string FromHex(const std::string& hex) {
    std::string bytes;
    // Pairs of digits become one byte each, and a last odd digit is ignored. "4a" gives byte 0x4a.
    // A non-hex pair makes stoi throw.
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

std::string Hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (const unsigned char c : bytes) {
        // High nibble first, then low, in lower case: byte 0xAB gives "ab". FromHex reverses this.
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

} // namespace krd::test
