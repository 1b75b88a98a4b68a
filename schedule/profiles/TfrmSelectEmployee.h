// The profile manager (caption "Profile Manager"): the schedule editor's user runs a stored profile or
// defines a new selection with the range dialog, which can be stored as a profile at the same time.
// The user's application-2 profiles are loaded when the manager is created and written back, in one
// transaction, when it is destroyed; everything in between changes only the in-memory list.
#pragma once

#include <QPushButton>
#include <QToolButton>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Form.h"
#include "platform/ui/controls/ListView.h"
#include "schedule/profiles/ProfileStore.h"

namespace schedule {

enum class TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };

class TfrmSelectEmployee : public ui::TForm {
    Q_OBJECT

public:
    explicit TfrmSelectEmployee(QWidget* owner = nullptr);
    ~TfrmSelectEmployee() override;

    ui::ListView* lvProfiles;
    QToolButton* sbtNew;
    QToolButton* sbtEdit;
    QToolButton* sbtDelete;
    QToolButton* sbtLargeIcon;
    QToolButton* sbtSmallIcon;
    QToolButton* sbtList;
    QToolButton* sbtDetailedList;
    QPushButton* btnOk;
    QPushButton* btnCancel;

    // After the manager closed with OK: empties employees and, when the result holds employees, copies
    // them (in order) with the profile name and the dates; otherwise leaves the other three as they were.
    void GetSelection(std::vector<std::string>& employees, std::string& profileName, rtl::TDateTime& startDate,
                      rtl::TDateTime& endDate) const;

    void sbtNewClick();
    void sbtEditClick();
    void sbtDeleteClick();
    void btnOkClick();
    void btnCancelClick();
    void sbtChangeViewClick(TViewStyle style);

    void LoadProfiles();
    void SaveProfiles();
    void RefreshProfileList();
    static std::string ReadScrambledUserId();

    // The in-memory list, in CompareProfiles order.
    std::vector<const TRangeSelection*> Profiles() const;
    TViewStyle ViewStyle() const { return viewStyle_; }
    TProfileStore& Store() { return store_; }

protected:
    void FormCreate() override;
    void FormDestroy() override;

private:
    void InsertProfile(std::unique_ptr<TRangeSelection> profile);
    void RemoveProfile(const TRangeSelection* profile);
    TRangeSelection* SelectedProfile() const;

    TProfileStore store_;
    std::string userId_;
    std::vector<std::unique_ptr<TRangeSelection>> profiles_;
    TViewStyle viewStyle_ = TViewStyle::vsReport;

    std::vector<std::string> resultEmployees_;
    std::string resultName_;
    rtl::TDateTime resultStart_ = 0;
    rtl::TDateTime resultEnd_ = 0;
};

}  // namespace schedule
