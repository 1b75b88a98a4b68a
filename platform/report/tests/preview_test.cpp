// The engine's output to its preview window: the order of its events and the job statuses, a
// top-level window and one in a form's panel, closing it every way, page navigation and zoom.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <cmath>

#include "platform/report/ECrpeError.h"
#include "platform/report/PreviewWindow.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/TCrpe.h"
#include "platform/report/tests/PreviewFixture.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/Screenshot.h"
#include "platform/ui/controls/ToolBar.h"
#include "platform/win/TopLevelWindows.h"

namespace report {
namespace {

using testing::kLandscapePages;
using testing::kPortraitPages;
using testing::PreviewTest;
using testing::WriteDefinition;

// An engine that records its events.
struct RecordingEngine {
    // The handlers capture this, so a RecordingEngine must stay where it was built; the tests keep
    // it on the stack or behind a unique_ptr. Parameter 0 is set to "7", the report id the
    // fixture's definitions select by, and WindowEvents is on so each handler appends its name.
    explicit RecordingEngine(const char* definition, QWidget* owner = nullptr) : crpe(owner) {
        crpe.SetReportName(WriteDefinition("PREVIEW.rpt", definition));
        crpe.ParamFields()[0].SetValue("7");
        crpe.WindowEvents = true;
        crpe.OnExecuteBegin = [this] { events.push_back("begin"); };
        crpe.OnExecuteEnd = [this] { events.push_back("end"); };
        crpe.OnWindowActivate = [this] { events.push_back("activated"); };
        crpe.OnWindowClose = [this] { events.push_back("closed"); };
    }
    // Built with the owner passed in; a preview owned by a modal form stays usable while that form
    // runs, as the modal test checks.
    TCrpe crpe;
    // Event names in the order the engine fired them; tests compare the whole vector, so an extra
    // or missing event fails.
    std::vector<std::string> events;
};

// A closed window may only be marked for deferred deletion; the posted DeferredDelete events are
// sent explicitly so that QPointers to it become null and it leaves the window directory before
// the checks run.
void DeleteClosedWindows() {
    ui::Application().ProcessMessages();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A form like the report program's report window: a panel that takes the whole client area.
class TfrmHost : public ui::TForm {
public:
    // Zero layout margins make PanelReport cover the whole client area; the parented test relies
    // on this when it expects the pane to be 720 by 400 after the host is resized to that.
    TfrmHost() {
        SetClassName("TfrmHost");
        SetCaption("Host");
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        PanelReport = new QWidget(this);
        layout->addWidget(PanelReport);
        resize(640, 480);
    }
    QWidget* PanelReport;
};

// Execute returns only after the window is shown, so the events can be checked right after it.
TEST_F(PreviewTest, TopLevelWindowEventsInOrderAndActivatedAgain) {
    RecordingEngine engine(kPortraitPages);
    engine.crpe.WindowState = TCrpeWindowState::wsMaximized;
    TCrpeJobStatus statusAtActivation = TCrpeJobStatus::jsNotStarted;
    // This replaces the recording handler, so it pushes "activated" itself and also notes the
    // status at that moment.
    engine.crpe.OnWindowActivate = [&] {
        engine.events.push_back("activated");
        statusAtActivation = engine.crpe.JobStatus();
    };
    engine.crpe.Execute();
    EXPECT_EQ(engine.events, (std::vector<std::string>{"begin", "end", "activated"}));
    EXPECT_EQ(engine.crpe.JobStatus(), TCrpeJobStatus::jsCompleted);
    // Activated before the status says completed: a caller waiting for it finds the window shown.
    EXPECT_EQ(statusAtActivation, TCrpeJobStatus::jsNotStarted);

    auto* window = qobject_cast<ui::TForm*>(engine.crpe.Window());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);
    // The caption is the report title from the definition.
    EXPECT_EQ(window->Caption(), "Daily hours");
    // Published in the window directory under the report title like every form.
    EXPECT_NE(win::FindWindow(nullptr, "Daily hours"), 0u);

    TCrpePreview& preview = *engine.crpe.Preview();
    // The fixture's report has three pages; the preview opens on the first with "Page width" as
    // its zoom.
    EXPECT_EQ(preview.lblPage->text(), "Page 1 of 3");
    EXPECT_EQ(preview.cbZoom->currentText(), "Page width");
    ui::SaveScreenshot(*window, "report_preview_maximized");

    // Another window takes the activation; coming back activates the preview again.
    auto other = ui::Create<ui::TForm>();
    other->SetCaption("Other");
    // Showing another form fires no event; only reactivating the preview does, which the next
    // check counts.
    other->Show();
    EXPECT_EQ(engine.events.size(), 3u);
    window->Show();
    EXPECT_EQ(engine.events, (std::vector<std::string>{"begin", "end", "activated", "activated"}));
}

// With WindowEvents off, no handler runs, yet the preview window is still created.
TEST_F(PreviewTest, EventsAreSilentWithWindowEventsOff) {
    RecordingEngine engine(kPortraitPages);
    engine.crpe.WindowEvents = false;
    engine.crpe.Execute();
    EXPECT_TRUE(engine.events.empty());
    EXPECT_NE(engine.crpe.Window(), nullptr);
}

TEST_F(PreviewTest, JobStatusesCompletedFailedAndCancelled) {
    // The replaced length of 10 is the length of "rttdly.btr"; the table becomes one that does not
    // exist.
    const std::string missingTable =
        std::string(kPortraitPages).replace(std::string(kPortraitPages).find("rttdly.btr"), 10, "rttgone.btr");
    struct Case {
        const char* name;
        std::string definition;
        bool cancelAtBegin;
        TCrpeJobStatus status;
        bool raises;
    };
    const Case cases[] = {
        {"completed", kPortraitPages, false, TCrpeJobStatus::jsCompleted, false},
        {"failed", missingTable, false, TCrpeJobStatus::jsFailed, true},
        {"cancelled", kPortraitPages, true, TCrpeJobStatus::jsCancelled, false},
    };
    // In all three cases "begin" and "end" fire, even for a failed job that raises; "activated"
    // follows only for a completed job, the only one that gets a window.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingEngine engine(c.definition.c_str());
        if (c.cancelAtBegin)
            engine.crpe.OnExecuteBegin = [&] {
                engine.events.push_back("begin");
                engine.crpe.Cancel();
            };
        if (c.raises) {
            try {
                engine.crpe.Execute();
                ADD_FAILURE() << "no error";
            } catch (const ECrpeError& error) {
                // The failure comes as an ECrpeError numbered ceTable whose message names the
                // missing table.
                EXPECT_EQ(error.Number(), TCrpeErrorNumber::ceTable);
                EXPECT_NE(std::string(error.what()).find("rttgone.btr"), std::string::npos) << error.what();
            }
        } else {
            engine.crpe.Execute();
        }
        EXPECT_EQ(engine.crpe.JobStatus(), c.status);
        const bool shown = c.status == TCrpeJobStatus::jsCompleted;
        EXPECT_EQ(engine.crpe.Window() != nullptr, shown);
        std::vector<std::string> expected{"begin", "end"};
        if (shown) expected.push_back("activated");
        EXPECT_EQ(engine.events, expected);
    }
}

TEST_F(PreviewTest, ParentedWindowFillsThePanelFollowsItAndIsActivatedWithItsForm) {
    auto host = ui::Create<TfrmHost>();
    host->Show();
    RecordingEngine engine(kPortraitPages, host.get());
    // The preview goes into the panel as a child widget instead of its own window.
    engine.crpe.WindowParent = host->PanelReport;
    engine.crpe.WindowStyle = {false, false, false, false};
    engine.crpe.Execute();
    EXPECT_EQ(engine.events, (std::vector<std::string>{"begin", "end", "activated"}));
    QWidget* pane = engine.crpe.Window();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->parentWidget(), host->PanelReport);
    EXPECT_FALSE(pane->isWindow());
    // The pane covers the panel exactly and, as the next lines show, follows it when the host is
    // resized.
    EXPECT_EQ(pane->geometry(), host->PanelReport->rect());
    ui::SaveScreenshot(*host, "report_preview_in_panel");

