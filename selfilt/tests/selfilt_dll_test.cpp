// The real libselfilt.so: loaded by absolute path, its dynamic symbols, its exports driven with and without
// the host's hooks, its failures through SelFiltLastError, and the editor it shows driven by the editor's
// object names from this process's event loop.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <set>

#include "platform/rtl/DayNumbers.h"
#include "platform/win/Libraries.h"
#include "platform/win/TopLevelWindows.h"
#include "selfilt/tests/SelfiltBinding.h"
#include "selfilt/tests/SelfiltFixture.h"

namespace selfilt {
namespace {

using Strings = std::vector<std::string>;
using testing::Fields;
using testing::SelfiltBinding;

// What the host's hooks received.
Strings shownErrors;
Strings debugTexts;
void RecordError(const char* text) { shownErrors.push_back(text); }
void RecordDebug(const char* text) { debugTexts.push_back(text); }
const SelFiltHost kHost = {sizeof(SelFiltHost), &RecordError, &RecordDebug};

// The visible editor of the library, or null.
QWidget* OpenEditor() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == "frmExpression" && widget->isVisible()) return widget;
    return nullptr;
}

// Works the editor as soon as the library shows it (from the library's modal loop).
void WhenEditorShows(std::function<void(QWidget&)> action) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, action] {
        if (QWidget* editor = OpenEditor()) {
            poll->stop();
            poll->deleteLater();
            action(*editor);
        }
    });
    poll->start(0);
}

template <typename T>
T& Child(QWidget& editor, const char* name) {
    T* child = editor.findChild<T*>(name);
    if (!child) throw std::runtime_error(std::string("no control ") + name);
    return *child;
}

void Click(QWidget& editor, const char* button) { Child<QPushButton>(editor, button).click(); }

class SelfiltDllTest : public testing::SelfiltTest {
protected:
    void SetUp() override {
        SelfiltTest::SetUp();
        shownErrors.clear();
        debugTexts.clear();
        Install();
        AddNames({"Dept", "Count", "Department", "Hired", "", "", "", "", "", ""});
        AddFields("1001", {"A", "", "SALES", "01/05/1998", "", "", "", "", "", ""});
        AddFields("1002", {"B", "abc", "Sales", "13/01/1998", "", "", "", "", "", ""});
        AddFields("1003", {"", "7", "", "", "", "", "", "", "", ""});
        Commit();
    }

    // Runs one table of filters through the library; "-2: message" for a failed call.
    static std::string Select(SelfiltBinding& lib, const char* empNo, const char* filter) {
        const int32_t result = lib.isEmployeeSelected(empNo, filter);
        return result == -2 ? "-2: " + lib.LastError() : std::to_string(result);
    }
};

const std::string kDay1998 = std::to_string(rtl::DayNumber(1998, 1, 5));

struct SelectCase {
    const char* empNo;
    std::string filter;
    std::string result;
    const char* debugText;  // null for a valid filter
};

const std::vector<SelectCase>& Cases() {
    static const std::vector<SelectCase> cases = {
        {"", "((", "0", nullptr},
        {nullptr, "TRUE", "0", nullptr},
        {"1001", "", "-1", "ERROR: Unexpected end of factor"},
        {"1001", "FIELD1 = 'A'", "1", nullptr},
        {"1002", "FIELD1 = 'A'", "0", nullptr},
        {"9999", "FIELD1 = 'A'", "0", nullptr},
        {"1001", "[Department] = 'SALES'", "1", nullptr},
        {"1001", "[DEPARTMENT] = 'SALES'", "-1", "ERROR: Syntax error"},
        {"1002", "([Dept] = 'A') OR ([Dept] = 'B')", "1", nullptr},
        {"1003", "ASINTEGER(FIELD2) > 5", "1", nullptr},
        {"1001", "ASINTEGER(FIELD2) > 5", "0", nullptr},
        {"1002", "ASINTEGER(FIELD2) > 5", "-2: 'abc' is not a valid integer value", nullptr},
        {"1001", "ASDATE(FIELD4) = " + kDay1998, "1", nullptr},
        {"1002", "ASDATE(FIELD4) = -1", "1", nullptr},
        {"1001", "FIELD0 + FIELDX + FIELD = ''", "1", nullptr},
        {"1001", "NAME = ' '", "1", nullptr},
        {"1001", "<null>", "-1", "ERROR: Unexpected end of factor"},
        {"1001", "'A'", "-1", "ERROR: No condition to evaulate"},
        {"1001", "1 DIV 0 = 0", "-2: Division by zero", nullptr},
    };
    return cases;
}

