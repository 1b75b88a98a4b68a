// TEditPropModel: the report profile that the report-properties dialog edits, held in memory with the
// user record of its owner: set to the defaults of a new profile, loaded from the profile store (codes the
// tables or the owner's rights no longer hold dropped), and saved back, profile creation and properties in
// one transaction. No widgets: the dialog's pages show and change the public items.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/DateTime.h"
#include "reports/core/ICfgFields.h"
#include "reports/core/UserInfo.h"

namespace reports {

class TDM;

// A sort-field slot: the field code (-1 an empty slot) and its flags (0 or 1).
struct TSortSlot {
    int code = -1;
    int order = 0;  // 1 descending
    int pageBreak = 0;
    int totals = 0;
    int header = 0;
    bool operator==(const TSortSlot&) const = default;
};

// Section flags by their codes: 0 labour distribution, 1 supervisor changes, 2 exceptions information,
// 3 signature line, 4 punch information, 5 adjustment reasons.
enum TSectionCode : int { scLabour = 0, scAudit = 1, scExceptions = 2, scSignature = 3, scPunches = 4, scReasons = 5 };

// The items of a profile, with the defaults of a new one.
struct TProfileData {
    int repId = 0;
    std::string name;
    std::string title;
    int intervalType = 2;
    int infoType = 1;
    std::string payClass;
    rtl::TDateTime firstDate = 0, lastDate = 0;
    std::vector<std::string> costCenters, departments, jobClasses, payClasses;
    std::vector<std::string> added, removed;
    std::array<TSortSlot, 3> sorts{};
    int sortCount = 0;
    CodedList infoFields;
    CodedList labourFields;
    int totalFormat = 1;
    std::string expression;
    std::array<int, 6> sections{0, 0, 1, 0, 1, 0};  // by section code
    int activity = 0;
    int onlyWithExceptions = 0;
    CodedList exceptions;
    int destination = 1;
    // Printer.
    std::string printerName;
    int copies = 1;
    int collate = 0;
    int orientation = 1;  // 1 portrait, 0 landscape
    // File, application and mail.
    std::string fileName = "VM6600.doc";
    int fileFormat = 10;
    int formatNumber = 0;
    std::string quote, separator;
    std::string application;
    int mailKind = 0;  // 0 MAPI, 1 VIM, 2 Exchange folder
    std::string mailTo, mailCc, mailBcc, subject;
    std::string exchangeProfile, exchangeFolder;
    std::string exchangePassword;  // kept only while the dialog shows the profile, never stored
};

class TEditPropModel {
public:
    // printers: the workstation's installed printers (by default the printer object's list).
    explicit TEditPropModel(TDM& dm, std::function<std::vector<std::string>()> printers = {});
    TEditPropModel(const TEditPropModel&) = delete;
    TEditPropModel& operator=(const TEditPropModel&) = delete;

    TProfileData data;

    // Defaults of a new profile: every code of the four category tables the owner may see, the information
    // fields 1, 2, 3, 4, 6 and 7, all thirty exceptions. The owner is the user of the last SetOwner,
    // SetOwnerToLoggedInUser or LoadProfile, else the logged-in user.
    void NewProfile();
    // Every item to its default, then the profile's properties; raises the first missing or wrong one.
    void LoadProfile(int repId);
    void LoadOutputProperties();
    // The pay class's period holding today (offset 0) or the one before (-1) as first and last date.
    void ComputePayPeriod(int offset);
    // The owner of the next new profile.
    void SetOwner(const std::string& userId);
    // The logged-in user as the owner of the next new profile (after a profile of another owner was shown).
    void SetOwnerToLoggedInUser();

    // Writes the model in one transaction on the report program's database. With newName, the profile
    // is created inside that transaction first; false (nothing written) when the owner has a profile of
    // that name. An error rolls back what this save did (the model keeps its id and name) and goes on to
    // the caller; a transaction that was open before belongs to its caller and is left alone.
    bool SaveProfile(const std::string* newName = nullptr);
    void SaveOutputProperties();

    // Empties the model lists (what hiding the dialog does).
    void ClearLists();

    const TUserInfo* Owner() const { return user_.get(); }
    // The workstation's installed printers.
    std::vector<std::string> Printers() const { return printers_(); }
    int ProfileId() const { return data.repId; }
    const std::string& ProfileName() const { return data.name; }

private:
    void WriteProperties();
    void ReadCategories();

    TDM& dm_;
    std::function<std::vector<std::string>()> printers_;
    std::unique_ptr<TUserInfo> user_;
};

}  // namespace reports
