/*
 * Walks a form's widget tree and collects every caption whose text does not fit the room its
 * control gives it. Visit descends from the form, skipping separate windows and children hidden
 * relative to the form, and passes each label, button, group box or horizontal header to the
 * Checker. The Checker measures the text in the control's own font and asks the control's style
 * for the text area. Check then tests that area, the ancestors' clipping and later siblings, and
 * Add records each cut as a TCutCaption in tree order. Texts listed under the keep property by
 * KeepCutCaption are passed over.
 */
#include "platform/ui/CaptionCheck.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTextDocument>
#include <algorithm>

namespace ui {
namespace {

// Dynamic property holding the list of texts exempted from the check; KeepCutCaption writes it and
// Kept reads it.
constexpr char kKeepProperty[] = "horalisKeepCutCaptions";
// Height given to word-wrap measuring, so only the width bounds the text (1 << 20 is 1048576
// pixels).
constexpr int kUnbounded = 1 << 20;

std::string Name(const QWidget& w) {
    const QString name = w.objectName();
    return (name.isEmpty() ? QString::fromLatin1(w.metaObject()->className()) : name).toStdString();
}

// An exact match is needed, so a caption changed after KeepCutCaption is checked again.
bool Kept(const QWidget& w, const QString& text) {
    const QStringList kept = w.property(kKeepProperty).toStringList();
    return kept.contains(text);
}

// The part of w's own rectangle that its ancestors up to the form leave visible, in w's coordinates.
QRect VisibleRect(const QWidget& w, const QWidget& form) {
    // Starts from w's rectangle in form coordinates and intersects it with each ancestor's.
    // Example: a 100-wide control at x 50 in a 120-wide panel at x 0 keeps x 50..119; translated
    // back, that is x 0 with a width of 70.
    const QPoint origin = w.mapTo(&form, QPoint(0, 0));
    QRect visible(origin, w.size());
    // When w is the form itself, its parent is already the loop's end, so the form's whole
    // rectangle stays visible.
    for (const QWidget* a = w.parentWidget(); a && a != form.parentWidget(); a = a->parentWidget()) {
        visible &= QRect(a->mapTo(&form, QPoint(0, 0)), a->size());
        if (a == &form) break;
    }
    return visible.translated(-origin);
}

// The room a text of one or more lines takes: its lines' widths, and its lines' height without the leading
// under the last one (which QFontMetrics::size counts).
QSize TextSize(const QFontMetrics& metrics, const QString& text) {
    // Qt::TextShowMnemonic measures the text as shown, so an '&' marking a mnemonic takes no
    // width. Two lines with a height of 13 and a line spacing of 14 give 13 + 14 = 27.
    const int lines = static_cast<int>(text.count(QLatin1Char('\n'))) + 1;
    return {metrics.size(Qt::TextShowMnemonic, text).width(), metrics.height() + (lines - 1) * metrics.lineSpacing()};
}

class Checker {
public:
    explicit Checker(QWidget& form) : form_(form) {}

    // A text of size text placed with align in area (w's coordinates): cut when the area is too small,
    // when the form's ancestors clip it, or when a sibling stacked above it covers it.
    void Check(QWidget& w, const QString& caption, const QString& shown, QSize text, const QRect& area,
               Qt::Alignment align) {
        // caption is what the keep list is searched for; shown is what is measured and reported,
        // and the two differ for trimmed group-box titles.
        if (shown.trimmed().isEmpty() || Kept(w, caption)) return;
        // A width overflow is reported before a height one. Example: a text 80 wide in a 60-wide
        // area gives needs 80, has 60.
        if (text.width() > area.width()) return Add(w, shown, text.width(), area.width());
        if (text.height() > area.height()) return Add(w, shown, text.height(), area.height());
        // Only a horizontal cut by the ancestors is reported; the available width is the part of
        // the placed text left visible, never below 0.
        const QRect placed = QStyle::alignedRect(w.layoutDirection(), align, text, area);
        const QRect visible = VisibleRect(w, form_) & placed;
        if (visible.width() < placed.width()) return Add(w, shown, text.width(), std::max(0, visible.width()));
        // The form and top-level widgets have no siblings to test.
        if (&w == &form_ || !w.parentWidget()) return;
        // Siblings later in the parent's list are painted over w.
        const QRect inParent = placed.translated(w.pos());
        const QObjectList& siblings = w.parentWidget()->children();
        // Only widgets after w are tested, and windows and widgets hidden in the form are skipped.
        for (qsizetype i = siblings.indexOf(&w) + 1; i < siblings.size(); ++i) {
            auto* sibling = qobject_cast<QWidget*>(siblings[i]);
            if (!sibling || sibling->isWindow() || !sibling->isVisibleTo(&form_)) continue;
            // A sibling laid over the whole control hides it: nothing of it shows, so nothing is cut.
            if (sibling->geometry().contains(w.geometry())) return;
            // Only the first overlapping sibling is reported. The room is the distance from the
            // text's left edge to the sibling's left edge, so a sibling overlapping from the left
            // gives 0.
            if (sibling->geometry().intersects(inParent))
                return Add(w, shown, text.width(), std::max(0, sibling->geometry().left() - inParent.left()));
        }
    }

