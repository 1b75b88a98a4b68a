#include "platform/ui/seams/PrinterNames.h"

namespace ui {
namespace {

std::function<std::vector<std::string>()>& Source() {
    static std::function<std::vector<std::string>()> source;
    return source;
}

std::function<std::string()>& Silence() {
    static std::function<std::string()> silence;
    return silence;
}

int depth = 0;
int generation = 0;

}  // namespace

std::vector<std::string> InstalledPrinters() { return Source() ? Source()() : std::vector<std::string>(); }

std::string PrinterListSilence() { return Silence() ? Silence()() : std::string(); }

void SetPrinterNamesSource(std::function<std::vector<std::string>()> source, std::function<std::string()> silence) {
    Source() = std::move(source);
    Silence() = std::move(silence);
}

PrinterListHold::PrinterListHold() {
    if (depth++ == 0) ++generation;
}

PrinterListHold::~PrinterListHold() { --depth; }

int PrinterListHold::Current() { return depth > 0 ? generation : 0; }

}  // namespace ui
