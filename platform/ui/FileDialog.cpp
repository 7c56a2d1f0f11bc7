// FileDialog.cpp: the open and save dialogs: the OPENFILENAME block turned into a question for
// the presenter, the answer checked against the block's flags, and written back in the block's
// 8-bit or UTF-16 form.
#include <krd/platform/ui/FileDialog.h>

#include "CommonDialogError.h"
#include "ModalOwner.h"

#include <krd/platform/base/LastError.h>
#include <krd/platform/base/detail/Utf16.h>
#include <krd/platform/system/CurrentDirectory.h>
#include <krd/platform/system/FileSystem.h>
#include <krd/platform/system/detail/DriveMap.h>
#include <krd/platform/ui/MessageBox.h>
#include <krd/platform/ui/Presenter.h>
#include <krd/platform/ui/detail/FileDialogRun.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

using krd::FileDialogRequest;

// A person who keeps giving an answer the dialog refuses is asked this often; then the dialog
// gives up as if it could not be shown.
constexpr int kMostQuestions = 64;

std::string Utf8Of(const char* text) {
    return text != nullptr ? krd::Utf8FromAnsi(text) : std::string();
}

std::string Utf8Of(const WCHAR* text) {
    std::string utf8;
    if (text != nullptr)
        krd::utf16::ToUtf8(std::u16string_view(text), utf8);
    return utf8;
}

/// The block's form of an answer: Windows-1252 with "?" for what it lacks, or UTF-16.
void Encode(std::string_view utf8, std::string& out) {
    out = krd::AnsiFromUtf8(utf8).View();
}

void Encode(std::string_view utf8, std::u16string& out) {
    out.clear();
    krd::utf16::FromUtf8(utf8, out, false);
}

template <typename Char> size_t LengthOf(const Char* text) {
    return std::char_traits<Char>::length(text);
}

/// The pairs of "description\0patterns\0", ended by an empty description.
template <typename Char> std::vector<krd::FileDialogFilter> FiltersOf(const Char* list) {
    std::vector<krd::FileDialogFilter> filters;
    for (const Char* entry = list; entry != nullptr && *entry != 0;) {
        krd::FileDialogFilter filter;
        filter.description = Utf8Of(entry);
        entry += LengthOf(entry) + 1;
        filter.patterns = Utf8Of(entry);
        filters.push_back(std::move(filter));
        if (*entry == 0)
            break;
        entry += LengthOf(entry) + 1;
    }
    return filters;
}

