/*
 * Builds and drives the settings-check window. Each check point in CheckPoints() gets a box under
 * its group's bold label, and ticking or clearing a box adds or removes that point's text in the
 * list, which is what a run reads. List rows are matched by text alone and carry a done flag under
 * kDoneRole, shown by a blank or green icon. Starting a run collects the listed points in
 * catalogue order and hands them to AcrlSettingsChecker with MarkDone as the progress callback,
 * then paints the verdict into the status panel.
 */
#include "accruals/app/TfrmChecksettings.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "accruals/app/TfrmAcrlLogs.h"
#include "accruals/engine/AcrlLibHost.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Screen.h"
#include "platform/ui/controls/Colors.h"

namespace accruals {
namespace {

// Role under which each list row keeps its done flag; ItemDone reads it and MarkDone sets it to
// true.
constexpr int kDoneRole = Qt::UserRole;

// The list's mark of a check point that the run has reached: a green check mark.
QIcon DoneMark() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 160, 0), 2.5));
    painter.drawPolyline(QPolygonF({QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4)}));
    return QIcon(pixmap);
}

// A blank 16 by 16 icon for rows not yet reached, so they take the same icon space as rows later
// given DoneMark and their text does not shift.
QIcon NoMark() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    return QIcon(pixmap);
}

}  // namespace

TfrmChecksettings::TfrmChecksettings(AcrlLibHost& host, TfrmAcrlLogs& logs, QWidget* owner)
    : ui::TForm(owner), host_(host), logs_(logs), checker_(std::make_unique<AcrlSettingsChecker>(host)) {
    SetClassName("TfrmChecksettings");
    SetCaption("Check Accrual Settings");
    SetBorderStyle(ui::bsDialog);
    resize(600, 470);

    auto* layout = new QHBoxLayout(this);
    auto* points = new QGroupBox("Select Check Points", this);
    auto* pointsLayout = new QVBoxLayout(points);
    // A group label is added whenever a point's group differs from the one before it, so points of
    // one group must follow each other in CheckPoints() or their label appears again.
    const char* group = nullptr;
    for (const CheckPointTexts& p : CheckPoints()) {
        if (!group || std::string(group) != p.group) {
            group = p.group;
            auto* label = new QLabel(QString::fromUtf8(p.group), points);
            QFont bold = label->font();
            bold.setBold(true);
            label->setFont(bold);
            pointsLayout->addWidget(label);
        }
        // Boxes are stored by the point's enum value, which must lie below kCheckPointCount;
        // CheckPointClick and chkSelectAllClick index chkPoints the same way.
        const int index = static_cast<int>(p.point);
        auto* box = new QCheckBox(QString::fromUtf8(p.box), points);
        box->setStyleSheet("margin-left: 12px");
        ui::Connect(box, &QCheckBox::clicked, this, [this, index] { CheckPointClick(index); });
        chkPoints[index] = box;
        pointsLayout->addWidget(box);
    }
    pointsLayout->addSpacing(6);
    chkSelectAll = new QCheckBox("Select All ", points);
    ui::Connect(chkSelectAll, &QCheckBox::clicked, this, [this] { chkSelectAllClick(); });
    pointsLayout->addWidget(chkSelectAll);
    pointsLayout->addStretch();
    layout->addWidget(points, 1);

    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel("List of  Accrual Settings Point to check:", this));
    OvcCheckList1 = new QListWidget(this);
    OvcCheckList1->setSelectionMode(QAbstractItemView::NoSelection);
    right->addWidget(OvcCheckList1, 1);
    pnlStatus = new QLabel(this);
    pnlStatus->setAlignment(Qt::AlignCenter);
    pnlStatus->setFrameShape(QFrame::Panel);
    pnlStatus->setFrameShadow(QFrame::Sunken);
    pnlStatus->setMinimumHeight(36);
    pnlStatus->setWordWrap(true);
    pnlStatus->setAutoFillBackground(true);
    right->addWidget(pnlStatus);
    auto* buttons = new QHBoxLayout;
    btnCheckSettings = new QPushButton("Start Checking", this);
    btnCheckSettings->setDefault(true);
    btnCheckReport = new QPushButton("View &Log", this);
    btnClose = new QPushButton("Close", this);
    for (QPushButton* b : {btnCheckSettings, btnCheckReport, btnClose}) buttons->addWidget(b);
    right->addLayout(buttons);
    layout->addLayout(right, 1);

    ui::Connect(btnCheckSettings, &QPushButton::clicked, this, [this] { btnCheckSettingsClick(); });
    ui::Connect(btnCheckReport, &QPushButton::clicked, this, [this] { btnCheckReportClick(); });
    ui::Connect(btnClose, &QPushButton::clicked, this, [this] { btnCloseClick(); });
    SetCancelButton(btnClose);
}

TfrmChecksettings::~TfrmChecksettings() = default;

