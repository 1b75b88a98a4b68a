#include "reports/core/OutputTarget.h"

#include <algorithm>

#include "platform/report/TCrpe.h"
#include "platform/rtl/Conversions.h"
#include "platform/ui/seams/PrinterNames.h"
#include "reports/core/IProperties.h"
#include "reports/core/Report.h"

namespace reports {

using report::TCrpe;
using report::TCrpeExportDestination;
using report::TCrpeExportFileType;

bool TOutputData::Property(int code, std::string& value) const {
    return ReadProperty(report_.DM(), report_.RepId(), code, value);
}

void TOutputPrinter::Load() {
    std::string value;
    Property(prop::kPrinterName, value);
    profilePrinter_ = value;
    const std::vector<std::string> installed = ui::InstalledPrinters();
    if (std::find(installed.begin(), installed.end(), value) == installed.end()) {
        // The engine refuses this name when printing, with its own error.
        printerName_ = kInvalidPrinter;
        return;
    }
    printerName_ = value;
    copies_ = Property(prop::kCopies, value) ? rtl::StrToInt(value) : 1;
    if (copies_ > 1 && Property(prop::kCollated, value)) collate_ = value == "1";
    landscape_ = Property(prop::kPortrait, value) && value != "1";
}

void TOutputPrinter::Apply(TCrpe& crpe) const {
    crpe.Printer.Name = printerName_;
    crpe.Printer.Orientation =
        landscape_ ? report::TCrpeOrientation::orLandscape : report::TCrpeOrientation::orPortrait;
    crpe.Printer.Collation = collate_;
    crpe.Printer.Copies = copies_;
}

void TOutputFile::Load() {
    std::string value;
    Property(prop::kFileName, fileName_);
    // Missing or not a number: the conversion error stops the profile's load.
    Property(prop::kFileFormat, value);
    const int format = rtl::StrToInt(value);
    if (format >= efTabSeparated && format <= efHtml) format_ = format;
    switch (format_) {
        case efCharSeparated:
            // Both are stored between "<" and ">".
            if (Property(prop::kFormatOption, value) && value.size() >= 2) quote_ = value.substr(1, 1);
            if (Property(prop::kSeparators, value)) {
                hasSeparator_ = true;
                separator_ = value.size() >= 2 ? value.substr(1, value.size() - 2) : std::string();
            }
            break;
        case efPaginatedText:
        case efExcel:
        case efLotus:
        case efHtml:
            if (Property(prop::kFormatOption, value)) number_ = rtl::StrToInt(value);
            break;
        default:
            break;
    }
}

void TOutputFile::Apply(TCrpe& crpe) const {
    auto& options = crpe.ExportOptions;
    options.Destination = TCrpeExportDestination::toFile;
    options.FileName = fileName_;
    static constexpr TCrpeExportFileType kFileTypes[] = {
        TCrpeExportFileType::TabSeparated, TCrpeExportFileType::CharacterSeparated, TCrpeExportFileType::Csv,
        TCrpeExportFileType::Ascii,        TCrpeExportFileType::TabSeparatedText,   TCrpeExportFileType::PaginatedText,
        TCrpeExportFileType::Records,      TCrpeExportFileType::CrystalReportRPT,   TCrpeExportFileType::Dif,
        TCrpeExportFileType::RTF,          TCrpeExportFileType::WordForWindows,     TCrpeExportFileType::ExcelXLS};
    switch (format_) {
        case efLotus: {
            static constexpr TCrpeExportFileType kLotus[] = {
                TCrpeExportFileType::LotusWK1, TCrpeExportFileType::LotusWK3, TCrpeExportFileType::LotusWKS};
            if (number_ >= 1 && number_ <= 3) options.FileType = kLotus[number_ - 1];
            break;
        }
        case efHtml: {
            static constexpr TCrpeExportFileType kHtml[] = {TCrpeExportFileType::HTML30, TCrpeExportFileType::HTML32ext,
                                                            TCrpeExportFileType::HTML32std};
            if (number_ >= 1 && number_ <= 3) options.FileType = kHtml[number_ - 1];
            break;
        }
        default:
            options.FileType = kFileTypes[format_];
            break;
    }
    switch (format_) {
        case efCharSeparated:
            if (!quote_.empty()) options.CharSepQuote = quote_;
            if (hasSeparator_) options.CharSepSeparator = separator_;
            break;
        case efPaginatedText:
            options.LinesPerPage = number_;
            break;
        case efExcel: {
            static constexpr report::TCrpeExcelVersion kExcel[] = {
                report::TCrpeExcelVersion::Excel2, report::TCrpeExcelVersion::Excel3, report::TCrpeExcelVersion::Excel4,
                report::TCrpeExcelVersion::Excel5};
            if (number_ >= 1 && number_ <= 4) options.ExcelVersion = kExcel[number_ - 1];
            break;
        }
        default:
            break;
    }
    // These formats write dates and numbers as the report prints them; the others keep the engine's choice.
    switch (format_) {
        case efTabSeparated:
        case efCharSeparated:
        case efCsv:
        case efRecords:
        case efDif:
        case efRtf:
            options.UseReportDateFormat = true;
            options.UseReportNumberFormat = true;
            break;
        default:
            break;
    }
}

void TOutputApp::Load() {
    Property(prop::kApplication, application_);
    TOutputFile::Load();
}

void TOutputApp::Apply(TCrpe& crpe) const {
    TOutputFile::Apply(crpe);
    crpe.ExportOptions.Destination = TCrpeExportDestination::toApplication;
    crpe.ExportOptions.AppName = application_;
}

void TOutputMail::Load() {
    std::string value;
    if (!Property(prop::kMailKind, value)) return;
    kind_ = rtl::StrToInt(value);
    switch (kind_) {
        case mkMapi:
        case mkVim:
            Property(prop::kMailTo, to_);
            Property(prop::kMailCc, cc_);
            if (kind_ == mkVim) Property(prop::kMailBcc, bcc_);
            Property(prop::kMailSubject, subject_);
            break;
        case mkExchange:
            Property(prop::kMailTo, profile_);
            Property(prop::kMailCc, folder_);
            break;
        default:
            break;
    }
    TOutputFile::Load();
}

void TOutputMail::Apply(TCrpe& crpe) const {
    TOutputFile::Apply(crpe);
    auto& options = crpe.ExportOptions;
    if (kind_ == mkExchange) {
        options.Destination = TCrpeExportDestination::toExchangeFolder;
        options.Folder = folder_;
        options.Profile = profile_;
        options.Password = password_;
        return;
    }
    options.Destination = kind_ == mkVim ? TCrpeExportDestination::toVIM : TCrpeExportDestination::toMAPI;
    options.To = to_;
    options.CC = cc_;
    if (kind_ == mkVim) options.BCC = bcc_;
    options.Subject = subject_;
}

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
