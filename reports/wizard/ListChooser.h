// TListChooser: the two-list chooser of the report-properties dialog's pages: a captioned Available list
// and Selected list (tabbed list boxes, by default several selected items and sorted) with four move
// buttons between them: include (">"), include all (">>"), exclude ("<") and exclude all ("<<"). The moves
// and the buttons' enabling follow ListChooserRules; the chooser reads its lists into those rules and
// writes the result back. After every move the buttons are updated and OnMoved runs (the page takes its
// list over). Which list has the keyboard focus is tracked from the lists' focus and click events and from
// the moves, so that the rules do not depend on the window system's focus alone.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "reports/core/ListChooserRules.h"

class QLabel;
class QPushButton;

namespace ui {
class TRkTabbedListBox;
}

namespace reports {

class TRkTabStopList;

class TListChooser : public QWidget {
    Q_OBJECT

public:
    enum Side { sdAvailable, sdSelected };

    // tabStops: the lists' tab stops in average characters (the code lists use one at 10).
    TListChooser(const QString& availableCaption, const QString& selectedCaption, QWidget* parent = nullptr,
                 const std::vector<int>& tabStops = {10});
    ~TListChooser() override;

    QLabel* LabelAvailable;
    QLabel* LabelSelected;
    ui::TRkTabbedListBox* ListAvailable;
    ui::TRkTabbedListBox* ListSelected;
    QPushButton* ButtonInclude;
    QPushButton* ButtonIncludeAll;
    QPushButton* ButtonExclude;
    QPushButton* ButtonExcludeAll;

    // A list's tab stops (in average characters).
    TRkTabStopList& TabStops(Side side) { return *tabStops_[side]; }
    ui::TRkTabbedListBox* List(Side side) const { return side == sdAvailable ? ListAvailable : ListSelected; }
    // Both lists, or one, sorted (the default) or in the order items are added.
    void SetSorted(bool sorted);
    void SetSorted(Side side, bool sorted) { sorted_[side] = sorted; }
    void SetMultiSelect(bool multiSelect);

    // Empties both lists.
    void Clear();
    // Adds an item at its place in the list.
    void Add(Side side, const std::string& text, int data = 0);
    // Replaces a list's items by these, each at its place.
    void SetItems(Side side, const std::vector<TChooserItem>& items);

    // A list's items and state, and writing such a state back.
    TChooserList State(Side side) const;
    void SetState(Side side, const TChooserList& state);
    // The codes (first words) of a list's items, in the list's order.
    std::vector<std::string> Codes(Side side) const;

    // The four moves, as their buttons do them.
    void Include() { Move(sdAvailable, false); }
    void IncludeAll() { Move(sdAvailable, true); }
    void Exclude() { Move(sdSelected, false); }
    void ExcludeAll() { Move(sdSelected, true); }

    // The buttons' enabling from the lists and the focus.
    void UpdateListButtons();
    TChooserFocus Focus() const { return focus_; }
    // Gives a list the keyboard focus (None: neither) and records it.
    void FocusList(TChooserFocus focus);

    // After every move, once the buttons are updated.
    std::function<void()> OnMoved;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Move(Side from, bool all);
    static void PlaceCaret(ui::TRkTabbedListBox* list);

    std::unique_ptr<TRkTabStopList> tabStops_[2];
    bool sorted_[2] = {true, true};
    bool moving_ = false;
    TChooserFocus focus_ = TChooserFocus::None;
};

}  // namespace reports