    host->resize(720, 400);
    EXPECT_EQ(pane->geometry(), host->PanelReport->rect());
    EXPECT_EQ(pane->size(), QSize(720, 400));
    // What the report window does on its resize: the preview sized to the panel's client area.
    engine.crpe.SetWindowBounds(0, 0, 300, 200);
    EXPECT_EQ(pane->size(), QSize(300, 200));

    auto other = ui::Create<ui::TForm>();
    other->Show();
    // Reactivating the host form counts as activating the preview inside it.
    host->Show();
    EXPECT_EQ(engine.events, (std::vector<std::string>{"begin", "end", "activated", "activated"}));

    // Its own Close closes the pane and fires the event; the panel stays.
    engine.crpe.Preview()->btnClose->click();
    EXPECT_EQ(engine.events.back(), "closed");
    EXPECT_EQ(engine.crpe.Window(), nullptr);
    DeleteClosedWindows();
    EXPECT_TRUE(host->PanelReport->findChildren<TCrpePreview*>().empty());
}

TEST_F(PreviewTest, ClosingTheWindowEveryWay) {
    // The tool bar's Close and the window's own close box fire the event; CloseWindow and freeing the
    // engine close it without.
    enum class Way { CloseButton, FormClose, CloseWindow, FreeEngine };
    for (Way way : {Way::CloseButton, Way::FormClose, Way::CloseWindow, Way::FreeEngine}) {
        SCOPED_TRACE(static_cast<int>(way));
        auto engine = std::make_unique<RecordingEngine>(kPortraitPages);
        engine->crpe.Execute();
        // A QPointer becomes null when the window is deleted instead of dangling.
        QPointer<QWidget> window = engine->crpe.Window();
        ASSERT_TRUE(window);
        switch (way) {
            case Way::CloseButton:
                engine->crpe.Preview()->btnClose->click();
                break;
            case Way::FormClose:
                qobject_cast<ui::TForm*>(window.data())->Close();
                break;
            case Way::CloseWindow:
                engine->crpe.CloseWindow();
                break;
            case Way::FreeEngine:
                // Destroying the engine closes its window; the events vector goes with it, hence
                // the check on engine below.
                engine.reset();
                break;
        }
        DeleteClosedWindows();
        EXPECT_TRUE(window.isNull());
        EXPECT_EQ(win::FindWindow(nullptr, "Daily hours"), 0u);
        if (engine) {
            EXPECT_EQ(engine->crpe.Window(), nullptr);
            const bool fires = way == Way::CloseButton || way == Way::FormClose;
            // When no close event fires, the last event is still the "activated" from Execute.
            EXPECT_EQ(engine->events.back(), fires ? "closed" : "activated");
        }
    }
}

