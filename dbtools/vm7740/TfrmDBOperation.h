// The progress dialog every maintenance operation runs in: overall and item bars, the item label, Cancel
// and (once cancelled or failed) Close. It shows what its TDBOperations tells it and runs the operation set
// once per showing, in its first activation; it closes itself when the operation returns, and stays open
// after an interactive error until the user presses Close.
#pragma once

#include <string>

#include "dbtools/vm7740/DBOperations.h"
#include "platform/ui/Form.h"

class QLabel;
class QPushButton;

namespace ui {
class ProgressBar;
}

namespace vm7740 {

class TfrmDBOperation : public ui::TForm, public TOperationView {
    Q_OBJECT

public:
    TfrmDBOperation(TdmHXArchive& archive, TdmMerge& merge, QWidget* owner = nullptr);
    ~TfrmDBOperation() override;

    TDBOperations Ops;

    ui::ProgressBar* pbarArchive;
    ui::ProgressBar* pbarItem;
    QLabel* lblBackupProgress;
    QLabel* slblItemProgress;
    QPushButton* btnCancel;
    QPushButton* btnClose;

    // TOperationView
    void SetCaption(const std::string& caption) override { ui::TForm::SetCaption(caption); }
    void SetOverallRange(int minimum, int maximum) override;
    void SetOverallPosition(int position) override;
    void StepOverall() override;
    void SetItemLabel(const std::string& text) override;
    void ShowCancel(bool cancelShown) override;
    void ProcessMessages() override;
    void SetItemRange(int minimum, int maximum) override;
    void SetItemPosition(int position) override;
    void StepItem() override;

protected:
    void FormCreate() override;
    void FormShow() override;
    void FormActivate() override;

private:
    void btnCancelClick();
    void btnCloseClick();

    bool started_ = false;
};

}  // namespace vm7740
