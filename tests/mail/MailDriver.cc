// MailDriver.cc: a program of the family that sends mail through the mail dialog, for the
// mail tests. It is copied into a folder of its own, beside the mail programs it is to start.
//   MailDriver dialog [--to A]... [--subject S] [--text T] [--html H] [--attach PATH NAME]...
//                     [--zip] [--merge] [--concat | --no-merge-function] [--nowait] [--silent]
//   MailDriver files RECIPIENT FILE...      SendMail(recipient, files)
//   MailDriver text RECIPIENT SUBJECT TEXT  SendMail(parent, recipient, subject, text)
//   MailDriver avail                        prints IsSendMailAvail()
//   MailDriver protocol-command             the error-protocol menu's "Senden..." with a
//                                           program hook that sends the newest protocol
// Every message box is printed as "box <text>" (line breaks as "|") and answered with its
// default button; at the end "result <n>" is printed.
#include <krd/diagnostics/CTraceDateinamen.h>
#include <krd/diagnostics/SonderbehandlungFehlerprotokoll.h>
#include <krd/mail.h>
#include <krd/platform/afx.h>
#include <krd/platform/ui/Presenter.h>

#include "MailPaths.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

namespace {

class PrintingPresenter : public krd::Presenter {
public:
    int ShowMessageBox(const krd::MessageBoxRequest& request) override {
        std::string text = request.text.GetString();
        for (char& c : text)
            if (c == '\n')
                c = '|';
        std::printf("box %s\n", text.c_str());
        std::fflush(stdout);
        return IDOK;
    }
};

/// Stands in for a PDF merge: the target gets the sources' bytes one after the other.
bool ConcatByBytes(const CString& target, bool, const CStringArray& paths, const CStringArray&,
                   CString&) {
    std::ofstream out(krd::test::LinuxFormOf(target.GetString()),
                      std::ios::binary | std::ios::trunc);
    for (INT_PTR i = 0; i < paths.GetSize(); ++i) {
        std::ifstream in(krd::test::LinuxFormOf(paths[i].GetString()), std::ios::binary);
        out << in.rdbuf();
    }
    return out.good();
}

INT_PTR RunDialog(int argc, char** argv) {
    CNewSendMail dialog;
    CStringArray recipients;
    for (int i = 2; i < argc; ++i) {
        const std::string option = argv[i];
        auto next = [&] { return CString(i + 1 < argc ? argv[++i] : ""); };
        if (option == "--to") {
            recipients.Add(next());
        } else if (option == "--subject") {
            dialog.SetSubject(next());
        } else if (option == "--text") {
            dialog.SetEMailText(next(), false);
        } else if (option == "--html") {
            dialog.SetEMailText(next(), true);
        } else if (option == "--attach") {
            const CString path = next();
            dialog.AddAttachment(path, next());
        } else if (option == "--zip") {
            dialog.SetAttachmentsZuZipArchivZusammenfassen(true);
        } else if (option == "--merge") {
            dialog.SetAttachmentPDFsZusammenfassen(true);
        } else if (option == "--concat") {
            CDynaPDFSchnittstelleBase::m_ConcatPDF = ConcatByBytes;
        } else if (option == "--no-merge-function") {
            CDynaPDFSchnittstelleBase::m_ConcatPDF = nullptr;
        } else if (option == "--nowait") {
            dialog.m_bWarteAufMailProgramm = 0;
        } else if (option == "--silent") {
            dialog.SetSilent(true);
        }
    }
    dialog.SetRecipients(recipients);
    return dialog.DoModal();
}

/// What a program of the family puts behind "Senden...": the newest protocol goes to support.
void SendNewestProtocol() {
    CTraceDateinamenArray protocols;
    GetFehlerprotokolle(protocols);
    if (protocols.GetSize() > 0)
        protocols[protocols.GetSize() - 1]->SendAsMail(1);
}

/// The menu command as the frame routes it: 1 when the error-protocol menu took it.
int RunProtocolCommand() {
    pOnSendeFehlerprotokoll = &SendNewestProtocol;
    constexpr unsigned kSendeFehlerprotokoll = 65510;
    return SonderbehandlungFehlerprotokoll(kSendeFehlerprotokoll, CN_COMMAND, nullptr, nullptr);
}

} // namespace

// The leak checker of the sanitizer builds leaves out fontconfig's process-wide caches of font
// matching (the dialog measures its text), which it frees only in FcFini.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

int main(int argc, char** argv) {
    krd::SetPresenter(std::make_shared<PrintingPresenter>());
    const std::string mode = argc > 1 ? argv[1] : "";
    INT_PTR result = -1;
    if (mode == "dialog") {
        result = RunDialog(argc, argv);
    } else if (mode == "files" && argc > 2) {
        CStringArray files;
        for (int i = 3; i < argc; ++i)
            files.Add(argv[i]);
        result = SendMail(CString(argv[2]), files);
    } else if (mode == "text" && argc > 4) {
        result = SendMail(nullptr, argv[2], argv[3], argv[4]);
    } else if (mode == "avail") {
        result = IsSendMailAvail();
    } else if (mode == "protocol-command") {
        result = RunProtocolCommand();
    }
    std::printf("result %d\n", static_cast<int>(result));
    std::fflush(stdout);
    return 0;
}
