// The data-aware navigator: a row of buttons that drive a data source's table (first, prior, next,
// last, insert, delete, edit, post, cancel, refresh). Buttons are enabled as the table allows: the
// moves while browsing and not at the table's end in their direction, insert, edit and delete while
// the table may be changed (delete and edit only when it has a row), post and cancel while editing,
// refresh while browsing. The navigator may be attached to another source or detached (null) at any
// time. Hints: the custom hint of a button when one is set, else its default ("First record", ...).
// Delete asks "Delete record?" first unless ConfirmDelete is off.
#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/TDataSource.h"

class QToolButton;

namespace ui {

enum TNavigateBtn : int { nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbPost, nbCancel, nbRefresh };
constexpr int kNavigateButtons = 10;
using TButtonSet = unsigned;  // bit (1 << button)
constexpr TButtonSet kAllNavigateButtons = (1u << kNavigateButtons) - 1;
constexpr TButtonSet NavButtons(std::initializer_list<TNavigateBtn> buttons) {
    TButtonSet set = 0;
    for (TNavigateBtn b : buttons) set |= 1u << b;
    return set;
}

class TDBNavigator : public QWidget {
    Q_OBJECT

public:
    explicit TDBNavigator(QWidget* parent = nullptr);
    ~TDBNavigator() override;

    db::TDataSource* DataSource() const;
    void SetDataSource(db::TDataSource* source);

    TButtonSet VisibleButtons() const { return visible_; }
    void SetVisibleButtons(TButtonSet buttons);
    // Custom hints in button order; an empty or missing entry leaves that button's default hint.
    const std::vector<std::string>& Hints() const { return hints_; }
    void SetHints(const std::vector<std::string>& hints);
    std::string Hint(TNavigateBtn button) const;
    bool ConfirmDelete = true;

    bool ButtonEnabled(TNavigateBtn button) const;
    bool ButtonVisible(TNavigateBtn button) const { return visible_ & (1u << button); }
    QToolButton* Button(TNavigateBtn button) const { return buttons_[button]; }

    // Does what a click on the button does (nothing when the button is disabled or hidden).
    void BtnClick(TNavigateBtn button);

    // BeforeAction runs before the button's action (an exception aborts it); OnClick after it.
    std::function<void(TNavigateBtn button)> BeforeAction;
    std::function<void(TNavigateBtn button)> OnClick;

    static const char* DefaultHint(TNavigateBtn button);

private:
    class Link;
    void UpdateButtons();
    void Act(TNavigateBtn button);

    std::unique_ptr<Link> link_;
    std::array<QToolButton*, kNavigateButtons> buttons_{};
    TButtonSet visible_ = kAllNavigateButtons;
    std::vector<std::string> hints_;
};

using TwwDBNavigator = TDBNavigator;

}  // namespace ui
