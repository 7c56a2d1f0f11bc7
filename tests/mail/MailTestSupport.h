// MailTestSupport.h: a program folder with the mail driver and mail programs beside it, a run
// of the driver, the send-mail trace, and a loopback mail server.
#pragma once

#include "support/HelperProcess.h"

#include <memory>
#include <string>
#include <vector>

namespace krd::test {

/// What a run of the driver showed: its message boxes and the dialog's result.
struct DriverRun {
    std::vector<std::string> boxes;
    int result = -99;
};

/// A folder holding the driver (as "Dachplaner") and the mail programs placed in it.
class ProgramFolder {
public:
    ProgramFolder();
    const std::string& Path() const { return m_path; }
    /// A stand-in mail program under the name (e.g. "SendMail32") that ends with the code.
    void AddFakeProgram(const std::string& name, unsigned code) const;
    /// The real mail program under the name.
    void AddMailProgram(const std::string& name) const;
    /// Runs the driver with the arguments and waits for its result.
    DriverRun Run(const std::vector<std::string>& arguments) const;
    /// Starts the driver without waiting.
    std::unique_ptr<HelperProcess> Start(const std::vector<std::string>& arguments) const;
    /// What a stand-in program got: the request file's path, the folder of its attachments.
    std::string RequestOf(const std::string& name) const {
        return m_path + "/" + name + ".request";
    }
    std::string FilesOf(const std::string& name) const { return m_path + "/" + name + ".files"; }

private:
    std::string m_path;
};

/// Waits for the "result" line of a started driver.
DriverRun WaitForResult(HelperProcess& driver);

/// The lines of the send-mail trace, without their line ends.
std::vector<std::string> SendMailTraceLines();

/// The mail server of tests/mail/smtp_server.py on loopback, receiving into a folder.
class MailServer {
public:
    explicit MailServer(const std::vector<std::string>& options = {});
    int Port() const { return m_port; }
    /// The summaries of the messages received so far, in order.
    std::vector<std::string> Messages() const;

private:
    std::string m_folder;
    std::unique_ptr<HelperProcess> m_process;
    int m_port = 0;
};

/// The lines of a summary that start with the tag and a blank, without the tag.
std::vector<std::string> Tagged(const std::string& summary, const std::string& tag);

/// A small valid PDF with that many empty pages.
std::string MinimalPdf(int pages);

/// The bytes of a hex text.
std::string FromHex(const std::string& hex);

/// Hex text of the bytes.
std::string Hex(const std::string& bytes);

} // namespace krd::test
