// The engine's widget side: the preview window (a panel's child, or a form of its own), printing through
// the printer object, and the preview's Print and Export with their dialogs. Linking this library in
// installs it into every engine object.
#include <QPointer>
#include <QWidget>

#include "platform/report/ECrpeError.h"
#include "platform/report/Export.h"
#include "platform/report/PreviewWindow.h"
#include "platform/report/PrinterOutput.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/TCrpe.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/PrintDialogs.h"
#include "platform/ui/Printer.h"

namespace report {

void TCrpe::InstallWidgetSide() {
    TCrpeWidgetSide side;
    side.setOwner = [](TCrpe& crpe, QWidget* owner) { crpe.owner_ = owner; };
    side.showWindow = [](TCrpe& crpe) { crpe.ShowWindow(); };
    side.closeWindow = [](TCrpe& crpe) { crpe.CloseWindow(); };
    side.print = PrintReport;
    SetWidgetSide(side);
}

namespace {

[[maybe_unused]] const bool kWidgetSideInstalled = [] {
    TCrpe::InstallWidgetSide();
    return true;
}();

}  // namespace

void TCrpe::ShowWindow() {
    if (WindowParent) {
        auto* pane = new TCrpePreview(*this, WindowParent);
        window_ = pane;
        preview_ = pane;
        pane->FillParent();
        pane->show();
        pane->setFocus();
        // The form that holds the panel (the nearest, also inside a frame window) is active already:
        // showing is the first activation, and each later activation of that form activates the preview
        // again.
        for (QWidget* widget = WindowParent; widget; widget = widget->parentWidget())
            if (auto* host = qobject_cast<ui::TForm*>(widget)) {
                QObject::connect(host, &ui::TForm::Activated, pane, [this] { Fire(OnWindowActivate); });
                break;
            }
        Fire(OnWindowActivate);
        return;
    }
    auto* form = new TCrpePreviewForm(*this, owner_.data());
    window_ = form;
    preview_ = form->Pane();
    form->SetCaption(Title());
    if (!WindowStyle.Border) {
        form->SetBorderStyle(ui::bsNone);
    } else {
        Qt::WindowFlags flags = form->windowFlags() & ~(Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint);
        if (WindowStyle.SystemMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (WindowStyle.MinButton) flags |= Qt::WindowMinimizeButtonHint;
        if (WindowStyle.MaxButton) flags |= Qt::WindowMaximizeButtonHint;
        form->setWindowFlags(flags);
    }
    // The form's activation (its first when it is shown) is the preview's.
    QObject::connect(form, &ui::TForm::Activated, form, [this] { Fire(OnWindowActivate); });
    form->OnClose = [this, form](ui::TCloseAction& action) {
        action = ui::caFree;
        if (window_ == form) {
            window_.clear();
            preview_.clear();
        }
        Fire(OnWindowClose);
    };
    if (WindowState == TCrpeWindowState::wsMaximized) form->setWindowState(Qt::WindowMaximized);
    form->Show();
    form->Pane()->setFocus();
}

void TCrpe::CloseWindow() {
    QPointer<QWidget> window = window_;
    window_.clear();
    preview_.clear();
    if (!window) return;
    if (auto* form = qobject_cast<ui::TForm*>(window.data())) {
        form->OnClose = nullptr;
        form->Hide();
        form->Release();
    } else {
        window->hide();
        window->deleteLater();
    }
}

QWidget* TCrpe::Window() const { return window_.data(); }
TCrpePreview* TCrpe::Preview() const { return preview_.data(); }

void TCrpe::WindowClosedByUser() {
    CloseWindow();
    Fire(OnWindowClose);
}

void TCrpe::SetWindowBounds(int left, int top, int width, int height) {
    if (window_) window_->setGeometry(left, top, width, height);
}

bool TCrpe::ExportFromWindow() {
    TCrpeExportOptions options = ExportOptions;
    if (options.Destination == TCrpeExportDestination::toFile && options.FileName.empty()) {
        ui::TSaveDialog dialog;
        const std::string extension = ExportExtension(options);
        dialog.Title = "Export";
        dialog.DefaultExt = extension.substr(1);
        dialog.Filter = ExportFormatName(options) + " files *" + extension + "|*" + extension + "|All files *.*|*.*";
        if (!dialog.Execute()) return false;
        options.FileName = dialog.FileName;
    }
    ExportDocument(options);
    return true;
}

bool TCrpe::PrintFromWindow() {
    if (!Printer.Name.empty()) {
        PrintDocument(Printer);
        return true;
    }
    ui::TPrintDialog dialog;
    dialog.MinPage = 1;
    dialog.MaxPage = document_ ? static_cast<int>(document_->Pages().size()) : 1;
    dialog.Collate = Printer.Collation;
    if (!dialog.Execute()) return false;
    TCrpePrinter chosen = Printer;
    chosen.Name = ui::Printer().ChosenPrinter();
    // Copies the printer layer cannot take are refused there, with the number asked for.
    chosen.Copies = dialog.Copies;
    chosen.Collation = dialog.Collate;
    chosen.FromPage = dialog.FromPage;
    chosen.ToPage = dialog.ToPage;
    PrintDocument(chosen);
    return true;
}

}  // namespace report
