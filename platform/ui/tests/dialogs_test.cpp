// Common dialogs through the modal seam, the printer's PDF output, and screenshots of sample forms.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "platform/testing/PdfPages.h"
#include "platform/ui/AboutBox.h"
#include "platform/ui/ColorDialog.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/FindDialog.h"
#include "platform/ui/FolderBrowser.h"
#include "platform/ui/GTestResponder.h"
#include "platform/ui/PrintDialogs.h"
#include "platform/ui/Printer.h"
#include "platform/ui/ProgressWindow.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Screenshot.h"
#include "platform/ui/tests/PrintDialogHand.h"
#include "platform/ui/tests/SampleForms.h"
#include "platform/ui/tests/UiFixture.h"

using namespace ui;

namespace {

using DialogTest = UiTest;

TEST(FileDialogFilterTest, FiltersMatchNamesInEitherLetterCase) {
    struct Case {
        const char* filter;
        const char* name;
        bool listed;
    };
    const Case cases[] = {
        {"Btrieve files (*.btr)|*.BTR", "f_dhour.btr", true},
        {"Btrieve files (*.btr)|*.BTR", "F_DHOUR.BTR", true},
        {"Btrieve files (*.btr)|*.BTR", "f_dhour.bak", false},
        {"Zip File|*.zip", "BACKUP.ZIP", true},
        {"Zip File|*.zip", "backup.zip", true},
        {"Zip File|*.zip", "backup.zip.txt", false},
        {"CMI files|*.CMI", "demo.cmi", true},
        {"CMI files|*.CMI", "DEMO.CMI", true},
        {"Programs *.exe, *.com|*.EXE;*.COM", "setup.com", true},
        {"Programs *.exe, *.com|*.EXE;*.COM", "SETUP.exe", true},
        {"Programs *.exe, *.com|*.EXE;*.COM", "setup.bat", false},
    };
    for (const Case& c : cases) {
        // The patterns between the parentheses, matched as the file dialog's model matches them: with the
        // case sensitivity of the dialog's filter.
        TOpenDialog open;
        open.Filter = c.filter;
        QFileDialog dialog;
        open.SetUp(dialog);
        const auto sensitivity = (dialog.filter() & QDir::CaseSensitive) ? Qt::CaseSensitive : Qt::CaseInsensitive;
        const QString qt = QString::fromStdString(TOpenDialog::QtFilter(c.filter));
        const QString patterns = qt.mid(qt.lastIndexOf('(') + 1).chopped(1);
        bool listed = false;
        for (const QString& pattern : patterns.split(' ', Qt::SkipEmptyParts))
            listed = listed || QRegularExpression::fromWildcard(pattern, sensitivity).match(c.name).hasMatch();
        EXPECT_EQ(listed, c.listed) << c.filter << " / " << c.name;
    }
}

TEST_F(DialogTest, TheInitialFolderMayBeGivenInWindowsForm) {
    root.WriteFile("drive_c/APPS/HORALIS/f_dhour.btr", "x");
    TOpenDialog open;
    open.InitialDir = "C:\\APPS\\HORALIS";
    EXPECT_EQ(open.StartFolder(), root.Path() + "/drive_c/APPS/HORALIS");
    open.InitialDir = "c:\\apps\\horalis";
    EXPECT_EQ(open.StartFolder(), root.Path() + "/drive_c/APPS/HORALIS");
    open.InitialDir = "/media/usb";
    EXPECT_EQ(open.StartFolder(), "/media/usb");
}

TEST_F(DialogTest, CommonDialogsAreAnsweredPerClassAndCostTheFormItsActivation) {
    sample::TfrmSample form;
    form.Show();
    ASSERT_EQ(1, form.activations);

    TGTestResponder responder;
    responder.AnswerModalAs<TOpenDialog>("TOpenDialog", [](TOpenDialog& dlg) {
        EXPECT_EQ("Text files (*.txt);;All files (*.*)", TOpenDialog::QtFilter(dlg.Filter));
        dlg.FileName = "/data/export.txt";
        return mrOk;
    });
    responder.AnswerModal("TSaveDialog", mrCancel);
    responder.AnswerModalAs<TFindDialog>("TFindDialog", [](TFindDialog& dlg) {
        dlg.FindText = "SMITH";
        dlg.Find();
        dlg.Find();
        return mrOk;
    });
    responder.AnswerModalAs<TColorDialog>("TColorDialog", [](TColorDialog& dlg) {
        dlg.Color = Qt::red;
        return mrOk;
    });
    responder.AnswerModalAs<TFolderBrowser>("TFolderBrowser", [](TFolderBrowser& dlg) {
        dlg.Folder = "/backups";
        return mrOk;
    });

    TOpenDialog open;
    open.Filter = "Text files|*.txt|All files|*.*";
    EXPECT_TRUE(open.Execute());
    EXPECT_EQ("/data/export.txt", open.FileName);
    TSaveDialog save;
    EXPECT_FALSE(save.Execute());
    TFindDialog find;
    int finds = 0;
    find.OnFind = [&] { ++finds; };
    EXPECT_TRUE(find.Execute());
    EXPECT_EQ(2, finds);
    EXPECT_EQ("SMITH", find.FindText);
    TColorDialog colour;
    EXPECT_TRUE(colour.Execute());
    EXPECT_EQ(QColor(Qt::red), colour.Color);
    std::string folder = "/old";
    EXPECT_TRUE(SelectDirectory("Backup folder", "/", folder));
    EXPECT_EQ("/backups", folder);

    EXPECT_EQ(6, form.activations);
    EXPECT_EQ(5u, responder.Modals().size());
}

TEST_F(DialogTest, FileDialogFiltersIgnoreCaseAndSavedNamesGetTheDefaultExtension) {
    QTemporaryDir folder;
    for (const char* name : {"demo.cmi", "SHOP.CMI", "notes.txt"}) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    TOpenDialog open;
    open.Filter = "CMI files (*.cmi)|*.CMI";
    open.InitialDir = folder.path().toStdString();
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    open.SetUp(dialog);
    auto* model = dialog.findChild<QFileSystemModel*>();
    ASSERT_NE(model, nullptr);
    // The model lists the folder in the background, a batch of rows at a time.
    const QModelIndex dir = model->index(folder.path());
    auto listedNames = [&] {
        QStringList names;
        for (int row = 0; row < model->rowCount(dir); ++row) {
            const QModelIndex index = model->index(row, 0, dir);
            if (model->flags(index) & Qt::ItemIsEnabled) names << model->fileName(index);
        }
        return names;
    };
    QStringList listed = listedNames();
    for (QDeadlineTimer deadline(10000); listed.size() < 2 && !deadline.hasExpired(); listed = listedNames()) {
        QEventLoop loop;
        QObject::connect(model, &QFileSystemModel::directoryLoaded, &loop, &QEventLoop::quit);
        QObject::connect(model, &QAbstractItemModel::rowsInserted, &loop, &QEventLoop::quit);
        QTimer::singleShot(1000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    listed.sort();
    EXPECT_EQ(listed.join(",").toStdString(), "SHOP.CMI,demo.cmi");

    TGTestResponder responder;
    std::vector<std::string> answers{"/data/new", "/data/old.cmi"};
    responder.AnswerModalAs<TSaveDialog>("TSaveDialog", [&answers](TSaveDialog& dlg) {
        dlg.FileName = answers.front();
        answers.erase(answers.begin());
        return mrOk;
    });
    responder.AnswerModalAs<TOpenDialog>("TOpenDialog", [](TOpenDialog& dlg) {
        dlg.FileName = "/data/plain";
        return mrOk;
    });
    TSaveDialog save;
    save.DefaultExt = "CMI";
    ASSERT_TRUE(save.Execute());
    EXPECT_EQ(save.FileName, "/data/new.CMI");
    ASSERT_TRUE(save.Execute());
    EXPECT_EQ(save.FileName, "/data/old.cmi");
    open.DefaultExt = "CMI";
    ASSERT_TRUE(open.Execute());
    EXPECT_EQ(open.FileName, "/data/plain");
}

TEST_F(DialogTest, PrintDialogsChooseThePrinter) {
    Printer().SetPrinters({"HP LaserJet", "Accounting"});
    TGTestResponder responder;
    responder.AnswerModalAs<TPrintDialog>("TPrintDialog", [](TPrintDialog&) {
        Printer().SelectPrinter("Accounting");
        return mrOk;
    });
    responder.AnswerModal("TPrinterSetupDialog", mrCancel);
    TPrintDialog print;
    EXPECT_TRUE(print.Execute());
    EXPECT_EQ(1, Printer().PrinterIndex());
    TPrinterSetupDialog setup;
    EXPECT_FALSE(setup.Execute());
    EXPECT_EQ(1, Printer().PrinterIndex());
    EXPECT_THROW(Printer().SetPrinterIndex(2), rtl::Exception);
}

TEST_F(DialogTest, WithoutDisplayOrResponderACommonDialogIsNotConfirmed) {
    TOpenDialog open;
    open.FileName = "/data/old.txt";
    testing::internal::CaptureStderr();
    EXPECT_FALSE(open.Execute());
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStderr().find("TOpenDialog not shown"));
    EXPECT_EQ("/data/old.txt", open.FileName);
    EXPECT_TRUE(Printer().Printers().empty());
}

// Counts the pages of a PDF file by its page objects.
int PdfPages(const QByteArray& pdf) {
    int pages = 0;
    for (qsizetype at = pdf.indexOf("/Type /Page"); at >= 0; at = pdf.indexOf("/Type /Page", at + 1))
        if (pdf.mid(at, 12) != "/Type /Pages") ++pages;
    return pages;
}

TEST_F(DialogTest, PrinterWritesPagesToAPdfFile) {
    QTemporaryDir folder;
    Printer().SetPdfFolder(folder.path().toStdString());
    Printer().Title = "Accrual History: SMITH";
    EXPECT_TRUE(Printer().PrintsToPdf());
    Printer().BeginDoc();
    const int perPage = Printer().LinesPerPage();
    ASSERT_GT(perPage, 10);
    // One page and a half, an explicit page break, then a line with an embedded break.
    for (int i = 0; i < perPage + perPage / 2; ++i) Printer().WriteLine("Line " + std::to_string(i));
    EXPECT_EQ(2, Printer().PageNumber());
    Printer().NewPage();
    Printer().WriteLine("Totals\r\n12.50");
    EXPECT_EQ(3, Printer().PageNumber());
    // Nothing is visible under the final name before the document ends.
    EXPECT_FALSE(QFile::exists(folder.path() + "/Accrual History_ SMITH.pdf"));
    Printer().EndDoc();

    const std::string file = Printer().OutputFile();
    EXPECT_EQ(folder.path().toStdString() + "/Accrual History_ SMITH.pdf", file);
    QFile pdf(QString::fromStdString(file));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_EQ(3, PdfPages(bytes));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(file + ".part")));
    // The job record beside it: no printer installed, one copy, the pages written.
    QFile job(QString::fromStdString(file + ".job"));
    ASSERT_TRUE(job.open(QIODevice::ReadOnly));
    EXPECT_EQ(job.readAll().toStdString(), "Printer=\nCopies=1\nCollation=1\nOrientation=Portrait\nPages=3\n");

