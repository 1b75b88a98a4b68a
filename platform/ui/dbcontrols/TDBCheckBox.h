// The data-aware check box: checked while its field holds ValueChecked, and a click stores
// ValueChecked or ValueUnchecked into the field at once (the table enters edit state; a post or a
// cursor move keeps it). A logical field is read and written as true and false; any other field as
// the two texts, compared without regard to case. A read-only box, a read-only table or an unbound
// box refuses the click.
#pragma once

#include <QCheckBox>
#include <string>

#include "platform/ui/dbcontrols/FieldControl.h"

namespace ui {

class TDBCheckBox : public QCheckBox, public FieldControl {
    Q_OBJECT

public:
    explicit TDBCheckBox(QWidget* parent = nullptr);
    explicit TDBCheckBox(const QString& caption, QWidget* parent = nullptr);

    bool ReadOnly() const { return binding_.ReadOnly(); }
    void SetReadOnly(bool value) { binding_.SetReadOnly(value); }
    const std::string& ValueChecked() const { return valueChecked_; }
    void SetValueChecked(const std::string& value);
    const std::string& ValueUnchecked() const { return valueUnchecked_; }
    void SetValueUnchecked(const std::string& value);
    bool Checked() const { return isChecked(); }

protected:
    void nextCheckState() override;

private:
    void ShowField();
    void StoreField();

    std::string valueChecked_ = "True";
    std::string valueUnchecked_ = "False";
};

}  // namespace ui
