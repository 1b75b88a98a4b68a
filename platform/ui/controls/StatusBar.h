// A status bar of panels with fixed widths (the last one takes the rest), or one simple text
// across the whole bar while SimplePanel is on.
#pragma once

#include <QLabel>
#include <QWidget>
#include <vector>

namespace ui {

class StatusBar : public QWidget {
    Q_OBJECT

public:
    explicit StatusBar(QWidget* parent = nullptr);

    int AddPanel(int width, const QString& text = {});
    int PanelCount() const { return static_cast<int>(panels_.size()); }
    QString PanelText(int index) const;
    void SetPanelText(int index, const QString& text);
    int PanelWidth(int index) const;
    void SetPanelWidth(int index, int width);

    bool SimplePanel() const { return simplePanel_; }
    void SetSimplePanel(bool on);
    QString SimpleText() const { return simple_->text(); }
    void SetSimpleText(const QString& text) { simple_->setText(text); }

private:
    void Arrange();
    std::vector<QLabel*> panels_;
    std::vector<int> widths_;
    QLabel* simple_;
    bool simplePanel_ = false;
};

}  // namespace ui
