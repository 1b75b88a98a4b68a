// The speed bar: tool buttons in named sections (caption, hint, picture, click handler), a customising
// dialog that shows and hides buttons section by section (TSpeedBarCustomize, run through the modal
// seam), and the storage of which buttons show in a section of an INI file of the program's choice.
#pragma once

#include <QIcon>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/controls/ToolBar.h"

namespace win {
class TIniFile;
}

namespace ui {

class SpeedBar : public ToolBar {
    Q_OBJECT

public:
    explicit SpeedBar(QWidget* parent = nullptr);

    // Sections in the order added; a button belongs to one section and is found by its name.
    void AddSection(const QString& section);
    QStringList Sections() const;
    ToolButton* AddItem(const QString& section, const QString& name, const QString& caption, const QString& hint,
                        const QIcon& picture = {}, std::function<void()> onClick = {});
    ToolButton* Item(const QString& name) const;
    QStringList Items(const QString& section) const;
    bool ItemVisible(const QString& name) const;
    void SetItemVisible(const QString& name, bool visible);

    // Runs the customising dialog; OK applies the buttons it shows and hides, Cancel nothing.
    bool Customize();

    // Writes "<section>.<name>=1" (shown) or 0 for every button; reading shows the buttons as written and
    // leaves those the file does not name as they are.
    void SaveLayout(win::TIniFile& ini, const std::string& iniSection) const;
    void RestoreLayout(const win::TIniFile& ini, const std::string& iniSection);

private:
    struct Entry {
        QString section;
        QString name;
        ToolButton* button;
        QAction* action;  // the bar's place of the button: hiding it takes the room away too
    };
    const Entry* Find(const QString& name) const;

    QStringList sections_;
    std::vector<Entry> entries_;
};

}  // namespace ui
