#include "reports/core/ReportPageRules.h"

#include <algorithm>
#include <utility>

#include "reports/core/OutputTarget.h"

namespace reports {

namespace {

constexpr int kSlots = 3;

// Up and down move Selected's current item; both need one.
void UpDown(TListState selected, TChooserFocus focus, TMoveButtons& buttons) {
    const bool focused = focus == TChooserFocus::Selected;
    buttons.up = focused && selected.current > 0 && selected.current < selected.count;
    buttons.down = focused && selected.current >= 0 && selected.current < selected.count - 1;
}

std::string VersionFilter(const char* const* versions, int count, int number, const char* patterns) {
    if (number < 1 || number > count) return {};
    return std::string(versions[number - 1]) + patterns;
}

}  // namespace

const char* const kFileFormatNames[14] = {"Tab-separated values",
                                          "Character-separated values",
                                          "Comma-separated values (CSV)",
                                          "ASCII Text",
                                          "Tab-separated Text",
                                          "Paginated tab-separated Text",
                                          "Records",
                                          "Crystal Reports (RPT)",
                                          "Data Interchange Format (DIF)",
                                          "Rich Text Format",
                                          "Microsoft Word for Windows",
                                          "Microsoft Excel",
                                          "Lotus 1-2-3",
                                          "HTML Format"};
const char* const kExcelVersions[4] = {"Microsoft Excel 2.1", "Microsoft Excel 3.0", "Microsoft Excel 4.0",
                                       "Microsoft Excel 5.0"};
const char* const kLotusVersions[3] = {"Lotus 1-2-3 WK1", "Lotus 1--2-3 WK3", "Lotus 1-2-3 WKS"};
const char* const kHtmlVersions[3] = {"HTML 3.0", "Internet Explorer HTML", "Netscape HTML"};

TMoveButtons LabourListButtons(TListState available, TListState selected, TChooserFocus focus) {
    const TChooserButtons chooser = ChooserButtons(available, selected, focus);
    TMoveButtons buttons;
    buttons.include = chooser.include;
    buttons.exclude = chooser.exclude;
    UpDown(selected, focus, buttons);
    return buttons;
}

TMoveButtons SortListButtons(TListState available, TListState selected, TChooserFocus focus) {
    TMoveButtons buttons;
    buttons.include = available.count >= 1 && selected.count <= kSlots - 1 && focus == TChooserFocus::Available;
    buttons.exclude = selected.count >= 1 && focus == TChooserFocus::Selected;
    UpDown(selected, focus, buttons);
    return buttons;
}

CodedList FillSortSlots(TProfileData& data) {
    CodedList selected;
    int kept = 0;
    for (const TSortSlot& slot : data.sorts) {
        if (slot.code < 0) continue;
        std::string name;
        if (slot.code == 0) {
            name = FieldDisplayName(0);
        } else {
            const std::string catalogued = FieldDisplayName(slot.code);
            const bool shown = std::any_of(data.infoFields.begin(), data.infoFields.end(),
                                           [&](const CodedName& f) { return f.name == catalogued; });
            if (catalogued.empty() || !shown) continue;
            name = catalogued;
        }
        selected.push_back({name, slot.code});
        data.sorts[kept++] = slot;
    }
    for (int place = kept; place < kSlots; ++place) data.sorts[place] = TSortSlot{};
    data.sortCount = kept;
    return selected;
}

void IncludeSortField(TProfileData& data, int code) {
    if (data.sortCount < 0 || data.sortCount >= kSlots) return;
    data.sorts[data.sortCount++] = TSortSlot{code};
}

void ExcludeSortField(TProfileData& data, int place) {
    if (place < 0 || place >= data.sortCount || data.sortCount > kSlots) return;
    for (int p = place; p < data.sortCount - 1; ++p) data.sorts[p] = data.sorts[p + 1];
    data.sorts[--data.sortCount] = TSortSlot{};
}

void ExchangeSortFields(TProfileData& data, int place1, int place2) {
    if (place1 < 0 || place2 < 0 || place1 >= kSlots || place2 >= kSlots) return;
    std::swap(data.sorts[place1], data.sorts[place2]);
}

void ChooseFileFormat(TProfileData& data, int format, int previous) {
    const bool anew = format != previous;
    switch (format) {
        case efCharSeparated:
            if (anew) {
                data.quote = "#";
                data.separator = "#####";
            }
            break;
        case efPaginatedText:
        case efExcel:
        case efLotus:
        case efHtml:
            if (anew)
                data.formatNumber = format == efPaginatedText ? 60 : format == efExcel ? 4 : format == efLotus ? 3 : 1;
            data.quote.clear();
            data.separator.clear();
            break;
        default:
            break;
    }
    data.fileFormat = format;
}

std::string FileFormatFilter(int format, int number) {
    switch (format) {
        case efTabSeparated:
            return "Tab-separated values files *.tsv|*.TSV|All files *.*|*.*";
        case efCharSeparated:
            return "Character-separated values files *.chr|*.CHR|All files *.*|*.*";
        case efCsv:
            return "Comma-separated values files *.csv|*.CSV|All files *.*|*.*";
        case efAscii:
            return "ASCII Text files *.txt|*.TXT|All files *.*|*.*";
        case efTabSeparatedText:
            return "Tab-separated text files *.ttx|*.TTX|All files *.*|*.*";
        case efPaginatedText:
            return "Text files *.txt|*.TXT|All files *.*|*.*";
        case efRecords:
            return "Records style files *.rec|*.REC|All files *.*|*.*";
        case efReportFile:
            return "Crystal Report files *.rpt|*.RPT|All files *.*|*.*";
        case efDif:
            return "Data Interchange files *.dif|*.DIF|All files *.*|*.*";
        case efRtf:
            return "Rich text format files *.rtf|*.RTF|All files *.*|*.*";
        case efWord:
            return "Microsoft Word files *.doc|*.DOC|All files *.*|*.*";
        case efExcel:
            return VersionFilter(kExcelVersions, 4, number, " files *.xls|*.XLS|All files *.*|*.*");
        case efLotus: {
            static const char* const kPatterns[3] = {" files *.wk1|*.WK1|All files *.*|*.*",
                                                     " files *.wk3|*.WK3|All files *.*|*.*",
                                                     " files *.wks|*.WKS|All files *.*|*.*"};
            return number >= 1 && number <= 3 ? VersionFilter(kLotusVersions, 3, number, kPatterns[number - 1])
                                              : std::string();
        }
        case efHtml:
            return VersionFilter(kHtmlVersions, 3, number, " files *.htm, *.html|*.HTM;*.HTML|All files *.*|*.*");
        default:
            return {};
    }
}

bool TextsGiven(std::initializer_list<std::string_view> texts) {
    return std::all_of(texts.begin(), texts.end(), [](std::string_view text) { return !text.empty(); });
}

bool DestinationTextsGiven(const TProfileData& data) {
    switch (data.destination) {
        case okFile:
            return TextsGiven({data.fileName});
        case okApplication:
            return TextsGiven({data.fileName, data.application});
        case okMail:
            if (data.mailKind == mkExchange)
                return TextsGiven({data.exchangeProfile, data.exchangeFolder, data.exchangePassword});
            return TextsGiven({data.mailTo});
        default:
            return true;
    }
}

}  // namespace reports