TEST_F(SelfiltDllTest, ExportsExactlyTheFourFunctions) {
    const std::string path = win::LibraryPath("selfilt.dll");
    ASSERT_TRUE(std::filesystem::path(path).is_absolute()) << path;
    QProcess nm;
    nm.start("nm", {"-D", "--defined-only", QString::fromStdString(path)});
    ASSERT_TRUE(nm.waitForFinished(30000));
    std::set<std::string> names;
    for (const QByteArray& line : nm.readAllStandardOutput().split('\n'))
        if (const QList<QByteArray> fields = line.split(' '); fields.size() == 3) names.insert(fields[2].toStdString());
    EXPECT_EQ(names,
              (std::set<std::string>{"IsEmployeeSelected32", "SelFiltLastError", "SelFiltSetHost", "ShowFilterDlg"}));
}

TEST_F(SelfiltDllTest, SelectsThroughTheExportsWithAndWithoutTheHostsHooks) {
    SelfiltBinding lib;
    ASSERT_TRUE(lib.Bound()) << lib.error.text;
    lib.setHost(&kHost);
    for (const SelectCase& c : Cases()) {
        SCOPED_TRACE(std::string(c.empNo ? c.empNo : "<null>") + ": " + c.filter);
        shownErrors.clear();
        debugTexts.clear();
        const char* filter = c.filter == "<null>" ? nullptr : c.filter.c_str();
        EXPECT_EQ(Select(lib, c.empNo, filter), c.result);
        EXPECT_EQ(shownErrors, c.debugText ? Strings{"Error: Invalid filter string"} : Strings{});
        EXPECT_EQ(debugTexts, c.debugText ? Strings{c.debugText} : Strings{});
        if (c.result.rfind("-2", 0) != 0) {
            EXPECT_EQ(lib.LastError(), "");
        }
    }

    // Without hooks: the box and the debug text go to standard error (no display), and nothing blocks.
    lib.setHost(nullptr);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(lib.isEmployeeSelected("1001", "'A'"), -1);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Error: Invalid filter string"), std::string::npos) << err;
    EXPECT_NE(err.find("ERROR: No condition to evaulate\n"), std::string::npos) << err;
    EXPECT_TRUE(shownErrors.empty());
}

TEST_F(SelfiltDllTest, FailedCallsGiveTheirMessageAlsoIntoAShortBuffer) {
    SelfiltBinding lib;
    ASSERT_TRUE(lib.Bound()) << lib.error.text;
    EXPECT_EQ(lib.isEmployeeSelected("1001", "1 DIV 0 = 0"), -2);
    EXPECT_EQ(lib.LastError(), "Division by zero");
    EXPECT_EQ(lib.isEmployeeSelected("1002", "ASINTEGER(FIELD2) > 5"), -2);
    char shortBuffer[8] = "xxxxxxx";
    EXPECT_EQ(lib.lastError(shortBuffer, 5), 34);
    EXPECT_EQ(std::string(shortBuffer, 7), std::string("'abc\0xx", 7));
    EXPECT_EQ(lib.lastError(shortBuffer, 0), 0);
    EXPECT_EQ(lib.lastError(nullptr, 5), 0);
    EXPECT_EQ(lib.isEmployeeSelected("1001", "TRUE"), 1);
    EXPECT_EQ(lib.LastError(), "");

    // A second binding of the same path shares the one loaded instance.
    SelfiltBinding reloaded;
    EXPECT_EQ(reloaded.isEmployeeSelected("1001", "FIELD1 = 'A'"), 1);
}

TEST_F(SelfiltDllTest, AFailedLoadStepFailsTheCallAndIsRetried) {
    const std::string fields = root.File("drive_c/APPS/HORALIS/custflds.btr");
    std::filesystem::rename(fields, fields + ".aside");
    SelfiltBinding lib;
    ASSERT_TRUE(lib.Bound()) << lib.error.text;
    EXPECT_EQ(lib.isEmployeeSelected("1001", "FIELD1 = 'A'"), -2);
    EXPECT_NE(lib.LastError().find("Btrieve Status 12"), std::string::npos) << lib.LastError();
    char buffer[16] = "untouched";
    EXPECT_EQ(lib.showFilterDlg(buffer, sizeof buffer), 2);
    EXPECT_STREQ(buffer, "untouched");
    std::filesystem::rename(fields + ".aside", fields);
    EXPECT_EQ(lib.isEmployeeSelected("1001", "FIELD1 = 'A'"), 1);
}

