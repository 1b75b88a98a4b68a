// The poller's main window for the window tests: opened on a notebook page as the suite menu starts it, with
// the data module, the test's answers to its boxes, activation, the idle update and the user's rights; over the
// small installation of Vm4400Test or over the demo installation.
#pragma once

#include <memory>
#include <string>

#include "platform/db/TField.h"
#include "platform/db/TtbTable.h"
#include "platform/testing/TempRoot.h"
#include "platform/ui/Application.h"
#include "platform/ui/GTestResponder.h"
#include "platform/win/RegIniFile.h"
#include "poller/app/TfrmVM4400.h"
#include "poller/app/tests/Vm4400Fixture.h"
#include "poller/data/Tdm.h"
#include "tools/fixture/DemoData.h"
#include "tools/fixture/Installation.h"

namespace poller::testing {

class Vm4400Window {
protected:
    // Creates the window, then the data module, as the program does, and shows the window on the page it opens
    // with (the installation is on disk).
    void OpenForm(int page) {
        win::TRegIniFile(kSettingsKey).WriteInteger("Application", "Notebook Page", page);
        form = ui::Create<TfrmVM4400>();
        dm = std::make_unique<Tdm>();
        form->SetParameters({"P"});
        form->Show();
    }
    void CloseForm() {
        form.reset();
        dm.reset();
        ui::Application().Reset();
    }
    // The application loses and regains the focus: the window reads the user's rights again.
    static void Activate() {
        ui::Application().Deactivate();
        ui::Application().Activate();
    }
    static void Idle() {
        bool done = false;
        if (ui::Application().OnIdle) ui::Application().OnIdle(done);
    }
    // The rights row of the logged-in user's level, changed as another program changes it.
    static void SetRights(bool readOnly) {
        db::TtbTable t;
        t.SetDatabaseName("Time & Attendance");
        t.SetTableName("ACCESS_LEVEL");
        t.Open();
        t.First();
        t.Edit();
        t.FieldByName("LevelRed")->SetAsInteger(readOnly ? 1 : 0);
        t.Post();
    }

    ui::TGTestResponder responder;
    std::unique_ptr<Tdm> dm;
    ui::FormPtr<TfrmVM4400> form;
};

// The window over the small installation the test lays out before CreateForm.
class Vm4400WindowTest : public Vm4400Test, public Vm4400Window {
protected:
    void TearDown() override { CloseForm(); }
    // Commits the installation, opens the window on the page, activates it and runs the idle update.
    void CreateForm(int page) {
        Commit();
        OpenForm(page);
        Activate();
        Idle();
    }
};

// The window over the demo installation (twelve employees, three days of punches).
class Vm4400DemoTest : public testsupport::RootTest, public Vm4400Window {
protected:
    void SetUp() override {
        RootTest::SetUp();
        fixture::Installation installation;
        fixture::WriteDemoData(installation, {12, 3});
    }
    void TearDown() override { CloseForm(); }
    // Opens the window on the page as a first start does: shown, activated and idle once.
    void OpenDemoForm(int page) {
        OpenForm(page);
        ui::Application().Activate();
        bool done = false;
        ui::Application().OnIdle(done);
    }
};

}  // namespace poller::testing
