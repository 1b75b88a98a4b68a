#include "reports/wizard/PageOutput.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/FileNameEdit.h"
#include "platform/ui/controls/RadioGroup.h"
#include "platform/ui/controls/SpinEdit.h"
#include "reports/core/OutputTarget.h"
#include "reports/core/ReportPageRules.h"
#include "reports/wizard/DlgEditProp.h"
#include "reports/wizard/ListMoveButton.h"
#include "reports/wizard/PageTitle.h"

namespace reports {

namespace {

const char* const kDestinations[6] = {"Printer / Screen",
                                      "Disk File / Screen",
                                      "Application / Screen",
                                      "MAPI Mail (MS Exchange, MS Outlook, etc) / Screen",
                                      "VIM Mail (Lotus Notes mail, etc) / Screen",
                                      "Exchange Mail (MS Exchange Folder) / Screen"};

QStringList Texts(const char* const* texts, int count) {
    QStringList list;
    for (int i = 0; i < count; ++i) list << texts[i];
    return list;
}

// A sheet of paper, upright or lying, with a few lines of print.
QPixmap PagePicture(bool portrait) {
    const int w = portrait ? 24 : 32, h = portrait ? 32 : 24;
    QPixmap picture(w + 1, h + 1);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    painter.drawRect(0, 0, w, h);
    for (int y = 5; y < h - 3; y += 4) painter.drawLine(4, y, w - 4, y);
    return picture;
}

void Show(QWidget* widget, bool shown) {
    widget->setVisible(shown);
    widget->setEnabled(shown);
}

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

TPageOutput::TPageOutput(TDlgEditProp& dialog, QWidget* parent) : QWidget(parent), dialog_(dialog) {
    setObjectName("PageOutput");
    LabelOutputTitle = NewPageTitle("Select Output Format: ", this);
    RadioGroupDestination = new ui::RadioGroup(" Destination ", this);
    RadioGroupDestination->setObjectName("RadioGroupDestination");
    RadioGroupDestination->SetItems(Texts(kDestinations, 6));
    RadioGroupDestination->SetColumns(2);
    RadioGroupDestination->OnClick = [this] { RadioGroupDestinationClick(); };
    LabelFormat = new QLabel("Select Output Data Format:", this);
    ComboBoxFormat = new ui::ComboBox(this);
    ComboBoxFormat->setObjectName("ComboBoxFormat");
    for (const char* name : kFileFormatNames) ComboBoxFormat->AddItem(name);
    ComboBoxFormat->OnChange = [this] { ComboBoxFormatChange(); };

    BuildPrinterGroup();
    BuildFileGroups();
    BuildMailGroups();

    auto* format = new QHBoxLayout;
    format->addWidget(LabelFormat);
    format->addWidget(ComboBoxFormat);
    format->addStretch();
    auto* destinationSide = new QVBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{GroupBoxPrinter, GroupBoxDiskFile, GroupBoxMapi, GroupBoxVim,
                                                      GroupBoxExchange})
        destinationSide->addWidget(w);
    destinationSide->addStretch();
    auto* formatSide = new QVBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{GroupBoxCharSeparated, GroupBoxPaginated, RadioGroupLotus,
                                                      RadioGroupExcel, RadioGroupHtml})
        formatSide->addWidget(w);
    formatSide->addStretch();
    auto* settings = new QHBoxLayout;
    settings->addLayout(destinationSide, 1);
    settings->addLayout(formatSide, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LabelOutputTitle);
    layout->addWidget(RadioGroupDestination);
    layout->addLayout(format);
    layout->addLayout(settings, 1);

    HideDestinationGroups();
}

