// The report-properties dialog over the installation of RunTest, on a fixed clock (3 June 2026, 9:30:15) with
// the logged-in user ADMIN, created when a test first asks for it and closed at the end of the test.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/Clock.h"
#include "platform/ui/controls/ComboBox.h"
#include "reports/core/FilterLibrary.h"
#include "reports/core/IProperties.h"
#include "reports/core/tests/RunFixture.h"
#include "reports/wizard/DlgEditProp.h"
#include "shared/UserIdScramble.h"

namespace reports::testing {

// A user's pick in a drop-down list.
inline void Choose(ui::ComboBox& combo, int index) {
    combo.setCurrentIndex(index);
    emit combo.activated(index);
}

class EditPropTest : public RunTest {
protected:
    rtl::ManualClock clock{rtl::EncodeDate(2026, 6, 3) + rtl::EncodeTime(9, 30, 15, 0)};
    rtl::ClockOverride useClock{clock};

    void SetUp() override {
        RunTest::SetUp();
        // The logged-in user, who owns new profiles.
        Install().Table("SYS_ACCESS").Text("UserId", shared::ToAngou("ADMIN")).Integer("AcsLevel", 9).Post();
    }
    void TearDown() override {
        dialog.reset();
        TFilterLibrary::SetLibraryName("selfilt.dll");
        RunTest::TearDown();
    }
    TDlgEditProp& Dialog() {
        if (!dialog) dialog.reset(new TDlgEditProp(*dm, nullptr, [names = printers] { return names; }));
        return *dialog;
    }
    // The base profile with its report type, which the dialog can open.
    Properties Openable() const {
        Properties p = BaseProfile();
        p[prop::kInformationType] = {"1"};
        return p;
    }

    std::vector<std::string> printers{"Laser 1"};  // the printers the Output page offers
    std::unique_ptr<TDlgEditProp> dialog;
};

}  // namespace reports::testing
