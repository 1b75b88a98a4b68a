// The registry of open report windows: profile names (compared without regard to letter case) with the
// window showing each (none until the window takes its entry) and the profile's RepId, in the order
// registered, and the index of the entry added last (-1 when none). Temporary profiles (names holding a
// line feed) may be registered several times under equal names; every other name at most once.
#pragma once

#include <string>
#include <vector>

namespace reports {

class TReportList {
public:
    // An opaque window reference; the registry never looks through it.
    using Window = const void*;

    // Appends (name, no window, repId) and answers its index, remembered as the last registered; -1 (and
    // nothing added) when a name without a line feed is registered already.
    int RegisterReport(int repId, const std::string& name);
    // The first entry of that name, or -1.
    int FindReport(const std::string& name) const;
    // Removes the entry of that name when it exists and its window has been cleared.
    bool UnregisterReport(const std::string& name);
    void SetReportWindowByName(const std::string& name, Window window);

    int Count() const { return static_cast<int>(entries_.size()); }
    int ReportRepIdAt(int index) const { return entries_.at(index).repId; }
    const std::string& ReportNameAt(int index) const { return entries_.at(index).name; }
    Window ReportWindowAt(int index) const { return entries_.at(index).window; }
    void SetReportWindowAt(int index, Window window) { entries_.at(index).window = window; }

    int LastRegistered() const { return last_; }
    void ClearLastRegistered() { last_ = -1; }

    // The entry that holds window, or -1.
    int IndexOfWindow(Window window) const;
    // A closing window: its entry, found by the window (a temporary profile's caption is not the name it
    // is registered under), is cleared and removed. Answers whether there was one.
    bool RemoveWindow(Window window);

private:
    void Erase(int index);
    struct Entry {
        std::string name;
        Window window = nullptr;
        int repId = 0;
    };
    std::vector<Entry> entries_;
    int last_ = -1;
};

}  // namespace reports
