// The CMI driver run as the main window runs it: a small poller installation with one CMI location and its
// terminals, the dialog with a fake main window, the driver registered in the dialog's factory, and the
// operation started on the dialog's first tick. The far end (the simulator's engine in process or its
// program on a pseudo-terminal) is the derived fixture's.
#pragma once

#include <QPlainTextEdit>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/win/AtomicFile.h"
#include "platform/win/Paths.h"
#include "poller/cmi/TCmi.h"
#include "poller/com/tests/ComFixture.h"
#include "poller/data/Tdm.h"

namespace poller::testing {

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class CmiTest : public PollerTest {
protected:
    CmiTest() : folder_(std::filesystem::current_path()) {
        // The punch files go to the current folder.
        std::filesystem::create_directories(root.File("data"));
        std::filesystem::current_path(root.File("data"));
        previous_ = RegisterDriver(TDriverFamily::Cmi, {});
        RegisterCmiDriver();
    }
    ~CmiTest() override {
        form.reset();
        RegisterDriver(TDriverFamily::Cmi, previous_);
        std::filesystem::current_path(folder_);
    }

    void AddCmiLocation(const std::string& timeZone = "0:00") {
        Table("BIO_SYS_CONFIG")
            .Integer("LOC_ID", 1)
            .Text("LOCATION", "Plant")
            .Text("TIMEZONE", timeZone)
            .Text("COMPORT", "Com 1")
            .Text("BAUDRATE", "9600")
            .Integer("CONNECTTYPE", 0)
            .Integer("TERM_TYPE", 4)
            .Post();
    }
    // A terminal of the location with its application row.
    void AddCmiTerminal(int seqId, const std::string& address, int usage = 1, bool hasApp = true,
                        const std::string& appName = "DEMO.cmi", int relaySchedule = 0) {
        Table("BIO_TERMINAL")
            .Integer("SEQ_ID", seqId)
            .Integer("LOC_ID", 1)
            .Text("TERM_ADDR", address)
            .Text("TERM_NAME", "Door " + address)
            .Integer("TERM_USAGE", usage)
            .Integer("RELAY_SCHED_ID", relaySchedule)
            .Post();
        Table("BIO_TERM2").Integer("SEQ_ID", seqId).Text("APP_NAME", appName).Boolean("HAS_APP", hasApp).Post();
    }
    void Assign(int seqId, const std::string& empNo) {
        Table("BIO_EMP_TERMASSIGN").Integer("TERM_SEQ_NO", seqId).Text("EMPNO", empNo).Post();
    }
    // A file of the program folder.
    void WriteProgramFile(const std::string& name, const std::string& contents) {
        win::WriteFileAtomic(win::MapPath(host.programDir + name), contents);
    }
    // Application-file lines, each quoted and ended with CR LF.
    static std::string Application(const std::vector<std::string>& records) {
        std::string text;
        for (const std::string& record : records) text += "\"" + record + "\"\r\n";
        return text;
    }

    // Loads the locations with every terminal selected (with its employees and bells, as the main window
    // loads them for a download) and runs the operation on the dialog's first tick.
    void Run(int operation) {
        if (!dm) Open();
        locations.Load();
        for (const auto& location : locations) {
            location->LoadTerminals();
            location->SelectAllTerminals();
            for (int i = 0; i < location->TerminalCount(); ++i) {
                location->Terminals(i).LoadEmployees(dm->tblEmpTermAsgn);
                location->Terminals(i).LoadRelaySchedule();
            }
        }
        form = ui::Create<TfrmCom>(host);
        form->Setup(operation, &locations, &memo);
        form->Show();
        form->OnTimer();
    }

    std::vector<std::string> TerminalLines() const {
        std::vector<std::string> lines;
        for (const QString& line : memo.toPlainText().split('\n'))
            if (line.startsWith("TERMINAL ") || line.startsWith("UNEXPECTED") || line.startsWith("REASON"))
                lines.push_back(line.toStdString());
        return lines;
    }
    std::string PunchFile(const char* name) const { return ReadText(root.File(std::string("data/") + name)); }
    bool HasApp(int seqId) {
        db::TtbTable table;
        table.SetDatabaseName("Time & Attendance");
        table.SetTableName("BIO_TERM2");
        table.SetIndexName(" 0 - SEQ_ID");
        table.Open();
        return table.FindKey({seqId}) && table.FieldByName("HAS_APP")->AsBoolean();
    }

    FakeComHost host;
    QPlainTextEdit memo;
    TLocationList locations;
    ui::FormPtr<TfrmCom> form;

private:
    std::filesystem::path folder_;
    TDriverMaker previous_;
};

}  // namespace poller::testing
