/*
 * Splits INI text into lines and parses each one once into a kind (section, key or other) with a
 * trimmed name and value. Each line also keeps its raw text, so Text writes untouched lines back
 * byte for byte. Lookups go through FindSection, which takes the first section of a name, and
 * SectionEnd, which stops at the next section header. Value, Keys, SetValue and DeleteKey work
 * only inside that range. Changes replace, insert or erase whole Line entries built by Parse, so
 * name and value always agree with the text. eol_ and finalEol_ remember the line-ending style and
 * whether the text ended with one.
 */
#include "platform/win/IniDocument.h"

#include "platform/win/Paths.h"

namespace win {
namespace {

constexpr size_t npos = std::string::npos;

// A stray CR (a line ended CR CR LF) trims like a blank, so that a name reads the same before and after
// the file is rewritten with clean line ends.
std::string Trim(std::string_view s) {
    const size_t first = s.find_first_not_of(" \t\r");
    if (first == npos) return std::string();
    const size_t last = s.find_last_not_of(" \t\r");
    return std::string(s.substr(first, last - first + 1));
}

}  // namespace

IniDocument::IniDocument(std::string_view text) {
    if (text.empty()) return;
    const size_t firstLf = text.find('\n');
    // The first line's ending decides the style: "a\r\nb" gives CR LF and "a\nb" gives LF. Text
    // with no LF at all gets CR LF, like a new file.
    eol_ = (firstLf != npos && firstLf > 0 && text[firstLf - 1] == '\r') || firstLf == npos ? "\r\n" : "\n";
    // A text whose last line has no LF, such as "a=1", is written back without a final ending.
    finalEol_ = text.back() == '\n';
    size_t start = 0;
    // The loop stops once start reaches the size, so text ending in LF yields no empty last line:
    // "a\n" is one line, and finalEol_ restores its ending.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // Only one trailing CR is removed here; any further CR stays in the text, and Trim ignores
        // it.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines_.push_back(Parse(std::string(line)));
        start = end + 1;
    }
}

IniDocument::Line IniDocument::Parse(std::string text) {
    Line line;
    line.text = std::move(text);
    const std::string trimmed = Trim(line.text);
    // Blank lines and ';' comments stay Kind::Other and are never matched as sections or keys.
    if (trimmed.empty() || trimmed[0] == ';') return line;
    if (trimmed[0] == '[') {
        const size_t close = trimmed.find(']');
        line.kind = Line::Kind::Section;
        // A header without ']' takes the rest of the line as its name, so "[Main" names "Main".
        // Text after ']' is ignored, so "[Main] x" also names "Main".
        line.name = Trim(std::string_view(trimmed).substr(1, close == npos ? npos : close - 1));
        return line;
    }
    const size_t equals = trimmed.find('=');
    if (equals == npos) return line;  // no '=': not an entry, kept as text
    line.kind = Line::Kind::Key;
    line.name = Trim(std::string_view(trimmed).substr(0, equals));
    // Only the first '=' splits the line: "a=b=c" gives key "a" and value "b=c".
    line.value = Trim(std::string_view(trimmed).substr(equals + 1));
    return line;
}

std::string IniDocument::Text() const {
    std::string text;
    for (size_t i = 0; i < lines_.size(); ++i) {
        text += lines_[i].text;
        // Lines are joined with eol_, and the last line gets an ending only when finalEol_ is set.
        if (i + 1 < lines_.size() || finalEol_) text += eol_;
    }
    return text;
}

size_t IniDocument::FindSection(std::string_view section) const {
    for (size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].kind == Line::Kind::Section && SameName(lines_[i].name, section)) return i;
    return npos;
}

size_t IniDocument::SectionEnd(size_t header) const {
    size_t i = header + 1;
    while (i < lines_.size() && lines_[i].kind != Line::Kind::Section) ++i;
    return i;
}

