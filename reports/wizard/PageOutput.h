// The "Output Format" page of the report-properties dialog: where a report goes (a printer, a disk file,
// an application or one of three kinds of mail), with the printer's settings, the file, its format and
// the format's settings, and the mail's addresses. Only the groups of the chosen destination and format
// are shown; a destination whose required texts are empty keeps Next (wizard) or OK (properties) disabled.
#pragma once

#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ui {
class ComboBox;
class FileNameEdit;
class RadioGroup;
class SpinEdit;
}  // namespace ui

namespace reports {

class TDlgEditProp;

class TPageOutput : public QWidget {
    Q_OBJECT

public:
    TPageOutput(TDlgEditProp& dialog, QWidget* parent);

    // The characters of the buttons beside the delimiter box, in their order.
    static constexpr const char* kCharacters = "~!@#$%^&*-+=(){}[]<>:;\"'";
    static constexpr int kCharacterCount = 24;

    QLabel* LabelOutputTitle;
    ui::RadioGroup* RadioGroupDestination;
    QLabel* LabelFormat;
    ui::ComboBox* ComboBoxFormat;
    // Printer.
    QGroupBox* GroupBoxPrinter;
    QLabel* LabelPrinter;
    ui::ComboBox* ComboBoxPrinter;
    QLabel* LabelCopies;
    ui::SpinEdit* SpinEditCopies;
    QGroupBox* GroupBoxOrientation;
    QLabel* ImagePortrait;
    QLabel* ImageLandscape;
    QRadioButton* RadioButtonPortrait;
    QRadioButton* RadioButtonLandscape;
    QGroupBox* GroupBoxCollate;
    QRadioButton* RadioButtonCollated;
    QRadioButton* RadioButtonUncollated;
    // Disk file and application.
    QGroupBox* GroupBoxDiskFile;
    QLabel* LabelFileName;
    ui::FileNameEdit* FileNameEditFile;
    QLabel* LabelApplication;
    ui::FileNameEdit* FileNameEditApplication;
    // Format settings.
    QGroupBox* GroupBoxCharSeparated;
    QLabel* LabelQuote;
    QLineEdit* EditQuote;
    QLabel* LabelDelimiter;
    QLineEdit* EditDelimiter;
    QPushButton* ButtonCharacter[kCharacterCount];
    QGroupBox* GroupBoxPaginated;
    QLabel* LabelLines;
    ui::SpinEdit* SpinEditLines;
    ui::RadioGroup* RadioGroupLotus;
    ui::RadioGroup* RadioGroupExcel;
    ui::RadioGroup* RadioGroupHtml;
    // Mail.
    QGroupBox* GroupBoxMapi;
    QLineEdit* EditMapiTo;
    QLineEdit* EditMapiCc;
    QLineEdit* EditMapiSubject;
    QGroupBox* GroupBoxVim;
    QLineEdit* EditVimTo;
    QLineEdit* EditVimCc;
    QLineEdit* EditVimBcc;
    QLineEdit* EditVimSubject;
    QGroupBox* GroupBoxExchange;
    QLineEdit* EditExchangeProfile;
    QLineEdit* EditExchangeFolder;
    QLineEdit* EditExchangePassword;

    void ShowDestination();
    void RadioGroupDestinationClick();
    void ComboBoxFormatChange();
    void CharacterClick(int index);

private:
    void BuildPrinterGroup();
    void BuildFileGroups();
    void BuildMailGroups();
    void HideDestinationGroups();
    void HideFormatSettings();
    void ShowPrinterSettings();
    void ShowDiskFileSettings();
    void ShowApplicationSettings();
    void ShowMailSettings(int kind);
    void ShowFormatList();
    void ChooseFormat(int format);
    void VersionClick(ui::RadioGroup& group, int format);
    // Next in wizard mode, OK in properties mode, by whether the required texts are given.
    void ApplyRule(bool given);
    // Every change of a text box of the page lands in the model; a required one also applies the rule.
    void ConnectText(QLineEdit* edit, std::string* target, bool required);

    TDlgEditProp& dialog_;
    bool showing_ = false;
};

}  // namespace reports
