// A notebook: named pages stacked on one another, one shown at a time, turned in code by index or
// by name, with a veto before each change and an event after it.
#pragma once

#include <QStackedWidget>
#include <QStringList>
#include <functional>

namespace ui {

class Notebook : public QStackedWidget {
    Q_OBJECT

public:
    explicit Notebook(QWidget* parent = nullptr);

    QWidget* AddPage(const QString& name);
    const QStringList& Pages() const { return names_; }
    int PageIndex() const { return currentIndex(); }
    void SetPageIndex(int index);
    QString ActivePage() const;
    // Unknown names leave the notebook as it is.
    void SetActivePage(const QString& name);

    // Asked before the page turns to newIndex; clearing allowChange keeps the current page.
    std::function<void(int newIndex, bool& allowChange)> OnPageChanging;
    std::function<void()> OnPageChanged;

private:
    QStringList names_;
};

}  // namespace ui