TEST_F(SelfiltDllTest, TheEditorConfirmsCutsCancelsAndFails) {
    SelfiltBinding lib;
    ASSERT_TRUE(lib.Bound()) << lib.error.text;
    lib.setHost(&kHost);
    const std::string typed(600, 'x');
    std::string buffer(600, 'Z');

    // 600 characters typed, confirmed into 512 bytes: the first 511 and a NUL.
    WhenEditorShows([&typed](QWidget& editor) {
        QTest::keyClicks(&Child<QPlainTextEdit>(editor, "memExpression"), QString::fromStdString(typed));
        Click(editor, "btnOk");
    });
    EXPECT_EQ(lib.showFilterDlg(buffer.data(), 512), 1) << lib.LastError();
    EXPECT_EQ(buffer.substr(0, 511), typed.substr(0, 511));
    EXPECT_EQ(buffer[511], '\0');
    EXPECT_EQ(buffer[512], 'Z');

    // Size 1: only the NUL.
    buffer.assign(600, 'Z');
    WhenEditorShows([](QWidget& editor) {
        QTest::keyClicks(&Child<QPlainTextEdit>(editor, "memExpression"), "FIELD1 = 'A'");
        Click(editor, "btnOk");
    });
    EXPECT_EQ(lib.showFilterDlg(buffer.data(), 1), 1);
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_EQ(buffer[1], 'Z');

    // Cancel: 0 and the buffer as it was; the history offers what was confirmed.
    buffer.assign(600, 'Z');
    std::vector<std::string> history;
    WhenEditorShows([&history](QWidget& editor) {
        auto& combo = Child<QComboBox>(editor, "cmbPastFilters");
        for (int i = 0; i < combo.count(); ++i) history.push_back(combo.itemText(i).toStdString());
        QTest::keyClicks(&Child<QPlainTextEdit>(editor, "memExpression"), "never");
        Click(editor, "btnCancel");
    });
    EXPECT_EQ(lib.showFilterDlg(buffer.data(), 512), 0);
    EXPECT_EQ(buffer, std::string(600, 'Z'));
    EXPECT_EQ(history, (Strings{"FIELD1 = 'A'", typed}));

    // An error in a handler reaches the host's hook and the editor stays open.
    const std::string fields = root.File("drive_c/APPS/HORALIS/custflds.btr");
    WhenEditorShows([&fields](QWidget& editor) {
        std::filesystem::rename(fields, fields + ".aside");
        auto& names = Child<QListWidget>(editor, "lsbUserDefinedFields");
        QTest::mouseClick(names.viewport(), Qt::LeftButton, {}, names.visualItemRect(names.item(0)).center());
        EXPECT_TRUE(editor.isVisible());
        EXPECT_EQ(shownErrors.size(), 1u);
        Click(editor, "btnCancel");
    });
    EXPECT_EQ(lib.showFilterDlg(buffer.data(), 512), 0);
    ASSERT_EQ(shownErrors.size(), 1u);
    EXPECT_NE(shownErrors[0].find("Btrieve Status 12"), std::string::npos) << shownErrors[0];
    std::filesystem::rename(fields + ".aside", fields);

    // A history that cannot be written: 2, the registry's message, and the buffer as it was.
    const std::string lock = WindowsFile("REGISTRY/HKEY_LOCAL_MACHINE.reg.lock");
    WhenEditorShows([&lock](QWidget& editor) {
        std::filesystem::remove(lock);
        std::filesystem::create_directory(lock);
        QTest::keyClicks(&Child<QPlainTextEdit>(editor, "memExpression"), "lost");
        Click(editor, "btnOk");
    });
    EXPECT_EQ(lib.showFilterDlg(buffer.data(), 512), 2);
    EXPECT_EQ(buffer, std::string(600, 'Z'));
    EXPECT_NE(lib.LastError().find("HKEY_LOCAL_MACHINE.reg.lock"), std::string::npos) << lib.LastError();
    std::filesystem::remove(lock);

    // A null buffer or a size below 1: 0 at once, nothing shown.
    EXPECT_EQ(lib.showFilterDlg(nullptr, 10), 0);
    EXPECT_EQ(lib.showFilterDlg(buffer.data(), 0), 0);
}

