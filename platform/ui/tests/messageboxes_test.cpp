// Message boxes through the seam: scripted answers, failures for unexpected boxes, unattended runs.
#include "platform/ui/MessageBoxes.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "platform/ui/Application.h"
#include "platform/ui/GTestResponder.h"
#include "platform/ui/tests/UiFixture.h"

using namespace ui;

namespace {

using MessageBoxTest = UiTest;

// Checks message boxes as they pass through the responder. Scripted answers are returned and their
// text, caption, type and buttons compared with the box. A box with no script fails the test but
// still answers with its default. MessageDlg derives the caption, button order and default from
// the type and button set. Windows-style MB_ flags are mapped to the same description. In an
// unattended run, or with no display and no responder, the box is written to standard error and
// answered with its default.
TEST_F(MessageBoxTest, ScriptedBoxIsAnsweredAndChecked) {
    TGTestResponder responder;
    responder.ExpectBox(mrNo)
        .WithText("Schedules have been modified. Do you wish to save changes before exiting?")
        .WithCaption("Confirm")
        .WithType(mtConfirmation)
        .WithButtons({mrYes, mrNo, mrCancel});
    responder.ExpectBox(mrOk).WithText("Finished accrual calculations.\r\nNo warnings were reported.");

    // mtConfirmation gives the caption Confirm, which the first script expects.
    EXPECT_EQ(mrNo, MessageDlg("Schedules have been modified. Do you wish to save changes before exiting?",
                               mtConfirmation, mbYesNoCancel, 0));
    Application().SetTitle("Horalis Accruals");
    // ShowMessage takes the application title, set just before, as its caption. The second record
    // shows it.
    ShowMessage("Finished accrual calculations.\r\nNo warnings were reported.");

    ASSERT_EQ(2u, responder.Boxes().size());
    EXPECT_EQ("Horalis Accruals", responder.Boxes()[1].Box.Caption);
    // PendingBoxes counts scripted answers not yet used, so zero means both scripts were consumed.
    EXPECT_EQ(0u, responder.PendingBoxes());
}

TEST_F(MessageBoxTest, UnexpectedBoxFailsTheTestWithItsText) {
    // With no script, the responder reports a non-fatal failure that contains the box text.
    EXPECT_NONFATAL_FAILURE(
        {
            TGTestResponder responder;
            // Unanswered, the box takes its default button and the program goes on.
            EXPECT_EQ(mrOk, MessageDlg("You have not selected a paycode to add.", mtError, {mbOK}, 0));
        },
        "You have not selected a paycode to add.");
}

TEST_F(MessageBoxTest, MismatchingBoxFailsAndStillTakesTheScriptedAnswer) {
    std::vector<std::string> failures;
    // TScriptedResponder passes mismatch messages to the given function instead of failing the
    // test, so the messages can be checked here.
    TScriptedResponder responder([&](const std::string& m) { failures.push_back(m); });
    responder.ExpectBox(mrYes).WithText("Delete?").WithButtons({mrYes, mrNo});
    // Text and buttons both differ, yet the scripted mrYes is returned, and a single failure
    // message lists each difference.
    EXPECT_EQ(mrYes, MessageDlg("Remove?", mtConfirmation, {mbOK, mbCancel}, 0));
    ASSERT_EQ(1u, failures.size());
    EXPECT_NE(std::string::npos, failures[0].find("text \"Remove?\" instead of \"Delete?\""));
    EXPECT_NE(std::string::npos, failures[0].find("buttons mrOk,mrCancel instead of mrYes,mrNo"));
}

TEST_F(MessageBoxTest, MessageDlgCaptionsButtonsAndDefaults) {
    struct Case {
        TMsgDlgType type;
        TMsgDlgButtons buttons;
        std::string caption;
        std::vector<TModalResult> shown;
        TModalResult defaultButton;
        TModalResult cancelButton;
    };
    // mtCustom takes this title as its caption, and every other type takes a fixed word. Buttons
    // appear in a fixed order whatever order the set lists them in.
    Application().SetTitle("HorSchedule");
    const std::vector<Case> cases = {
        {mtWarning, {mbOK}, "Warning", {mrOk}, mrOk, mrOk},
        {mtError, {mbCancel, mbOK}, "Error", {mrOk, mrCancel}, mrOk, mrCancel},
        {mtInformation, {mbYes, mbNo}, "Information", {mrYes, mrNo}, mrYes, mrNo},
        {mtConfirmation, mbYesNoCancel, "Confirm", {mrYes, mrNo, mrCancel}, mrYes, mrCancel},
        {mtCustom, mbAbortRetryIgnore, "HorSchedule", {mrAbort, mrRetry, mrIgnore}, mrRetry, mrOk},
        {mtConfirmation, {mbYes, mbAll, mbNo}, "Confirm", {mrYes, mrNo, mrAll}, mrYes, mrNo},
    };
    TGTestResponder responder;
    for (const Case& c : cases) {
        // Answering mrNone makes only the recorded description of each box matter.
        responder.ExpectBox(mrNone);
        MessageDlg("text", c.type, c.buttons, 0);
        const TBoxInfo& box = responder.Boxes().back().Box;
        EXPECT_EQ(c.caption, box.Caption);
        EXPECT_EQ(c.shown, box.Buttons) << c.caption;
        EXPECT_EQ(c.defaultButton, box.DefaultButton) << c.caption;
        EXPECT_EQ(c.cancelButton, box.CancelButton) << c.caption;
    }
    // An explicit default button.
    responder.ExpectBox(mrNone);
    // A fifth argument overrides the default button that the type and buttons would give.
    MessageDlg("text", mtConfirmation, {mbYes, mbNo}, 0, mbNo);
    EXPECT_EQ(mrNo, responder.Boxes().back().Box.DefaultButton);
}

TEST_F(MessageBoxTest, WindowsMessageBoxFlags) {
    struct Case {
        unsigned flags;
        std::vector<TModalResult> buttons;
        TMsgDlgType type;
        TModalResult defaultButton;
    };
    const std::vector<Case> cases = {
        {MB_OK, {IDOK}, mtCustom, IDOK},
        {MB_OK | MB_ICONSTOP, {IDOK}, mtError, IDOK},
        {MB_OKCANCEL | MB_ICONQUESTION, {IDOK, IDCANCEL}, mtConfirmation, IDOK},
        {MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2, {IDYES, IDNO}, mtWarning, IDNO},
        {MB_YESNOCANCEL | MB_ICONINFORMATION | MB_DEFBUTTON3, {IDYES, IDNO, IDCANCEL}, mtInformation, IDCANCEL},
        {MB_ABORTRETRYIGNORE, {IDABORT, IDRETRY, IDIGNORE}, mtCustom, IDABORT},
        {MB_RETRYCANCEL | MB_DEFBUTTON4, {IDRETRY, IDCANCEL}, mtCustom, IDRETRY},
    };
    for (const Case& c : cases) {
        // The icon flag picks the type, and no icon gives mtCustom. MB_DEFBUTTON2 or 3 picks that
        // button, while MB_DEFBUTTON4 with only two buttons falls back to the first.
        const TBoxInfo box = MessageBoxInfo("text", "Caption", c.flags);
        EXPECT_EQ(c.buttons, box.Buttons) << c.flags;
        EXPECT_EQ(c.type, box.Type) << c.flags;
        EXPECT_EQ(c.defaultButton, box.DefaultButton) << c.flags;
        EXPECT_EQ("Caption", box.Caption);
    }
    TGTestResponder responder;
    responder.ExpectBox(IDNO).WithCaption("Delete Profile").WithButtons({IDYES, IDNO});
    // Application().MessageBox answers in ID values through the same responder that MessageDlg
    // uses.
    EXPECT_EQ(IDNO, Application().MessageBox("Sure?", "Delete Profile", MB_YESNO));
}

TEST_F(MessageBoxTest, UnattendedBoxGoesToStandardErrorWithItsDefault) {
    Application().SetUnattended(true);
    TGTestResponder responder;  // present, yet never asked: an unattended run answers by itself
    testing::internal::CaptureStderr();
    // Unattended, the box goes to standard error as caption, colon and text, with \r\n turned into
    // \n. It returns the default button, IDNO from MB_DEFBUTTON2.
    const TModalResult answer =
        Application().MessageBox("There was an unexpected error saving the policy. \r\nThe policy can not be added.",
                                 "Error", MB_YESNO | MB_DEFBUTTON2);
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_EQ(IDNO, answer);
    EXPECT_EQ("Error: There was an unexpected error saving the policy. \nThe policy can not be added.\n", written);
    ASSERT_EQ(1u, responder.Boxes().size());
    // The responder still records the box, marked as unattended.
    EXPECT_TRUE(responder.Boxes()[0].Unattended);
}

TEST_F(MessageBoxTest, WithoutDisplayAndResponderBoxGoesToStandardError) {
    Application().SetTitle("HorSchedule");
    testing::internal::CaptureStderr();
    // The caption written is the type's word, Warning, not the application title, and the default
    // mrOk is returned.
    const TModalResult answer =
        MessageDlg("Access Denied.\nYou must execute this program\nunder the Horalis Menu.", mtWarning, {mbOK}, 0);
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_EQ(mrOk, answer);
    EXPECT_EQ("Warning: Access Denied.\nYou must execute this program\nunder the Horalis Menu.\n", written);
}

}  // namespace
