// main.cpp: an outside program that uses the installed library through krd/krd.h only.
#include <krd/krd.h>

#include <cstdio>
#include <cstring>

namespace {

int failures = 0;

// Reports and counts instead of stopping, so all later checks still run.
void Check(bool ok, const char* what) {
    if (!ok) {
        std::printf("FEHLER: %s\n", what);
        ++failures;
    }
}

// Files, paths and folders: the port layer's file functions and the path helpers.
void CheckFilesAndPaths() {
    const CString temp = GetTempFileNameA("krd");
    Check(!temp.IsEmpty(), "GetTempFileNameA");
    // The temp file's folder, where the real file and its backup are also placed.
    const CString folder = GetDriveAndDir(temp);
    const CString real = folder + "plan.dat";
    {
        // The inner block closes the file before the move, so its text is written and the handle
        // released first.
        CStdioFile file(temp, CFile::modeCreate | CFile::modeWrite);
        file.WriteString("Zeile\n");
    }
    CString error;
    // Moves the temp file onto plan.dat and keeps the old one as plan.bak in the same folder.
    Check(MoveTempFileToRealFileUsingFileHandle(real, temp, folder + "plan.bak", error, true),
          "MoveTempFileToRealFileUsingFileHandle");
    WIN32_FIND_DATAA found{};
    // The pattern is in upper case, so finding plan.dat expects the name match to ignore case.
    HANDLE search = FindFirstFileA(folder + "PLAN.*", &found);
    Check(search != INVALID_HANDLE_VALUE, "FindFirstFileA");
    FindClose(search);
    // Opened with share mode 0, so while it is held any second open must fail, even one that asks
    // only to share reading.
    HANDLE held = CreateFileA(real, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    Check(CreateFileA(real, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr) ==
              INVALID_HANDLE_VALUE,
          "CreateFileA share mode");
    // Closed before reading, or the reader's open would be refused as well.
    CloseHandle(held);
    CStdioFile reader(real, CFile::modeRead);
    CString line;
    // Expects text mode to strip the trailing newline that was written.
    Check(reader.ReadString(line) && line == "Zeile", "CStdioFile text mode");
    Check(VerzeichnisExistiert(folder) != 0, "VerzeichnisExistiert");
    Check(GetWindowsDrive() == "C:\\", "GetWindowsDrive");
    Check(GetGlobalDriveInformationArray().GetSize() > 0, "GetGlobalDriveInformationArray");
    CRestoreCWD guard("C:\\");
    char current[MAX_PATH];
    // Expects the length 3 of "C:\" while the guard is alive, since the returned count leaves out
    // the terminating NUL.
    Check(GetCurrentDirectoryA(MAX_PATH, current) == 3, "CRestoreCWD");
}

// The plugins of the installed library (XML and zip), found beside it.
void CheckPlugins() {
    IXMLDOMDocumentPtr document;
    Check(CreateXMLDOMDocument(&document) == S_OK && document != nullptr, "CreateXMLDOMDocument");
    // A fresh temp name's folder is used only as a place for the archive.
    const CString archive = GetDriveAndDir(GetTempFileNameA("krd")) + "plan.zip";
    try {
        CZipArchive zip;
        // Creates an empty archive and closes it, so the file must already carry a valid zip
        // header.
        zip.Open(archive, CZipArchive::zipCreate);
        zip.Close();
        Check(CZipArchive::IsZipArchive(archive), "CZipArchive");
    } catch (CZipException* error) {
        Check(false, error->GetErrorDescription().GetString());
        error->Delete();
    }
}

} // namespace

int main() {
    CString text;
    // Placeholders pick arguments by position: %2% takes the second format/value pair, "plan.dat",
    // and %1% takes "Ordner".
    TextFormat(text, "Datei %2% in %1% nicht gefunden", 2, "%s", "Ordner", "%s", "plan.dat");
    Check(text == "Datei plan.dat in Ordner nicht gefunden", "TextFormat");
    // 1025 / 1024 = 1.0009..., shown with two decimals as 1.00, so this expects kilobytes of 1024
    // bytes.
    Check(GetFileSizeText(1025) == "1.00 kB", "GetFileSizeText");
    Check(stristr("Dachfl\xE4"
                  "che",
                  "FL\xC4"
                  "CHE",
                  true) != nullptr,
          "stristr");
    // Eight hex digits set all 32 bits, which as a signed int is -1.
    Check(HexStringToInt("FFFFFFFF", nullptr) == -1, "HexStringToInt");
    CString joined("eins");
    // The separator comes before the new text only because joined is not empty.
    AppendTextIfNotEmpty(joined, "zwei", ", ");
    Check(joined == "eins, zwei", "AppendTextIfNotEmpty");
    CString umlaut("Gru\xA8n");
    Check(ReplaceTrema_ASCII_Inplace(umlaut) && umlaut == "Gr\xFCn", "ReplaceTrema_ASCII_Inplace");
    // Converting to UTF-8 and back must give the same bytes.
    Check(GetFromUTF8String(GetAsUTF8String("\xC4nderung")) == "\xC4nderung", "UTF-8");

    int calls = 0;
    COnNotify_FunctionArray exitActions;
    exitActions.AddAction([&] { ++calls; }, &calls);
    // First increment: calls is 1.
    exitActions.Execute();
    COnPreTranslateMessage_FunctionArray preTranslate;
    // The lambda does not touch calls; it only returns 1 for this message number, which Execute
    // must pass on as TRUE.
    preTranslate.AddAction([](MSG* message) { return message->message == 0x100 ? 1 : 0; }, &calls);
    MSG message{};
    message.message = 0x100;
    Check(preTranslate.Execute(&message) == TRUE, "COnPreTranslateMessage_FunctionArray");
    // Second increment through the global array, so calls must be exactly 2 afterwards.
    GetInitInstance_FunctionArray().AddAction([&] { ++calls; }, &exitActions);
    GetInitInstance_FunctionArray().Execute();
    Check(calls == 2, "COnNotify_FunctionArray and GetInitInstance_FunctionArray");

    CheckFilesAndPaths();
    CheckPlugins();

#ifdef KRD_OUTSIDE_LANGUAGE_MODULE
    // Built with the package's CMake functions: the program's own strings and its language
    // module.
    char loaded[32] = "";
    // Reads string 1 from the program's own module.
    LoadStringA(GetModuleHandleA(nullptr), 1, loaded, sizeof loaded);
    Check(CString(loaded) == "Au\xDF"
                             "en",
          "krd_add_resources");
    // Loaded as a data file, so only its resources are read and none of its code runs.
    const HINSTANCE english =
        LoadLibraryExA(KRD_OUTSIDE_LANGUAGE_MODULE, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    // Expects LoadStringA to return 7, the length of "Outside".
    Check(english != nullptr && LoadStringA(english, 1, loaded, sizeof loaded) == 7 &&
              CString(loaded) == "Outside",
          "krd_add_language_module");
    FreeLibrary(english);
#endif
    std::printf(failures == 0 ? "outside program: OK\n" : "outside program: %d failures\n",
                failures);
    return failures == 0 ? 0 : 1;
}
