// A print system of the test's own in place of the workstation's while it lives: the printers it lists (or
// its silence), how often it was asked, the documents it was given (PDF files in a folder of the test's) and
// the refusal it answers them with. The printers it lists are no stand-ins: HORALIS_PRINTERS, which the test
// main sets, is unset meanwhile. Header-only: tests of several folders use it.
#pragma once

#include <QPrinter>
#include <QString>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/ui/PrintSystem.h"
#include "platform/ui/Printer.h"

namespace testsupport {

class TestPrintSystem : public ui::PrintSystem {
public:
    explicit TestPrintSystem(std::string folder, std::vector<std::string> printers) : folder_(std::move(folder)) {
        list.names = std::move(printers);
        if (const char* standIns = std::getenv("HORALIS_PRINTERS")) standIns_ = standIns;
        ::unsetenv("HORALIS_PRINTERS");
        ui::Printer().Reset();
        ui::SetPrintSystem(this);
    }
    ~TestPrintSystem() override {
        ui::SetPrintSystem(nullptr);
        if (standIns_) ::setenv("HORALIS_PRINTERS", standIns_->c_str(), 1);
    }
    TestPrintSystem(const TestPrintSystem&) = delete;
    TestPrintSystem& operator=(const TestPrintSystem&) = delete;

    // A print system that let its bound pass.
    void Silent() { list = {{}, "the print system at \"/run/test.sock\" gave no answer within 10 s", true}; }

    ui::PrinterList Printers() override {
        ++asked;
        return list;
    }
    void Direct(QPrinter& device, const std::string& printer) override {
        lastDocument = folder_ + "/" + printer + " " + std::to_string(++documents) + ".pdf";
        device.setOutputFormat(QPrinter::PdfFormat);
        device.setOutputFileName(QString::fromStdString(lastDocument));
    }
    std::string Refusal() override { return refusal; }

    ui::PrinterList list;
    std::string refusal;  // "" takes every document
    int asked = 0;
    int documents = 0;
    std::string lastDocument;

private:
    std::string folder_;
    std::optional<std::string> standIns_;
};

}  // namespace testsupport
