// The exports of the text, record and document formats compared with golden files, the RTF and HTML
// read back by real readers, the refusals, file destinations, and the preview's Export.
#include "platform/report/Export.h"

#include <gtest/gtest.h>

#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <algorithm>
#include <filesystem>

#include "platform/report/ECrpeError.h"
#include "platform/report/PreviewWindow.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/tests/ExportFixture.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/GTestResponder.h"
#include "platform/ui/controls/ToolBar.h"

namespace report {
namespace {

namespace fs = std::filesystem;
using testing::ExpectGolden;
using testing::ExportTest;
using testing::ReadBytes;
using testing::RunTool;
using Type = TCrpeExportFileType;

struct FormatCase {
    const char* golden;
    Type type;
    // By default a case uses the export's own value formatting, a double quote, a comma and 60
    // lines per page. Only the character-separated and paginated cases change these.
    bool reportFormats = false;
    std::string quote = "\"";
    std::string separator = ",";
    int linesPerPage = 60;
};

TEST_F(ExportTest, EveryWrittenFormatMatchesItsGoldenFile) {
    const FormatCase cases[] = {
        {"export_tab.tsv", Type::TabSeparated},
        {"export_tab_report_formats.tsv", Type::TabSeparated, true},
        {"export_chr_ampersand_bar.chr", Type::CharacterSeparated, false, "&", "|"},
        {"export_chr_quote_several.chr", Type::CharacterSeparated, true, "\"", "#####"},
        {"export.csv", Type::Csv},
        {"export_report_formats.csv", Type::Csv, true},
        {"export.rec", Type::Records},
        {"export_report_formats.rec", Type::Records, true},
        {"export.dif", Type::Dif},
        {"export_report_formats.dif", Type::Dif, true},
        {"export_ascii.txt", Type::Ascii},
        {"export_tabtext.ttx", Type::TabSeparatedText},
        {"export_paginated_5.txt", Type::PaginatedText, false, "", "", 5},
        {"export_paginated_60.txt", Type::PaginatedText, false, "", "", 60},
        {"export.rtf", Type::RTF},
        {"export_html30.htm", Type::HTML30},
        {"export_html32ext.htm", Type::HTML32ext},
        {"export_html32std.htm", Type::HTML32std},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.golden);
        TCrpeExportOptions options;
        options.FileType = c.type;
        // The one flag turns on both the report's date formats and its number formats.
        options.UseReportDateFormat = options.UseReportNumberFormat = c.reportFormats;
        options.CharSepQuote = c.quote;
        options.CharSepSeparator = c.separator;
        options.LinesPerPage = c.linesPerPage;
        const std::string file = Folder() + "/" + c.golden;
        // ExportTo writes the file and returns its bytes, which must match the stored golden file.
        ExpectGolden(c.golden, ExportTo(options, file));
        EXPECT_EQ(crpe.JobStatus(), TCrpeJobStatus::jsCompleted);
        // An export run does not open a preview window.
        EXPECT_EQ(crpe.Window(), nullptr);
    }
    // Lines per page of 0 or less count as 1: every page holds its header, one body line and its footer.
    TCrpeExportOptions none;
    none.FileType = Type::PaginatedText;
    none.LinesPerPage = 0;
    const std::string paginated = ExportTo(none, Folder() + "/none.txt");
    // The six form feeds show the export still paginates and does not loop or fail when
    // LinesPerPage is 0.
    EXPECT_EQ(std::count(paginated.begin(), paginated.end(), '\f'), 6);
    // Word for Windows is the same RTF under its ".doc" name.
    TCrpeExportOptions word;
    word.FileType = Type::WordForWindows;
    // This compares with the export.rtf written by the loop above, so the loop must run first.
    EXPECT_EQ(ExportTo(word, Folder() + "/VM6600.doc"), ReadBytes(Folder() + "/export.rtf"));
    // Nothing is left under a temporary name.
    for (const auto& entry : fs::directory_iterator(Folder()))
        EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
}

// The lines of the report's pages as the document exports show them.
std::vector<std::vector<std::string>> PageLines(const TReportDocument& document) {
    std::vector<std::vector<std::string>> lines;
    for (const ReportPage& page : document.Pages())
        for (const auto& line : TextLines(page)) {
            lines.emplace_back();
            for (const PageItem* item : line) lines.back().push_back(item->text);
        }
    return lines;
}

TEST_F(ExportTest, RtfReadsBackWithUnrtf) {
    // The test is skipped when the shell cannot find unrtf, rather than failing.
    if (std::system("command -v unrtf >/dev/null 2>&1") != 0) GTEST_SKIP() << "unrtf is not installed";
    TCrpeExportOptions options;
    options.FileType = Type::RTF;
    // The title holds braces, which RTF treats as group markers, and a non-ASCII sign. Both must
    // come back as plain text.
    crpe.SetReportTitle("Hours ÷ department {draft}");
    ExportTo(options, Folder() + "/read.rtf");
    // unrtf writes the text in the file's code page.
    const std::string text =
        QString::fromLatin1(RunTool("unrtf --text '" + Folder() + "/read.rtf' 2>/dev/null")).toStdString();
    // Every text of every line, in order.
    size_t at = 0;
    for (const auto& line : PageLines(*crpe.Document()))
        for (const std::string& cell : line) {
            // Each text is searched after the end of the previous match, so the texts must appear
            // in report order; extra text between them is allowed.
            const size_t found = text.find(cell, at);
            ASSERT_NE(found, std::string::npos) << "'" << cell << "' not found after " << at << " in\n" << text;
            at = found + cell.size();
        }
}

TEST_F(ExportTest, HtmlReadsBackWithQtToTheSameCells) {
    // The title's angle brackets and ampersand must be escaped in the HTML. Qt's reader must give
    // back the unescaped title.
    crpe.SetReportTitle("Hours <by> department & more");
    for (Type type : {Type::HTML30, Type::HTML32ext, Type::HTML32std}) {
        TCrpeExportOptions options;
        options.FileType = type;
        const std::string html = ExportTo(options, Folder() + "/read.htm");
        EXPECT_EQ(html.find("<SCRIPT"), std::string::npos);
        EXPECT_NE(html.find("charset=utf-8"), std::string::npos);
        QTextDocument document;
        document.setHtml(QString::fromStdString(html));
        EXPECT_EQ(document.metaInformation(QTextDocument::DocumentTitle).toStdString(), "Hours <by> department & more");
        std::vector<std::vector<std::string>> cells;
        for (QTextFrame* frame : document.rootFrame()->childFrames()) {
            auto* table = qobject_cast<QTextTable*>(frame);
            // Every top-level frame must be a table, so any other block would fail the read-back.
            ASSERT_NE(table, nullptr);
            for (int r = 0; r < table->rows(); ++r) {
                cells.emplace_back();
                for (int c = 0; c < table->columns(); ++c) {
                    QTextCursor cursor = table->cellAt(r, c).firstCursorPosition();
                    cursor.setPosition(table->cellAt(r, c).lastPosition(), QTextCursor::KeepAnchor);
                    // Empty cells are dropped so padding columns do not add entries, but column 0
                    // is kept even when empty. Each table row then gives one entry in PageLines'
                    // shape.
                    if (!cursor.selectedText().isEmpty() || c == 0)
                        cells.back().push_back(cursor.selectedText().toStdString());
                }
            }
        }
        EXPECT_EQ(cells, PageLines(*crpe.Document()));
    }
}

TEST_F(ExportTest, RefusedFormatsAndDestinationsWriteNothing) {
    struct Case {
        Type type;
        TCrpeExportDestination destination;
        const char* message;
    };
    const Case cases[] = {
        {Type::CrystalReportRPT, TCrpeExportDestination::toFile, "Export format not supported: Crystal Reports (RPT)"},
        {Type::Csv, TCrpeExportDestination::toExchangeFolder, "Export destination not supported: Exchange folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        TCrpeExportOptions options;
        options.FileType = c.type;
        options.Destination = c.destination;
        // A password is set as well. The refusal message must still be exactly the format or
        // destination message.
        options.Password = "secret";
        const std::string file = Folder() + "/refused" + ExportExtension(options);
        try {
            ExportTo(options, file);
            ADD_FAILURE() << "no error";
        } catch (const ECrpeError& error) {
            EXPECT_EQ(error.Number(), TCrpeErrorNumber::ceOutput);
            EXPECT_STREQ(error.what(), c.message);
        }
        EXPECT_EQ(crpe.JobStatus(), TCrpeJobStatus::jsFailed);
        EXPECT_FALSE(fs::exists(file));
    }
}

TEST_F(ExportTest, FileNamesRelativeWindowsAndMissing) {
    TCrpeExportOptions options;
    options.FileType = Type::Csv;
    // A bare name lands in the current folder, a Windows path through the drive mapping.
    const fs::path previous = fs::current_path();
    // The current folder is changed only around this run, so a bare name resolves into Folder().
    fs::current_path(Folder());
    crpe.Output = TCrpeOutput::toExport;
    crpe.ExportOptions = options;
    crpe.ExportOptions.FileName = "VM6600.csv";
    crpe.Execute();
    fs::current_path(previous);
    EXPECT_TRUE(fs::exists(Folder() + "/VM6600.csv"));
    // The D: drive maps to drive_d under Root(). The OUT folder is made first because a missing
    // folder is refused, as shown below.
    fs::create_directories(Root().File("drive_d/OUT"));
    crpe.ExportOptions.FileName = "D:\\OUT\\week.csv";
    crpe.Execute();
    EXPECT_EQ(ReadBytes(Root().File("drive_d/OUT/week.csv")), ReadBytes(Folder() + "/VM6600.csv"));

    // No name, and a folder that does not exist: the error, and no file.
    crpe.ExportOptions.FileName = "";
    EXPECT_THROW(crpe.Execute(), ECrpeError);
    crpe.ExportOptions.FileName = Folder() + "/missing/x.csv";
    try {
        crpe.Execute();
        ADD_FAILURE() << "no error";
    } catch (const ECrpeError& error) {
        EXPECT_NE(std::string(error.what()).find("missing/x.csv"), std::string::npos) << error.what();
    }
    EXPECT_EQ(crpe.JobStatus(), TCrpeJobStatus::jsFailed);
    EXPECT_FALSE(fs::exists(Folder() + "/missing"));
}

TEST_F(ExportTest, AttachmentNamesAreCleaned) {
    EXPECT_EQ(AttachmentName("../../x", ".csv"), "______x.csv");
    // Dots and slashes each become one underscore, while the spaces stay.
    EXPECT_EQ(AttachmentName("Hours by dept. 12/2026", ".rtf"), "Hours by dept_ 12_2026.rtf");
    EXPECT_EQ(AttachmentName("", ".htm"), "Report.htm");
    // The non-ASCII letter becomes a single underscore, not one per byte.
    EXPECT_EQ(AttachmentName("Übersicht", ".txt"), "_bersicht.txt");
    // The title is cut to 64 characters before the extension is added.
    EXPECT_EQ(AttachmentName(std::string(100, 'a'), ".xls"), std::string(64, 'a') + ".xls");
}

TEST_F(ExportTest, PreviewExportWritesTheAppliedTargetOrAsksForAName) {
    ui::TGTestResponder responder;
    int asked = 0;
    // The save dialog is answered by script. `asked` counts how often the preview had to ask for a
    // name.
    responder.AnswerModalAs<ui::TSaveDialog>("TSaveDialog", [&](ui::TSaveDialog& dialog) {
        ++asked;
        EXPECT_EQ(dialog.DefaultExt, "csv");
        dialog.SetScriptedValue(Folder() + "/chosen.csv");
        return ui::mrOk;
    });
    crpe.ExportOptions.FileType = Type::Csv;
    crpe.ExportOptions.FileName = Folder() + "/applied.csv";
    crpe.Execute();
    TCrpePreview& preview = *crpe.Preview();
    // With a file name set, the preview's Export writes to it without asking.
    preview.btnExport->click();
    EXPECT_TRUE(fs::exists(Folder() + "/applied.csv"));
    EXPECT_EQ(asked, 0);
    crpe.ExportOptions.FileName.clear();
    // With the name cleared, the dialog is asked once, with "csv" as its default extension. The
    // chosen file must hold the same bytes.
    preview.btnExport->click();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(ReadBytes(Folder() + "/chosen.csv"), ReadBytes(Folder() + "/applied.csv"));

    // An export error stays in the preview's box.
    responder.ExpectBox(ui::mrOk).WithText("Export format not supported: Crystal Reports (RPT)").WithType(ui::mtError);
    crpe.ExportOptions.FileType = Type::CrystalReportRPT;
    crpe.ExportOptions.FileName = Folder() + "/x.rpt";
    preview.btnExport->click();
    EXPECT_NE(crpe.Window(), nullptr);
    EXPECT_FALSE(fs::exists(Folder() + "/x.rpt"));
}

}  // namespace
}  // namespace report
