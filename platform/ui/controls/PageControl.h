// A page control: tabbed pages that can be hidden and shown, with a veto asked before the user
// turns to another page and an event after the page changed. Changing the page in code asks
// nobody, as the class library does.
#pragma once

#include <QTabWidget>
#include <functional>

namespace ui {

class PageControl : public QTabWidget {
    Q_OBJECT

public:
    explicit PageControl(QWidget* parent = nullptr);

    // Adds a page (a plain widget owned by the control) and answers it.
    QWidget* AddPage(const QString& caption);
    int PageCount() const { return count(); }
    QWidget* Page(int index) const { return widget(index); }
    int ActivePageIndex() const { return currentIndex(); }
    void SetActivePageIndex(int index);
    QWidget* ActivePage() const { return currentWidget(); }
    void SetActivePage(QWidget* page);
    // A hidden page loses its tab; hiding the active page turns to the next shown one.
    bool TabVisible(int index) const { return isTabVisible(index); }
    void SetTabVisible(int index, bool visible);

    // Asked before a change by the user; clearing allowChange keeps the current page.
    std::function<void(bool& allowChange)> OnChanging;
    std::function<void()> OnChange;

    // Turns to a page as the user does: asks OnChanging, then raises OnChange. False when refused.
    bool SelectPageByUser(int index);
    // The shown page after (step 1) or before (step -1) the active one, wrapping; -1 when none.
    int NextShownPage(int step) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool userChange_ = false;
};

}  // namespace ui
