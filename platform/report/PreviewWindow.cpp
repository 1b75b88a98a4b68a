/*
 * Shows a laid-out report one page at a time inside a scroll area, under a toolbar for paging,
 * zoom, print, export and close. TCrpePreview keeps the current page and the zoom, and turns the
 * zoom into a scale in pixels per point whenever the visible area changes. TPreviewPageView reads
 * that scale and the page index back from the pane on each paint and hands the drawing to
 * PaintPage. Print and export go to the engine through Guarded.
 */
#include "platform/report/PreviewWindow.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "platform/report/Painter.h"
#include "platform/report/ReportDocument.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/controls/ToolBar.h"

namespace report {

namespace {

constexpr int kMargin = 12;  // grey around the page, in pixels

}  // namespace

// The scrolled widget: grey, with the current page in white at the pane's scale.
class TPreviewPageView : public QWidget {
public:
    TPreviewPageView(TCrpe& engine, TCrpePreview& pane) : engine_(engine), pane_(pane) {
        setAutoFillBackground(true);
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, QColor(128, 128, 128));
        setPalette(palette);
    }

    // The page's size in pixels is its size in points times the pane's scale: at a scale of 1.5, a
    // page 595 points wide is 893 pixels wide.
    QRect PageRect() const {
        const TReportDocument* document = engine_.Document();
        if (!document) return {};
        const int width = static_cast<int>(std::lround(document->PageWidth() * pane_.Scale()));
        const int height = static_cast<int>(std::lround(document->PageHeight() * pane_.Scale()));
        // Centred across when narrower than the view.
        const int left = std::max(kMargin, (this->width() - width) / 2);
        return QRect(left, kMargin, width, height);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const TReportDocument* document = engine_.Document();
        // Nothing is drawn without a document or when the page index lies past the last page,
        // which leaves only the grey.
        if (!document || pane_.PageIndex() >= static_cast<int>(document->Pages().size())) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        const QRect page = PageRect();
        // A darker copy of the page, three pixels down and to the right, shows as a shadow behind
        // it.
        painter.fillRect(page.translated(3, 3), QColor(64, 64, 64));
        painter.fillRect(page, Qt::white);
        painter.translate(page.topLeft());
        // Clipping to the page keeps text drawn with TextDontClip from running into the grey.
        painter.setClipRect(QRect(QPoint(0, 0), page.size()));
        // The painter draws in points at dpi / 72 pixels per point.
        const double dpiX = pane_.Scale() * 72.0 * logicalDpiX() / logicalDpiY();
        PaintPage(*document, pane_.PageIndex(), painter, dpiX, pane_.Scale() * 72.0);
    }

private:
    TCrpe& engine_;
    TCrpePreview& pane_;
};

