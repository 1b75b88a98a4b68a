// The title across the top of a report-properties page: larger, bold and underlined.
#pragma once

class QLabel;
class QString;
class QWidget;

namespace reports {

QLabel* NewPageTitle(const QString& text, QWidget* parent);

}  // namespace reports
