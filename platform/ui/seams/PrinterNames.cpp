#include "platform/ui/seams/PrinterNames.h"

namespace ui {
namespace {

std::function<std::vector<std::string>()>& Source() {
    static std::function<std::vector<std::string>()> source;
    return source;
}

}  // namespace

std::vector<std::string> InstalledPrinters() { return Source() ? Source()() : std::vector<std::string>(); }

void SetPrinterNamesSource(std::function<std::vector<std::string>()> source) { Source() = std::move(source); }

}  // namespace ui