    // An aborted document leaves no file.
    Printer().Title = "Aborted";
    Printer().BeginDoc();
    Printer().WriteLine("x");
    Printer().Abort();
    EXPECT_FALSE(QFile::exists(folder.path() + "/Aborted.pdf"));
    EXPECT_FALSE(QFile::exists(folder.path() + "/Aborted.pdf.part"));
    EXPECT_THROW(Printer().WriteLine("late"), rtl::Exception);
}

// Executes the print dialog through the system's dialog, worked as `answer` says.
bool ExecuteAnswered(TPrintDialog& print, const testsupport::TPrintDialogAnswer& answer) {
    TGTestResponder responder;
    responder.AnswerModalAs<TPrintDialog>("TPrintDialog", [&](TPrintDialog& dialog) {
        testsupport::AnswerPrintDialog(answer);
        return dialog.RunSystemDialog();
    });
    return print.Execute();
}

TEST_F(DialogTest, PrintToFileInThePrintDialogWritesTheFileTyped) {
    QTemporaryDir folder;
    const std::string printouts = folder.filePath("printouts").toStdString();
    Printer().SetPdfFolder(printouts);
    ASSERT_TRUE(QDir().mkpath(folder.filePath("mine")));
    const QString chosen = folder.filePath("mine/week 12.pdf");
    TPrintDialog print;
    ASSERT_TRUE(ExecuteAnswered(print, {.file = chosen}));
    EXPECT_EQ(Printer().PrintFile(), chosen.toStdString());
    Printer().Title = "Hours";
    Printer().BeginDoc();
    Printer().WriteLine("Hours 7:30");
    Printer().EndDoc();
    EXPECT_EQ(Printer().OutputFile(), chosen.toStdString());
    QFile pdf(chosen);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));
    // Only the file chosen: nothing in the printouts folder, no job record or temporary file beside it.
    EXPECT_EQ(QDir(folder.filePath("mine")).entryList(QDir::Files | QDir::Hidden), QStringList{"week 12.pdf"});
    EXPECT_FALSE(QFile::exists(QString::fromStdString(printouts + "/Hours.pdf")));

    // A printer chosen again takes the documents back (to the printouts folder, without a display).
    Printer().SetPrinters({"Office"});
    ASSERT_TRUE(Printer().SelectPrinter("Office"));
    EXPECT_EQ(Printer().PrintFile(), "");
    Printer().BeginDoc();
    Printer().WriteLine("Hours 8:00");
    Printer().EndDoc();
    EXPECT_EQ(Printer().OutputFile(), printouts + "/Hours.pdf");
}

