#include <QCoreApplication>
#include <algorithm>
#include <array>

#include "platform/report/TCrpe.h"
#include "reports/core/DataModule.h"
#include "reports/core/Report.h"

namespace reports {

namespace {

// The work files a run fills, as the definition names them (exactly these letters).
constexpr std::array<const char*, 6> kWorkFiles = {"rttempl.btr", "rttres.btr", "rttcfg.btr",
                                                   "rttdly.btr",  "rttld.btr",  "rttaudit.btr"};

bool IsWorkFile(const std::string& name) {
    return std::any_of(kWorkFiles.begin(), kWorkFiles.end(), [&](const char* file) { return name == file; });
}

}  // namespace

void TReport::SetupCrystal(report::TCrpe& crpe) const {
    if (!loaded_) return;
    crpe.SetReportTitle(title_);
    crpe.ReportOptions.SaveSummaries = true;
    crpe.ReportOptions.SaveData = true;
    crpe.ReportOptions.UseIndexForSpeed = true;
    crpe.ReportOptions.ConvertDateTimeToString = true;
    crpe.SetReportName(FolderPath(dm_.GetDataFolder(), kReportDefinition));

    const std::string workPath = FolderPath(dm_.GetWorkFolder(), "");
    const std::string dataPath = FolderPath(dm_.GetDataFolder(), "");
    for (int sub = 0; sub <= crpe.SubreportCount(); ++sub) {
        crpe.SelectSubreport(sub);
        for (report::TCrpeTable& table : crpe.Tables()) table.SetPath(IsWorkFile(table.Name()) ? workPath : dataPath);
        if (QCoreApplication::instance()) QCoreApplication::processEvents();
    }
    crpe.SelectSubreport(0);

    for (report::TCrpeParamField& param : crpe.ParamFields())
        if (param.Name() == "Report") param.SetValue(std::to_string(repId_));

    std::vector<report::TCrpeGroupOption>& groups = crpe.GroupOptions();
    for (size_t i = 0; i < sortFields_.size() && i < groups.size(); ++i) {
        groups[i].SortDirection = sortFields_[i].descending ? report::TCrpeSortDirection::sdDescending
                                                            : report::TCrpeSortDirection::sdAscending;
        groups[i].RepeatGroupHeader = sortFields_[i].header;
    }

    if (!output_) return;
    crpe.Output = output_->Kind() == okPrinter ? report::TCrpeOutput::toPrinter : report::TCrpeOutput::toExport;
    output_->Apply(crpe);
}

}  // namespace reports
