// The colour dialog: the chosen colour in and out.
#pragma once

#include <QColor>

#include "platform/ui/CommonDialog.h"

namespace ui {

class TColorDialog : public TCommonDialog {
    Q_OBJECT

public:
    using TCommonDialog::TCommonDialog;

    QColor Color = Qt::black;

    std::string ClassName() const override { return "TColorDialog"; }
    // A scripted value is a colour name ("#ff0000", "red").
    void SetScriptedValue(const std::string& value) override;

protected:
    TModalResult RunDialog() override;
};

}  // namespace ui
