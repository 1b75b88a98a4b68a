#include "reports/OutputTarget.h"

namespace reports {

// The targets' settings are read with the report engine's set-up; until then a target only says its kind.
void TOutputPrinter::Load() {}
void TOutputFile::Load() {}
void TOutputApp::Load() { TOutputFile::Load(); }
void TOutputMail::Load() { TOutputFile::Load(); }

std::unique_ptr<TOutputData> CreateOutputTarget(TReport& report, int kind) {
    std::unique_ptr<TOutputData> target;
    switch (kind) {
        case okPrinter:
            target = std::make_unique<TOutputPrinter>(report);
            break;
        case okFile:
            target = std::make_unique<TOutputFile>(report);
            break;
        case okApplication:
            target = std::make_unique<TOutputApp>(report);
            break;
        case okMail:
            target = std::make_unique<TOutputMail>(report);
            break;
        default:
            return nullptr;
    }
    target->Load();
    return target;
}

}  // namespace reports
