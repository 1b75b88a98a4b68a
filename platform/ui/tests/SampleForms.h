// Small forms for the layer's tests: a dialog with an edit, OK and Cancel, and a main form that counts
// its activations.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>
#include <string>
#include <vector>

#include "platform/rtl/Exception.h"
#include "platform/ui/Form.h"
#include "platform/ui/Guard.h"

namespace sample {

class TdlgName : public ui::TForm {
    Q_OBJECT

public:
    explicit TdlgName(QWidget* owner = nullptr) : ui::TForm(owner) {
        SetCaption("Employee Name");
        edtName = new QLineEdit(this);
        edtName->setObjectName("edtName");
        btnOK = new QPushButton("&OK", this);
        btnOK->setObjectName("btnOK");
        btnOK->setDefault(true);
        btnCancel = new QPushButton("&Cancel", this);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel("Name:", this));
        layout->addWidget(edtName);
        layout->addWidget(btnOK);
        layout->addWidget(btnCancel);
        BindModalResult(btnOK, ui::mrOk);
        BindModalResult(btnCancel, ui::mrCancel);
        SetCancelButton(btnCancel);
        ui::Connect(btnOK, &QPushButton::clicked, this, &TdlgName::btnOKClick);
    }

    QLineEdit* edtName;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    std::vector<std::string> events;
    bool refuseEmpty = true;

protected:
    void FormCreate() override { events.push_back("create"); }
    void FormShow() override { events.push_back("show"); }
    void FormActivate() override { events.push_back("activate"); }
    void FormClose(ui::TCloseAction&) override { events.push_back("close"); }

    // Keeps the dialog open on an empty name, as the programs' OK handlers do.
    void btnOKClick() {
        if (refuseEmpty && edtName->text().trimmed().isEmpty()) SetModalResult(ui::mrNone);
    }
};

class TfrmSample : public ui::TForm {
    Q_OBJECT

public:
    explicit TfrmSample(QWidget* owner = nullptr) : ui::TForm(owner) {
        SetCaption("Sample");
        btnGo = new QPushButton("&Go", this);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(btnGo);
        ui::Connect(btnGo, &QPushButton::clicked, this, &TfrmSample::btnGoClick);
    }

    QPushButton* btnGo;
    int activations = 0;
    int deactivations = 0;
    std::function<void()> go;

protected:
    void FormActivate() override { ++activations; }
    void FormDeactivate() override { ++deactivations; }
    void btnGoClick() {
        if (go) go();
    }
};

}  // namespace sample
