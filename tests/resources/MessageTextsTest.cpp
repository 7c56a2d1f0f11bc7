// MessageTextsTest.cpp: the library's message texts, their message boxes, and their language.
#include "support/TestEnvironment.h"

#include <krd/platform/base.h>
#include <krd/platform/ui/MessageBox.h>
#include <krd/platform/ui/Presenter.h>
#include <krd/resources/MessageTexts.h>
#include <krd/resources/Sprachen.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

// Records each message box request in call order instead of showing it, so a test can check the
// text and icon of every box a message function raises.
class RecordingPresenter : public krd::Presenter {
public:
    // Answers IDOK to every box, which is the value the tests below expect DoFehlermeldung_Datei
    // and DoInformation_Datei to pass back to their callers.
    int ShowMessageBox(const krd::MessageBoxRequest& request) override {
        boxes.push_back(request);
        return IDOK;
    }
    std::vector<krd::MessageBoxRequest> boxes;
};

TEST(MessageTexts, GermanTexts) {
    EXPECT_EQ(GetDialogTitleTesteLeseSchreibrechte(), "Warte auf Lese-/Schreibrechte");
    EXPECT_EQ(GetDialogCancelButtonText(), "Abbrechen");
    EXPECT_EQ(GetGlobalFortschrittDialogMitThreadVortextWartezeit_WarteSeit(), "warte seit");
    EXPECT_EQ(GetGlobalFortschrittDialogMitThreadVortextWartezeit_AufAbbruch(), "auf Abbruch");
    EXPECT_EQ(GetTextFehlercode(), "Fehlercode");
    EXPECT_EQ(GetTextLetzteInternetAntwort(), "Letzte Internet-Antwort");
    // The bounds arrive as ready-made strings and are put into the sentence as given, minimum
    // first in the German text.
    EXPECT_EQ(GetFehlermeldungPassendenWertEingeben_ZwischenMinUndMax("1", "10"),
              "Bitte geben Sie einen Wert zwischen 1 und 10 ein.");
    EXPECT_EQ(GetFehlermeldungBitteWertWaehlen(), "Bitte w\xE4hlen Sie einen Wert.");
}

// Each file message takes the path as a value. Most put it on a line of its own between the two
// halves of the sentence; the temporary-file message puts it after a newline at the end.
TEST(MessageTexts, FileMessagesPutThePathOnTheSecondLine) {
    const struct {
        CKRDFehlermeldungText& message;
        const char* text;
    } cases[] = {
        {GetFehlermeldungText_DateiOeffnenSchreiben(),
         "Die Datei\nC:\\a.dat\nkann nicht zum Schreiben ge\xF6"
         "ffnet werden."},
        {GetFehlermeldungText_DateiOeffnenLesen(),
         "Die Datei\nC:\\a.dat\nkann nicht zum Lesen ge\xF6"
         "ffnet werden."},
        {GetFehlermeldungText_DateiOeffnenFalschesFormat(),
         "Die Datei\nC:\\a.dat\nliegt im falschen Format vor und kann nicht ge\xF6"
         "ffnet werden."},
        {GetFehlermeldungText_DateiOeffnenTempDateiError(),
         "Keine Lese- und Schreibrechte f\xFCr tempor\xE4re Datei!\nC:\\a.dat"},
        {GetFehlermeldungText_DateiOeffnenReadOnly(),
         "Die Datei\nC:\\a.dat\nkann nur zum Lesen ge\xF6"
         "ffnet werden."},
        {GetFehlermeldungText_DateiOeffnenAllgemein(), "Die Datei\nC:\\a.dat\nkann nicht ge\xF6"
                                                       "ffnet werden!"},
        {GetFehlermeldungText_DateiOeffnenLesenSchreiben(),
         "Die Datei\nC:\\a.dat\nkann nicht zum Lesen und Schreiben ge\xF6"
         "ffnet werden."},
    };
    // Every case formats the same path, so any difference in the results comes only from the
    // message's own text.
    for (const auto& c : cases)
        EXPECT_EQ(c.message.GetFehlermeldungText_Datei("C:\\a.dat"), c.text);
    // The accessor hands back the same object on every call, not a fresh copy.
    EXPECT_EQ(&GetFehlermeldungText_DateiOeffnenLesen(), &GetFehlermeldungText_DateiOeffnenLesen());
    // The path contains a percent sign; it must come out unchanged, which it would not if it were
    // fed to a formatter as a format string.
    EXPECT_EQ(GetFehlermeldungText_DateiOeffnenLesen().GetFehlermeldungText_Datei("100%.dat"),
              "Die Datei\n100%.dat\nkann nicht zum Lesen ge\xF6"
              "ffnet werden.")
        << "the path is a value, not a format";
}