std::optional<std::string> IniDocument::Value(std::string_view section, std::string_view key) const {
    const size_t header = FindSection(section);
    if (header == npos) return std::nullopt;
    const size_t end = SectionEnd(header);
    for (size_t i = header + 1; i < end; ++i) {
        const Line& line = lines_[i];
        if (line.kind != Line::Kind::Key || !SameName(line.name, key)) continue;
        std::string value = line.value;
        // Quotes are stripped only when the first and last characters are the same quote: "\"x\""
        // gives x, while "'x\"" and a single quote character stay as they are.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        return value;
    }
    return std::nullopt;
}

std::vector<std::string> IniDocument::Sections() const {
    std::vector<std::string> names;
    for (const Line& line : lines_) {
        if (line.kind != Line::Kind::Section) continue;
        bool seen = false;
        // A linear search keeps the first spelling, so "[Main]" followed by "[MAIN]" lists only
        // "Main".
        for (const auto& n : names) seen = seen || SameName(n, line.name);
        if (!seen) names.push_back(line.name);
    }
    return names;
}

std::vector<std::string> IniDocument::Keys(std::string_view section) const {
    std::vector<std::string> names;
    const size_t header = FindSection(section);
    if (header == npos) return names;
    const size_t end = SectionEnd(header);
    for (size_t i = header + 1; i < end; ++i) {
        if (lines_[i].kind != Line::Kind::Key) continue;
        bool seen = false;
        for (const auto& n : names) seen = seen || SameName(n, lines_[i].name);
        if (!seen) names.push_back(lines_[i].name);
    }
    return names;
}

bool IniDocument::SetValue(std::string_view section, std::string_view key, std::string_view value) {
    size_t header = FindSection(section);
    if (header == npos) {
        // A blank line separates the new section from a non-blank last line; a file that already
        // ends blank gets no second one.
        if (!lines_.empty() && !Trim(lines_.back().text).empty()) lines_.push_back(Parse(""));
        lines_.push_back(Parse("[" + std::string(section) + "]"));
        lines_.push_back(Parse(std::string(key) + "=" + std::string(value)));
        finalEol_ = true;
        return true;
    }
    const size_t end = SectionEnd(header);
    size_t lastEntry = header;
    for (size_t i = header + 1; i < end; ++i) {
        Line& line = lines_[i];
        // lastEntry follows the last non-blank line, so a new key goes before the blank lines that
        // separate this section from the next; in an empty section it goes right after the header.
        if (!Trim(line.text).empty()) lastEntry = i;
        if (line.kind != Line::Kind::Key || !SameName(line.name, key)) continue;
        const std::string text = line.name + "=" + std::string(value);
        // The comparison is against the rebuilt text: " A = 1" set to "1" becomes "A=1" and
        // returns true. Only an exact "A=1" returns false.
        if (line.text == text) return false;
        line = Parse(text);
        return true;
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(lastEntry + 1),
                  Parse(std::string(key) + "=" + std::string(value)));
    // When the inserted line is the document's last (lastEntry + 2 == size), it gets a line ending
    // even if the old text had none.
    if (lastEntry + 2 == lines_.size()) finalEol_ = true;
    return true;
}

bool IniDocument::EraseSection(std::string_view section) {
    bool erased = false;
    // FindSection runs again after each erase because indices shift; the loop ends when no section
    // of that name is left.
    for (size_t header = FindSection(section); header != npos; header = FindSection(section)) {
        // Blank lines after the section's last line stay, as the separator before the next section.
        size_t end = SectionEnd(header);
        while (end > header + 1 && Trim(lines_[end - 1].text).empty()) --end;
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(header),
                     lines_.begin() + static_cast<std::ptrdiff_t>(end));
        erased = true;
    }
    return erased;
}

bool IniDocument::DeleteKey(std::string_view section, std::string_view key) {
    const size_t header = FindSection(section);
    if (header == npos) return false;
    bool deleted = false;
    // Walking backwards means each erase only shifts lines already visited, so no key line is
    // skipped.
    for (size_t i = SectionEnd(header); i > header + 1; --i) {
        const Line& line = lines_[i - 1];
        if (line.kind == Line::Kind::Key && SameName(line.name, key)) {
            lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i - 1));
            deleted = true;
        }
    }
    return deleted;
}

}  // namespace win
