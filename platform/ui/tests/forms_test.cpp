// Forms through the modal seam: per-class answers, modal results, activation around boxes and modal
// runs, exceptions handed to the application's handler, the message loop and its end.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "platform/rtl/Clock.h"
#include "platform/ui/Application.h"
#include "platform/ui/DialogButtons.h"
#include "platform/ui/GuestCopy.h"
#include "platform/ui/Printer.h"
#include "platform/ui/seams/ErrorMessages.h"
#include "platform/ui/seams/PrinterNames.h"
#include "platform/ui/GTestResponder.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/tests/SampleForms.h"
#include "platform/ui/tests/UiFixture.h"

using namespace ui;
using sample::TdlgName;
using sample::TfrmSample;

namespace {

using FormTest = UiTest;

// Drives forms through a responder that stands in for the user at modal runs and message boxes,
// and checks what each run returns, which events and activations it fires, where exceptions go,
// and how the message loop ends. A responder answers a form class by name, either with a fixed
// result or with a function that works the form's controls and returns the result. Modals()
// records each answered run. With no display and no responder, a modal run cancels at once and
// leaves a note on standard error. Application() is the shared object whose handlers, active form
// and main form the tests set and read.
TEST_F(FormTest, ModalFormIsAnsweredPerClassByWorkingItsControls) {
    TGTestResponder responder;
    int runs = 0;
    responder.AnswerModalAs<TdlgName>("TdlgName", [&](TdlgName& dlg) {
        ++runs;
        EXPECT_TRUE(dlg.isVisible());
        dlg.edtName->clear();
        dlg.btnOK->click();  // empty name: the handler keeps the dialog open
        // The first click with an empty name leaves ModalResult at mrNone, so the run would still
        // be open, and the test checks that before it enters a valid name.
        EXPECT_EQ(mrNone, dlg.ModalResult());
        dlg.edtName->setText("SMITH");
        dlg.btnOK->click();
        // The function's return value becomes what ShowModal returns: mrOk here, after the second
        // click.
        return dlg.ModalResult();
    });
    auto dlg = Create<TdlgName>();
    EXPECT_EQ(mrOk, dlg->ShowModal());
    EXPECT_EQ("SMITH", dlg->edtName->text().toStdString());
    EXPECT_FALSE(dlg->isVisible());
    // A full modal life of this first run: one create, one show, one activate and one close.
    EXPECT_EQ((std::vector<std::string>{"create", "show", "activate", "close"}), dlg->events);

    // A second showing of the same class is answered by the same function.
    EXPECT_EQ(mrOk, dlg->ShowModal());
    EXPECT_EQ(2, runs);
    // Modals() keeps one record per answered run, in order. Its Caption is the dialog's title.
    ASSERT_EQ(2u, responder.Modals().size());
    EXPECT_EQ("Employee Name", responder.Modals()[0].Caption);
}

TEST_F(FormTest, ModalResultSetInAHandlerClosesTheForm) {
    TGTestResponder responder;
    responder.AnswerModalAs<TfrmSample>("TfrmSample", [](TfrmSample& form) {
        form.btnGo->click();
        return mrNone;  // the form's own result stands
    });
    auto form = Create<TfrmSample>();
    // Clicking btnGo calls go, which sets mrYes and ends the run. Since the answer returned
    // mrNone, ShowModal returns the form's own mrYes.
    form->go = [&] { form->SetModalResult(mrYes); };
    EXPECT_EQ(mrYes, form->ShowModal());
}

// An answered run still goes through the close query. If OnCloseQuery keeps canClose false, the
// responder reports a non-fatal failure that names the class.
TEST_F(FormTest, CloseQueryRefusingAnAnsweredRunFailsTheTest) {
    auto dlg = Create<TdlgName>();
    dlg->OnCloseQuery = [](bool& canClose) { canClose = false; };
    EXPECT_NONFATAL_FAILURE(
        {
            TGTestResponder responder;
            responder.AnswerModal("TdlgName", mrCancel);
            dlg->ShowModal();
        },
        "TdlgName refused to close");
}

// A responder with no answer for TdlgName fails the test with the class and caption, and the run
// returns mrCancel.
TEST_F(FormTest, UnansweredModalRunFailsTheTestAndCancels) {
    auto dlg = Create<TdlgName>();
    EXPECT_NONFATAL_FAILURE(
        {
            TGTestResponder responder;
            EXPECT_EQ(mrCancel, dlg->ShowModal());
        },
        "unexpected modal TdlgName [Employee Name]");
}

// With neither a display nor a responder, the form is never shown. The run writes a note to
// standard error and returns mrCancel.
TEST_F(FormTest, WithoutDisplayOrResponderModalRunCancelsAtOnce) {
    auto dlg = Create<TdlgName>();
    testing::internal::CaptureStderr();
    EXPECT_EQ(mrCancel, dlg->ShowModal());
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStderr().find("TdlgName not shown"));
}