void TfrmChecksettings::FormCreate() {
    // setChecked emits no clicked signal, so the handler is called directly; every point starts
    // listed and the start button enabled.
    chkSelectAll->setChecked(true);
    chkSelectAllClick();
    UpdateStartButton();
    logs_.SetLogPrefix("CHECK");
    host_.AddLogEntry('I', 0, "------------------------------------------------");
    host_.AddLogEntry('I', 0, "Horalis Accruals Settings Checking...");
}

// Linear search by text, returning -1 when no row matches; each point's item text must therefore
// differ from every other.
int TfrmChecksettings::ListIndexOf(const QString& item) const {
    for (int i = 0; i < OvcCheckList1->count(); ++i)
        if (OvcCheckList1->item(i)->text() == item) return i;
    return -1;
}

void TfrmChecksettings::CheckPointClick(int index) {
    const QString item = QString::fromUtf8(CheckPoints()[index].item);
    const int listed = ListIndexOf(item);
    // A checked box adds its row only once, at the end of the list with a blank mark and done
    // false; a cleared box removes the row and deletes it, since takeItem hands ownership back.
    // Checking a point already listed keeps its row and its done flag.
    if (chkPoints[index]->isChecked()) {
        if (listed < 0) {
            auto* row = new QListWidgetItem(NoMark(), item, OvcCheckList1);
            row->setData(kDoneRole, false);
        }
    } else if (listed >= 0) {
        delete OvcCheckList1->takeItem(listed);
    }
    UpdateStartButton();
}

void TfrmChecksettings::chkSelectAllClick() {
    const bool all = chkSelectAll->isChecked();
    // Each box is set and then passed through CheckPointClick, because setChecked does not fire
    // the box's own handler; selecting all again keeps rows already listed with any done marks
    // they carry.
    for (int i = 0; i < kCheckPointCount; ++i) {
        chkPoints[i]->setChecked(all);
        CheckPointClick(i);
    }
    if (!all) OvcCheckList1->clear();
    UpdateStartButton();
}

void TfrmChecksettings::UpdateStartButton() { btnCheckSettings->setEnabled(OvcCheckList1->count() > 0); }

std::vector<std::string> TfrmChecksettings::ListedItems() const {
    std::vector<std::string> items;
    for (int i = 0; i < OvcCheckList1->count(); ++i) items.push_back(OvcCheckList1->item(i)->text().toStdString());
    return items;
}

bool TfrmChecksettings::ItemDone(int index) const { return OvcCheckList1->item(index)->data(kDoneRole).toBool(); }

void TfrmChecksettings::MarkDone(CheckPoint point) {
    const int listed = ListIndexOf(QString::fromUtf8(CheckPoints()[static_cast<int>(point)].item));
    // A point the run reports but the list no longer holds is skipped.
    if (listed < 0) return;
    QListWidgetItem* row = OvcCheckList1->item(listed);
    row->setData(kDoneRole, true);
    row->setIcon(DoneMark());
    // The run processes no messages: only the list is brought up to date between checks.
    OvcCheckList1->repaint();
}

void TfrmChecksettings::btnCheckSettingsClick() {
    // The hourglass stays until this method returns, when the scope object is destroyed.
    ui::TCursorScope hourglass(ui::crHourGlass);
    std::vector<CheckPoint> selected;
    // Run order follows CheckPoints(), not the list, whose rows are in click order.
    for (const CheckPointTexts& p : CheckPoints())
        if (ListIndexOf(QString::fromUtf8(p.item)) >= 0) selected.push_back(p.point);
    verdict_ = checker_->Run(selected, [this](CheckPoint point) { MarkDone(point); });
    ShowVerdict();
}

void TfrmChecksettings::ShowVerdict() {
    pnlStatus->setText(QString::fromStdString(AcrlSettingsChecker::StatusText(verdict_, Errors(), Warnings())));
    if (verdict_ == SettingsVerdict::Incomplete) return;  // the run ended before the counts
    // Errors give red, warnings yellow and a clean run lime, always with black text; an Incomplete
    // verdict keeps the panel's previous colour.
    const ui::TColor colour = verdict_ == SettingsVerdict::Errors     ? ui::clRed
                              : verdict_ == SettingsVerdict::Warnings ? ui::clYellow
                                                                      : ui::clLime;
    QPalette palette = pnlStatus->palette();
    palette.setColor(QPalette::Window, ui::ToQColor(colour));
    palette.setColor(QPalette::WindowText, Qt::black);
    pnlStatus->setPalette(palette);
}

void TfrmChecksettings::btnCheckReportClick() {
    // The prefix is set again before showing, so the log appears under "CHECK" whatever prefix the
    // shared log window was given since FormCreate.
    logs_.SetLogPrefix("CHECK");
    logs_.ShowModal();
}

void TfrmChecksettings::btnCloseClick() { Close(); }

}  // namespace accruals