/// The last component of a path in the library's form.
std::string_view NameOf(std::string_view path) {
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view FolderOf(std::string_view path) {
    const size_t slash = path.find_last_of("\\/");
    if (slash == std::string_view::npos)
        return {};
    // "C:\" keeps its separator: it is the folder, not the drive's current folder.
    return path.substr(0, slash == 2 && path[1] == ':' ? 3 : slash);
}

std::string CurrentFolder() {
    return krd::WindowsPathUtf8(krd::CurrentHostFolder());
}

template <typename Char> FileDialogRequest RequestOf(const OpenFileNameOf<Char>& block, bool open) {
    FileDialogRequest request;
    request.owner = block.hwndOwner;
    request.open = open;
    request.flags = block.Flags;
    request.multiSelect = open && (block.Flags & OFN_ALLOWMULTISELECT) != 0;
    request.title = block.lpstrTitle != nullptr && *block.lpstrTitle != 0
                        ? Utf8Of(block.lpstrTitle)
                        : std::string(open ? "\xC3\x96"
                                             "ffnen"
                                           : "Speichern unter");
    request.fileName = block.lpstrFile != nullptr ? Utf8Of(block.lpstrFile) : std::string();
    // A proposed name with a folder starts there; else the initial folder, else the current.
    if (const std::string_view folder = FolderOf(request.fileName); !folder.empty()) {
        request.folder = folder;
        request.fileName = NameOf(request.fileName);
    } else if (block.lpstrInitialDir != nullptr && *block.lpstrInitialDir != 0) {
        request.folder = Utf8Of(block.lpstrInitialDir);
    } else {
        request.folder = CurrentFolder();
    }
    request.filters = FiltersOf(block.lpstrFilter);
    request.filter = block.nFilterIndex > 0 && block.nFilterIndex <= request.filters.size()
                         ? int(block.nFilterIndex) - 1
                         : 0;
    request.defaultExtension = Utf8Of(block.lpstrDefExt);
    return request;
}

bool Exists(const std::string& utf8Path, bool folder) {
    std::u16string wide;
    krd::utf16::FromUtf8(utf8Path, wide, false);
    const DWORD attributes = GetFileAttributesW(reinterpret_cast<LPCWSTR>(wide.c_str()));
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return false;
    return folder == ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
}

bool IsFullPath(std::string_view path) {
    return path.size() >= 3 && path[1] == ':' && (path[2] == '\\' || path[2] == '/');
}

bool HasExtension(std::string_view path) {
    return NameOf(path).find('.') != std::string_view::npos;
}

/// A box over the dialog, captioned with its title.
int Ask(const FileDialogRequest& request, const std::string& utf8Text, UINT type) {
    const CString text = krd::AnsiFromUtf8(utf8Text);
    const CString caption = krd::AnsiFromUtf8(request.title);
    return MessageBoxA(request.owner, text.GetString(), caption.GetString(), type);
}

/// Why an answer cannot be taken as it is; the person is told and asked again.
enum class Verdict { Taken, AskAgain, Broken };

Verdict CheckChoice(FileDialogRequest& request, std::string& path) {
    if (!IsFullPath(path))
        return Verdict::Broken;
    if (!request.open && !request.defaultExtension.empty() && !HasExtension(path))
        path += "." + request.defaultExtension;
    const DWORD flags = request.flags;
    const bool exists = Exists(path, false);
    if ((flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) &&
        !Exists(std::string(FolderOf(path)), true)) {
        Ask(request,
            path + "\nDer Pfad existiert nicht.\n\xC3\x9C"
                   "berpr\xC3\xBC"
                   "fen Sie den Pfad.",
            MB_OK | MB_ICONWARNING);
        return Verdict::AskAgain;
    }
    if (request.open && (flags & OFN_FILEMUSTEXIST) && !exists) {
        Ask(request,
            path + "\nDatei nicht gefunden.\n\xC3\x9C"
                   "berpr\xC3\xBC"
                   "fen Sie den Dateinamen.",
            MB_OK | MB_ICONWARNING);
        return Verdict::AskAgain;
    }
    if (request.open && (flags & OFN_CREATEPROMPT) && !exists &&
        Ask(request, path + "\nDiese Datei ist nicht vorhanden.\nSoll sie erstellt werden?",
            MB_YESNO | MB_ICONQUESTION) != IDYES)
        return Verdict::AskAgain;
    if (!request.open && (flags & OFN_OVERWRITEPROMPT) && exists &&
        Ask(request, path + " ist bereits vorhanden.\nSoll die Datei ersetzt werden?",
            MB_YESNO | MB_ICONWARNING) != IDYES)
        return Verdict::AskAgain;
    return Verdict::Taken;
}

/// Asks until the answer is one the block's flags allow. The chosen paths, or nothing when the
/// person cancelled; an answer that cannot be (several files in several folders, or where one
/// was asked for) sets the dialog error.
std::optional<std::vector<std::string>> AskPresenter(FileDialogRequest& request) {
    const auto presenter = krd::GetPresenter();
    const krd::DisabledOwner modal(request.owner);
    for (int round = 0; round < kMostQuestions; ++round) {
        request.chosen.clear();
        if (presenter->ShowFileDialog(request) != IDOK || request.chosen.empty())
            return std::nullopt;
        std::vector<std::string> chosen = request.chosen;
        if (chosen.size() > 1 && !request.multiSelect) {
            krd::SetCommonDialogError(FNERR_INVALIDFILENAME);
            return std::nullopt;
        }
        Verdict verdict = Verdict::Taken;
        for (std::string& path : chosen) {
            verdict = CheckChoice(request, path);
            if (verdict != Verdict::Taken)
                break;
            if (FolderOf(path) != FolderOf(chosen.front()))
                verdict = Verdict::Broken;
        }
        if (verdict == Verdict::Taken)
            return chosen;
        if (verdict == Verdict::Broken) {
            krd::SetCommonDialogError(FNERR_INVALIDFILENAME);
            return std::nullopt;
        }
    }
    krd::SetCommonDialogError(CDERR_DIALOGFAILURE);
    return std::nullopt;
}

/// The answer as the block holds it: one full path, or (several files) the folder and every
/// name, each ended by a NUL and the list by another.
template <typename Char>
std::basic_string<Char> FileListOf(const std::vector<std::string>& chosen, bool list) {
    std::basic_string<Char> encoded;
    if (chosen.size() == 1) {
        Encode(chosen.front(), encoded);
        encoded.push_back(0);
        if (list)
            encoded.push_back(0);
        return encoded;
    }
    Encode(FolderOf(chosen.front()), encoded);
    encoded.push_back(0);
    for (const std::string& path : chosen) {
        std::basic_string<Char> name;
        Encode(NameOf(path), name);
        encoded += name;
        encoded.push_back(0);
    }
    encoded.push_back(0);
    return encoded;
}

template <typename Char>
void NoteOffsets(OpenFileNameOf<Char>& block, const std::basic_string<Char>& path, size_t count) {
    if (count > 1) {
        block.nFileOffset = WORD(LengthOf(path.c_str()) + 1);
        block.nFileExtension = 0;
        return;
    }
    const size_t length = LengthOf(path.c_str());
    size_t name = length;
    while (name > 0 && path[name - 1] != '\\' && path[name - 1] != '/')
        --name;
    block.nFileOffset = WORD(name);
    size_t dot = length;
    while (dot > name && path[dot - 1] != '.')
        --dot;
    // No extension: the offset of the terminating NUL; a name ending in a dot: zero.
    block.nFileExtension = dot == name ? WORD(length) : dot == length ? 0 : WORD(dot);
}

template <typename Char>
void NoteExtensionDifference(OpenFileNameOf<Char>& block, const std::string& path) {
    const std::string wanted = Utf8Of(block.lpstrDefExt);
    const std::string_view name = NameOf(path);
    const size_t dot = name.rfind('.');
    const std::string_view extension =
        dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
    if (!wanted.empty() && !krd::SameNameIgnoringCase(extension, wanted))
        block.Flags |= OFN_EXTENSIONDIFFERENT;
    else
        block.Flags &= ~DWORD(OFN_EXTENSIONDIFFERENT);
}

template <typename Char>
bool WriteAnswer(OpenFileNameOf<Char>& block, const FileDialogRequest& request,
                 const std::vector<std::string>& chosen) {
    const std::basic_string<Char> list = FileListOf<Char>(chosen, request.multiSelect);
    if (list.size() > block.nMaxFile) {
        // The size needed, in the first unit (8-bit blocks: the first two bytes).
        const auto needed = WORD(std::min<size_t>(list.size(), 0xFFFF));
        if (block.nMaxFile * sizeof(Char) >= sizeof(WORD))
            std::memcpy(block.lpstrFile, &needed, sizeof needed);
        krd::SetCommonDialogError(FNERR_BUFFERTOOSMALL);
        return false;
    }
    std::copy(list.begin(), list.end(), block.lpstrFile);
    NoteOffsets(block, list, chosen.size());
    if (block.lpstrFileTitle != nullptr && block.nMaxFileTitle > 0 && chosen.size() == 1) {
        std::basic_string<Char> title;
        Encode(NameOf(chosen.front()), title);
        const size_t length = std::min<size_t>(title.size(), block.nMaxFileTitle - 1);
        std::copy_n(title.begin(), length, block.lpstrFileTitle);
        block.lpstrFileTitle[length] = 0;
    }
    block.nFilterIndex = DWORD(request.filter + 1);
    NoteExtensionDifference(block, chosen.front());
    return true;
}

void EnterFolderOf(const std::string& path) {
    std::u16string folder;
    krd::utf16::FromUtf8(FolderOf(path), folder, false);
    SetCurrentDirectoryW(reinterpret_cast<LPCWSTR>(folder.c_str()));
}

template <typename Char>
BOOL RunFileDialog(OpenFileNameOf<Char>* block, bool open,
                   std::vector<krd::FileDialogCheckButton>* checkButtons = nullptr) {
    krd::SetCommonDialogError(0);
    if (block == nullptr || block->lStructSize != sizeof(*block)) {
        krd::SetCommonDialogError(CDERR_STRUCTSIZE);
        return FALSE;
    }
    if (block->lpstrFile == nullptr || block->nMaxFile == 0) {
        krd::SetCommonDialogError(CDERR_INITIALIZATION);
        return FALSE;
    }
    FileDialogRequest request = RequestOf(*block, open);
    if (checkButtons != nullptr)
        request.checkButtons = *checkButtons;
    const std::optional<std::vector<std::string>> chosen = AskPresenter(request);
    // The ticks are the person's whether the dialog ends with OK or not.
    if (checkButtons != nullptr)
        *checkButtons = request.checkButtons;
    if (!chosen || !WriteAnswer(*block, request, *chosen))
        return FALSE;
    // The dialog leaves the process in the folder it ended in, unless told not to.
    if (!(block->Flags & OFN_NOCHANGEDIR))
        EnterFolderOf(chosen->front());
    return TRUE;
}

} // namespace

namespace krd {

BOOL RunFileDialogA(OPENFILENAMEA& block, bool open,
                    std::vector<FileDialogCheckButton>& checkButtons) {
    return RunFileDialog(&block, open, &checkButtons);
}

} // namespace krd

BOOL GetOpenFileNameA(LPOPENFILENAMEA openFileName) {
    return RunFileDialog(openFileName, true);
}

BOOL GetOpenFileNameW(LPOPENFILENAMEW openFileName) {
    return RunFileDialog(openFileName, true);
}

BOOL GetSaveFileNameA(LPOPENFILENAMEA openFileName) {
    return RunFileDialog(openFileName, false);
}

BOOL GetSaveFileNameW(LPOPENFILENAMEW openFileName) {
    return RunFileDialog(openFileName, false);
}
