// The driver of the Kronos clocks (terminal types 2 "Kronos System 400 Series" and 3 "Kronos 45/55 Series"):
// one location's clocks over a serial line, direct or dialled through a modem. Poll reads each clock's
// transaction report, writes every punch record and only then clears the clock's buffer; set time sends the
// daylight-saving rule and the clock's date and time; download sends the bell schedule, the employees and the
// departments. Every result is a line of the dialog's log.
//
// The link: a clock is selected with an "A" frame and answers status requests (B0); a command frame carries a
// sequence digit that the status reply must echo raised by one, and the response comes in blocks fetched with
// B2, B3 and B4 (the last again) until the end frame.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "poller/com/DriverFactory.h"
#include "poller/kronos/KronosTransactions.h"

namespace poller {

class TAccessControl;
class TfrmCom;
class TLocation;
class TTerminal;
class TVmpoll;

class TKronos : public TComDriver {
public:
    // Creates the access-control writer and the punch file writer; their errors leave here.
    TKronos(TfrmCom& dialog, TLocation& location);
    ~TKronos() override;

    void Execute() override;

    // Link steps.
    bool SelectTerminal(uint8_t address);
    bool SendCommand(const std::string& command);
    // The response blocks of the last command. Ends as a failure when a block does not come or fails its check
    // after it was asked for again (B4) kBlockRepeats times, or when the report grows beyond kMaxReportLength
    // characters: a clock that keeps sending a bad end frame, or never ends its report, cannot hold the run.
    bool CollectResponse(std::vector<std::string>& lines);
    bool Transact(TTerminal& terminal, const std::string& command, std::vector<std::string>& lines);
    // Checks every line of the report, then writes the punch records in one batch of the punch files. When
    // the report begins with the lines stored before the clock was last told to clear (kept in KeptName), the
    // clear did not happen: their records are not written again.
    bool ProcessTransactions(const std::vector<std::string>& response, bool accessControl);

    // The file that keeps what was stored from the clock's report until the clock has cleared it, and the
    // records of the access rows stored with it until they are posted.
    std::string KeptName(const TTerminal& terminal) const;

    int CommandSequence() const { return commandSeq_; }
    void SetCommandSequence(int digit) { commandSeq_ = digit; }

    static constexpr int kBlockRepeats = 4;
    static constexpr size_t kMaxReportLength = size_t{1} << 20;

private:
    enum class TBlockReply { Whole, Silent, Garbled };
    // Asks for a block (B2 or B3) and again (B4) while it does not come or fails its check.
    TBlockReply FetchBlock(char request);

    // Writes a control frame and waits for a reply; true unless the reply time ran out. What stands in the
    // receive buffer before the reply's frame (a reply that came after its time-out, line noise) is dropped
    // and logged, so that it never joins the reply.
    bool SendAndWait(const std::string& frame);
    // The text between the first STX and the first ETX of the receive buffer.
    std::string ReplyFrame() const;
    bool StatusAccepted() const;

    void PollTerminal(TTerminal& terminal);
    // The access rows of the records just stored; a refused row costs the row only. Then they are no longer
    // owed.
    void PostAccessRows(const TTerminal& terminal);
    // The access rows a killed poller left owed in the clock's kept file.
    void PostOwedAccessRows(const TTerminal& terminal);
    // The kept file without its owed rows: replaced by the report's lines, or gone when it keeps no others.
    void SettleOwedRows(const TTerminal& terminal);
    void SetTime(TTerminal& terminal);
    void DownloadBells(TTerminal& terminal);
    void DownloadEmployees(TTerminal& terminal);
    void DownloadDepartments(TTerminal& terminal);
    void Log(const TTerminal& terminal, const std::string& suffix);
    void ShowNumber(int number);

    TfrmCom& dialog_;
    const TTerminal* terminal_ = nullptr;  // the terminal of the running exchange, for the log
    std::string badReport_;                // why the last response was refused, for the log
    TLocation& location_;
    int commandSeq_ = 0;
    int responseSeq_ = 0;
    kronos::TReportState report_;
    std::vector<std::string> accessRecords_;  // stored records that also make an access row
    std::unique_ptr<TAccessControl> access_;
    std::unique_ptr<TVmpoll> vmpoll_;
};

// Puts the Kronos driver into the dialog's factory for terminal types 2 and 3.
void RegisterKronosDriver();

}  // namespace poller
