// "CMI Setup": the application file of a location's selected CMI terminals and the supervisor mark of the
// active employees; "CMI Desk" runs the CMI application editor and lists the files afresh when it ends.
#pragma once

#include <string>

#include "poller/dialogs/TSetupForm.h"

class QGroupBox;
class QPushButton;

namespace ui {
class ComboBox;
class ListBox;
}  // namespace ui

namespace poller {

class TLocation;

class TfrmCmiSetup : public TSetupForm {
    Q_OBJECT

public:
    // programDir: the folder of the application files; cmiDeskPath: the editor's program.
    TfrmCmiSetup(std::string programDir, std::string cmiDeskPath, QWidget* owner = nullptr);

    // Shows the dialog over the location's selected terminals (the caller keeps the location). mrOk when
    // "Download" stored the file for them: the caller runs the setup operation then.
    static ui::TModalResult Execute(TLocation& location, const std::string& programDir, const std::string& cmiDeskPath,
                                    QWidget* owner = nullptr);

    void SetLocation(TLocation* location) { location_ = location; }
    void UpdateControls(QObject* sender, bool writable, bool& done) override;

    void LoadApplications();
    void LoadSupervisors();
    void LoadEmployees();
    void btnDownloadClick();
    void btnCMIDeskClick();
    void btnAddClick();
    void btnAddAllClick();
    void btnRemoveClick();
    void btnRemoveAllClick();

    QGroupBox* grpApp;
    ui::ComboBox* cbxApp;
    ui::ListBox *lstEmps, *lstSupers;
    QPushButton *btnAdd, *btnAddAll, *btnRemove, *btnRemoveAll;
    QPushButton *btnDownload, *btnCMIDesk, *btnClose;

protected:
    void FormCreate() override;
    void FormShow() override;

private:
    // Marks the employees of the selected lines (or of every line) and lists both sides again.
    void MarkSelected(ui::ListBox& list, bool supervisor);
    void MarkAll(bool supervisor);
    void ReloadLists();

    std::string programDir_;
    std::string cmiDeskPath_;
    TLocation* location_ = nullptr;
    bool deskRunning_ = false;
};

}  // namespace poller