// The presenter is reset before the first ASSERT, so a failing count cannot leave the recording
// presenter installed for later tests.
TEST(MessageTexts, MessageBoxesShowTheTextWithTheirIcon) {
    const auto presenter = std::make_shared<RecordingPresenter>();
    krd::SetPresenter(presenter);
    EXPECT_EQ(GetFehlermeldungText_DateiOeffnenLesen().DoFehlermeldung_Datei("x.dat"), IDOK);
    EXPECT_EQ(GetFehlermeldungText_DateiOeffnenLesen().DoInformation_Datei("x.dat"), IDOK);
    DoFehlermeldungPassendenWertEingeben_ZwischenMinUndMax("1", "10");
    DoFehlermeldungBitteWertWaehlen();
    krd::SetPresenter(nullptr);
    // Four boxes, one per call, in the order of the calls; the file error and the file information
    // share a text and differ only in their icon.
    ASSERT_EQ(presenter->boxes.size(), 4u);
    // MB_ICONMASK keeps only the icon bits of the type, so other flags in the type do not affect
    // the comparison.
    EXPECT_EQ(presenter->boxes[0].type & MB_ICONMASK, MB_ICONERROR);
    EXPECT_EQ(presenter->boxes[0].text, "Die Datei\nx.dat\nkann nicht zum Lesen ge\xF6"
                                        "ffnet werden.");
    EXPECT_EQ(presenter->boxes[1].type & MB_ICONMASK, MB_ICONINFORMATION);
    EXPECT_EQ(presenter->boxes[2].text, "Bitte geben Sie einen Wert zwischen 1 und 10 ein.");
    EXPECT_EQ(presenter->boxes[2].type & MB_ICONMASK, MB_ICONERROR);
    EXPECT_EQ(presenter->boxes[3].text, "Bitte w\xE4hlen Sie einen Wert.");
}

TEST(MessageTexts, TextsFollowALanguageChangeAtOnce) {
    // A language folder of the library's English module, in a folder of the test's own.
    const std::string folder = krd::test::MakeTempFolder("sprachen");
    // The English module goes into an "english" folder below the test's own folder, the layout
    // NeueSprache is pointed at below.
    std::filesystem::create_directories(folder + "/english");
    std::filesystem::copy(KRD_LANGUAGE_PROGRAM_DIR "/System/Lang/english/libkrd.so",
                          folder + "/english/libkrd.so");
    // BasisPfad takes the Windows form: a "Z:" prefix, the folder with a trailing slash, then
    // every slash turned into a backslash, so "/t/sprachen" becomes "Z:\t\sprachen\".
    BasisPfad = ("Z:" + folder + "/").c_str();
    BasisPfad.Replace('/', '\\');

    // The texts read right after the switch are already English, with no reload step between.
    NeueSprache(BasisPfad + "english\\", "english");
    EXPECT_EQ(GetDialogCancelButtonText(), "Cancel");
    // The translation names the maximum before the minimum, so the arguments must be placed by
    // their number in the text, not by their order in the call.
    EXPECT_EQ(GetFehlermeldungPassendenWertEingeben_ZwischenMinUndMax("1", "10"),
              "Enter a value not above 10 and not below 1.")
        << "the translation puts the maximum first";
    // Switching back with the base path itself restores the German texts.
    NeueSprache(BasisPfad, "German");
    EXPECT_EQ(GetDialogCancelButtonText(), "Abbrechen");
}

} // namespace
