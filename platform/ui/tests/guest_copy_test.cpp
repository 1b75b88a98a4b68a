// A guest copy of the layer (linked into a shared library): it publishes nothing, hooks nothing on the
// event loop, and runs its modal forms in real loops whatever the display, also with a responder present.
#include <gtest/gtest.h>

#include <QTimer>

#include "platform/rtl/Clock.h"
#include "platform/ui/GTestResponder.h"
#include "platform/ui/GuestCopy.h"
#include "platform/ui/tests/SampleForms.h"
#include "platform/ui/tests/UiFixture.h"
#include "platform/win/TopLevelWindows.h"

namespace {

class GuestCopyTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ui::SetGuestCopy(true);
    }
    void TearDown() override {
        ui::SetGuestCopy(false);
        UiTest::TearDown();
    }
};

TEST_F(GuestCopyTest, PublishesNothingAndLeavesTheEventLoopAlone) {
    ui::Application().SetTitle("Guest");
    sample::TfrmSample form;
    form.Show();
    EXPECT_EQ(form.Handle(), 0u);
    EXPECT_EQ(win::FindWindow(nullptr, nullptr), 0u);
    // A fresh application object's Initialize installs no process-messages hook of the run-time layer.
    ui::ReleaseApplication();
    rtl::SetProcessMessagesHook({});
    ui::Application().Initialize();
    EXPECT_FALSE(rtl::SetProcessMessagesHook({}));
}

TEST_F(GuestCopyTest, ModalRunsAreRealLoopsAndTheApplicationCanBeReleased) {
    ui::TGTestResponder responder;  // a responder of the host would answer; the guest's loop ignores it
    sample::TfrmSample form;
    form.go = [&form] { form.SetModalResult(ui::mrOk); };
    QTimer::singleShot(0, &form, [&form] { form.btnGo->click(); });
    EXPECT_EQ(form.ShowModal(), ui::mrOk);
    EXPECT_TRUE(responder.Modals().empty());

    ui::Application().SetTitle("Guest");
    ui::ReleaseApplication();
    EXPECT_EQ(ui::Application().Title(), "");
}

}  // namespace