void TPageOutput::BuildPrinterGroup() {
    GroupBoxPrinter = new QGroupBox(" Printer Settings ", this);
    GroupBoxPrinter->setObjectName("GroupBoxPrinter");
    LabelPrinter = new QLabel("Printer name:", GroupBoxPrinter);
    ComboBoxPrinter = new ui::ComboBox(GroupBoxPrinter);
    ComboBoxPrinter->setObjectName("ComboBoxPrinter");
    LabelCopies = new QLabel("Copies: ", GroupBoxPrinter);
    SpinEditCopies = new ui::SpinEdit(GroupBoxPrinter);
    SpinEditCopies->setObjectName("SpinEditCopies");
    SpinEditCopies->SetMinValue(1);
    SpinEditCopies->SetMaxValue(1000);

    GroupBoxOrientation = new QGroupBox(" Orientation: ", GroupBoxPrinter);
    ImagePortrait = new QLabel(GroupBoxOrientation);
    ImagePortrait->setPixmap(PagePicture(true));
    ImageLandscape = new QLabel(GroupBoxOrientation);
    ImageLandscape->setPixmap(PagePicture(false));
    RadioButtonPortrait = new QRadioButton("Portrait", GroupBoxOrientation);
    RadioButtonLandscape = new QRadioButton("Landscape", GroupBoxOrientation);
    RadioButtonPortrait->setChecked(true);
    ImageLandscape->hide();
    auto* orientation = new QGridLayout(GroupBoxOrientation);
    orientation->addWidget(ImagePortrait, 0, 0, 2, 1);
    orientation->addWidget(ImageLandscape, 0, 0, 2, 1);
    orientation->addWidget(RadioButtonPortrait, 0, 1);
    orientation->addWidget(RadioButtonLandscape, 1, 1);

    GroupBoxCollate = new QGroupBox(" Collate: ", GroupBoxPrinter);
    RadioButtonCollated = new QRadioButton("Collated", GroupBoxCollate);
    RadioButtonUncollated = new QRadioButton("Uncollated", GroupBoxCollate);
    RadioButtonCollated->setChecked(true);
    auto* collate = new QVBoxLayout(GroupBoxCollate);
    collate->addWidget(RadioButtonCollated);
    collate->addWidget(RadioButtonUncollated);

    auto* grid = new QGridLayout(GroupBoxPrinter);
    grid->addWidget(LabelPrinter, 0, 0);
    grid->addWidget(ComboBoxPrinter, 0, 1, 1, 2);
    grid->addWidget(LabelCopies, 1, 0);
    grid->addWidget(SpinEditCopies, 1, 1);
    auto* groups = new QHBoxLayout;
    groups->addWidget(GroupBoxOrientation);
    groups->addWidget(GroupBoxCollate);
    groups->addStretch();
    grid->addLayout(groups, 2, 0, 1, 3);
    grid->setColumnStretch(2, 1);

    ComboBoxPrinter->OnChange = [this] {
        dialog_.Model().data.printerName = ComboBoxPrinter->Text().toStdString();
        ShowPrinterSettings();
    };
    SpinEditCopies->OnChange = [this] {
        if (showing_) return;
        dialog_.Model().data.copies = SpinEditCopies->Value();
        ShowPrinterSettings();
    };
    connect(RadioButtonPortrait, &QRadioButton::toggled, this, [this] {
        if (showing_) return;
        dialog_.Model().data.orientation = RadioButtonPortrait->isChecked() ? 1 : 0;
        ShowPrinterSettings();
    });
    connect(RadioButtonCollated, &QRadioButton::toggled, this, [this] {
        if (showing_) return;
        dialog_.Model().data.collate = RadioButtonCollated->isChecked() ? 1 : 0;
        ShowPrinterSettings();
    });
}

