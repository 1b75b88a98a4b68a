// The multiple-document frame with three report windows: cascade, tile, minimise all, arrange icons,
// the active child after closing one, and a child whose close query refuses.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMdiSubWindow>
#include <QVBoxLayout>
#include <memory>

#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/Screenshot.h"
#include "platform/ui/controls/MdiFrame.h"

namespace ui {
namespace {

// A form with a caption and a label. While busy is set, its close query refuses. Once closed,
// caFree frees it, and its destructor hook bumps the counter that destroyed points to, if that
// pointer is set.
class ReportWindow : public TForm {
public:
    explicit ReportWindow(const std::string& profile) {
        SetCaption(profile);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(QString::fromStdString("Report of " + profile)));
    }
    bool busy = false;
    int* destroyed = nullptr;

protected:
    void FormCloseQuery(bool& canClose) override { canClose = !busy; }
    void FormClose(TCloseAction& action) override { action = caFree; }
    void FormDestroy() override {
        if (destroyed) ++*destroyed;
    }
};

// The frame fills main, and the three reports are added in order, so the last one added is the
// active child. activeChanges counts activation changes, and destroyed counts reports freed after
// closing.
class MdiFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        main.resize(640, 480);
        frame = new MdiFrame(&main);
        frame->setGeometry(0, 0, 640, 480);
        main.show();
        frame->OnActiveChildChange = [this] { ++activeChanges; };
        for (const char* profile : {"Weekly hours", "Overtime", "Exceptions"}) {
            auto* child = new ReportWindow(profile);
            child->destroyed = &destroyed;
            children.push_back(child);
            frame->AddChild(child);
        }
        QApplication::processEvents();
    }
    // Geometry is taken from the wrapper window the frame puts around each child, not from the
    // child form itself.
    QRect Geometry(int i) const { return frame->ChildWindow(children[i])->geometry(); }

    QWidget main;
    MdiFrame* frame = nullptr;
    std::vector<ReportWindow*> children;
    int activeChanges = 0;
    int destroyed = 0;
};

TEST_F(MdiFrameTest, CascadeTileMinimizeAndArrangeThreeChildren) {
    ASSERT_EQ(frame->ChildCount(), 3);
    EXPECT_EQ(frame->ActiveChild(), children[2]);
    EXPECT_EQ(frame->ChildWindow(children[0])->windowTitle(), "Weekly hours");

    frame->Cascade();
    for (int i = 1; i < 3; ++i) {
        // Cascading offsets each window to the right of and below the one before it.
        EXPECT_GT(Geometry(i).x(), Geometry(i - 1).x());
        EXPECT_GT(Geometry(i).y(), Geometry(i - 1).y());
    }
    SaveScreenshot(main, "mdi_frame_cascaded");

    frame->TileHorizontal();
    const int width = frame->viewport()->width();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Geometry(i).width(), width);
        // Heights use integer division. A viewport 300 high gives three windows 100 high at y = 0,
        // 100 and 200.
        EXPECT_EQ(Geometry(i).height(), frame->viewport()->height() / 3);
        EXPECT_EQ(Geometry(i).y(), i * Geometry(0).height());
    }

    frame->MinimizeAll();
    for (ReportWindow* child : children) EXPECT_TRUE(frame->ChildWindow(child)->isMinimized());
    frame->ArrangeIcons();
    // Arranged icons sit on the viewport's bottom edge, each starting at or after the right edge
    // of the one before.
    const int bottom = frame->viewport()->rect().bottom();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Geometry(i).bottom(), bottom) << "icon " << i << " stands on the bottom edge";
        if (i > 0) {
            EXPECT_GE(Geometry(i).left(), Geometry(i - 1).right()) << "icons side by side";
        }
    }
}

TEST_F(MdiFrameTest, ClosingAChildRunsItsCloseQueryAndMovesTheActivation) {
    children[2]->busy = true;
    // The busy report refuses its close query, so CloseChild returns false and nothing is freed.
    EXPECT_FALSE(frame->CloseChild(children[2]));
    EXPECT_EQ(frame->ChildCount(), 3) << "a busy report stays open";
    EXPECT_EQ(destroyed, 0);

    // The close box takes the same way.
    frame->ChildWindow(children[2])->close();
    EXPECT_EQ(frame->ChildCount(), 3);

    children[2]->busy = false;
    const int before = activeChanges;
    EXPECT_TRUE(frame->CloseChild(children[2]));
    // Events are processed before destroyed is counted, so the freeing has run by then.
    QApplication::processEvents();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(frame->ChildCount(), 2);
    ASSERT_NE(frame->ActiveChild(), nullptr);
    // Which of the two remaining reports becomes active is not fixed, only that one does.
    EXPECT_TRUE(frame->ActiveChild() == children[0] || frame->ActiveChild() == children[1]);
    EXPECT_GT(activeChanges, before);

    frame->SetActiveChild(children[0]);
    EXPECT_EQ(frame->ActiveChild(), children[0]);
}

TEST(MdiFrameChildTest, AChildShownMaximizedFillsTheFrame) {
    QWidget main;
    main.resize(500, 400);
    auto* frame = new MdiFrame(&main);
    frame->setGeometry(0, 0, 500, 400);
    main.show();
    auto* child = new ReportWindow("Weekly hours");
    // Passing true adds the child maximized, so its wrapper takes the whole viewport rectangle.
    frame->AddChild(child, true);
    QApplication::processEvents();
    EXPECT_TRUE(frame->ChildWindow(child)->isMaximized());
    EXPECT_EQ(frame->ChildWindow(child)->geometry(), frame->viewport()->rect());
}

}  // namespace
}  // namespace ui
