// The engine's preview window: a tool bar (first, previous, next and last page, "Page n of m", zoom,
// Print, Export, Close) over the current page drawn on a grey background at the chosen zoom, scrolled with the
// mouse wheel and the keys. The pane lives in a parent widget (a report window's panel), which it
// fills and follows, or in a top-level form of its own. The buttons' errors are shown in an error box
// with the engine's text; the preview stays open.
#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>

#include "platform/report/TCrpe.h"
#include "platform/ui/Form.h"

class QComboBox;
class QLabel;
class QScrollArea;

namespace ui {
class ToolBar;
class ToolButton;
}  // namespace ui

namespace report {

class TPreviewPageView;

class TCrpePreview : public QWidget {
    Q_OBJECT

public:
    TCrpePreview(TCrpe& engine, QWidget* parent);

    ui::ToolBar* ToolBar = nullptr;
    ui::ToolButton* btnFirst = nullptr;
    ui::ToolButton* btnPrevious = nullptr;
    ui::ToolButton* btnNext = nullptr;
    ui::ToolButton* btnLast = nullptr;
    QLabel* lblPage = nullptr;
    QComboBox* cbZoom = nullptr;
    ui::ToolButton* btnPrint = nullptr;
    ui::ToolButton* btnExport = nullptr;
    ui::ToolButton* btnClose = nullptr;

    int PageIndex() const { return page_; }  // 0-based
    int PageCount() const;
    void ShowPage(int index);
    TCrpeWindowZoom Zoom() const { return zoom_; }
    void SetZoom(TCrpeWindowZoom zoom);
    // Screen pixels per point at the current zoom.
    double Scale() const { return scale_; }
    // Where the page is drawn, in the coordinates of the scrolled view.
    QRect PageRect() const;
    QScrollArea* ScrollArea() const { return scroll_; }

    // Sizes the pane to its parent's client area now and whenever the parent is resized.
    void FillParent();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void UpdateView();
    void PrintClick();
    void ExportClick();
    // Runs a button's action; its error is shown in an error box and goes no further.
    void Guarded(const std::function<void()>& action);
    void CloseClick();
    void ZoomChosen(int index);

    TCrpe& engine_;
    QScrollArea* scroll_ = nullptr;
    TPreviewPageView* view_ = nullptr;
    int page_ = 0;
    TCrpeWindowZoom zoom_;
    double scale_ = 1;
};

// The top-level form around the pane; its caption is the report title.
class TCrpePreviewForm : public ui::TForm {
    Q_OBJECT

public:
    TCrpePreviewForm(TCrpe& engine, QWidget* owner);
    TCrpePreview* Pane() const { return pane_; }

private:
    TCrpePreview* pane_;
};

}  // namespace report
