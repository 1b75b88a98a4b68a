// TDlgReportExplore "Profiles Explorer": the modal dialog from which a user opens a report profile to run
// and creates, renames, edits and deletes profiles. It lists the logged-in user's profiles, or for an
// administrator every report profile labelled with its owner. Closing with OK means a profile was
// registered in the report window registry to be run.
#pragma once

#include <QPointer>
#include <memory>
#include <string>

#include "platform/ui/Form.h"

class QPushButton;
class QToolButton;

namespace ui {
class ListView;
}

namespace reports {

class TReportProgram;
class TUserInfo;

class TDlgReportExplore : public ui::TForm {
    Q_OBJECT

public:
    // Reads the logged-in user's rights; raises as TUserInfo::Create does.
    explicit TDlgReportExplore(TReportProgram& program, QWidget* owner = nullptr);
    ~TDlgReportExplore() override;

    static constexpr const char* kErrorCaption = "Noncritical run time error";

    ui::ListView* ListViewReportsList;
    QToolButton *RxSpeedButtonBigIcon, *RxSpeedButtonSmallIcon, *RxSpeedButtonList, *RxSpeedButtonReport;
    QToolButton *RxSpeedButtonNew, *RxSpeedButtonProperties, *RxSpeedButtonDeleteReport;
    QPushButton* ButtonOK;
    QPushButton* ButtonCancel;

    void ButtonOKClick();
    void RxSpeedButtonNewClick();
    void RxSpeedButtonPropertiesClick();
    void RxSpeedButtonDeleteReportClick();
    void ListViewReportsListChange();
    void ListViewReportsListEdited(int index, const QString& oldText, QString& newText);

    TUserInfo& User() const { return *user_; }
    bool RunNew() const { return runNew_; }

protected:
    void FormShow() override;
    void FormCloseQuery(bool& canClose) override;

private:
    bool Administrator() const;
    void FillList();
    void EnableItemButtons(bool on);
    // Ends the dialog with result.
    void Finish(ui::TModalResult result);

    TReportProgram& program_;
    std::unique_ptr<TUserInfo> user_;
    bool runNew_ = false;
};

}  // namespace reports