    // Pictures and rich text are skipped, since plain-text metrics do not measure them. The margin
    // shrinks every side and the indent only the left. Word-wrapped text is measured in the area's
    // width, so wrapping overflow shows as height.
    void Label(QLabel& label) {
        const QString text = label.text();
        if (text.isEmpty() || !label.pixmap().isNull()) return;
        if (label.textFormat() == Qt::RichText || (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
            return;
        const int m = label.margin();
        QRect area = label.contentsRect().adjusted(m, m, -m, -m);
        if (label.indent() > 0) area.adjust(label.indent(), 0, 0, 0);
        const QFontMetrics metrics(label.font());
        int flags = Qt::TextShowMnemonic;
        QSize size;
        if (label.wordWrap()) {
            flags |= Qt::TextWordWrap;
            size = metrics.boundingRect(QRect(0, 0, area.width(), kUnbounded), flags, text).size();
        } else {
            size = TextSize(metrics, text);
        }
        Check(label, text, text, size, area, label.alignment());
    }

    // The style supplies the contents rectangle for each kind of button. An icon takes its width
    // plus 4 pixels from the left. Check boxes and radio buttons align left and push buttons
    // centre; any other button kind is skipped.
    void Button(QAbstractButton& button) {
        QStyleOptionButton option;
        option.initFrom(&button);
        option.text = button.text();
        option.icon = button.icon();
        option.iconSize = button.iconSize();
        QStyle::SubElement element = QStyle::SE_PushButtonContents;
        Qt::Alignment align = Qt::AlignCenter;
        if (qobject_cast<QCheckBox*>(&button)) {
            element = QStyle::SE_CheckBoxContents;
            align = Qt::AlignLeft | Qt::AlignVCenter;
        } else if (qobject_cast<QRadioButton*>(&button)) {
            element = QStyle::SE_RadioButtonContents;
            align = Qt::AlignLeft | Qt::AlignVCenter;
        } else if (!qobject_cast<QPushButton*>(&button)) {
            return;  // tool buttons show pictures
        }
        QRect area = button.style()->subElementRect(element, &option, &button);
        if (!option.icon.isNull()) area.adjust(option.iconSize.width() + 4, 0, 0, 0);
        const QSize size = TextSize(QFontMetrics(button.font()), option.text);
        Check(button, option.text, option.text, size, area, align);
    }

    // The area runs from the style's label position to the box's right edge, and is at least as
    // tall as the text. The untrimmed title is the key for the keep list.
    void GroupBox(QGroupBox& box) {
        const QString title = box.title();
        if (title.trimmed().isEmpty()) return;
        QStyleOptionGroupBox option;
        option.initFrom(&box);
        option.text = title;
        option.lineWidth = 1;
        option.textAlignment = box.alignment();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        if (box.isCheckable()) option.subControls |= QStyle::SC_GroupBoxCheckBox;
        if (box.isFlat()) option.features |= QStyleOptionFrame::Flat;
        const QRect label = box.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &box);
        // The title may run to the box's right edge; the style places it, the box's edge cuts it.
        const QSize size = TextSize(QFontMetrics(box.font()), title.trimmed());
        const QRect area(label.left(), label.top(), box.width() - label.left(),
                         std::max(label.height(), size.height()));
        Check(box, title, title.trimmed(), size, area, Qt::AlignLeft | Qt::AlignVCenter);
    }

    // Only horizontal headers with a model are checked, section by section. Need is the text
    // advance plus the header margin on both sides, plus the mark size and a margin on the sorted
    // section. Example: text 60, margin 4, section 64 gives needs 68, has 64.
    void Header(QHeaderView& header) {
        if (header.orientation() != Qt::Horizontal || !header.model()) return;
        const QFontMetrics metrics(header.font());
        const int margin = header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
        for (int section = 0; section < header.count(); ++section) {
            if (header.isSectionHidden(section)) continue;
            const QString text = header.model()->headerData(section, Qt::Horizontal, Qt::DisplayRole).toString();
            if (text.trimmed().isEmpty() || Kept(header, text)) continue;
            int needed = metrics.horizontalAdvance(text) + 2 * margin;
            if (header.isSortIndicatorShown() && header.sortIndicatorSection() == section)
                needed += header.style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, &header) + margin;
            if (needed > header.sectionSize(section)) Add(header, text, needed, header.sectionSize(section));
        }
    }

