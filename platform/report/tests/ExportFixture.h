// The small report that the export tests write in every format: run 8's two daily rows grouped by
// department, with a pay amount per row, totals per group and for the report, and a text holding a
// comma and double quotes.
#pragma once

#include <string>

#include "platform/report/TCrpe.h"
#include "platform/report/tests/PreviewFixture.h"

namespace report::testing {

extern const char* const kExportReport;

class ExportTest : public PreviewTest {
protected:
    void SetUp() override;
    // Runs the report into `file` (a Linux path) with the options; the file's bytes.
    std::string ExportTo(TCrpeExportOptions options, const std::string& file);
    std::string Folder() const;

    TCrpe crpe;
};

std::string ReadBytes(const std::string& path);

}  // namespace report::testing