// A form whose work runs in its first activation and that closes itself needs nobody to answer it: not the
// responder, and without a display nothing is reported as unanswered.
TEST_F(FormTest, AFormThatClosesItselfWhileShownNeedsNoAnswer) {
    auto dlg = Create<TdlgName>();
    // Setting the result in OnActivate closes the form during its first activation, before any
    // answer would be asked for.
    dlg->OnActivate = [&] { dlg->SetModalResult(mrOk); };
    {
        TGTestResponder responder;
        EXPECT_EQ(mrOk, dlg->ShowModal());
        // No answer was used, so the responder recorded no run.
        EXPECT_TRUE(responder.Modals().empty());
    }
    // The second run has no responder, and nothing reaches standard error because the form closed
    // itself.
    testing::internal::CaptureStderr();
    EXPECT_EQ(mrOk, dlg->ShowModal());
    EXPECT_EQ("", testing::internal::GetCapturedStderr());
    EXPECT_FALSE(dlg->isVisible());
}

TEST_F(FormTest, FormActivationRunsAgainAfterABoxButTheApplicationsDoesNot) {
    int appActivations = 0;
    Application().OnActivate = [&] { ++appActivations; };
    TfrmSample* main = nullptr;
    // CreateForm writes the new form into main through its reference argument.
    Application().CreateForm(main);
    main->ShowAsMainForm();
    EXPECT_EQ(1, appActivations);
    EXPECT_EQ(1, main->activations);
    EXPECT_EQ(main, Application().ActiveForm());

    TGTestResponder responder;
    // Scripts the answer for the next message box, the one ShowMessage raises below.
    responder.ExpectBox(mrOk);
    responder.AnswerModal("TdlgName", [&](QObject& dlg) {
        // While the dialog runs, main is not active and the dialog is the active form.
        EXPECT_FALSE(main->IsActive());
        EXPECT_EQ(&dlg, Application().ActiveForm());
        return mrOk;
    });
    ShowMessage("Finished accrual calculations.");
    // The box took the activation from main (one deactivation) and then gave it back (a second
    // activation).
    EXPECT_EQ(2, main->activations);
    EXPECT_EQ(1, main->deactivations);

    auto dlg = Create<TdlgName>(main);
    dlg->ShowModal();
    // When the modal run ends, activation returns to the owner main for a third time, and the
    // application's own count stays at 1.
    EXPECT_EQ(3, main->activations);
    EXPECT_EQ(main, Application().ActiveForm());
    EXPECT_EQ(1, appActivations);

    // The application's activation fires on a switch from another program, once per change.
    Application().Deactivate();
    Application().Activate();
    // A second Activate with no Deactivate between fires nothing, so the count goes 1 + 1 = 2 and
    // not 3.
    Application().Activate();
    EXPECT_EQ(2, appActivations);
    EXPECT_EQ(3, main->activations);
}

TEST_F(FormTest, ExceptionInAButtonHandlerReachesHandleExceptionAndTheLoopGoesOn) {
    std::vector<std::string> handled;
    // Each message that reaches the application's exception handler is recorded here instead of
    // being shown in a box.
    Application().OnException = [&](const std::exception& e) { handled.push_back(e.what()); };
    TfrmSample form;
    // The first throw is an rtl::Exception and the second a plain std::runtime_error. Both reach
    // the handler as std::exception.
    form.go = [] { throw rtl::Exception("Btrieve Status 4 - Key value not found"); };
    bool loopWentOn = false;
    QEventLoop loop;
    // The expected order of handled messages relies on zero-delay timers running in the order they
    // were started, so both clicks come before the quit.
    QTimer::singleShot(0, &form, [&] { form.btnGo->click(); });
    QTimer::singleShot(0, &form, [&] {
        form.go = [] { throw std::runtime_error("plain"); };
        form.btnGo->click();
    });
    QTimer::singleShot(0, &loop, [&] {
        loopWentOn = true;
        loop.quit();
    });
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);  // bound only; the loop ends long before
    loop.exec();
    // The quit timer ran after both throwing clicks, which shows the loop kept serving events.
    EXPECT_TRUE(loopWentOn);
    EXPECT_EQ((std::vector<std::string>{"Btrieve Status 4 - Key value not found", "plain"}), handled);
}