TEST_F(PreviewTest, NavigationAndPageWidthZoomForPortraitAndLandscape) {
    for (const char* definition : {kPortraitPages, kLandscapePages}) {
        RecordingEngine engine(definition);
        engine.crpe.Execute();
        auto* window = qobject_cast<ui::TForm*>(engine.crpe.Window());
        ASSERT_NE(window, nullptr);
        window->resize(700, 500);
        TCrpePreview& preview = *engine.crpe.Preview();
        const TReportDocument& document = *engine.crpe.Document();
        // Both definitions are the fixture's constants, so comparing the pointers tells which one
        // runs.
        const bool landscape = definition == kLandscapePages;
        EXPECT_EQ(document.Landscape(), landscape);
        ASSERT_EQ(preview.PageCount(), 3);

        // On the first page Previous and First are disabled; on the last, Next is.
        EXPECT_FALSE(preview.btnPrevious->isEnabled());
        EXPECT_FALSE(preview.btnFirst->isEnabled());
        preview.btnNext->click();
        EXPECT_EQ(preview.lblPage->text(), "Page 2 of 3");
        preview.btnLast->click();
        EXPECT_EQ(preview.lblPage->text(), "Page 3 of 3");
        EXPECT_FALSE(preview.btnNext->isEnabled());
        preview.btnPrevious->click();
        // PageIndex counts from zero: Previous from page 3 gives index 1, shown as page 2.
        EXPECT_EQ(preview.PageIndex(), 1);
        preview.btnFirst->click();
        EXPECT_EQ(preview.lblPage->text(), "Page 1 of 3");

        // Page width: the page spans the view less its grey margins, its height in the page's proportion.
        const int viewWidth = preview.ScrollArea()->viewport()->width();
        QRect page = preview.PageRect();
        // The page is 24 pixels narrower than the viewport, within one pixel of rounding: a
        // 680-pixel viewport gives a 656-pixel page.
        EXPECT_NEAR(page.width(), viewWidth - 24, 1);
        EXPECT_NEAR(page.height(), page.width() * document.PageHeight() / document.PageWidth(), 1);
        EXPECT_EQ(page.width() > page.height(), landscape);

        // The keys scroll a page taller than the view.
        QScrollBar* bar = preview.ScrollArea()->verticalScrollBar();
        // At page width the page must be taller than the view, or the scroll keys have nothing to
        // move.
        ASSERT_GT(bar->maximum(), 0);
        EXPECT_EQ(bar->value(), 0);
        QTest::keyClick(preview.ScrollArea(), Qt::Key_PageDown);
        EXPECT_GT(bar->value(), 0);
        // Ctrl+Home and then PageUp must bring the view back to the top.
        QTest::keyClick(preview.ScrollArea(), Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(preview.ScrollArea(), Qt::Key_PageUp);
        EXPECT_EQ(bar->value(), 0);

        // Whole page fits the view; 100 % is the page's size in points at the screen's resolution.
        preview.cbZoom->setCurrentIndex(1);
        emit preview.cbZoom->activated(1);
        page = preview.PageRect();
        EXPECT_LE(page.height(), preview.ScrollArea()->viewport()->height() - 24 + 1);
        EXPECT_LE(page.width(), viewWidth - 24 + 1);
        preview.cbZoom->setCurrentIndex(2);
        emit preview.cbZoom->activated(2);
        // At 100 % a point is a seventy-second of an inch: a 612-point page at 96 dpi is 816
        // pixels wide.
        EXPECT_NEAR(preview.PageRect().width(), document.PageWidth() * preview.logicalDpiY() / 72.0, 1);
    }
}

TEST_F(PreviewTest, AWindowOwnedByAModalFormCanBeUsedWhileTheFormRuns) {
    // The owner runs application-modal, as the accrual report dialog does; the preview it owns takes
    // clicks, a preview of no owner is blocked.
    auto dialog = ui::Create<ui::TForm>();
    dialog->SetCaption("Report Selection");
    // Application modality blocks input to every window except the modal one and the windows it
    // owns.
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
    ASSERT_EQ(QApplication::activeModalWidget(), dialog.get());
    RecordingEngine owned(kPortraitPages, dialog.get());
    owned.crpe.Execute();
    RecordingEngine free(kPortraitPages);
    free.crpe.Execute();
    for (RecordingEngine* engine : {&owned, &free}) {
        // Through the window system, where a modal window blocks the others.
        QWidget* button = engine->crpe.Preview()->btnNext;
        QWidget* window = button->window();
        // The click goes through the window handle so the window system applies modality; a click
        // sent straight to the widget would get past it.
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, button->mapTo(window, button->rect().center()));
    }
    // Only the owned preview moved on, to index 1; the one with no owner was blocked and stays on
    // the first page.
    EXPECT_EQ(owned.crpe.Preview()->PageIndex(), 1);
    EXPECT_EQ(free.crpe.Preview()->PageIndex(), 0);
    // Hiding the dialog ends its modality before the fixture moves on.
    dialog->hide();
}

TEST_F(PreviewTest, APercentageZoomGetsItsOwnEntry) {
    RecordingEngine engine(kPortraitPages);
    // A zoom percentage not among the fixed entries gets an entry of its own in the zoom box.
    engine.crpe.WindowZoom = {TCrpeZoomMode::zmPercent, 150};
    engine.crpe.Execute();
    TCrpePreview& preview = *engine.crpe.Preview();
    EXPECT_EQ(preview.cbZoom->currentText(), "150 %");
    // Scale is pixels per point: at 96 dpi, 96 / 72 × 1.5 gives 2.0.
    EXPECT_NEAR(preview.Scale(), preview.logicalDpiY() / 72.0 * 1.5, 1e-9);
}

}  // namespace
}  // namespace report
