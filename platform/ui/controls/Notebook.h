// A notebook: named pages stacked on one another, one shown at a time, turned in code by index or
// by name, with an event after each change.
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

    std::function<void()> OnPageChanged;

private:
    QStringList names_;
};

}  // namespace ui