// With no OnException set, a handler's exception is shown as an error box captioned with the
// application title. A text without a final full stop gets one added.
TEST_F(FormTest, UnhandledExceptionShowsAnErrorBoxUnderTheTitle) {
    Application().SetTitle("HorSchedule");
    TGTestResponder responder;
    responder.ExpectBox(mrOk)
        .WithText("Btrieve Status 4 - Key value not found.")
        .WithCaption("HorSchedule")
        .WithType(mtError);
    // The second message already ends with a full stop and gets no second one.
    responder.ExpectBox(mrOk).WithText("Calculations cancelled.");
    TfrmSample form;
    form.go = [] { throw rtl::Exception("Btrieve Status 4 - Key value not found"); };
    form.btnGo->click();
    form.go = [] { throw rtl::Exception("Calculations cancelled."); };
    form.btnGo->click();
}

TEST_F(FormTest, ExceptionsWhileCreatingOrBeforeTheModalLoopReachTheCaller) {
    struct TdlgFailsCreate : TdlgName {
        void FormCreate() override { throw rtl::Exception("create failed"); }
    };
    // Exceptions from creation, and from OnShow or OnActivate before the modal loop, are not
    // handed to a handler. They reach the caller of Create, CreateForm or ShowModal.
    EXPECT_THROW(Create<TdlgFailsCreate>(), rtl::Exception);
    TdlgFailsCreate* reference = nullptr;
    EXPECT_THROW(Application().CreateForm(reference), rtl::Exception);
    // After a failed CreateForm the reference stays null and no main form is set.
    EXPECT_EQ(nullptr, reference);
    EXPECT_EQ(nullptr, Application().MainForm());

    TGTestResponder responder;
    responder.AnswerModal("TdlgName", mrOk);
    auto dlg = Create<TdlgName>();
    dlg->OnShow = [] { throw rtl::Exception("show failed"); };
    EXPECT_THROW(dlg->ShowModal(), rtl::Exception);
    // A throw from OnShow leaves the dialog hidden.
    EXPECT_FALSE(dlg->isVisible());
    dlg->OnShow = nullptr;
    dlg->OnActivate = [] { throw rtl::Exception("activate failed"); };
    EXPECT_THROW(dlg->ShowModal(), rtl::Exception);
    // A throw from OnActivate leaves no active form.
    EXPECT_EQ(nullptr, Application().ActiveForm());
    // Neither run reached the point where the scripted answer is used, so no run was recorded.
    EXPECT_TRUE(responder.Modals().empty());
}

// Run shows the main form, fires the application's activation and then the form's, and serves
// events until Terminate. It then destroys the forms in reverse order of creation and clears
// MainForm.
TEST_F(FormTest, RunShowsTheMainFormAndEndsWhenTerminatedReleasingForms) {
    std::vector<std::string> order;
    TfrmSample* main = nullptr;
    TdlgName* other = nullptr;
    Application().CreateForm(main);
    Application().CreateForm(other);
    // The first form created becomes the main form.
    EXPECT_EQ(main, Application().MainForm());
    main->OnShow = [&] { order.push_back("main show"); };
    Application().OnActivate = [&] { order.push_back("application activate"); };
    // An unattended run does its work on the first activation and ends the application.
    main->OnActivate = [&] {
        order.push_back("main activate");
        Application().Terminate();
    };
    main->OnDestroy = [&] { order.push_back("main destroy"); };
    other->OnDestroy = [&] { order.push_back("other destroy"); };
    Application().Run();
    EXPECT_EQ((std::vector<std::string>{"main show", "application activate", "main activate", "other destroy",
                                        "main destroy"}),
              order);
    EXPECT_EQ(nullptr, Application().MainForm());
}