void TPageOutput::BuildFileGroups() {
    GroupBoxDiskFile = new QGroupBox(" Disk file settings: ", this);
    GroupBoxDiskFile->setObjectName("GroupBoxDiskFile");
    LabelFileName = new QLabel("File Name: ", GroupBoxDiskFile);
    FileNameEditFile = new ui::FileNameEdit(GroupBoxDiskFile);
    FileNameEditFile->setObjectName("FileNameEditFile");
    FileNameEditFile->DialogTitle = "Save File As ....";
    LabelApplication = new QLabel("Path to Application: ", GroupBoxDiskFile);
    FileNameEditApplication = new ui::FileNameEdit(GroupBoxDiskFile);
    FileNameEditApplication->setObjectName("FileNameEditApplication");
    FileNameEditApplication->Filter = "Programs *.exe, *.com|*.EXE;*.COM";
    auto* file = new QFormLayout(GroupBoxDiskFile);
    file->addRow(LabelFileName, FileNameEditFile);
    file->addRow(LabelApplication, FileNameEditApplication);
    FileNameEditFile->OnChange = [this] {
        const std::string name = FileNameEditFile->FileName();
        dialog_.Model().data.fileName = name;
        ApplyRule(TextsGiven({name}));
    };
    FileNameEditApplication->OnChange = [this] {
        const std::string path = FileNameEditApplication->FileName();
        dialog_.Model().data.application = path;
        ApplyRule(TextsGiven({path}));
    };

    GroupBoxCharSeparated = new QGroupBox(" Character separated file settings ", this);
    GroupBoxCharSeparated->setObjectName("GroupBoxCharSeparated");
    LabelQuote = new QLabel("Quote-mark character", GroupBoxCharSeparated);
    EditQuote = new QLineEdit("\"", GroupBoxCharSeparated);
    EditQuote->setObjectName("EditQuote");
    EditQuote->setMaxLength(1);
    EditQuote->setFixedWidth(32);
    LabelDelimiter = new QLabel("Field Delimeter:  ", GroupBoxCharSeparated);
    EditDelimiter = new QLineEdit("#####", GroupBoxCharSeparated);
    EditDelimiter->setObjectName("EditDelimiter");
    EditDelimiter->setMaxLength(16);
    auto* characters = new QGridLayout;
    characters->setSpacing(1);
    for (int i = 0; i < kCharacterCount; ++i) {
        const QString character(QChar(kCharacters[i]));
        // An ampersand alone would mark a mnemonic.
        ButtonCharacter[i] = new QPushButton(character == "&" ? "&&" : character, GroupBoxCharSeparated);
        ButtonCharacter[i]->setObjectName(QString("ButtonCharacter%1").arg(i));
        // The delimiter box keeps the focus, which decides where the character goes.
        ButtonCharacter[i]->setFocusPolicy(Qt::NoFocus);
        ButtonCharacter[i]->setFixedSize(22, 22);
        characters->addWidget(ButtonCharacter[i], i / 12, i % 12);
        connect(ButtonCharacter[i], &QPushButton::clicked, this, [this, i] { CharacterClick(i); });
    }
    auto* separated = new QGridLayout(GroupBoxCharSeparated);
    separated->addWidget(LabelQuote, 0, 0);
    separated->addWidget(EditQuote, 0, 1, Qt::AlignLeft);
    separated->addWidget(LabelDelimiter, 1, 0);
    separated->addWidget(EditDelimiter, 1, 1);
    separated->addLayout(characters, 2, 0, 1, 2);
    connect(EditQuote, &QLineEdit::textChanged, this, [this] {
        if (!showing_) dialog_.Model().data.quote = EditQuote->text().toStdString();
    });
    connect(EditDelimiter, &QLineEdit::textChanged, this, [this] {
        if (!showing_) dialog_.Model().data.separator = EditDelimiter->text().toStdString();
    });

    GroupBoxPaginated = new QGroupBox(" Paginated text File Settings ", this);
    GroupBoxPaginated->setObjectName("GroupBoxPaginated");
    LabelLines = new QLabel("Lines per Page: ", GroupBoxPaginated);
    SpinEditLines = new ui::SpinEdit(GroupBoxPaginated);
    SpinEditLines->setObjectName("SpinEditLines");
    SpinEditLines->SetMinValue(1);
    SpinEditLines->SetMaxValue(200);
    SpinEditLines->SetValue(60);
    auto* paginated = new QHBoxLayout(GroupBoxPaginated);
    paginated->addWidget(LabelLines);
    paginated->addWidget(SpinEditLines);
    paginated->addStretch();
    SpinEditLines->OnChange = [this] {
        if (!showing_) dialog_.Model().data.formatNumber = SpinEditLines->Value();
    };

    RadioGroupLotus = new ui::RadioGroup(" Lotus 1-2-3 File Settings ", this);
    RadioGroupLotus->setObjectName("RadioGroupLotus");
    RadioGroupLotus->SetItems(Texts(kLotusVersions, 3));
    RadioGroupExcel = new ui::RadioGroup("Microsoft Excel file Settings", this);
    RadioGroupExcel->setObjectName("RadioGroupExcel");
    RadioGroupExcel->SetItems(Texts(kExcelVersions, 4));
    RadioGroupHtml = new ui::RadioGroup(" HTML File Settings ", this);
    RadioGroupHtml->setObjectName("RadioGroupHtml");
    RadioGroupHtml->SetItems(Texts(kHtmlVersions, 3));
    RadioGroupLotus->OnClick = [this] { VersionClick(*RadioGroupLotus, efLotus); };
    RadioGroupExcel->OnClick = [this] { VersionClick(*RadioGroupExcel, efExcel); };
    RadioGroupHtml->OnClick = [this] { VersionClick(*RadioGroupHtml, efHtml); };
}

