// What every one-field data-aware control offers of its binding: the data source, the field's name and
// the bound field. A control derives from its Qt widget and from this, and wires binding_ in its
// constructor (see FieldBinding.h).
#pragma once

#include <string>

#include "platform/ui/dbcontrols/FieldBinding.h"

namespace ui {

class FieldControl {
public:
    FieldControl(const FieldControl&) = delete;
    FieldControl& operator=(const FieldControl&) = delete;

    db::TDataSource* DataSource() const { return binding_.DataSource(); }
    void SetDataSource(db::TDataSource* source) { binding_.SetDataSource(source); }
    const std::string& DataField() const { return binding_.DataField(); }
    void SetDataField(const std::string& name) { binding_.SetDataField(name); }
    db::TField* Field() const { return binding_.Field(); }

protected:
    FieldControl() = default;
    ~FieldControl() = default;

    FieldBinding binding_;
};

}  // namespace ui
