// The main window's policy page: its controls, where they stand, and the connections of their signals to
// the page's handlers (the handlers live beside: policy tree, options, rule panel, deleting and copying).
//
// The page's blocks stand at fixed places, as on the original form, so that enlarging the tree or the
// applied list lays the enlarged panel over its neighbours instead of moving them.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <tuple>
#include <vector>

#include "platform/ui/controls/UpDown.h"
#include "accruals/app/TfrmAccruals.h"
#include "accruals/engine/AccrualDataModule.h"
#include "platform/ui/controls/Canvas.h"
#include "platform/ui/controls/ListView.h"
#include "platform/ui/controls/MenuItem.h"
#include "platform/ui/controls/Menus.h"
#include "platform/ui/controls/PageControl.h"
#include "platform/ui/controls/ProgressBar.h"
#include "platform/ui/controls/StatusBar.h"
#include "platform/ui/dbcontrols/TDBCheckBox.h"
#include "platform/ui/dbcontrols/TDBComboBox.h"
#include "platform/ui/dbcontrols/TDBEdit.h"
#include "platform/ui/dbcontrols/TDBGrid.h"

namespace accruals {
namespace {

// Geometry of the page's blocks (contracted tree and list: panel 336, control 266).
constexpr int kTopHeight = 336;
// 336 minus 266 leaves 70 pixels in each panel for the buttons and label above the control.
constexpr int kControlHeight = 266;

// The button is owned by its Qt parent and carries its hint as a tooltip.
QPushButton* Button(const char* caption, const char* hint, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setToolTip(hint);
    return button;
}

// Creates a data-aware edit bound to the given field of the source. When no picture is given, the
// edit is left without an input picture.
ui::TDBEdit* FieldEdit(QWidget* parent, db::TDataSource& source, const char* field, const char* picture = nullptr) {
    auto* edit = new ui::TDBEdit(parent);
    if (picture) edit->SetPicture(picture);
    edit->SetDataSource(&source);
    edit->SetDataField(field);
    return edit;
}

// A read-only line edit that shows fixed text in place of a data edit. It is used as the other
// page of a stacked widget.
QLineEdit* Shade(const char* text, QWidget* parent) {
    auto* box = new QLineEdit(text, parent);
    box->setReadOnly(true);
    return box;
}

// The group is returned without a layout; each caller sets its own.
QGroupBox* Group(const char* caption, QWidget* parent) {
    auto* group = new QGroupBox(caption, parent);
    return group;
}

// The policy tree: a drag enlarges the tree while it lasts; a drop lands only on a policy node and goes
// to the window, which copies the pay code; near the top or bottom edge the tree scrolls towards it.
class PolicyTreeView : public QTreeWidget {
public:
    explicit PolicyTreeView(QWidget* parent) : QTreeWidget(parent) {
        setDragEnabled(true);
        setAcceptDrops(true);
        // InternalMove lets items be dragged within this tree only. dropEvent below stops Qt from
        // actually moving them.
        setDragDropMode(QAbstractItemView::InternalMove);
    }
    // Receives true when a drag starts and false once it ends, whether dropped or cancelled. The
    // page uses it to enlarge the tree and then restore it.
    std::function<void(bool dragging)> OnDragState;
    // Receives the item that was current when the drag began and the item under the drop point.
    // The target can be null over empty space.
    std::function<void(QTreeWidgetItem* dragged, QTreeWidgetItem* target)> OnDrop;

protected:
    // The base startDrag runs the drag to completion before returning. The lines after it
    // therefore run once the drop or cancel is over: they restore the cursor, report the end and
    // forget the dragged item.
    void startDrag(Qt::DropActions actions) override {
        // Saved before the drag so dropEvent, which runs during it, can hand the item to OnDrop.
        dragged_ = currentItem();
        if (OnDragState) OnDragState(true);
        QApplication::setOverrideCursor(Qt::DragMoveCursor);
        QTreeWidget::startDrag(actions);
        QApplication::restoreOverrideCursor();
        if (OnDragState) OnDragState(false);
        dragged_ = nullptr;
    }
    void dragMoveEvent(QDragMoveEvent* event) override {
        const int y = event->position().toPoint().y();
        // Within 10 pixels of either edge, each move event scrolls 10 steps towards that edge and
        // refuses the drop. With a viewport 200 high, y = 195 is past 190 and scrolls down, while
        // y = 5 scrolls up.
        if (y < 10 || y > viewport()->height() - 10) {
            verticalScrollBar()->setValue(verticalScrollBar()->value() + (y < 10 ? -10 : 10));
            event->ignore();
            return;
        }
        QTreeWidgetItem* target = itemAt(event->position().toPoint());
        // Only a top-level item, a policy, accepts the drop; pay-code nodes and empty space refuse
        // it.
        if (target && !target->parent())
            event->acceptProposedAction();
        else
            event->ignore();
    }
    void dropEvent(QDropEvent* event) override {
        // Looked up before the event is accepted. OnDrop is called even when no item lies under
        // the point.
        QTreeWidgetItem* target = itemAt(event->position().toPoint());
        event->setDropAction(Qt::IgnoreAction);
        event->accept();  // the window copies; the tree itself moves nothing
        if (OnDrop) OnDrop(dragged_, target);
    }

private:
    // Non-null only while startDrag is running.
    QTreeWidgetItem* dragged_ = nullptr;
};

}  // namespace

// Several widgets are created here before the builders run, because those builders reparent and
// lay them out. Calling a builder earlier would dereference a member that is not yet set.
QWidget* TfrmAccruals::BuildPolicyPage() {
    auto* page = new QWidget;
    page->setObjectName("pgPolicy");

    // The frame's shared members that stand on this page.
    edtPolicy = new QLineEdit(page);
    edtPolicy->setReadOnly(true);
    edtPayCode = new QLineEdit(page);
    edtPayCode->setReadOnly(true);
    gbPolicyDates = new QGroupBox("Policy Dates", page);
    rgAwardInUnits = new QGroupBox("How to Record Accrued Credits", page);
    GroupBox3 = new QGroupBox("Paycodes Displayed in Employee Master file", page);
    dbcmbGlobalCarryOverDate = new ui::TDBComboBox(page);
    // The combo's two captions are the values stored in PAYStategyInterval of the pay-code data
    // source.
    dbcmbGlobalCarryOverDate->addItems({"Hire Date", "Effective Date"});
    dbcmbGlobalCarryOverDate->SetDataSource(&dm_.dsAcrlPayCode);
    dbcmbGlobalCarryOverDate->SetDataField("PAYStategyInterval");
    rgAwardingStrategy = new QGroupBox("When To award - Awarding Strategy ", page);
    rbAwardStart = new QRadioButton("Start of award period", rgAwardingStrategy);
    rbAwardEnd = new QRadioButton("End of award period", rgAwardingStrategy);
    rbAwardOn = new QRadioButton("On", rgAwardingStrategy);
    edtLumpSumDate = new QLineEdit(rgAwardingStrategy);
    edtLumpSumDate->setEnabled(false);
    edtLumpSumDate->setFixedWidth(50);
    btnAddRule = new QPushButton(page);
    prbCalcutation = new ui::ProgressBar(page);
    prbCalcutation->SetMin(0);
    prbCalcutation->SetMax(100);
    prbCalcutation->hide();
    // The rule and view commands are found in the main menu by their exact captions, including the
    // trailing space in "Rule Global Carry ". A renamed menu item must be renamed here too.
    ui::MenuItem& bar = MainMenu1->Items();
    EditpaycodeRule1 = bar.Find("Edit")->Find("Edit paycode Rule");
    DeletepaycodeRule1 = bar.Find("Edit")->Find("Delete paycode Rule");
    RuleGlobalCarry1 = bar.Find("View")->Find("Rule Global Carry ");
    AppliedHourstocompute1 = bar.Find("View")->Find("Applied Hours to compute");

    // The tree with its buttons and up-down control.
    pnlTree = new QWidget(page);
    pnlTree->setAutoFillBackground(true);
    // The top row is laid out in x: tree panel from 2 to 180, applied panel from 182 to 274,
    // options from 276 to 620, all 336 high.
    pnlTree->setGeometry(2, 2, 178, kTopHeight);
    auto* treeButtons = new QHBoxLayout;
    btnAddPaycode = Button("Paycode", "Add new paycode", pnlTree);
    btnAddPolicy = Button("Policy", "Add new policy", pnlTree);
    btnDeletePolicy = Button("Policy", "Delete selected policy", pnlTree);
    btnDeletePaycode = Button("Paycode", "Delete selected paycode", pnlTree);
    // Deleting a pay code starts disabled.
    btnDeletePaycode->setEnabled(false);
    btnAddPaycode->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    btnAddPolicy->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    btnDeletePolicy->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    btnDeletePaycode->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    auto* treeButtonGrid = new QGridLayout;
    treeButtonGrid->setSpacing(1);
    // In the button grid, add buttons sit on the top row and delete buttons below. Pay-code
    // buttons are in the left column and policy buttons on the right.
    treeButtonGrid->addWidget(btnAddPaycode, 0, 0);
    treeButtonGrid->addWidget(btnAddPolicy, 0, 1);
    treeButtonGrid->addWidget(btnDeletePolicy, 1, 1);
    treeButtonGrid->addWidget(btnDeletePaycode, 1, 0);
    treeButtons->addLayout(treeButtonGrid);
    auto* tree = new PolicyTreeView(pnlTree);
    // While a drag lasts the tree is expanded, and it is contracted again when the drag ends.
    tree->OnDragState = [this](bool dragging) { ExpandTree(dragging); };
    // A drop goes to the window's handler, which does the copying.
    tree->OnDrop = [this](QTreeWidgetItem* dragged, QTreeWidgetItem* target) { tvPoliciesDragDrop(dragged, target); };
    tvPolicies = tree;
    tvPolicies->setObjectName("tvPolicies");
    tvPolicies->setHeaderHidden(true);
    // Keeps policies, and the pay codes under each, in ascending name order whatever order they
    // are loaded in.
    tvPolicies->setSortingEnabled(true);
    tvPolicies->sortByColumn(0, Qt::AscendingOrder);
    // Item names cannot be edited in place.
    tvPolicies->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // 266 is the tree's contracted height inside its 336-high panel.
    tvPolicies->setFixedHeight(kControlHeight);
    udPolicies = new ui::UpDown(pnlTree);
    auto* treeColumn = new QVBoxLayout(pnlTree);
    treeColumn->setContentsMargins(0, 0, 0, 0);
    treeColumn->setSpacing(2);
    treeColumn->addLayout(treeButtons);
    auto* treeRow = new QHBoxLayout;
    treeRow->setSpacing(1);
    treeRow->addWidget(tvPolicies);
    treeRow->addWidget(udPolicies, 0, Qt::AlignTop);
    treeColumn->addLayout(treeRow);
    // The stretch keeps the buttons and tree at the top of the panel.
    treeColumn->addStretch();

    // The popup menu is held by a unique_ptr rather than a Qt parent, and is attached to the tree
    // below.
    pmPolicyTree = std::make_unique<ui::PopupMenu>();
    ui::MenuItem& treeItems = pmPolicyTree->Items();
    AddPolicy1 = treeItems.Add("Add &Policy");
    AddPayCode1 = treeItems.Add("Add Pay&Code");
    DeletePolicy1 = treeItems.Add("Delete Policy");
    DeletePaycode1 = treeItems.Add("Delete Paycode");
    ExpandView1 = treeItems.Add("&Expand View");
    ContractView1 = treeItems.Add("&Contract View");
    PaycodestoDeduct1 = treeItems.Add("&Paycodes to Deduct");
    Paynonusedpaycode1 = treeItems.Add("&Pay non-used paycode");
    pmPolicyTree->AttachTo(tvPolicies);

    // The applied list.
    pnlApplied = new QWidget(page);
    pnlApplied->setAutoFillBackground(true);
    // The applied panel is only 92 wide, so its caption wraps over lines and its one column is 70
    // wide.
    pnlApplied->setGeometry(182, 2, 92, kTopHeight);
    lblAppliedPaycodes = new QLabel("Applied Paycodes", pnlApplied);
    lblAppliedPaycodes->setWordWrap(true);
    lvAppliedPaycodes = new ui::ListView(pnlApplied);
    lvAppliedPaycodes->setObjectName("lvAppliedPaycodes");
    lvAppliedPaycodes->AddColumn("Paycode", 70);
    lvAppliedPaycodes->setHeaderHidden(true);
    lvAppliedPaycodes->setFixedHeight(kControlHeight);
    udAppliedPaycodes = new ui::UpDown(pnlApplied);
    btnAddAppliedPaycode = Button("Paycode", "Add new paycode", pnlApplied);
    btnDeleteAppliedPaycode = Button("Paycode", "Delete selected paycode", pnlApplied);
    btnAddAppliedPaycode->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    btnDeleteAppliedPaycode->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    auto* appliedColumn = new QVBoxLayout(pnlApplied);
    appliedColumn->setContentsMargins(0, 0, 0, 0);
    appliedColumn->setSpacing(2);
    auto* appliedButtons = new QVBoxLayout;
    appliedButtons->setSpacing(1);
    appliedButtons->addWidget(btnAddAppliedPaycode);
    appliedButtons->addWidget(btnDeleteAppliedPaycode);
    appliedColumn->addLayout(appliedButtons);
    appliedColumn->addWidget(lblAppliedPaycodes);
    auto* appliedRow = new QHBoxLayout;
    appliedRow->setSpacing(1);
    appliedRow->addWidget(lvAppliedPaycodes);
    appliedRow->addWidget(udAppliedPaycodes, 0, Qt::AlignTop);
    appliedColumn->addLayout(appliedRow);
    appliedColumn->addStretch();

    // A second popup, for the applied list, with its own add, delete, expand and contract
    // commands.
    pmAppliedPaycodes = std::make_unique<ui::PopupMenu>();
    AddAppliedPayCode1 = pmAppliedPaycodes->Items().Add("Add Applied PayCode");
    DeleteAppliedPayCode1 = pmAppliedPaycodes->Items().Add("Delete Applied PayCode");
    ExpandView2 = pmAppliedPaycodes->Items().Add("Expand View");
    ContractView2 = pmAppliedPaycodes->Items().Add("Contract View");
    pmAppliedPaycodes->AttachTo(lvAppliedPaycodes);

    // The options panels, one in front.
    nbOptions = new QStackedWidget(page);
    // Starts at y 0 and is 338 high, so its bottom lines up with the two 336-high panels that
    // start at y 2.
    nbOptions->setGeometry(276, 0, 344, kTopHeight + 2);
    pnlPolicyOptions = BuildPolicyOptionsPanel();
    pnlPaycodeOptions = BuildPaycodeOptionsPanel();
    // Insertion order gives the policy options index 0 and the pay-code options index 1 in the
    // stack.
    nbOptions->addWidget(pnlPolicyOptions);
    nbOptions->addWidget(pnlPaycodeOptions);

    // The rule panel with its tool bar, below.
    QWidget* rules = BuildRulePanel();
    // The rule panel is built without a parent and placed here at y 340 (336 + 4), 122 high, so it
    // ends at 462.
    rules->setParent(page);
    rules->setGeometry(2, kTopHeight + 4, 616, 122);

    sbPolicy = new ui::StatusBar(page);
    sbPolicy->AddPanel(300);
    sbPolicy->AddPanel(300);
    // The status bar starts at y 464, 2 pixels below the rule panel, and holds two panels of 300
    // each.
    sbPolicy->setGeometry(0, kTopHeight + 128, 620, 20);

    // Raising these two after every sibling exists puts them at the top of the stacking order.
    // Widgets created later would otherwise be drawn above them.
    pnlTree->raise();
    pnlApplied->raise();
    // Runs last, because it dereferences every control made above and in the three builders.
    ConnectPolicyPage();
    return page;
}

QWidget* TfrmAccruals::BuildPolicyOptionsPanel() {
    // Built without a parent; adding it to nbOptions reparents it.
    auto* panel = new QGroupBox("Policy Options");
    auto* layout = new QVBoxLayout(panel);
    layout->setSpacing(3);

    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(new QLabel("Policy Type", panel));
    dbedtPolicyType = FieldEdit(panel, dm_.dsAcrlPol, "POLWorkedType");
    // The policy type is bound for display and is read-only at both the data binding and the line
    // edit.
    dbedtPolicyType->SetReadOnly(true);
    dbedtPolicyType->setReadOnly(true);
    typeRow->addWidget(dbedtPolicyType);
    layout->addLayout(typeRow);

    gbPolicyDates->setParent(panel);
    auto* dates = new QGridLayout(gbPolicyDates);
    dates->setVerticalSpacing(4);
    dates->addWidget(new QLabel("Start Date", gbPolicyDates), 0, 0);
    dbedtEffectiveDate = FieldEdit(gbPolicyDates, dm_.dsAcrlPol, "POLEffectiveDate", "MM/DD/yyyy");
    dates->addWidget(dbedtEffectiveDate, 0, 1);
    btnStartDateCalendar = new QPushButton("...", gbPolicyDates);
    btnStartDateCalendar->setFixedWidth(26);
    dates->addWidget(btnStartDateCalendar, 0, 2);
    dates->addWidget(new QLabel("Termination Date", gbPolicyDates), 1, 0);
    dbedtTerminationDate = FieldEdit(gbPolicyDates, dm_.dsAcrlPol, "POLTerminationDate", "MM/DD/yyyy");
    edtNever = Shade("Never", gbPolicyDates);
    auto* termination = new QStackedWidget(gbPolicyDates);  // "Never" lies over the date
    termination->addWidget(dbedtTerminationDate);
    termination->addWidget(edtNever);
    // Fixing the height to the date edit's keeps the stacked widget one line high whichever page
    // chkNeverExpiresClick shows.
    termination->setFixedHeight(dbedtTerminationDate->sizeHint().height());
    dates->addWidget(termination, 1, 1);
    btnTerminationDateCalendar = new QPushButton("...", gbPolicyDates);
    btnTerminationDateCalendar->setFixedWidth(26);
    dates->addWidget(btnTerminationDateCalendar, 1, 2);
    chkNeverExpires = new QCheckBox("Never Expires", gbPolicyDates);
    dates->addWidget(chkNeverExpires, 2, 1);
    layout->addWidget(gbPolicyDates);

    GroupBox3->setParent(panel);
    auto* dupes = new QGridLayout(GroupBox3);
    dupes->setVerticalSpacing(2);
    ui::TDBComboBox** boxes[] = {&POLDupePayCode1, &POLDupePayCode2, &POLDupePayCode3, &POLDupePayCode4,
                                 &POLDupePayCode5};
    // Five boxes fill a three-column grid at row n / 3 and column n % 3: (0,0), (0,1), (0,2),
    // (1,0), (1,1). Clear Paycodes takes the free cell (1,2). Each box is bound to POLDupePayCode1
    // to POLDupePayCode5 and has the same object name.
    for (int n = 0; n < 5; ++n) {
        auto* box = new ui::TDBComboBox(GroupBox3, ui::ComboStyle::DropDownList);
        box->setObjectName(QString("POLDupePayCode%1").arg(n + 1));
        box->SetDataSource(&dm_.dsAcrlPol);
        box->SetDataField("POLDupePayCode" + std::to_string(n + 1));
        dupes->addWidget(box, n / 3, n % 3);
        *boxes[n] = box;
    }
    rbClearPaycodes = new QRadioButton("Clear Paycodes", GroupBox3);
    // Not auto-exclusive, so it can be checked alone and unchecked by rbClearPaycodesClick without
    // another button taking its place.
    rbClearPaycodes->setAutoExclusive(false);
    dupes->addWidget(rbClearPaycodes, 1, 2);
    layout->addWidget(GroupBox3);

    rgAwardInUnits->setParent(panel);
    auto* units = new QVBoxLayout(rgAwardInUnits);
    units->setSpacing(0);
    rbPartialHours = new QRadioButton("Award partial hours", rgAwardInUnits);
    rbWholeHours = new QRadioButton("Only whole hours", rgAwardInUnits);
    rbWholeDays = new QRadioButton("Only whole days", rgAwardInUnits);
    for (QRadioButton* b : {rbPartialHours, rbWholeHours, rbWholeDays}) units->addWidget(b);
    layout->addWidget(rgAwardInUnits);
    layout->addStretch();
    // Zero minimum heights let the layout shrink these groups to fit the stack's fixed height.
    for (QGroupBox* g : {gbPolicyDates, rgAwardInUnits, GroupBox3}) g->setMinimumHeight(0);
    return panel;
}

QWidget* TfrmAccruals::BuildPaycodeOptionsPanel() {
    // Built without a parent; adding it to nbOptions reparents it.
    auto* panel = new QGroupBox("Paycode Options");
    // The two columns are as wide as the widest captions of their groups allow in the panel's width.
    auto* grid = new QGridLayout(panel);
    grid->setVerticalSpacing(2);
    grid->setHorizontalSpacing(1);
    grid->setContentsMargins(2, 4, 2, 4);

    auto* negative = Group("Paycode Negative Balances", panel);
    auto* negativeLayout = new QGridLayout(negative);
    negativeLayout->setVerticalSpacing(1);
    // Bound to PAYAllowNegative; chkAllowNegativeClick enables the maximum edit and label from
    // this box's checked state.
    chkAllowNegative = new ui::TDBCheckBox("Allow negative balances", negative);
    chkAllowNegative->SetDataSource(&dm_.dsAcrlPayCode);
    chkAllowNegative->SetDataField("PAYAllowNegative");
    negativeLayout->addWidget(chkAllowNegative, 0, 0, 1, 2);
    lblMaxNegative = new QLabel("Maximum negative value", negative);
    negativeLayout->addWidget(lblMaxNegative, 1, 0, 1, 2);
    dbedtMaxNegative = FieldEdit(negative, dm_.dsAcrlPayCode, "PAYMaxNegative");
    // The stacked widget holds the data edit at index 0 and the shade at index 1. Its height is
    // fixed to one edit line.
    edtOnlyPositive = Shade("Only Positive", negative);
    auto* maxNegative = new QStackedWidget(negative);
    maxNegative->addWidget(dbedtMaxNegative);
    maxNegative->addWidget(edtOnlyPositive);
    maxNegative->setFixedHeight(dbedtMaxNegative->sizeHint().height());
    negativeLayout->addWidget(maxNegative, 2, 0);
    // Grid rows: 0 has negative balances and the awarding strategy; 1 to 3 have the bonus,
    // requirements and carry-over groups spanning both columns; 4 has the starting date beside the
    // two type groups.
    grid->addWidget(negative, 0, 0);

    // This group and its three buttons and lump-sum edit were created in BuildPolicyPage; here
    // they are only reparented and laid out.
    rgAwardingStrategy->setParent(panel);
    auto* strategy = new QGridLayout(rgAwardingStrategy);
    strategy->setVerticalSpacing(0);
    strategy->addWidget(rbAwardStart, 0, 0, 1, 2);
    strategy->addWidget(rbAwardEnd, 1, 0, 1, 2);
    strategy->addWidget(rbAwardOn, 2, 0);
    strategy->addWidget(edtLumpSumDate, 2, 1);
    grid->addWidget(rgAwardingStrategy, 0, 1);

    auto* bonus = Group("Bonus", panel);
    auto* bonusLayout = new QVBoxLayout(bonus);
    chkForfeitBonus = new ui::TDBCheckBox("No One Time Bonus if Applied Hours To Qualify are not met.", bonus);
    chkForfeitBonus->SetDataSource(&dm_.dsAcrlPayCode);
    chkForfeitBonus->SetDataField("PAYForfeitBonus");
    bonusLayout->addWidget(chkForfeitBonus);
    grid->addWidget(bonus, 1, 0, 1, 2);

    auto* requirements = Group("Requirements For Awarding ", panel);
    auto* requirementsLayout = new QHBoxLayout(requirements);
    lblAppliedRequirements = new QLabel("Applied hours requirements", requirements);
    cmbRequirements = new QComboBox(requirements);
    requirementsLayout->addWidget(lblAppliedRequirements);
    requirementsLayout->addWidget(cmbRequirements, 1);
    grid->addWidget(requirements, 2, 0, 1, 2);

    auto* carry = Group("Apply Global Carry Over", panel);
    auto* carryLayout = new QGridLayout(carry);
    carryLayout->setVerticalSpacing(1);
    lblEveryYearOnMMDD = new QLabel("Every year on ", carry);
    // The carry-over date is entered with an MM/DD picture; its hours sit in the same row after
    // "of".
    dbedtGlobCarryOverMMDD = FieldEdit(carry, dm_.dsAcrlPayCode, "PAYGlobCarryOverMMDD", "MM/DD");
    lblOf = new QLabel("of ", carry);
    dbedtGlobCarryOverHrs = FieldEdit(carry, dm_.dsAcrlPayCode, "PAYGlobCarryOverHrs");
    lblHours = new QLabel("hours", carry);
    lblEveryYearOnCombo = new QLabel("Every year on", carry);
    carryLayout->addWidget(lblEveryYearOnMMDD, 0, 0);
    carryLayout->addWidget(dbedtGlobCarryOverMMDD, 0, 1);
    carryLayout->addWidget(lblOf, 0, 2);
    carryLayout->addWidget(dbedtGlobCarryOverHrs, 0, 3);
    carryLayout->addWidget(lblHours, 0, 4);
    carryLayout->addWidget(lblEveryYearOnCombo, 1, 0);
    // The combo made in BuildPolicyPage is reparented into this group and spans the four columns
    // to the right of its label.
    dbcmbGlobalCarryOverDate->setParent(carry);
    carryLayout->addWidget(dbcmbGlobalCarryOverDate, 1, 1, 1, 4);
    grid->addWidget(carry, 3, 0, 1, 2);

    rgStartingDate = Group("Accrual Starting Date", panel);
    auto* starting = new QGridLayout(rgStartingDate);
    starting->setVerticalSpacing(0);
    starting->setHorizontalSpacing(2);
    rbHireDate = new QRadioButton("Employee Hire Date", rgStartingDate);
    rbEffectiveDate = new QRadioButton("Employee Effective Date", rgStartingDate);
    rbUserDefined = new QRadioButton("User Defined", rgStartingDate);
    // The user start date is bound to PAYUserStartDate. rgStartingDateClick enables it only while
    // "User Defined" is chosen.
    dbedtUserStartDate = FieldEdit(rgStartingDate, dm_.dsAcrlPayCode, "PAYUserStartDate", "MM/DD/yyyy");
    btnUserStartDateCalendar = new QPushButton("...", rgStartingDate);
    btnUserStartDateCalendar->setFixedWidth(26);
    starting->addWidget(rbHireDate, 0, 0, 1, 3);
    starting->addWidget(rbEffectiveDate, 1, 0, 1, 3);
    starting->addWidget(rbUserDefined, 2, 0);
    starting->addWidget(dbedtUserStartDate, 2, 1);
    starting->addWidget(btnUserStartDateCalendar, 2, 2);
    grid->addWidget(rgStartingDate, 4, 0);

    auto* types = new QVBoxLayout;
    types->setSpacing(1);
    rgRuleAwardType = Group("Accrual Rule Type of Award", panel);
    // The two choices of each type group stand one above the other: side by side they need more than
    // the column's width.
    auto* awardType = new QVBoxLayout(rgRuleAwardType);
    awardType->setSpacing(0);
    rbHoursToAward = new QRadioButton("Hours to Award", rgRuleAwardType);
    rbPercentOfHours = new QRadioButton("% of Hours Work", rgRuleAwardType);
    awardType->addWidget(rbHoursToAward);
    awardType->addWidget(rbPercentOfHours);
    types->addWidget(rgRuleAwardType);
    rgGlobalCarryType = Group("Type of Global Carry Over ", panel);
    auto* carryType = new QVBoxLayout(rgGlobalCarryType);
    carryType->setSpacing(0);
    rbForAllRules = new QRadioButton("For All Rules", rgGlobalCarryType);
    rbForEachRule = new QRadioButton("For Each Rule", rgGlobalCarryType);
    carryType->addWidget(rbForAllRules);
    carryType->addWidget(rbForEachRule);
    types->addWidget(rgGlobalCarryType);
    grid->addLayout(types, 4, 1);

    // Compact: the panel holds eight groups in the space of the policy options.
    for (QGroupBox* g : panel->findChildren<QGroupBox*>())
        if (g->layout()) g->layout()->setContentsMargins(2, 2, 2, 2);
    // Runs after the loop, so the two type groups end up with no top or bottom margin.
    for (QGroupBox* g : {rgRuleAwardType, rgGlobalCarryType}) g->layout()->setContentsMargins(2, 0, 2, 0);

    return panel;
}

QWidget* TfrmAccruals::BuildRulePanel() {
    // Returned without a parent; BuildPolicyPage reparents it and sets its geometry.
    gbRules = new QGroupBox("Accrual Rules ");
    auto* layout = new QVBoxLayout(gbRules);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(2);

    auto* toolBar = new QHBoxLayout;
    // btnAddRule was made in BuildPolicyPage. Here it becomes an icon-only button in this tool
    // bar.
    btnAddRule->setParent(gbRules);
    btnAddRule->setText("");
    btnAddRule->setToolTip("Add paycode accrual rule");
    btnAddRule->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    btnEditRule = Button("", "Edit paycode accrual rule", gbRules);
    btnEditRule->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    btnDeleteRule = Button("", "Delete paycode accrual rule", gbRules);
    btnDeleteRule->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    btnSave = new QPushButton("Save changes ", gbRules);
    btnSave->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    // The three icon buttons are fixed at 30 wide; Save keeps its natural width.
    for (QPushButton* b : {btnAddRule, btnEditRule, btnDeleteRule}) {
        b->setFixedWidth(30);
        toolBar->addWidget(b);
    }
    toolBar->addWidget(btnSave);
    toolBar->addWidget(new QLabel("Policy", gbRules));
    edtPolicy->setParent(gbRules);
    // Extra tool-bar width is shared in the ratio 2 : 1 : 2 between the policy edit, the pay-code
    // edit and the progress bar.
    toolBar->addWidget(edtPolicy, 2);
    toolBar->addWidget(new QLabel("Paycode", gbRules));
    edtPayCode->setParent(gbRules);
    toolBar->addWidget(edtPayCode, 1);
    prbCalcutation->setParent(gbRules);
    toolBar->addWidget(prbCalcutation, 2);
    layout->addLayout(toolBar);

    // The hours-worked group holds the time-employed one, which covers it.
    gbHoursWorkedRules = new QGroupBox(gbRules);
    gbHoursWorkedRules->setFlat(true);
    auto* hoursLayout = new QStackedLayout(gbHoursWorkedRules);
    // StackAll keeps every widget of the stack visible, so the hours-worked grid stays shown
    // beneath the time-employed group. The current widget is the one on top.
    hoursLayout->setStackingMode(QStackedLayout::StackAll);
    grdHoursWorkedRules = new ui::TDBGrid(gbHoursWorkedRules);
    grdHoursWorkedRules->setObjectName("grdHoursWorkedRules");
    // No widths of their own: each column is as wide as its title or its values, whichever is wider.
    for (const auto& [field, title] :
         std::vector<std::pair<const char*, const char*>>{{"RULEHoursWorked", "Hours worked"},
                                                          {"RULEOneTimeBonus", "One Time Bonus"},
                                                          {"RULEHoursAwarded", " Hours  to be Awarded"},
                                                          {"RULEAwardEvery", "Award Every"},
                                                          {"RULEAwardInterval", "Award Interval"},
                                                          {"RULEMaxCarryOver", "Max Carry Over"},
                                                          {"RULEHoursToQualify", "Applied Hours to Qualify"},
                                                          {"RULEMaxBalance", "Max Balance Allowed"},
                                                          {"RULEScriptfile", "Type of Rules "}})
        grdHoursWorkedRules->Columns().Add(field, title);
    // Both grids are read-only views of the rules data source. Only this one paints its cells
    // through PaintRuleCell.
    grdHoursWorkedRules->SetReadOnly(true);
    grdHoursWorkedRules->OnDrawColumnCell = [this](ui::TDBGrid&, ui::Canvas& canvas, const QRect& rect, int,
                                                   ui::TColumn& column, const QString& text,
                                                   ui::TGridDrawState) { PaintRuleCell(canvas, rect, column, text); };
    grdHoursWorkedRules->SetDataSource(&dm_.dsAcrlRules);
    hoursLayout->addWidget(grdHoursWorkedRules);

    // A child of the hours-worked group. Its filled background keeps the grid beneath from showing
    // through.
    gbTimeEmployedRules = new QGroupBox(gbHoursWorkedRules);
    gbTimeEmployedRules->setFlat(true);
    gbTimeEmployedRules->setAutoFillBackground(true);
    auto* timeLayout = new QVBoxLayout(gbTimeEmployedRules);
    timeLayout->setContentsMargins(0, 0, 0, 0);
    grdTimeEmployedRules = new ui::TDBGrid(gbTimeEmployedRules);
    grdTimeEmployedRules->setObjectName("grdTimeEmployedRules");
    for (const auto& [field, title] :
         std::vector<std::pair<const char*, const char*>>{{"RULEFromTime", "From Time"},
                                                          {"RULEFromInterval", "From Interval"},
                                                          {"RULEOneTimeBonus", "One Time Bonus"},
                                                          {"RULEHoursAwarded", " Hours  to be Awarded"},
                                                          {"RULEAwardEvery", "Award Every"},
                                                          {"RULEAwardInterval", "Award Interval"},
                                                          {"RULEMaxCarryOver", "Max Carry Over"},
                                                          {"RULEHoursToQualify", "Applied Hours To Qualify"},
                                                          {"RULEMaxBalance", "Max Balance Allowed"},
                                                          {"RULEDate", "Date"},
                                                          {"RULEAwardRule", "Award Rule"},
                                                          {"RULEFromDate", "From Date"},
                                                          {"RULERepeat", "Repeat"}})
        grdTimeEmployedRules->Columns().Add(field, title);
    grdTimeEmployedRules->SetReadOnly(true);
    grdTimeEmployedRules->SetDataSource(&dm_.dsAcrlRules);
    timeLayout->addWidget(grdTimeEmployedRules);
    hoursLayout->addWidget(gbTimeEmployedRules);
    hoursLayout->setCurrentWidget(gbTimeEmployedRules);  // on top whenever it is shown
    layout->addWidget(gbHoursWorkedRules, 1);

    // One rule menu serves both grids, so Edit and Delete are offered whichever grid is showing.
    EditRule1 = pmRules->Items().Add("&Edit Rule");
    DeleteRule1 = pmRules->Items().Add("&Delete Rule");
    pmRules->AttachTo(grdHoursWorkedRules);
    pmRules->AttachTo(grdTimeEmployedRules);
    return gbRules;
}

}  // namespace accruals
