// The interactive check of a chosen file's name: which of its names reach it.
#include <krd/settings/TextUtilities.h>

#include <gtest/gtest.h>

#include "support/ScriptedPresenter.h"
#include "support/TestEnvironment.h"

#include <krd/platform/ui/FileDialog.h>
#include <krd/platform/ui/MessageBox.h>

#include <string>

namespace {

// Each name case gets a file of its own in a fresh folder, so the dialog's answer always names a
// file that exists.
TEST(TesteDateinameAufUnicodeSonderzeichen, SaysWhichNamesReachTheChosenFile) {
    const std::string folder = krd::test::MakeTempFolder("names");
    const std::string windowsFolder = krd::test::WindowsFormOf(folder);
    krd::test::WriteFileBytes(folder + "/Dachfl\xC3\xA4"
                                       "che.dach",
                              "x"); // Dachfläche
    krd::test::WriteFileBytes(folder + "/\xC5\x81\xC3\xB3"
                                       "d\xC5\xBA.dach",
                              "x"); // Łódź
    struct Case {
        const char* what;
        // An empty name stands for a dialog the user cancelled.
        std::string name; // UTF-8, empty: cancelled
        const char* message;
    };
    const Case cases[] = {
        {"umlauts are in Windows-1252",
         "Dachfl\xC3\xA4"
         "che.dach",
         "Die gew\xE4hlte Datei ist OK und wird mit ihrem UNICODE-Dateinamen und "
         "ANSI-Dateinamen gefunden."},
        {"Polish letters are not",
         "\xC5\x81\xC3\xB3"
         "d\xC5\xBA.dach",
         "Die gew\xE4hlte Datei enth\xE4lt im Dateinamen UNICODE-Zeichen die nicht mit "
         "ANSI-Zeichen kompatibel sind.\nDiese Datei ist erst nach Umbenennung in KR "
         "verwendbar.\nTipp: verwenden Sie keinerlei Sonderzeichen, nicht einmal Umlaute.\n"
         "Typische Probleme sind z.B. deutsche Umlaute wie ein \xFC dass teilw. als \"\xFC\" zu "
         "sehen ist, manchmal aber als die zwei Zeichen \"u\xA8\"."},
        {"cancelled", "", nullptr},
    };
    for (const Case& c : cases) {
        // A fresh presenter per case keeps each case's recorded dialogs and boxes apart.
        krd::test::ScopedPresenter presenter;
        // A queued Windows path answers the file dialog; with nothing queued the dialog reports a
        // cancel.
        if (!c.name.empty())
            presenter->QueueChosenFiles({windowsFolder + "\\" + c.name});
        TesteDateinameAufUnicodeSonderzeichen();
        const auto asked = presenter->FileDialogs();
        ASSERT_EQ(asked.size(), 1u) << c.what;
        // The dialog only accepts an existing path and an existing file.
        EXPECT_EQ(asked[0].flags, DWORD(OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) << c.what;
        const auto boxes = presenter->Boxes();
        // A cancel shows no box. Either name, even the one that cannot be used, gives exactly one
        // box with the information icon.
        ASSERT_EQ(boxes.size(), c.message != nullptr ? 1u : 0u) << c.what;
        if (c.message == nullptr)
            continue;
        EXPECT_EQ(boxes[0].text, c.message) << c.what;
        EXPECT_EQ(boxes[0].type & MB_ICONMASK, UINT(MB_ICONINFORMATION)) << c.what;
    }
}

} // namespace