void TPageOutput::BuildMailGroups() {
    TProfileData& data = dialog_.Model().data;
    auto group = [this](const char* caption, const char* name) {
        auto* box = new QGroupBox(caption, this);
        box->setObjectName(name);
        new QFormLayout(box);
        return box;
    };
    auto edit = [this](QGroupBox* box, const char* label, const char* name, std::string* target, bool required) {
        auto* text = new QLineEdit(box);
        text->setObjectName(name);
        static_cast<QFormLayout*>(box->layout())->addRow(label, text);
        ConnectText(text, target, required);
        return text;
    };
    GroupBoxMapi = group(" MAPI Mail Settings ", "GroupBoxMapi");
    EditMapiTo = edit(GroupBoxMapi, "To: ", "EditMapiTo", &data.mailTo, true);
    EditMapiCc = edit(GroupBoxMapi, "CC List: ", "EditMapiCc", &data.mailCc, false);
    EditMapiSubject = edit(GroupBoxMapi, "Subject: ", "EditMapiSubject", &data.subject, false);
    GroupBoxVim = group(" VIM Mail Settings ", "GroupBoxVim");
    EditVimTo = edit(GroupBoxVim, "To: ", "EditVimTo", &data.mailTo, true);
    EditVimCc = edit(GroupBoxVim, "CC List: ", "EditVimCc", &data.mailCc, false);
    EditVimBcc = edit(GroupBoxVim, "Blind CC List: ", "EditVimBcc", &data.mailBcc, false);
    EditVimSubject = edit(GroupBoxVim, "Subject: ", "EditVimSubject", &data.subject, false);
    GroupBoxExchange = group(" Exchange Mail Settings ", "GroupBoxExchange");
    EditExchangeProfile = edit(GroupBoxExchange, "Profile: ", "EditExchangeProfile", &data.exchangeProfile, true);
    EditExchangeFolder = edit(GroupBoxExchange, "Folder: ", "EditExchangeFolder", &data.exchangeFolder, true);
    EditExchangePassword = edit(GroupBoxExchange, "Password", "EditExchangePassword", &data.exchangePassword, true);
    EditExchangePassword->setEchoMode(QLineEdit::Password);
    EditExchangePassword->setStyleSheet("lineedit-password-character: 42");
}

void TPageOutput::ConnectText(QLineEdit* edit, std::string* target, bool required) {
    connect(edit, &QLineEdit::textChanged, this, [this, edit, target, required] {
        if (showing_) return;
        *target = edit->text().toStdString();
        if (required) ApplyRule(TextsGiven({*target}));
    });
}

