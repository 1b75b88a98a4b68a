#include "reports/core/ListChooserRules.h"

#include <algorithm>

#include "platform/rtl/StringUtils.h"

namespace reports {

std::string ItemCode(const std::string& text) { return text.substr(0, text.find_first_of(" \t")); }

int TChooserList::Add(const std::string& text, int data) {
    int index = Count();
    if (sorted) {
        const auto place = std::find_if(items.begin(), items.end(), [&](const TChooserItem& item) {
            return rtl::CompareText(item.text, text) > 0;
        });
        index = static_cast<int>(place - items.begin());
    }
    items.insert(items.begin() + index, TChooserItem{text, data, false});
    if (current >= index) ++current;
    return index;
}

void TChooserList::Delete(int index) {
    items.erase(items.begin() + index);
    if (current == index)
        current = -1;
    else if (current > index)
        --current;
}

void TChooserList::Clear() {
    items.clear();
    current = -1;
}

void TChooserList::UnselectAll() {
    for (TChooserItem& item : items) item.selected = false;
}

void TChooserList::Select(int index) {
    if (!multiSelect) UnselectAll();
    items[index].selected = true;
    current = index;
}

std::vector<std::string> TChooserList::Texts() const {
    std::vector<std::string> texts;
    for (const TChooserItem& item : items) texts.push_back(item.text);
    return texts;
}

std::vector<std::string> TChooserList::Codes() const {
    std::vector<std::string> codes;
    for (const TChooserItem& item : items) codes.push_back(ItemCode(item.text));
    return codes;
}

bool MoveSelected(TChooserList& source, TChooserList& target) {
    const auto first =
        std::find_if(source.items.begin(), source.items.end(), [](const TChooserItem& item) { return item.selected; });
    if (first == source.items.end()) return false;
    const int noted = static_cast<int>(first - source.items.begin());
    target.UnselectAll();
    for (int i = source.Count() - 1; i >= 0; --i) {
        if (!source.items[i].selected) continue;
        const int added = target.Add(source.items[i].text, source.items[i].data);
        if (target.multiSelect) target.items[added].selected = true;
        source.Delete(i);
    }
    if (source.Count() > 0) source.Select(std::min(noted, source.Count() - 1));
    return true;
}

void MoveAll(TChooserList& source, TChooserList& target) {
    for (int i = source.Count() - 1; i >= 0; --i) {
        const int added = target.Add(source.items[i].text, source.items[i].data);
        if (target.multiSelect)
            target.items[added].selected = true;
        else
            target.current = added;
    }
    source.Clear();
}

TChooserButtons ChooserButtons(TListState available, TListState selected, TChooserFocus focus) {
    const auto hasCurrent = [](TListState list) { return list.current >= 0 && list.current < list.count; };
    TChooserButtons buttons;
    if (focus == TChooserFocus::Available) {
        buttons.include = available.count >= 1 && hasCurrent(available);
        buttons.includeAll = available.count >= 2;
    } else if (focus == TChooserFocus::Selected) {
        buttons.exclude = selected.count >= 1 && hasCurrent(selected);
        buttons.excludeAll = selected.count >= 2;
    }
    return buttons;
}

}  // namespace reports
