// A wizard's page manager: a notebook's pages, each with a page proxy that receives an enter and a leave
// event with the direction of the move, turned by a Next and a Back button (enabled unless the current
// page is the last or the first) or in code.
#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/controls/Notebook.h"

class QAbstractButton;

namespace ui {

enum TPageDirection { pdForward, pdBackward };

// The events of one page.
struct TPageProxy {
    std::string PageName;
    std::function<void(TPageDirection direction)> OnEnter;
    std::function<void(TPageDirection direction)> OnLeave;
};

class PageManager : public QObject {
    Q_OBJECT

public:
    // The manager turns notebook's pages; next and back may be null.
    PageManager(Notebook& notebook, QAbstractButton* next, QAbstractButton* back, QObject* parent = nullptr);

    // A proxy for the notebook's page of that name (added to the notebook when it has none).
    TPageProxy& AddProxy(const std::string& pageName);
    TPageProxy& Proxy(int index) { return *proxies_[index]; }
    int PageCount() const { return static_cast<int>(proxies_.size()); }

    int PageIndex() const { return notebook_.PageIndex(); }
    // Leaves the current page and enters the new one (the direction: forward to a higher index); the
    // buttons are updated. Going to the current page enters it again without leaving it.
    void SetPageIndex(int index);
    void NextPage();
    void PriorPage();
    bool IsFirst() const { return PageIndex() <= 0; }
    bool IsLast() const { return PageIndex() >= PageCount() - 1; }
    // Next enabled unless the current page is the last, Back unless it is the first.
    void UpdateButtons();

    Notebook& Pages() { return notebook_; }

private:
    Notebook& notebook_;
    QAbstractButton* next_;
    QAbstractButton* back_;
    std::vector<std::unique_ptr<TPageProxy>> proxies_;
};

}  // namespace ui