    // No sizes are known for painted texts, so both stay 0 and DescribeCutCaptions prints "is
    // cut".
    void Painted(QWidget& w, const TCutTextSource& source) {
        for (const QString& text : source.CutTexts())
            if (!Kept(w, text)) Add(w, text, 0, 0);
    }

    std::vector<TCutCaption> cuts;

private:
    void Add(QWidget& w, const QString& text, int needed, int available) {
        cuts.push_back({Name(w), text.toStdString(), needed, available});
    }

    QWidget& form_;
};

// The form itself is always checked. A skipped window or hidden widget takes its whole subtree
// with it. The TCutTextSource test runs apart from the type chain, so a control can report both
// ways.
void Visit(QWidget& w, QWidget& form, Checker& checker) {
    if (&w != &form && (w.isWindow() || !w.isVisibleTo(&form))) return;
    if (auto* label = qobject_cast<QLabel*>(&w))
        checker.Label(*label);
    else if (auto* button = qobject_cast<QAbstractButton*>(&w))
        checker.Button(*button);
    else if (auto* box = qobject_cast<QGroupBox*>(&w))
        checker.GroupBox(*box);
    else if (auto* header = qobject_cast<QHeaderView*>(&w))
        checker.Header(*header);
    if (const auto* source = dynamic_cast<const TCutTextSource*>(&w)) checker.Painted(w, *source);
    for (QObject* child : w.children())
        if (auto* widget = qobject_cast<QWidget*>(child)) Visit(*widget, form, checker);
}

}  // namespace

std::vector<TCutCaption> CutCaptions(QWidget& form) {
    Checker checker(form);
    Visit(form, form, checker);
    return std::move(checker.cuts);
}

// An empty text takes the control's caption for labels, buttons and group boxes; for other
// controls it stays empty. A text already listed is not added twice.
void KeepCutCaption(QWidget& control, const QString& text) {
    QString caption = text;
    if (caption.isEmpty()) {
        if (auto* label = qobject_cast<QLabel*>(&control))
            caption = label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(&control))
            caption = button->text();
        else if (auto* box = qobject_cast<QGroupBox*>(&control))
            caption = box->title();
    }
    QStringList kept = control.property(kKeepProperty).toStringList();
    if (!kept.contains(caption)) kept << caption;
    control.setProperty(kKeepProperty, kept);
}

// Cuts are joined by newlines with none after the last, and an empty list gives "". Example:
// OkButton "&Save" needs 40 px, has 32 px; a zero Needed prints "is cut" instead.
std::string DescribeCutCaptions(const std::vector<TCutCaption>& cuts) {
    std::string lines;
    for (const TCutCaption& cut : cuts) {
        if (!lines.empty()) lines += '\n';
        lines += cut.Control + " \"" + cut.Text + "\"";
        if (cut.Needed > 0)
            lines += " needs " + std::to_string(cut.Needed) + " px, has " + std::to_string(cut.Available) + " px";
        else
            lines += " is cut";
    }
    return lines;
}

}  // namespace ui
