#include "reports/app/ReportList.h"

#include "platform/rtl/StringUtils.h"

namespace reports {

int TReportList::RegisterReport(int repId, const std::string& name) {
    if (name.find('\n') == std::string::npos && FindReport(name) >= 0) return -1;
    entries_.push_back({name, nullptr, repId});
    last_ = Count() - 1;
    return last_;
}

int TReportList::FindReport(const std::string& name) const {
    for (int i = 0; i < Count(); ++i)
        if (rtl::SameText(entries_[i].name, name)) return i;
    return -1;
}

bool TReportList::UnregisterReport(const std::string& name) {
    const int index = FindReport(name);
    if (index < 0 || entries_[index].window != nullptr) return false;
    Erase(index);
    return true;
}

void TReportList::SetReportWindowByName(const std::string& name, Window window) {
    const int index = FindReport(name);
    if (index >= 0) entries_[index].window = window;
}

void TReportList::Erase(int index) {
    entries_.erase(entries_.begin() + index);
    // The remembered index follows its entry and goes with it.
    if (last_ == index)
        last_ = -1;
    else if (last_ > index)
        --last_;
}

int TReportList::IndexOfWindow(Window window) const {
    if (window == nullptr) return -1;
    for (int i = 0; i < Count(); ++i)
        if (entries_[i].window == window) return i;
    return -1;
}

bool TReportList::RemoveWindow(Window window) {
    const int index = IndexOfWindow(window);
    if (index < 0) return false;
    Erase(index);
    return true;
}

}  // namespace reports
