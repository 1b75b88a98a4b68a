/*
 * Keeps a data-aware grid's column list and sends every change to one hook. Each setter on a
 * column or its title calls the column's Changed, which forwards to the owning list's Changed, and
 * that calls OnChange unless a field-name Add is in progress (updating_ above zero). The list
 * starts in default mode. The first Add drops the default columns and ends that mode, Clear
 * returns to it, and RebuildDefault refills the list only while the mode lasts.
 */
#include "platform/ui/dbcontrols/TDBGridColumns.h"

#include <algorithm>

namespace ui {

void TColumnTitle::SetCaption(const QString& caption) {
    caption_ = caption;
    assigned_ = true;
    column_.Changed();
}

int TColumn::Index() const { return owner_.IndexOf(this); }

void TColumn::SetFieldName(const std::string& name) {
    fieldName_ = name;
    Changed();
}

QString TColumn::TitleText() const { return title_.assigned_ ? title_.caption_ : QString::fromStdString(fieldName_); }

void TColumn::SetWidth(int width) {
    // A negative width is clamped to 0, which the grid takes as its default width for the field.
    width_ = std::max(0, width);
    Changed();
}

void TColumn::SetVisible(bool visible) {
    visible_ = visible;
    Changed();
}

void TColumn::SetAlignment(Qt::Alignment alignment) {
    alignment_ = alignment;
    Changed();
}

void TColumn::Changed() { owner_.Changed(); }

TColumn& TDBGridColumns::Add() {
    if (default_) {
        columns_.clear();
        default_ = false;
    }
    // Built with new because TColumn's constructor is private and reachable only by its friends;
    // std::make_unique could not call it.
    columns_.push_back(std::unique_ptr<TColumn>(new TColumn(*this)));
    Changed();
    return *columns_.back();
}

TColumn& TDBGridColumns::Add(const std::string& fieldName, const QString& title, int width) {
    // Raising updating_ silences the Changed calls of the inner Add and the three setters, so the
    // grid is told once, after all values are set.
    ++updating_;
    TColumn& column = Add();
    column.SetFieldName(fieldName);
    // A null title leaves the caption unassigned, so TitleText keeps showing the field name; an
    // empty but non-null title counts as assigned.
    if (!title.isNull()) column.Title().SetCaption(title);
    column.SetWidth(width);
    --updating_;
    Changed();
    return column;
}

void TDBGridColumns::Delete(int index) {
    columns_.erase(columns_.begin() + index);
    Changed();
}

void TDBGridColumns::Clear() {
    // An emptied list goes back to the data set's fields.
    columns_.clear();
    default_ = true;
    Changed();
}

int TDBGridColumns::IndexOf(const TColumn* column) const {
    auto it = std::find_if(columns_.begin(), columns_.end(), [&](const auto& c) { return c.get() == column; });
    return it == columns_.end() ? -1 : static_cast<int>(it - columns_.begin());
}

void TDBGridColumns::RebuildDefault(const std::vector<std::string>& fieldNames) {
    if (!default_) return;
    columns_.clear();
    for (const std::string& name : fieldNames) {
        columns_.push_back(std::unique_ptr<TColumn>(new TColumn(*this)));
        // Sets the field name directly rather than through SetFieldName, so rebuilding N columns
        // raises one notification instead of N.
        columns_.back()->fieldName_ = name;
    }
    Changed();
}

void TDBGridColumns::Changed() {
    if (updating_ == 0 && OnChange) OnChange();
}

}  // namespace ui
