#include "reports/wizard/ListChooser.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/Guard.h"
#include "platform/ui/controls/TabbedListBox.h"
#include "reports/core/IntegerList.h"

namespace reports {
TListChooser::TListChooser(const QString& availableCaption, const QString& selectedCaption, QWidget* parent,
                           const std::vector<int>& tabStops)
    : QWidget(parent) {
    LabelAvailable = new QLabel(availableCaption, this);
    LabelSelected = new QLabel(selectedCaption, this);
    ListAvailable = new ui::TRkTabbedListBox(this);
    ListSelected = new ui::TRkTabbedListBox(this);
    ListAvailable->setObjectName("ListAvailable");
    ListSelected->setObjectName("ListSelected");
    LabelAvailable->setBuddy(ListAvailable);
    LabelSelected->setBuddy(ListSelected);
    ButtonInclude = new QPushButton(">", this);
    ButtonIncludeAll = new QPushButton(">>", this);
    ButtonExclude = new QPushButton("<", this);
    ButtonExcludeAll = new QPushButton("<<", this);
    ButtonInclude->setObjectName("ButtonInclude");
    ButtonIncludeAll->setObjectName("ButtonIncludeAll");
    ButtonExclude->setObjectName("ButtonExclude");
    ButtonExcludeAll->setObjectName("ButtonExcludeAll");

    auto* buttons = new QVBoxLayout;
    buttons->addStretch();
    for (QPushButton* button : {ButtonInclude, ButtonIncludeAll, ButtonExclude, ButtonExcludeAll}) {
        button->setFixedWidth(40);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(LabelAvailable, 0, 0);
    layout->addWidget(LabelSelected, 0, 2);
    layout->addWidget(ListAvailable, 1, 0);
    layout->addLayout(buttons, 1, 1);
    layout->addWidget(ListSelected, 1, 2);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(2, 1);

    for (ui::TRkTabbedListBox* list : {ListAvailable, ListSelected}) {
        list->SetMultiSelect(true);
        // The tab stops in characters, applied to the box in its dialog units.
        auto& stops = tabStops_[list == ListAvailable ? sdAvailable : sdSelected];
        stops = std::make_unique<TRkTabStopList>();
        stops->SetApplier([list](const std::vector<int32_t>& units) { list->SetTabStops(units); });
        for (int stop : tabStops) stops->Add(stop);
        stops->Apply();
        list->installEventFilter(this);
        const TChooserFocus focus = list == ListAvailable ? TChooserFocus::Available : TChooserFocus::Selected;
        // A click (or a key that moves the caret) means the list has the focus.
        list->OnClick = [this, focus] {
            focus_ = focus;
            UpdateListButtons();
        };
    }
    ui::Connect(ButtonInclude, &QPushButton::clicked, this, [this] { Include(); });
    ui::Connect(ButtonIncludeAll, &QPushButton::clicked, this, [this] { IncludeAll(); });
    ui::Connect(ButtonExclude, &QPushButton::clicked, this, [this] { Exclude(); });
    ui::Connect(ButtonExcludeAll, &QPushButton::clicked, this, [this] { ExcludeAll(); });
    UpdateListButtons();
}

TListChooser::~TListChooser() = default;

void TListChooser::SetSorted(bool sorted) { sorted_[sdAvailable] = sorted_[sdSelected] = sorted; }

void TListChooser::SetMultiSelect(bool multiSelect) {
    ListAvailable->SetMultiSelect(multiSelect);
    ListSelected->SetMultiSelect(multiSelect);
}

void TListChooser::Clear() {
    ListAvailable->Clear();
    ListSelected->Clear();
}

void TListChooser::Add(Side side, const std::string& text, int data) {
    TChooserList state = State(side);
    state.Add(text, data);
    SetState(side, state);
}

void TListChooser::SetItems(Side side, const std::vector<TChooserItem>& items) {
    TChooserList state = State(side);
    state.Clear();
    for (const TChooserItem& item : items) state.Add(item.text, item.data);
    SetState(side, state);
}

TChooserList TListChooser::State(Side side) const {
    const ui::TRkTabbedListBox* list = List(side);
    TChooserList state;
    state.sorted = sorted_[side];
    state.multiSelect = list->MultiSelect();
    for (int i = 0; i < list->Count(); ++i)
        state.items.push_back({list->Items(i).toStdString(), list->ItemData(i), list->Selected(i)});
    state.current = list->ItemIndex();
    return state;
}

void TListChooser::SetState(Side side, const TChooserList& state) {
    ui::TRkTabbedListBox* list = List(side);
    const QSignalBlocker blocker(list);
    list->Clear();
    for (const TChooserItem& item : state.items) list->AddItem(QString::fromStdString(item.text), item.data);
    list->setCurrentRow(state.current, QItemSelectionModel::NoUpdate);
    for (int i = 0; i < state.Count(); ++i) list->SetSelected(i, state.items[i].selected);
    // Qt repaints the view from the model; the blocked signals only hid our own notifications.
    list->viewport()->update();
}

std::vector<std::string> TListChooser::Codes(Side side) const { return State(side).Codes(); }

void TListChooser::Move(Side from, bool all) {
    const Side to = from == sdAvailable ? sdSelected : sdAvailable;
    TChooserList source = State(from);
    TChooserList target = State(to);
    const TChooserFocus sourceFocus = from == sdAvailable ? TChooserFocus::Available : TChooserFocus::Selected;
    const TChooserFocus targetFocus = from == sdAvailable ? TChooserFocus::Selected : TChooserFocus::Available;
    moving_ = true;
    if (all) {
        MoveAll(source, target);
        SetState(to, target);
        SetState(from, source);
        FocusList(targetFocus);
    } else {
        if (!MoveSelected(source, target)) {
            moving_ = false;
            return;
        }
        SetState(to, target);
        SetState(from, source);
        FocusList(sourceFocus);
    }
    moving_ = false;
    UpdateListButtons();
    if (OnMoved) OnMoved();
}

void TListChooser::FocusList(TChooserFocus focus) {
    const bool moving = moving_;
    moving_ = true;
    if (focus == TChooserFocus::Available) ListAvailable->setFocus(Qt::OtherFocusReason);
    if (focus == TChooserFocus::Selected) ListSelected->setFocus(Qt::OtherFocusReason);
    if (focus == TChooserFocus::None) {
        ListAvailable->clearFocus();
        ListSelected->clearFocus();
    }
    moving_ = moving;
    focus_ = focus;
    // The list with the focus has its caret on an item (the first when it had none), as after a focus-in.
    ui::TRkTabbedListBox* list = focus == TChooserFocus::Available  ? ListAvailable
                                 : focus == TChooserFocus::Selected ? ListSelected
                                                                    : nullptr;
    if (list) PlaceCaret(list);
}

void TListChooser::PlaceCaret(ui::TRkTabbedListBox* list) {
    if (list->ItemIndex() < 0 && list->Count() > 0) list->setCurrentRow(0, QItemSelectionModel::NoUpdate);
}

void TListChooser::UpdateListButtons() {
    const TChooserButtons enabled = ChooserButtons({ListAvailable->Count(), ListAvailable->ItemIndex()},
                                                   {ListSelected->Count(), ListSelected->ItemIndex()}, focus_);
    ButtonInclude->setEnabled(enabled.include);
    ButtonIncludeAll->setEnabled(enabled.includeAll);
    ButtonExclude->setEnabled(enabled.exclude);
    ButtonExcludeAll->setEnabled(enabled.excludeAll);
}

bool TListChooser::eventFilter(QObject* watched, QEvent* event) {
    if (moving_ || (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut))
        return QWidget::eventFilter(watched, event);
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    if (event->type() == QEvent::FocusIn) {
        focus_ = watched == ListAvailable ? TChooserFocus::Available : TChooserFocus::Selected;
        // A list that gets the focus puts its caret on its first item when it has none; the view would do
        // so only after this filter.
        PlaceCaret(static_cast<ui::TRkTabbedListBox*>(watched));
        UpdateListButtons();
    } else if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
        // Not updated here: the focus may be going to the button being pressed, which must stay enabled.
        focus_ = TChooserFocus::None;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace reports