void TPageOutput::ApplyRule(bool given) {
    const bool wizard = dialog_.WizardMode();
    dialog_.ButtonNext->setEnabled(given && wizard);
    dialog_.ButtonOK->setEnabled(given && !wizard);
}

void TPageOutput::HideDestinationGroups() {
    for (QWidget* w : std::initializer_list<QWidget*>{GroupBoxPrinter, GroupBoxDiskFile, LabelFormat, ComboBoxFormat,
                                                      LabelApplication, FileNameEditApplication, GroupBoxMapi,
                                                      GroupBoxVim, GroupBoxExchange})
        Show(w, false);
    HideFormatSettings();
}

void TPageOutput::HideFormatSettings() {
    for (QWidget* w : std::initializer_list<QWidget*>{GroupBoxCharSeparated, GroupBoxPaginated, RadioGroupLotus,
                                                      RadioGroupExcel, RadioGroupHtml})
        Show(w, false);
}

void TPageOutput::ShowDestination() {
    const TProfileData& data = dialog_.Model().data;
    showing_ = true;
    ComboBoxPrinter->Clear();
    for (const std::string& printer : dialog_.Model().Printers()) ComboBoxPrinter->AddItem(Q(printer));
    ComboBoxPrinter->SetItemIndex(data.printerName.empty() ? -1 : ComboBoxPrinter->IndexOf(Q(data.printerName)));
    SpinEditCopies->SetValue(data.copies > 0 ? data.copies : 1);
    (data.orientation == 0 ? RadioButtonLandscape : RadioButtonPortrait)->setChecked(true);
    (data.collate == 1 ? RadioButtonCollated : RadioButtonUncollated)->setChecked(true);
    Show(GroupBoxCollate, SpinEditCopies->Value() > 1);
    const int item = data.destination == okMail ? okMail + std::clamp(data.mailKind, 0, 2) : data.destination;
    RadioGroupDestination->SetItemIndex(item);
    showing_ = false;
    RadioGroupDestinationClick();
}

void TPageOutput::RadioGroupDestinationClick() {
    TProfileData& data = dialog_.Model().data;
    HideDestinationGroups();
    const int item = RadioGroupDestination->ItemIndex();
    switch (item) {
        case 0:
            data.destination = okPrinter;
            ShowPrinterSettings();
            break;
        case 1:
            data.destination = okFile;
            ShowDiskFileSettings();
            break;
        case 2:
            data.destination = okApplication;
            ShowApplicationSettings();
            break;
        case 3:
        case 4:
        case 5:
            data.destination = okMail;
            data.mailKind = item - 3;
            ShowMailSettings(item - 3);
            break;
        default:
            break;
    }
}

void TPageOutput::ShowPrinterSettings() {
    const TProfileData& data = dialog_.Model().data;
    Show(GroupBoxPrinter, true);
    const bool chosen = ComboBoxPrinter->ItemIndex() >= 0;
    for (QWidget* w : std::initializer_list<QWidget*>{LabelCopies, SpinEditCopies, GroupBoxOrientation})
        Show(w, chosen);
    Show(GroupBoxCollate, chosen && data.copies > 1);
    ImagePortrait->setVisible(RadioButtonPortrait->isChecked());
    ImageLandscape->setVisible(!RadioButtonPortrait->isChecked());
    // A printer that is not installed keeps the wizard from going on; a profile shown for its
    // properties may be saved either way.
    if (dialog_.WizardMode())
        dialog_.ButtonNext->setEnabled(chosen);
    else
        dialog_.ButtonOK->setEnabled(true);
}

void TPageOutput::ShowDiskFileSettings() {
    TProfileData& data = dialog_.Model().data;
    Show(GroupBoxDiskFile, true);
    // The box shows the model's name for an application as well: the model takes the box's text back
    // at once, so a box left over from another profile would replace it.
    FileNameEditFile->SetFileName(data.fileName);
    data.fileName = FileNameEditFile->FileName();
    ShowFormatList();
    ApplyRule(TextsGiven({data.fileName}));
}

