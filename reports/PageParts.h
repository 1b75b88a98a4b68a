// Parts that the report-properties dialog's pages share: the page's title label and the buttons that
// move items between or within its lists.
#pragma once

class QLabel;
class QPushButton;
class QString;
class QWidget;

namespace reports {

// The title across the top of a page: bold and underlined.
QLabel* PageTitleLabel(const QString& caption, QWidget* parent);
// A list's move button; it takes no focus, so that the list keeps it and with it what the buttons may do.
QPushButton* ListMoveButton(const QString& caption, const char* name, QWidget* parent);

}  // namespace reports
