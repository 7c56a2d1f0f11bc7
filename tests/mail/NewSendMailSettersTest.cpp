// NewSendMailSettersTest.cpp: what the mail dialog's setters put into the request, the mail-to
// helper's say over the address field, and the send-mail command's state.
#include <krd/mail/CMailToHelperBase.h>
#include <krd/mail/CNewSendMail.h>

#include <gtest/gtest.h>

namespace {

/// A program's helper that asks the person (counted) and chooses names only.
class NamesOnlyHelper : public CMailToHelperBase {
public:
    void DoDialog() override {
        ++asked;
        m_nAdressWahl = 1;
    }
    int asked = 0;
};

NamesOnlyHelper gHelper;
CMailToHelperBase& GetNamesOnlyHelper() {
    return gHelper;
}

class HelperScope {
public:
    HelperScope() : m_previous(pGetMailToHelperBase) { pGetMailToHelperBase = GetNamesOnlyHelper; }
    ~HelperScope() { pGetMailToHelperBase = m_previous; }

private:
    PGetMailToHelperBase m_previous;
};

TEST(NewSendMailSetters, RecipientsLoseTheirSmtpPrefixAndTheHelperChoosesTheAddressField) {
    {
        CNewSendMail dialog;
        CStringArray recipients;
        recipients.Add("smtp:anna@example.org");
        recipients.Add("SmTp:bert@example.org");
        recipients.Add("carl-smtp:@example.org");
        dialog.SetRecipients(recipients);
        const auto& to = dialog.GetSendMailItem().m_Main.m_To;
        ASSERT_EQ(to.m_Recipient.m_Values.GetSize(), 3);
        EXPECT_STREQ(to.m_Recipient.m_Values[0], "anna@example.org");
        EXPECT_STREQ(to.m_Recipient.m_Values[1], "bert@example.org");
        EXPECT_STREQ(to.m_Recipient.m_Values[2], "carl-smtp:@example.org");
        EXPECT_TRUE(to.m_AdresseInNamensfeld.m_Value);
    }
    HelperScope scope;
    for (const int askFirst : {1, 0}) {
        SCOPED_TRACE(askFirst);
        gHelper = NamesOnlyHelper();
        gHelper.m_bZuerstFragen = askFirst;
        CNewSendMail dialog;
        dialog.SetRecipient("anna@example.org");
        EXPECT_EQ(gHelper.asked, askFirst);
        // Without asking, the helper's choice stays what it was (0: address in the name field).
        EXPECT_EQ(dialog.GetSendMailItem().m_Main.m_To.m_AdresseInNamensfeld.m_Value,
                  askFirst == 0);
    }
}

TEST(NewSendMailSetters, SalutationReplacesTheStandardOneInTextOrHtml) {
    CNewSendMail dialog;
    dialog.SetEMailText("Sehr geehrte Damen und Herren,\nanbei. Sehr geehrte Damen und Herren,",
                        "Hallo Anna,", false);
    dialog.SetEMailText("<p>Sehr geehrte Damen und Herren,</p>", true);
    const auto& main = dialog.GetSendMailItem().m_Main;
    EXPECT_STREQ(main.m_Text.m_Value, "Hallo Anna,\nanbei. Hallo Anna,");
    EXPECT_STREQ(main.m_HtmlBody.m_Value, "<p>Sehr geehrte Damen und Herren,</p>");
}

/// Records what the update handler did to the command.
class RecordingCmdUI : public CCmdUI {
public:
    void Enable(BOOL on) override { enabled = on; }
    int enabled = -1;
};

TEST(NewSendMailSetters, SendMailCommandIsOffWithoutAMailProgramBesideTheProgram) {
    // The test program has no SendMail32 or SendMail64 beside it.
    EXPECT_EQ(IsSendMailAvail(), 0);
    RecordingCmdUI ui;
    EXPECT_EQ(OnUpdateFileSendMail(&ui), 0);
    EXPECT_EQ(ui.enabled, FALSE);
    OnUpdateFileSendMail(&ui, TRUE);
    EXPECT_EQ(ui.enabled, FALSE);
}

} // namespace
