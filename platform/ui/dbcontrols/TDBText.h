// The data-aware label: shows its field's text, nothing while unbound or inactive.
#pragma once

#include <QLabel>
#include <string>

#include "platform/ui/dbcontrols/FieldBinding.h"

namespace ui {

class TDBText : public QLabel {
    Q_OBJECT

public:
    explicit TDBText(QWidget* parent = nullptr);

    db::TDataSource* DataSource() const { return binding_.DataSource(); }
    void SetDataSource(db::TDataSource* source) { binding_.SetDataSource(source); }
    const std::string& DataField() const { return binding_.DataField(); }
    void SetDataField(const std::string& name) { binding_.SetDataField(name); }
    db::TField* Field() const { return binding_.Field(); }
    QString Caption() const { return text(); }

private:
    FieldBinding binding_;
};

}  // namespace ui