// A text document of four pages, each page's first line naming it.
void PrintFourPages(const std::string& title, const TPrintJob& job) {
    Printer().Title = title;
    Printer().BeginDoc(job);
    for (int page = 1; page <= 4; ++page) {
        if (page > 1) Printer().NewPage();
        Printer().WriteLine("Text of page " + std::to_string(page));
    }
    Printer().EndDoc();
}

TEST_F(DialogTest, ThePagesAndCopiesTypedInThePrintDialogArePrintedToTheFile) {
    if (!testsupport::PdfToolsInstalled()) GTEST_SKIP() << "pdftotext is not installed";
    QTemporaryDir folder;
    Printer().SetPdfFolder(folder.filePath("printouts").toStdString());
    // A file name per case: the dialog asks before it overwrites a file.
    struct Case {
        const char* name;
        testsupport::TPrintDialogAnswer answer;
        std::vector<int> pages;  // the page numbers printed, sheet by sheet
    };
    const Case cases[] = {
        {"pages 2 to 3, two copies",
         {.file = folder.filePath("range.pdf"),
          .fromPage = 2,
          .toPage = 3,
          .copies = 2,
          .screenshot = "ui_print_dialog_range_copies"},
         {2, 3, 2, 3}},
        {"all pages, two uncollated copies",
         {.file = folder.filePath("uncollated.pdf"), .copies = 2, .uncollate = true},
         {1, 1, 2, 2, 3, 3, 4, 4}},
        {"a range past the end stops at the last page",
         {.file = folder.filePath("past.pdf"), .fromPage = 3, .toPage = 9},
         {3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TPrintDialog print;
        ASSERT_TRUE(ExecuteAnswered(print, c.answer));
        PrintFourPages("Log", print.Job());
        EXPECT_EQ(Printer().OutputFile(), c.answer.file.toStdString());
        EXPECT_EQ(testsupport::PdfPageNumbers(c.answer.file.toStdString()), c.pages);
    }
    EXPECT_FALSE(QDir(folder.filePath("printouts")).exists());
}

TEST_F(DialogTest, APageRangeOutsideTheDocumentOrCopiesThePrinterCannotTakeWriteNothing) {
    QTemporaryDir folder;
    Printer().SetPdfFolder(folder.path().toStdString());
    struct Case {
        const char* name;
        TPrintJob job;
        const char* message;
    };
    const Case cases[] = {
        {"pages after the last", {.FromPage = 5, .ToPage = 7}, "Cannot print pages 5 to 7: the document has 4 pages"},
        {"a range turned round", {.FromPage = 3, .ToPage = 2}, "Cannot print pages 3 to 2: the document has 4 pages"},
        {"no copy", {.Copies = 0}, "Cannot print 0 copies: from 1 to 9999 copies can be printed"},
        {"more than the spooler takes",
         {.Copies = 65537},
         "Cannot print 65537 copies: from 1 to 9999 copies can be printed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            PrintFourPages("Log", c.job);
            ADD_FAILURE() << "printed";
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
        EXPECT_FALSE(Printer().Printing());
        EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
}

TEST_F(DialogTest, PrintToFileWritesBesideTheFileChosenWhenThePrintoutsFolderIsUnusable) {
    QTemporaryDir folder;
    const QString chosen = folder.filePath("week 12.pdf");
    const char* saved = std::getenv("HORALIS_PRINTOUTS");
    const std::string before = saved ? saved : "";
    ::setenv("HORALIS_PRINTOUTS", "/proc/nope", 1);
    TPrintDialog print;
    ASSERT_TRUE(ExecuteAnswered(print, {.file = chosen}));
    try {
        PrintFourPages("Hours", print.Job());
    } catch (const rtl::Exception& e) {
        ADD_FAILURE() << e.Message();
    }
    EXPECT_EQ(Printer().OutputFile(), chosen.toStdString());
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"week 12.pdf"});
    // Printing to the printouts folder itself still names it.
    Printer().SetPrintFile("");
    try {
        PrintFourPages("Hours", {});
        ADD_FAILURE() << "printed";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Cannot create the folder /proc/nope");
    }
    // A folder of the file chosen that is not there is the file's error.
    Printer().SetPrintFile(folder.filePath("gone/week 12.pdf").toStdString());
    try {
        PrintFourPages("Hours", {});
        ADD_FAILURE() << "printed";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(),
                  "Cannot write " + folder.filePath("gone/week 12.pdf").toStdString() + ": No such file or directory");
    }
    if (saved)
        ::setenv("HORALIS_PRINTOUTS", before.c_str(), 1);
    else
        ::unsetenv("HORALIS_PRINTOUTS");
}

TEST_F(DialogTest, ProgressWindowCancelSetsTheFlag) {
    TProgressWindow progress;
    progress.SetMessage("Loading schedule for selected employees");
    progress.SetRange(0, 3);
    progress.Show();
    progress.SetPosition(1);
    EXPECT_FALSE(progress.Cancelled());
    progress.btnCancel->click();
    EXPECT_TRUE(progress.Cancelled());
    EXPECT_TRUE(progress.isVisible());  // Cancel only sets the flag; the work decides
    SaveScreenshot(progress, "ui_progress_window");
}

TEST_F(DialogTest, CursorScopeRestoresTheSavedCursor) {
    EXPECT_EQ(crDefault, Screen().Cursor());
    {
        TCursorScope busy(crHourGlass);
        EXPECT_EQ(crHourGlass, Screen().Cursor());
        try {
            TCursorScope start(crAppStart);
            throw rtl::Exception("x");
        } catch (const rtl::Exception&) {
        }
        EXPECT_EQ(crHourGlass, Screen().Cursor());
        EXPECT_EQ(Qt::WaitCursor, QGuiApplication::overrideCursor()->shape());
    }
    EXPECT_EQ(crDefault, Screen().Cursor());
    EXPECT_EQ(nullptr, QGuiApplication::overrideCursor());
}

TEST_F(DialogTest, ScreenshotsOfSampleForms) {
    sample::TdlgName dlg;
    dlg.edtName->setText("SMITH, JOHN");
    dlg.resize(300, 160);
    const std::string path = SaveScreenshot(dlg, "ui_sample_form");
    TAboutBox about;
    about.SetCaption("About HorSchedule");
    about.lblProduct->setText("VM3370.EXE - HorSchedule");
    about.lblVersion->setText("Horalis Version 4.5");
    SaveScreenshot(about, "ui_about_box");
    if (path.empty()) GTEST_SKIP() << "HORALIS_SCREENSHOTS is not set";
    const QImage image(QString::fromStdString(path));
    EXPECT_EQ(QSize(300, 160), image.size());
}

TEST_F(DialogTest, AScreenshotIsSavedWhileAnotherProcessWritesTheSamePicture) {
    sample::TdlgName dlg;
    dlg.resize(200, 100);
    const char* folder = std::getenv("HORALIS_SCREENSHOTS");
    if (!folder || !*folder) GTEST_SKIP() << "HORALIS_SCREENSHOTS is not set";
    // A test beside this one saving the same picture leaves its part file meanwhile; here a folder of
    // that name stands in for it and must not be in the way.
    const std::string path = std::string(folder) + "/ui_shared_picture.png";
    const std::string fixedPart = path + ".part";
    std::filesystem::create_directories(fixedPart);
    EXPECT_EQ(SaveScreenshot(dlg, "ui_shared_picture"), path);
    std::filesystem::remove(fixedPart);
    EXPECT_FALSE(QImage(QString::fromStdString(path)).isNull());
}

}  // namespace
