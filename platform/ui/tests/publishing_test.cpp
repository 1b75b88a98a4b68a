// Window publishing in one process: forms and the application in the window directory, title changes,
// messages posted to a form, closing and bringing to the front through messages.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <functional>

#include "platform/ui/Application.h"
#include "platform/ui/GTestResponder.h"
#include "platform/ui/tests/SampleForms.h"
#include "platform/ui/tests/UiFixture.h"
#include "platform/win/Help.h"
#include "platform/win/TopLevelWindows.h"

using namespace ui;

namespace {

using PublishingTest = UiTest;

// Serves events until done() holds or a generous bound passes; messages arrive through the event loop.
bool ServeUntil(const std::function<bool()>& done) {
    const QDeadlineTimer deadline(20000);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

TEST_F(PublishingTest, ShownFormIsPublishedWithItsTitleAndClassWhileShown) {
    sample::TfrmSample form;
    EXPECT_EQ(0u, form.Handle());
    form.Show();
    const win::HWND hwnd = form.Handle();
    ASSERT_NE(0u, hwnd);
    EXPECT_EQ(hwnd, win::FindWindow("TfrmSample", "Sample"));
    form.SetCaption("Sample ( READ ONLY )");
    EXPECT_EQ("Sample ( READ ONLY )", win::GetWindowText(hwnd));
    EXPECT_EQ("TfrmSample", win::GetClassName(hwnd));
    form.Hide();
    EXPECT_FALSE(win::IsWindow(hwnd));
    EXPECT_EQ(0u, win::FindWindow("TfrmSample", nullptr));
}

TEST_F(PublishingTest, PostedMessagesReachTheFormAndCloseIt) {
    sample::TfrmSample form;
    std::vector<win::UINT> received;
    form.OnMessage = [&](win::UINT message, win::WPARAM, win::LPARAM) { received.push_back(message); };
    bool closed = false;
    form.OnClose = [&](TCloseAction&) { closed = true; };
    form.Show();
    const win::HWND hwnd = form.Handle();
    ASSERT_TRUE(win::PostMessage(hwnd, win::WM_USER + 50, 0, 0));
    EXPECT_TRUE(received.empty());  // delivered by the event loop, never from inside PostMessage
    ASSERT_TRUE(ServeUntil([&] { return !received.empty(); }));
    EXPECT_EQ(win::WM_USER + 50, received[0]);

    ASSERT_TRUE(win::PostMessage(hwnd, win::WM_CLOSE, 0, 0));
    ASSERT_TRUE(ServeUntil([&] { return closed; }));
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(win::IsWindow(hwnd));
}

TEST_F(PublishingTest, ApplicationEntryFollowsTheTitleAndBringsTheMainFormToTheFront) {
    sample::TfrmSample* main = nullptr;
    Application().CreateForm(main);
    EXPECT_EQ(0u, Application().Handle());
    Application().SetTitle("Horalis Accruals");
    const win::HWND hwnd = Application().Handle();
    ASSERT_NE(0u, hwnd);
    EXPECT_EQ(hwnd, win::FindWindow("TApplication", "Horalis Accruals"));
    Application().SetTitle("HorSchedule");
    EXPECT_EQ(0u, win::FindWindow("TApplication", "Horalis Accruals"));
    EXPECT_EQ(hwnd, win::FindWindow("TApplication", "HorSchedule"));

    EXPECT_FALSE(main->isVisible());
    ASSERT_TRUE(win::SetForegroundWindow(hwnd));
    ASSERT_TRUE(ServeUntil([&] { return main->isVisible(); }));
}

// A second start of a program asks the first one's window to the front while the user works in a modal window
// of the first: that window comes forward, and a main form that its creation has not shown yet stays hidden.
TEST_F(PublishingTest, BringingToTheFrontDuringAModalRunBringsTheModalWindow) {
    struct Case {
        const char* name;
        bool mainShown;
        bool throughApplication;  // the application's entry, else the main form's own
    };
    const Case cases[] = {{"main form not shown yet", false, true},
                          {"main form shown, its entry", true, false},
                          {"main form shown, the application's entry", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Application().Reset();
        sample::TfrmSample* main = nullptr;
        Application().CreateForm(main);
        Application().SetTitle("HorSchedule");
        if (c.mainShown) main->Show();
        const win::HWND target = c.throughApplication ? Application().Handle() : main->Handle();
        ASSERT_NE(0u, target);

        TGTestResponder responder;
        // Messages of this process are served in the order posted: the probe's comes after the request.
        bool served = false;
        const win::HWND probe = win::PublishWindow("TProbe", "Probe", [&](const win::Message&) { served = true; });
        responder.AnswerModalAs<sample::TdlgName>("TdlgName", [&](sample::TdlgName& dlg) {
            EXPECT_TRUE(win::SetForegroundWindow(target));
            EXPECT_TRUE(win::PostMessage(probe, win::WM_USER, 0, 0));
            EXPECT_TRUE(ServeUntil([&] { return served; }));
            EXPECT_EQ(QApplication::activeWindow(), &dlg);
            EXPECT_EQ(c.mainShown, main->isVisible());
            return mrCancel;
        });
        auto dialog = Create<sample::TdlgName>(main);
        EXPECT_EQ(mrCancel, dialog->ShowModal());
        win::WithdrawWindow(probe);
    }
}

TEST_F(PublishingTest, HelpRequestsGoToTheHelpRecorder) {
    win::ClearHelpRequests();
    Application().HelpFile = "VM1000.HLP";
    EXPECT_TRUE(Application().HelpContext(593));
    EXPECT_TRUE(Application().HelpCommand(win::HELP_PARTIALKEY, std::string()));
    Application().HelpFile = "horgloss.hlp";
    EXPECT_TRUE(Application().HelpCommand(win::HELP_CONTENTS, 0));
    const std::vector<win::HelpRequest> expected = {{"VM1000.HLP", win::HELP_CONTEXT, 593, ""},
                                                    {"VM1000.HLP", win::HELP_PARTIALKEY, 0, ""},
                                                    {"horgloss.hlp", win::HELP_CONTENTS, 0, ""}};
    EXPECT_EQ(expected, win::HelpRequests());
}

}  // namespace
