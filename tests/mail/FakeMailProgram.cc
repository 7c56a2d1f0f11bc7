// FakeMailProgram.cc: a stand-in for the mail program in the mail dialog's tests. Beside its
// file it reads "<its name>.code" (the exit code, e.g. 0x12563412; missing: OK). It copies the
// request file it was given to "<its name>.request" and every attached file into the folder
// "<its name>.files" (under the attachment's name), then ends with the code.
#include <krd/mail/CNewSendMail.h>
#include <krd/platform/system/Processes.h>

#include "MailPaths.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

int main(int argc, char** argv) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string codeText = Read(self + ".code");
    const auto code = codeText.empty()
                          ? UINT(SendMailResult_OK)
                          : static_cast<UINT>(std::strtoul(codeText.c_str(), nullptr, 0));
    if (argc > 1) {
        std::filesystem::copy_file(krd::test::LinuxFormOf(argv[1]), self + ".request",
                                   std::filesystem::copy_options::overwrite_existing);
        CSendMailItem request;
        if (request.BaseInitialisierung() && request.LoadFrom(argv[1])) {
            const std::string folder = self + ".files";
            std::filesystem::create_directories(folder);
            auto& attachments = request.m_Main.m_Attachments.m_Array;
            for (INT_PTR i = 0; i < attachments.GetSize(); ++i)
                std::filesystem::copy_file(
                    krd::test::LinuxFormOf(attachments[i]->m_Filename.m_Value.GetString()),
                    folder + "/" + attachments[i]->m_Description.m_Value.GetString(),
                    std::filesystem::copy_options::overwrite_existing);
        }
    }
    ExitProcess(code);
}