TCrpePreview::TCrpePreview(TCrpe& engine, QWidget* parent) : QWidget(parent), engine_(engine) {
    setObjectName(QStringLiteral("CrpePreview"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ToolBar = new ui::ToolBar(this);
    btnFirst = ToolBar->AddButton(QStringLiteral("First"), QStringLiteral("First page"));
    btnPrevious = ToolBar->AddButton(QStringLiteral("Previous"), QStringLiteral("Previous page"));
    btnNext = ToolBar->AddButton(QStringLiteral("Next"), QStringLiteral("Next page"));
    btnLast = ToolBar->AddButton(QStringLiteral("Last"), QStringLiteral("Last page"));
    ToolBar->AddSeparator();
    lblPage = new QLabel(ToolBar);
    lblPage->setContentsMargins(8, 0, 8, 0);
    ToolBar->AddControl(lblPage);
    ToolBar->AddSeparator();
    cbZoom = new QComboBox(ToolBar);
    cbZoom->addItem(QStringLiteral("Page width"));
    cbZoom->addItem(QStringLiteral("Whole page"));
    cbZoom->addItem(QStringLiteral("100 %"));
    ToolBar->AddControl(cbZoom);
    ToolBar->AddSeparator();
    btnPrint = ToolBar->AddButton(QStringLiteral("Print"), QStringLiteral("Print the report"));
    btnExport = ToolBar->AddButton(QStringLiteral("Export"), QStringLiteral("Export the report"));
    btnClose = ToolBar->AddButton(QStringLiteral("Close"), QStringLiteral("Close the preview"));
    layout->addWidget(ToolBar);

    scroll_ = new QScrollArea(this);
    // The view is sized by UpdateView rather than by the scroll area, so a zoomed page larger than
    // the visible area scrolls.
    scroll_->setWidgetResizable(false);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scroll_->setBackgroundRole(QPalette::Dark);
    scroll_->setFocusPolicy(Qt::StrongFocus);
    view_ = new TPreviewPageView(engine_, *this);
    scroll_->setWidget(view_);
    // The zoom follows the visible area, whose size is settled after the pane's own.
    scroll_->viewport()->installEventFilter(this);
    layout->addWidget(scroll_, 1);
    // The keys scroll the page.
    setFocusProxy(scroll_);

    btnFirst->OnClick = [this] { ShowPage(0); };
    // ShowPage clamps the index, so Previous on the first page and Next on the last stay where
    // they are.
    btnPrevious->OnClick = [this] { ShowPage(page_ - 1); };
    btnNext->OnClick = [this] { ShowPage(page_ + 1); };
    btnLast->OnClick = [this] { ShowPage(PageCount() - 1); };
    btnPrint->OnClick = [this] { PrintClick(); };
    btnExport->OnClick = [this] { ExportClick(); };
    btnClose->OnClick = [this] { CloseClick(); };
    connect(cbZoom, &QComboBox::activated, this, &TCrpePreview::ZoomChosen);

    SetZoom(engine_.WindowZoom);
    ShowPage(0);
}

int TCrpePreview::PageCount() const {
    const TReportDocument* document = engine_.Document();
    return document ? static_cast<int>(document->Pages().size()) : 0;
}

void TCrpePreview::ShowPage(int index) {
    // With no pages the index is 0, the label reads Page 0 of 0, and every navigation button is
    // disabled.
    page_ = std::clamp(index, 0, std::max(0, PageCount() - 1));
    lblPage->setText(QStringLiteral("Page %1 of %2").arg(PageCount() ? page_ + 1 : 0).arg(PageCount()));
    btnFirst->setEnabled(page_ > 0);
    btnPrevious->setEnabled(page_ > 0);
    btnNext->setEnabled(page_ + 1 < PageCount());
    btnLast->setEnabled(page_ + 1 < PageCount());
    scroll_->verticalScrollBar()->setValue(0);
    view_->update();
}

void TCrpePreview::SetZoom(TCrpeWindowZoom zoom) {
    // Percentages are held between 10 and 400, so 500 becomes 400 before it is shown or used.
    if (zoom.Mode == TCrpeZoomMode::zmPercent) zoom.Percent = std::clamp(zoom.Percent, 10, 400);
    zoom_ = zoom;
    // The combo box shows the choice; a percentage other than 100 gets an entry of its own.
    while (cbZoom->count() > 3) cbZoom->removeItem(3);
    int index = 0;
    if (zoom.Mode == TCrpeZoomMode::zmWholePage) index = 1;
    if (zoom.Mode == TCrpeZoomMode::zmPercent) {
        index = 2;
        if (zoom.Percent != 100) {
            cbZoom->addItem(QStringLiteral("%1 %").arg(zoom.Percent));
            index = 3;
        }
    }
    cbZoom->setCurrentIndex(index);
    UpdateView();
}

void TCrpePreview::ZoomChosen(int index) {
    TCrpeWindowZoom zoom;
    if (index == 0) zoom.Mode = TCrpeZoomMode::zmPageWidth;
    if (index == 1) zoom.Mode = TCrpeZoomMode::zmWholePage;
    if (index == 2) zoom = {TCrpeZoomMode::zmPercent, 100};
    // The custom entry keeps the zoom already set, because its percentage is held only in zoom_.
    if (index >= 3) zoom = zoom_;
    SetZoom(zoom);
}

void TCrpePreview::UpdateView() {
    const TReportDocument* document = engine_.Document();
    if (!document || document->PageWidth() <= 0 || document->PageHeight() <= 0) return;
    const QSize viewport = scroll_->viewport()->size();
    // Across and down are the pixels per point that make the page fill the visible area less the
    // margins on both sides. At least one pixel is kept, so a collapsed viewport still gives a
    // positive scale.
    const double across = std::max(1, viewport.width() - 2 * kMargin) / document->PageWidth();
    const double down = std::max(1, viewport.height() - 2 * kMargin) / document->PageHeight();
    switch (zoom_.Mode) {
        case TCrpeZoomMode::zmPageWidth:
            scale_ = across;
            break;
        case TCrpeZoomMode::zmWholePage:
            scale_ = std::min(across, down);
            break;
        case TCrpeZoomMode::zmPercent:
            // At 100 percent a point takes the screen's logical size of a point: at 96 dpi the
            // scale is 1.333, so a page 595 points wide is 793 pixels plus the margins.
            scale_ = logicalDpiY() / 72.0 * zoom_.Percent / 100.0;
            break;
    }
    const int width = static_cast<int>(std::lround(document->PageWidth() * scale_)) + 2 * kMargin;
    const int height = static_cast<int>(std::lround(document->PageHeight() * scale_)) + 2 * kMargin;
    // The view is never smaller than the viewport, so the grey fills the whole visible area around
    // a small page.
    view_->resize(std::max(width, viewport.width()), std::max(height, viewport.height()));
    view_->update();
}

QRect TCrpePreview::PageRect() const { return view_->PageRect(); }

void TCrpePreview::FillParent() {
    if (!parentWidget()) return;
    // Watching the parent's resizes lets eventFilter keep the pane covering its parent while it is
    // embedded rather than a window of its own.
    parentWidget()->installEventFilter(this);
    setGeometry(parentWidget()->rect());
}

bool TCrpePreview::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize && !isWindow())
        setGeometry(parentWidget()->rect());
    // The scale is recomputed on every viewport resize, and the event is still passed on to
    // QWidget.
    if (watched == scroll_->viewport() && event->type() == QEvent::Resize) UpdateView();
    return QWidget::eventFilter(watched, event);
}

void TCrpePreview::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    UpdateView();
}

void TCrpePreview::Guarded(const std::function<void()>& action) {
    // The preview's errors stay in the preview: the box shows the engine's text and the window stays.
    try {
        action();
    } catch (const std::exception& error) {
        ui::MessageDlg(error.what(), ui::mtError, {ui::mbOK});
    }
}

void TCrpePreview::PrintClick() {
    Guarded([this] { engine_.PrintFromWindow(); });
}

void TCrpePreview::ExportClick() {
    Guarded([this] { engine_.ExportFromWindow(); });
}

void TCrpePreview::CloseClick() {
    // The form is closed only when this pane is the one it holds; a pane placed anywhere else
    // reports the close to the engine instead.
    if (auto* form = qobject_cast<TCrpePreviewForm*>(window()); form && form->Pane() == this) {
        form->Close();
        return;
    }
    engine_.WindowClosedByUser();
}

TCrpePreviewForm::TCrpePreviewForm(TCrpe& engine, QWidget* owner) : ui::TForm(owner) {
    SetClassName("TCrpeWindow");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pane_ = new TCrpePreview(engine, this);
    layout->addWidget(pane_);
    resize(800, 600);
}

}  // namespace report