TEST_F(SelfiltDllTest, LoadedUsedAndUnloadedThreeTimes) {
    const std::string path = win::LibraryPath("selfilt.dll");
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        SelfiltBinding lib;
        ASSERT_TRUE(lib.Bound()) << lib.error.text;
        lib.setHost(&kHost);
        EXPECT_EQ(lib.isEmployeeSelected("1001", "[Dept] = 'A'"), 1);
        EXPECT_EQ(lib.isEmployeeSelected("1001", "'A'"), -1);
        WhenEditorShows([](QWidget& editor) { Click(editor, "btnCancel"); });
        char buffer[8] = "";
        EXPECT_EQ(lib.showFilterDlg(buffer, sizeof buffer), 0);
        EXPECT_TRUE(lib.Free()) << lib.error.text;
        // Gone from the process: nothing of it is left to hold it.
        EXPECT_EQ(dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);
        QApplication::processEvents();
    }
    EXPECT_EQ(OpenEditor(), nullptr);
}

}  // namespace
}  // namespace selfilt

namespace selfilt {
namespace {

// Reads the child's standard output until a line holding text arrives (or the time is up).
bool WaitForLine(QProcess& process, std::string& out, const std::string& text, int milliseconds) {
    QDeadlineTimer deadline(milliseconds);
    while (out.find(text) == std::string::npos) {
        if (deadline.hasExpired() || process.state() == QProcess::NotRunning) return false;
        process.waitForReadyRead(100);
        out += process.readAllStandardOutput().toStdString();
    }
    return true;
}

TEST_F(SelfiltDllTest, TheHostsServicesAreUntouched) {
    root.WriteFile("responder.txt", "box\tmrOk\tBefore the library\nbox\tmrOk\tAfter the library\n");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "HORALIS_SCREENSHOTS"}) env.remove(name);
    env.insert("HORALIS_ROOT", QString::fromStdString(root.Path()));
    env.insert("HORALIS_RESPONDER", QString::fromStdString(root.File("responder.txt")));
    QProcess host;
    host.setProcessEnvironment(env);
    host.start(QCoreApplication::applicationDirPath() + "/selfilt_host_probe", {});
    std::string out;
    ASSERT_TRUE(WaitForLine(host, out, "ready", 60000)) << out << host.readAllStandardError().toStdString();

    // Another process finds the host's window and brings it to the front through its socket; the library
    // left no window of its own in the directory.
    const win::HWND window = win::FindWindow("TfrmHost", "Selfilt Host Window");
    ASSERT_NE(window, 0u);
    std::multiset<std::string> classes;
    win::EnumWindows([&](win::HWND hwnd) {
        classes.insert(win::GetClassName(hwnd));
        return true;
    });
    EXPECT_EQ(classes, (std::multiset<std::string>{"TApplication", "TfrmHost"}));
    EXPECT_TRUE(win::SetForegroundWindow(window));

    // Its event loop goes on: the message arrives, a timer fires and a box is answered.
    ASSERT_TRUE(host.waitForFinished(60000));
    out += host.readAllStandardOutput().toStdString();
    const std::string err = host.readAllStandardError().toStdString();
    EXPECT_EQ(host.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(host.exitCode(), 0) << err;
    EXPECT_EQ(out,
              "bare dialog: 2 No application object untouched\n"
              "bare selected: -1\n"
              "guest selected: -1\n"
              "selected: 1\n"
              "hook box: Error: Invalid filter string\n"
              "hook debug: ERROR: No condition to evaulate\n"
              "invalid: -1\n"
              "dialog: 0 untouched\n"
              "ready\n"
              "brought to front\n"
              "done\n");
    // Without hooks the library's box and debug text went to standard error, twice (no application object,
    // then a guest that reads no responder file).
    size_t boxes = 0;
    for (size_t at = 0; (at = err.find("Error: Invalid filter string", at)) != std::string::npos; ++at) ++boxes;
    EXPECT_EQ(boxes, 2u) << err;
    // The responder file answered the host's own boxes only.
    const std::string record = root.ReadFile("responder.txt.out");
    EXPECT_EQ(record,
              "box\tmtInformation\tInformation\tBefore the library\tmrOk\n"
              "box\tmtInformation\tInformation\tAfter the library\tmrOk\n");
}

}  // namespace
}  // namespace selfilt