TEST_F(FormTest, ClosingTheMainFormEndsTheMessageLoop) {
    TfrmSample* main = nullptr;
    Application().CreateForm(main);
    bool closed = false;
    main->OnClose = [&](TCloseAction&) { closed = true; };
    // Closing the main form runs OnClose and ends Run. The Terminate after 5 s below only bounds a
    // hang.
    QTimer::singleShot(0, main, [&] { main->close(); });  // the window's close box
    // Used as the timer's context: when it is destroyed at the end of the test, Qt drops the
    // pending Terminate.
    QObject bound;
    QTimer::singleShot(5000, &bound, [] { Application().Terminate(); });  // bound only
    Application().Run();
    EXPECT_TRUE(closed);
}

TEST_F(FormTest, ModelessWindowTakesTheActivationAndGivesItBackWhenItCloses) {
    TfrmSample main;
    // A modeless Show takes the activation from main at once. Close hides progress and hands the
    // activation back, so main counts a second activation.
    main.Show();
    TdlgName progress;
    progress.Show();
    EXPECT_EQ(&progress, Application().ActiveForm());
    EXPECT_EQ(1, main.deactivations);
    progress.Close();
    EXPECT_FALSE(progress.isVisible());
    EXPECT_EQ(&main, Application().ActiveForm());
    EXPECT_EQ(2, main.activations);
}

TEST_F(FormTest, IdleRunsWhenTheQueueEmptiesAlsoInANestedLoop) {
    Application().Initialize();
    int idles = 0;
    int idlesInNestedLoop = 0;
    QEventLoop outer;
    QEventLoop* nested = nullptr;
    // OnIdle runs whenever a loop's queue empties, the nested loop included. Four calls are
    // expected in all, one of them in the nested loop, where quitting inner returns to the outer
    // loop until the fourth call quits it.
    Application().OnIdle = [&](bool& done) {
        ++idles;
        if (nested) {
            ++idlesInNestedLoop;
            nested->quit();
        } else if (idles == 4) {
            outer.quit();
        }
        done = false;  // called again before the loop waits, until the outer loop ends
    };
    QTimer::singleShot(0, &outer, [&] {
        // A modal run serves events in a loop of its own; the queue emptying there counts too.
        QEventLoop inner;
        nested = &inner;
        inner.exec();
        nested = nullptr;
    });
    QTimer::singleShot(20000, &outer, &QEventLoop::quit);  // bound only
    outer.exec();
    // Cleared before the captured locals go out of scope, so no later loop calls into this
    // finished frame.
    Application().OnIdle = nullptr;
    EXPECT_EQ(4, idles);
    EXPECT_EQ(1, idlesInNestedLoop);
}

TEST_F(FormTest, RunTimeWaitsServeTheWindows) {
    Application().Initialize();
    bool served = false;
    QObject context;
    QTimer::singleShot(0, &context, [&] { served = true; });
    // rtl::Delay serves pending events while it waits, so even a zero delay runs the zero-delay
    // timer.
    rtl::Delay(0);
    EXPECT_TRUE(served);
}

TEST_F(FormTest, CommandLineHasTheClassLibrarysMeaning) {
    Application().SetCommandLine({"/opt/horalis/VM8800", "P", "RECALC", "FROMDATE=01/01/2026"});
    // ParamCount counts the entries after the program path, so four entries give 3.
    EXPECT_EQ(3, ParamCount());
    EXPECT_EQ("/opt/horalis/VM8800", ParamStr(0));
    EXPECT_EQ("P", ParamStr(1));
    EXPECT_EQ("FROMDATE=01/01/2026", ParamStr(3));
    // An index past the last argument gives an empty string.
    EXPECT_EQ("", ParamStr(4));
    EXPECT_EQ("/opt/horalis/VM8800", Application().ExeName());
}

