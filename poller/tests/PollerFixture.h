// A small installation for the poller's record and data-module tests: the poller's tables with the few
// suite tables they read, filled by the test before the data module opens them.
#pragma once

#include <memory>
#include <string>

#include "platform/testing/TempRoot.h"
#include "platform/ui/GTestResponder.h"
#include "tools/fixture/Installation.h"

namespace poller {

class Tdm;

namespace testing {

// The whole file as bytes ("" when it is missing).
std::string ReadFileBytes(const std::string& path);

// A BIO_SYS_CONFIG row (time zone 0:00, Com 1 at 9600) and a BIO_TERMINAL row in use for punches (the name
// "Terminal" + address unless given).
void WriteLocationRow(fixture::Installation& installation, int locId, const std::string& name, int termType);
void WriteTerminalRow(fixture::Installation& installation, int seqId, int locId, const std::string& termAddr,
                      const std::string& termName);

class PollerTest : public testsupport::RootTest {
protected:
    PollerTest();
    ~PollerTest() override;

    // The installation's writer of one table; rows written before Open() are there when the module opens.
    fixture::TableWriter& Table(const std::string& name) { return installation_->Table(name); }
    // Commits the rows and creates the data module.
    Tdm& Open();

    // Rows the tests use often.
    void AddLocation(int locId, const std::string& name, int termType = 0);
    void AddTerminal(int seqId, int locId, const std::string& termAddr, const std::string& termName = "");
    void AddEmployee(const std::string& empNo, const std::string& badge, const std::string& lastName = "Last",
                     int actInact = 0, double baseRate = 0, const std::string& payClass = "");

    ui::TGTestResponder responder;
    std::unique_ptr<fixture::Installation> installation_;
    std::unique_ptr<Tdm> dm;
};

}  // namespace testing
}  // namespace poller
