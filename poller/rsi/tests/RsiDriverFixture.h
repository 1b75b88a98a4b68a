// The HandPunch driver run as the poller runs it: the communications dialog with a fake main window (raw
// messages logged, two tries) over a small installation, the real stand-in library, and simulated readers
// prepared with rsisim's commands.
#pragma once

#include <QObject>
#include <QPlainTextEdit>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/db/TField.h"
#include "platform/db/TtbTable.h"
#include "platform/handreader/SimulationFolder.h"
#include "poller/com/tests/ComFixture.h"
#include "poller/data/Tdm.h"
#include "poller/rsi/TRsi.h"
#include "tools/rsisim/SimCommands.h"

namespace poller::testing {

inline std::string ReadFileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

// The lines after the first `skip`.
inline std::vector<std::string> After(const std::vector<std::string>& lines, size_t skip) {
    return lines.size() > skip ? std::vector<std::string>(lines.begin() + static_cast<long>(skip), lines.end())
                               : std::vector<std::string>{};
}

class RsiDriverTest : public ComTest {
protected:
    RsiDriverTest() {
        RegisterHandPunchDriver();
        host.rsiTries = 2;
        host.logRawMessages = true;
        host.rawMessageFile = root.File("raw.log");
        sim = handreader::SimulationRoot();
        std::filesystem::create_directories(sim);
        root.WriteFile("rsisim/config", "sleep skip\n");
    }

    // One rsisim command on the simulation folder; the test fails when it does not succeed.
    void Sim(const std::vector<std::string>& args) {
        std::ostringstream out, err;
        ASSERT_EQ(rsisim::RunSimCommand(args, out, err), 0) << err.str();
    }
    // Line "com 1" at 9600 baud with a reader at each address.
    void DirectReaders(std::initializer_list<int> addresses) {
        Sim({"line", "com", "1", "9600"});
        for (int address : addresses) Sim({"reader", "com", "1", std::to_string(address)});
    }
    // Location 1 "Far" on Com 1 at 9600 baud, reached by the connect type (the phone for a modem), and its
    // network address 10.1.2.3 port 3001.
    void AddFarLocation(int connectType, const std::string& phone = "") {
        Table("BIO_SYS_CONFIG")
            .Integer("LOC_ID", 1)
            .Text("LOCATION", "Far")
            .Text("TIMEZONE", "0:00")
            .Text("COMPORT", "Com 1")
            .Text("BAUDRATE", "9600")
            .Integer("CONNECTTYPE", connectType)
            .Text("PHONE", phone)
            .Integer("TERM_TYPE", 0)
            .Post();
        Table("BIO_IP_INFO").Integer("LOC_ID", 1).Text("IP_ADDRESS", "10.1.2.3").Integer("IP_PORT", 3001).Post();
    }
    // A terminal row with its usage and its BIO_TERM2 row with HAS_APP.
    void AddReaderTerminal(int seqId, int locId, int address, int usage, bool hasApp, const std::string& appName = "") {
        const std::string addr = std::to_string(address);
        Table("BIO_TERMINAL")
            .Integer("SEQ_ID", seqId)
            .Integer("LOC_ID", locId)
            .Text("TERM_ADDR", addr)
            .Text("TERM_NAME", "Reader" + addr)
            .Integer("TERM_USAGE", usage)
            .Post();
        Table("BIO_TERM2").Integer("SEQ_ID", seqId).Text("APP_NAME", appName).Boolean("HAS_APP", hasApp).Post();
    }

    // Runs the operation over the loaded locations with the terminals of these addresses selected (all when
    // none are given); answers the new memo lines.
    std::vector<std::string> Run(int operation, std::vector<int> addresses = {}) {
        if (!dm) Open();
        TLocationList& list = locations;
        dm->BuildLocationList(list);
        if (prepare) prepare(list);
        for (int i = 0; i < list.Count(); ++i) {
            TLocation& location = *list.Items(i);
            if (addresses.empty()) location.SelectAllTerminals();
            for (int address : addresses) location.SelectTerminalByNumber(static_cast<uint8_t>(address), true);
        }
        memo.clear();
        form = ui::Create<TfrmCom>(host);
        form->Setup(operation, &list, &memo);
        form->ShowModal();
        return MemoLines();
    }

    std::vector<std::string> PunchLines() const { return SplitLines(ReadFileText("vmpoll.dat")); }
    std::vector<std::string> Calls(const std::string& entryPoint) const {
        std::vector<std::string> lines;
        for (const std::string& line : SplitLines(ReadFileText(sim + "/calls.log")))
            if (line.rfind(entryPoint + " ", 0) == 0) lines.push_back(line);
        return lines;
    }
    int Rows(const std::string& tableName) {
        db::TtbTable table;
        table.SetDatabaseName("Time & Attendance");
        table.SetTableName(tableName);
        table.Open();
        return table.RecordCount();
    }
    static bool Has(const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    std::string sim;
    ui::FormPtr<TfrmCom> form;
    // Runs on the loaded locations before the dialog starts (the main window's loading of employees).
    std::function<void(TLocationList&)> prepare;
};

}  // namespace poller::testing