// The closing pair: made on the form after what the form made before (so it follows in the tab order),
// right-aligned in its row, the second button answering Escape; what a click sets is what the row's description asks.
TEST_F(FormTest, DialogButtonsCloseTheFormAsTheirSpecSays) {
    // Each case holds a button spec, the ModalResult a click on the first button should leave, and
    // the one Escape should leave.
    struct Case {
        TDialogButtonsSpec spec;
        TModalResult okClick, escape;
    } cases[] = {
        {{.okName = "btnOK", .cancelName = "btnCancel", .okResult = mrOk}, mrOk, mrCancel},
        {{.okCaption = "&Save", .cancelCaption = "&Cancel", .okDefault = false}, mrNone, mrCancel},
        {{.cancelResult = mrNone}, mrNone, mrNone},
    };
    // Case two sets no okResult, so an OK click leaves mrNone. Case three sets cancelResult to
    // mrNone, so Escape still clicks cancel but leaves mrNone.
    for (const Case& c : cases) {
        TForm form;
        // The edit is made before the buttons, so the focus-chain checks can show that the buttons
        // follow it.
        auto* edit = new QLineEdit(&form);
        const TDialogButtons buttons = CreateDialogButtons(form, c.spec);
        EXPECT_EQ(buttons.ok->parentWidget(), &form);
        EXPECT_EQ(buttons.ok->text(), c.spec.okCaption);
        EXPECT_EQ(buttons.cancel->text(), c.spec.cancelCaption);
        // A null name in the spec leaves the object name empty.
        EXPECT_EQ(buttons.ok->objectName(), c.spec.okName ? c.spec.okName : "");
        EXPECT_EQ(buttons.cancel->objectName(), c.spec.cancelName ? c.spec.cancelName : "");
        EXPECT_EQ(buttons.ok->isDefault(), c.spec.okDefault);
        EXPECT_FALSE(buttons.cancel->isDefault());
        EXPECT_EQ(edit->nextInFocusChain(), buttons.ok);
        EXPECT_EQ(buttons.ok->nextInFocusChain(), buttons.cancel);
        QHBoxLayout* row = buttons.Row();
        // A leading spacer, then ok, then cancel: this right-aligns the pair.
        ASSERT_EQ(row->count(), 3);
        EXPECT_NE(row->itemAt(0)->spacerItem(), nullptr);
        EXPECT_EQ(row->itemAt(1)->widget(), buttons.ok);
        EXPECT_EQ(row->itemAt(2)->widget(), buttons.cancel);
        auto* layout = new QVBoxLayout(&form);
        layout->addWidget(edit);
        layout->addLayout(row);
        form.show();  // Escape clicks a visible cancel button only

        buttons.ok->click();
        EXPECT_EQ(form.ModalResult(), c.okClick) << c.spec.okCaption.toStdString();
        // Reset, so the Escape check sees only what the cancel click sets.
        form.SetModalResult(mrNone);
        int cancelClicks = 0;
        // Counting clicks shows that Escape really clicks cancel, even in case three, where the
        // result does not change.
        QObject::connect(buttons.cancel, &QPushButton::clicked, [&] { ++cancelClicks; });
        QTest::keyClick(&form, Qt::Key_Escape);
        EXPECT_EQ(cancelClicks, 1);
        EXPECT_EQ(form.ModalResult(), c.escape);
    }
}

// Code without widgets reaches the class library through its seams; the application object connects them
// when it is made (whatever was installed before), so every program has them from its start.
TEST_F(FormTest, TheApplicationObjectConnectsTheSeamsOfCodeWithoutWidgets) {
    // Both seams are cleared and the application object released, so the next Application() call
    // makes a new object that has to connect them itself.
    SetErrorMessageSink({});
    SetPrinterNamesSource(nullptr);
    ReleaseApplication();
    Application().SetUnattended(false);
    Printer().SetPrinters({"Front desk", "Payroll"});
    // InstalledPrinters reads through the printer-names seam, which now yields the list set on
    // Printer().
    EXPECT_EQ(InstalledPrinters(), (std::vector<std::string>{"Front desk", "Payroll"}));
    // RunsUnattended follows the application's unattended flag through its seam.
    EXPECT_FALSE(RunsUnattended());
    Application().SetUnattended(true);
    EXPECT_TRUE(RunsUnattended());
    Application().SetUnattended(false);
    TGTestResponder responder;
    responder.ExpectBox(mrOk).WithText("Error: Invalid filter string");
    // ShowErrorMessage, called without any widget, comes out as a message box that the responder
    // answers.
    ShowErrorMessage("Error: Invalid filter string");
}

}  // namespace
