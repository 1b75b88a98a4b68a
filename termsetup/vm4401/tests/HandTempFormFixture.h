// The settings window over a small installation: the window created as the program creates it, the
// application's activation fired by the test, the login user's rights switched, and the rows read back.
#pragma once

#include <QAction>
#include <string>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/ui/GTestResponder.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/ListBox.h"
#include "platform/ui/controls/MenuItem.h"
#include "platform/ui/controls/ToolBar.h"
#include "platform/ui/dbcontrols/TDBNavigator.h"
#include "termsetup/vm4401/TfrmHandTemp.h"
#include "termsetup/vm4401/tests/Vm4401Fixture.h"

namespace termsetup::testing {

struct TemplateRow {
    int authority = 0, threshold = 0, timeZone = 0;
    bool operator==(const TemplateRow&) const = default;
};

class HandTempFormTest : public Vm4401Test {
protected:
    void TearDown() override {
        form.reset();
        ui::Application().Reset();
    }

    // Commits the rows and creates the window; the application's activation reads the rights.
    void CreateForm() {
        Commit();
        form = ui::Create<TfrmHandTemp>();
        form->Show();
        Activate();
    }
    static void Activate() {
        ui::Application().Deactivate();
        ui::Application().Activate();
    }
    static void SetReadOnly(bool readOnly) {
        auto t = Open("ACCESS_LEVEL", " 0 - ProgramNo");
        t->First();
        t->Edit();
        t->FieldByName("LevelRed")->SetAsInteger(readOnly ? 1 : 0);
        t->Post();
    }
    static void Choose(ui::MenuItem* item) { item->Action()->trigger(); }

    static TemplateRow Template(const std::string& empNo) {
        auto t = Open("BIO_EMP_HNDTMPL", " 0 - EMPNO");
        if (!t->FindKey({empNo})) return {-1, -1, -1};
        return {t->FieldByName("AUTHORITY")->AsInteger(), t->FieldByName("REJECTTHRESHOLD")->AsInteger(),
                t->FieldByName("TIMEZONE")->AsInteger()};
    }
    // "LINE1|LINE2|clear|delete", or "none".
    static std::string Message(const std::string& empNo) {
        auto t = Open("BIO_EMP_MESSAGE", " 0 - EMPNO");
        if (!t->FindKey({empNo})) return "none";
        return t->FieldByName("LINE1")->AsString() + "|" + t->FieldByName("LINE2")->AsString() + "|" +
               (t->FieldByName("CLEAR_LINES")->AsBoolean() ? "1" : "0") + "|" +
               (t->FieldByName("DELETE_AFTER_SWIPE")->AsBoolean() ? "1" : "0");
    }
    static int MessageCount() { return Open("BIO_EMP_MESSAGE", " 0 - EMPNO")->RecordCount(); }
    // The SEQ_IDs assigned to the employee, in the order of " 2 - EMPNO".
    static std::vector<int> Assigned(const std::string& empNo) {
        auto t = Open("BIO_EMP_TERMASSIGN", " 2 - EMPNO");
        std::vector<int> ids;
        for (t->First(); !t->Eof(); t->Next())
            if (t->FieldByName("EMPNO")->AsString() == empNo) ids.push_back(t->FieldByName("TERM_SEQ_NO")->AsInteger());
        return ids;
    }
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (int i = 0; i < form->lstLocTerm->Count(); ++i) lines.push_back(form->lstLocTerm->Items(i).toStdString());
        return lines;
    }
    std::string Eid() const { return form->edtEid->text().toStdString(); }

    ui::TGTestResponder responder;
    ui::FormPtr<TfrmHandTemp> form;
};

}  // namespace termsetup::testing
