// The columns of a data-aware grid: which field each shows, its title, width, alignment and whether
// it may be edited. Every change made at run time (width, title, field, visibility, columns added or
// removed) lays the grid out again at once.
//
// A grid whose column list was never filled shows one default column per field of its data set, in
// field order, rebuilt whenever the data set or its fields change; adding a column makes the list the
// program's own.
#pragma once

#include <QString>
#include <Qt>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {

class TDBGridColumns;
class TColumn;

class TColumnTitle {
public:
    const QString& Caption() const { return caption_; }
    void SetCaption(const QString& caption);

private:
    friend class TColumn;
    explicit TColumnTitle(TColumn& column) : column_(column) {}
    TColumn& column_;
    QString caption_;
    bool assigned_ = false;
};

class TColumn {
public:
    TColumn(const TColumn&) = delete;
    TColumn& operator=(const TColumn&) = delete;

    int Index() const;
    const std::string& FieldName() const { return fieldName_; }
    void SetFieldName(const std::string& name);
    // The title's caption; the field name until one is set.
    TColumnTitle& Title() { return title_; }
    const TColumnTitle& Title() const { return title_; }
    QString TitleText() const;
    // Pixels; 0 means the grid's default width for the field.
    int Width() const { return width_; }
    void SetWidth(int width);
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool value) { readOnly_ = value; }
    Qt::Alignment Alignment() const { return alignment_; }
    void SetAlignment(Qt::Alignment alignment);

private:
    friend class TDBGridColumns;
    friend class TColumnTitle;
    explicit TColumn(TDBGridColumns& owner) : owner_(owner), title_(*this) {}
    void Changed();

    TDBGridColumns& owner_;
    std::string fieldName_;
    TColumnTitle title_;
    int width_ = 0;
    bool visible_ = true;
    bool readOnly_ = false;
    Qt::Alignment alignment_ = Qt::AlignLeft;
};

class TDBGridColumns {
public:
    TDBGridColumns() = default;
    TDBGridColumns(const TDBGridColumns&) = delete;
    TDBGridColumns& operator=(const TDBGridColumns&) = delete;

    int Count() const { return static_cast<int>(columns_.size()); }
    TColumn& Items(int index) const { return *columns_.at(index); }
    TColumn& operator[](int index) const { return Items(index); }
    // A new column at the end; the list becomes the program's own.
    TColumn& Add();
    TColumn& Add(const std::string& fieldName, const QString& title = {}, int width = 0);
    void Delete(int index);
    void Clear();
    int IndexOf(const TColumn* column) const;
    // True while the list was built from the data set's fields.
    bool DefaultColumns() const { return default_; }
    // The grid rebuilds default columns from these names.
    void RebuildDefault(const std::vector<std::string>& fieldNames);

    // The grid's hook: the layout changed.
    std::function<void()> OnChange;

private:
    friend class TColumn;
    void Changed();

    std::vector<std::unique_ptr<TColumn>> columns_;
    bool default_ = true;
    int updating_ = 0;
};

}  // namespace ui
