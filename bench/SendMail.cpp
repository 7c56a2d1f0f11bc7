// SendMail.cpp: sending a mail with a 10 MB attachment to a mail server on loopback: the mail
// program of the family (krd-sendmail: reads the request, builds the MIME message, sends it
// with libcurl) against the curl tool sending an equal message prepared beforehand. Both run
// as whole processes; the server (tests/mail/smtp_server.py) accepts and discards the mails.
#include <krd/mail/CNewSendMail.h>
#include <krd/settings/CompanyRegistry.h>

#include "BenchFiles.h"

#include <benchmark/benchmark.h>

#include <csignal>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// 10 << 20 bytes, that is 10,485,760; the same figure feeds the bytes-per-second rate.
constexpr size_t kAttachmentSize = 10u << 20;

/// Runs the program with the arguments and returns its wait status.
int Run(const std::vector<std::string>& command, posix_spawn_file_actions_t* actions = nullptr) {
    std::vector<char*> argv;
    for (const std::string& word : command)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // A failed spawn returns -1, whose bits do not mark a normal exit, so SendAndCheck counts it
    // as a mail not sent.
    if (::posix_spawn(&pid, argv[0], actions, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

// Encodes each group of three bytes as four alphabet characters and ends a line with CRLF after
// every 76 characters, that is after 57 input bytes.
std::string Base64Lines(const std::string& bytes) {
    static const char alphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve(bytes.size() * 4 / 3 + bytes.size() / 38 + 8);
    size_t column = 0;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t left = bytes.size() - i;
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (left > 1)
            v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (left > 2)
            v |= static_cast<unsigned char>(bytes[i + 2]);
        out += alphabet[v >> 18 & 63];
        out += alphabet[v >> 12 & 63];
        // When one or two bytes are left the missing characters become '=': a single last byte
        // 0x4D gives v = 0x4D0000, indexes 19 and 16, and so TQ==.
        out += left > 1 ? alphabet[v >> 6 & 63] : '=';
        out += left > 2 ? alphabet[v & 63] : '=';
        if ((column += 4) == 76) {
            out += "\r\n";
            column = 0;
        }
    }
    return out + "\r\n";
}

/// The server, the request for krd-sendmail and the prepared message for curl.
class MailBench {
public:
    // The server starts first because its port goes into the settings and the curl command; the
    // attachment bytes are made once and serve both the file krd-sendmail reads and the prepared
    // message, so both programs send the same payload.
    MailBench() : m_folder(krd::bench::FreshFolder("sendmail")) {
        StartServer();
        const std::string attachment = m_folder + "/Dachplan.dat";
        const std::string bytes = krd::bench::RandomBytes(kAttachmentSize, 7);
        std::ofstream(attachment, std::ios::binary) << bytes;
        SetRegistryEntry("SendMail\\SMTP\\Server", "127.0.0.1");
        SetRegistryEntry("SendMail\\SMTP\\Port", static_cast<unsigned long>(m_port));
        SetRegistryEntry("SendMail\\SMTP\\From", "buero@dachplaner.example");
        WriteRequest(attachment);
        WriteMessage(bytes);
    }
    ~MailBench() {
        // Stops the server and reaps it; the object lives in a function-local static, so this runs
        // at process exit.
        if (m_server > 0) {
            ::kill(m_server, SIGTERM);
            ::waitpid(m_server, nullptr, 0);
        }
    }

    // The port stays 0 when the server did not start or did not announce its port.
    bool Ready() const { return m_port > 0; }
    std::vector<std::string> SendmailCommand() const { return {KRD_SENDMAIL, m_request}; }
    std::vector<std::string> CurlCommand() const {
        return {"/usr/bin/curl",
                "-s",
                "smtp://127.0.0.1:" + std::to_string(m_port),
                "--mail-from",
                "buero@dachplaner.example",
                "--mail-rcpt",
                "anna@example.org",
                "--upload-file",
                m_message};
    }

private:
    // The server announces its port as the first line on its stdout, read here through a pipe. The
    // parent closes its write end before reading, so the read ends at end of file when the server
    // exits or never started, and the port then stays 0.
    void StartServer() {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        const std::vector<std::string> command = {"/usr/bin/python3", KRD_SMTP_SERVER, m_folder,
                                                  "--discard"};
        std::vector<char*> argv;
        for (const std::string& word : command)
            argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        if (::posix_spawn(&m_server, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            m_server = 0;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        std::string line;
        char c = 0;
        while (::read(fds[0], &c, 1) == 1 && c != '\n')
            line += c;
        ::close(fds[0]);
        // Only a line starting with "port " sets the port: "port 2525" gives 2525.
        if (line.rfind("port ", 0) == 0)
            m_port = std::stoi(line.substr(5));
    }

    void WriteRequest(const std::string& attachment) {
        m_request = m_folder + "/request.xml";
        CSendMailItem request;
        request.BaseInitialisierung();
        request.m_Main.m_To.m_Recipient.m_Values.Add("anna@example.org");
        request.m_Main.m_Subject.m_Value = "Dachplan";
        request.m_Main.m_Text.m_Value = "Anbei der Plan.";
        // The request names only the attachment's path, so krd-sendmail reads and encodes the file
        // itself on each run.
        request.m_Main.m_Attachments.AddAttachment(attachment.c_str(), "Dachplan.dat");
        request.SaveTo(m_request.c_str());
    }

    /// The same mail as MIME text, as the curl tool sends it unchanged.
    void WriteMessage(const std::string& bytes) {
        // Base64 text has no hyphen, so no line of the encoded body can begin with the two hyphens
        // that open a boundary line.
        m_message = m_folder + "/message.eml";
        std::ofstream out(m_message, std::ios::binary);
        out << "From: <buero@dachplaner.example>\r\nTo: <anna@example.org>\r\n"
               "Subject: Dachplan\r\nMIME-Version: 1.0\r\n"
               "Content-Type: multipart/mixed; boundary=\"grenze\"\r\n\r\n"
               "--grenze\r\nContent-Type: text/plain; charset=UTF-8\r\n\r\nAnbei der Plan.\r\n"
               "--grenze\r\nContent-Type: application/octet-stream\r\n"
               "Content-Disposition: attachment; filename=\"Dachplan.dat\"\r\n"
               "Content-Transfer-Encoding: base64\r\n\r\n"
            << Base64Lines(bytes) << "--grenze--\r\n";
    }

    std::string m_folder;
    pid_t m_server = 0;
    int m_port = 0;
    std::string m_request;
    std::string m_message;
};

MailBench& Bench() {
    static MailBench bench;
    return bench;
}

// Skips when the server is missing, and stops at the first run whose exit status is not the
// expected one.
void SendAndCheck(benchmark::State& state, const std::vector<std::string>& command,
                  int expectedStatus) {
    if (!Bench().Ready()) {
        state.SkipWithError("no mail server (python3-aiosmtpd)");
        return;
    }
    for (auto _ : state) {
        const int status = Run(command);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != expectedStatus) {
            state.SkipWithError("the mail was not sent");
            return;
        }
    }
    // Iterations times 10,485,760 bytes, so the rate counts attachment bytes only, not the base64
    // growth or the headers.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kAttachmentSize));
}

// The expected value is masked because a wait status keeps only the low 8 bits of a process's exit
// code.
void BM_KrdSendmail(benchmark::State& state) {
    // The low 8 bits of SendMailResult_OK.
    SendAndCheck(state, Bench().SendmailCommand(), SendMailResult_OK & 0xFF);
}

void BM_CurlPreparedMessage(benchmark::State& state) {
    SendAndCheck(state, Bench().CurlCommand(), 0);
}

// Real time, because the work runs in child processes whose CPU time the benchmark thread does not
// accrue.
BENCHMARK(BM_KrdSendmail)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_CurlPreparedMessage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

} // namespace

BENCHMARK_MAIN();