void TPageOutput::ShowApplicationSettings() {
    ShowDiskFileSettings();
    const TProfileData& data = dialog_.Model().data;
    Show(LabelApplication, true);
    Show(FileNameEditApplication, true);
    FileNameEditApplication->SetFileName(data.application);
    ApplyRule(TextsGiven({data.fileName, data.application}));
}

void TPageOutput::ShowMailSettings(int kind) {
    const TProfileData& data = dialog_.Model().data;
    ShowFormatList();
    showing_ = true;
    QGroupBox* group = GroupBoxMapi;
    if (kind == mkExchange) {
        group = GroupBoxExchange;
        EditExchangeProfile->setText(Q(data.exchangeProfile));
        EditExchangeFolder->setText(Q(data.exchangeFolder));
        EditExchangePassword->setText(Q(data.exchangePassword));
    } else if (kind == mkVim) {
        group = GroupBoxVim;
        EditVimTo->setText(Q(data.mailTo));
        EditVimCc->setText(Q(data.mailCc));
        EditVimBcc->setText(Q(data.mailBcc));
        EditVimSubject->setText(Q(data.subject));
    } else {
        EditMapiTo->setText(Q(data.mailTo));
        EditMapiCc->setText(Q(data.mailCc));
        EditMapiSubject->setText(Q(data.subject));
    }
    showing_ = false;
    ApplyRule(DestinationTextsGiven(data));
    Show(group, true);
}

void TPageOutput::ShowFormatList() {
    Show(LabelFormat, true);
    Show(ComboBoxFormat, true);
    const int format = dialog_.Model().data.fileFormat;
    ComboBoxFormat->SetItemIndex(format);
    ChooseFormat(format);
}

void TPageOutput::ComboBoxFormatChange() { ChooseFormat(ComboBoxFormat->ItemIndex()); }

void TPageOutput::ChooseFormat(int format) {
    TProfileData& data = dialog_.Model().data;
    HideFormatSettings();
    if (format < efTabSeparated || format > efHtml) return;
    ChooseFileFormat(data, format, data.fileFormat);
    showing_ = true;
    switch (format) {
        case efCharSeparated:
            EditQuote->setText(Q(data.quote));
            EditDelimiter->setText(Q(data.separator));
            Show(GroupBoxCharSeparated, true);
            break;
        case efPaginatedText:
            SpinEditLines->SetValue(data.formatNumber);
            Show(GroupBoxPaginated, true);
            break;
        case efExcel:
        case efLotus:
        case efHtml: {
            ui::RadioGroup* group = format == efExcel   ? RadioGroupExcel
                                    : format == efLotus ? RadioGroupLotus
                                                        : RadioGroupHtml;
            group->SetItemIndex(data.formatNumber - 1);
            Show(group, true);
            break;
        }
        default:
            break;
    }
    showing_ = false;
    if (format == efCharSeparated) {
        // The boxes may hold less than the model (one quote character, sixteen delimiters).
        data.quote = EditQuote->text().toStdString();
        data.separator = EditDelimiter->text().toStdString();
    }
    FileNameEditFile->Filter = FileFormatFilter(format, data.formatNumber);
}

void TPageOutput::VersionClick(ui::RadioGroup& group, int format) {
    TProfileData& data = dialog_.Model().data;
    data.formatNumber = group.ItemIndex() + 1;
    FileNameEditFile->Filter = FileFormatFilter(format, data.formatNumber);
}

void TPageOutput::CharacterClick(int index) {
    const QString character(QChar(kCharacters[index]));
    TProfileData& data = dialog_.Model().data;
    if (EditDelimiter->hasFocus()) {
        EditDelimiter->insert(character);
        data.separator = EditDelimiter->text().toStdString();
    } else {
        EditQuote->setText(character);
        data.quote = character.toStdString();
    }
}

// The dialog's step of this page.
void TDlgEditProp::ShowDestination() { PageOutput->ShowDestination(); }

}  // namespace reports
