// The buttons that move items between or within the lists of the report-properties dialog's pages.
#pragma once

class QPushButton;
class QString;
class QWidget;

namespace reports {

// A list's move button; it takes no focus, so that the list keeps it and with it what the buttons may do.
QPushButton* ListMoveButton(const QString& caption, const char* name, QWidget* parent);

}  // namespace reports
