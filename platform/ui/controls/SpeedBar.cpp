/*
 * Keeps tool buttons grouped by named section on a tool bar, remembering for each button its
 * section, name and the bar action that holds it. AddItem places a button after its section's
 * buttons, and every later lookup goes by button name through Find. Visibility is set through the
 * actions, so Customize, SaveLayout and RestoreLayout all read and write the same state, keyed in
 * the INI file as "section.name".
 */
#include "platform/ui/controls/SpeedBar.h"

#include <memory>

#include "platform/ui/controls/SpeedBarCustomize.h"
#include "platform/win/IniFile.h"

namespace ui {

SpeedBar::SpeedBar(QWidget* parent) : ToolBar(parent) {}

void SpeedBar::AddSection(const QString& section) {
    // A name already added is ignored, which lets AddItem call this for every button; a separator
    // precedes each section but the first.
    if (sections_.contains(section)) return;
    if (!sections_.isEmpty()) AddSeparator();
    sections_ << section;
}

QStringList SpeedBar::Sections() const { return sections_; }

ToolButton* SpeedBar::AddItem(const QString& section, const QString& name, const QString& caption, const QString& hint,
                              const QIcon& picture, std::function<void()> onClick) {
    AddSection(section);
    auto* button = new ToolButton(caption);
    button->setObjectName(name);
    button->SetHint(hint);
    if (!picture.isNull()) {
        button->setIcon(picture);
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    button->OnClick = std::move(onClick);
    // Buttons stand after the last one of their section, so sections stay together.
    QAction* before = nullptr;
    // Example: with sections A, B, C, a new B button goes before the first entry of C, or at the
    // end when C has none yet. The section of the new button was added above, so its indexOf is
    // never -1.
    for (size_t i = 0; i < entries_.size(); ++i)
        if (sections_.indexOf(entries_[i].section) > sections_.indexOf(section)) {
            before = entries_[i].action;
            break;
        }
    // The action returned by the bar is kept because hiding or showing the button goes through it.
    QAction* action = before ? insertWidget(before, button) : addWidget(button);
    entries_.push_back({section, name, button, action});
    return button;
}

// Names are not checked for duplicates when added, so a repeated name finds only the first such
// entry.
const SpeedBar::Entry* SpeedBar::Find(const QString& name) const {
    for (const Entry& entry : entries_)
        if (entry.name == name) return &entry;
    return nullptr;
}

ToolButton* SpeedBar::Item(const QString& name) const {
    const Entry* entry = Find(name);
    return entry ? entry->button : nullptr;
}

QStringList SpeedBar::Items(const QString& section) const {
    QStringList names;
    for (const Entry& entry : entries_)
        if (entry.section == section) names << entry.name;
    return names;
}

bool SpeedBar::ItemVisible(const QString& name) const {
    const Entry* entry = Find(name);
    return entry && entry->action->isVisible();
}

void SpeedBar::SetItemVisible(const QString& name, bool visible) {
    if (const Entry* entry = Find(name)) entry->action->setVisible(visible);
}

bool SpeedBar::Customize() {
    // The dialog is owned here and released on every return path; it starts from the bar's current
    // visibility.
    auto dialog = std::unique_ptr<TSpeedBarCustomize, TFormDeleter>(new TSpeedBarCustomize(*this, window()));
    if (dialog->ShowModal() != mrOk) return false;
    // Only names the dialog recorded are touched; each goes through SetItemVisible, so an unknown
    // name is skipped.
    for (const auto& [name, visible] : dialog->Visible()) SetItemVisible(name, visible);
    return true;
}

void SpeedBar::SaveLayout(win::TIniFile& ini, const std::string& iniSection) const {
    for (const Entry& entry : entries_)
        ini.WriteBool(iniSection, (entry.section + "." + entry.name).toStdString(), entry.action->isVisible());
}

void SpeedBar::RestoreLayout(const win::TIniFile& ini, const std::string& iniSection) {
    for (const Entry& entry : entries_) {
        const std::string key = (entry.section + "." + entry.name).toStdString();
        // Keys missing from the file leave the button as it is; a present key is read with true as
        // fallback.
        if (ini.ValueExists(iniSection, key)) entry.action->setVisible(ini.ReadBool(iniSection, key, true));
    }
}

}  // namespace ui
