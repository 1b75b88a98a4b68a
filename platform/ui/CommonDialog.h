// Base of the common dialogs (open, save, folder browser, find, colour, print, printer setup): Execute
// runs the dialog through the modal seam, so the scripted responder answers it per class name, nobody
// answers it without a display (false), or a person answers the real dialog.
#pragma once

#include <QObject>
#include <string>

#include "platform/ui/ModalResult.h"
#include "platform/ui/Responder.h"

class QWidget;

namespace ui {

class TCommonDialog : public QObject, public TScriptedValueTarget {
    Q_OBJECT

public:
    explicit TCommonDialog(QObject* owner = nullptr) : QObject(owner) {}

    // Title of the dialog window; empty gives the platform's own.
    std::string Title;

    // True when the dialog was confirmed.
    bool Execute();
    // The class name responders answer ("TOpenDialog").
    virtual std::string ClassName() const = 0;
    void SetScriptedValue(const std::string& value) override {}

protected:
    // Runs the real dialog (with a display and no responder); mrOk when confirmed.
    virtual TModalResult RunDialog() = 0;
    // After the dialog was confirmed, however it was answered.
    virtual void Confirmed() {}
    // The window the real dialog is shown over: the active form, if any.
    static QWidget* DialogParent();
};

}  // namespace ui
