// The text of one INI file, read and changed with the Windows profile rules: sections and keys compared
// without regard to case, the first section and the first key of a name win, lines starting with ';'
// are comments, keys and values trimmed of blanks, tabs and stray CRs. A change touches only the lines it concerns,
// so every other line (comments, blank lines, unknown text) is written back as it was. The file's line
// ending style is kept; a new file gets CR LF.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win {

class IniDocument {
public:
    IniDocument() = default;
    explicit IniDocument(std::string_view text);

    std::string Text() const;

    // The trimmed value of the key in the first section of that name, with one pair of surrounding
    // quotes (" or ') removed; nullopt when the section or the key is missing.
    std::optional<std::string> Value(std::string_view section, std::string_view key) const;
    // Section names in file order, each name once (first spelling).
    std::vector<std::string> Sections() const;
    // Key names of the first section of that name, in file order, each name once (first spelling).
    std::vector<std::string> Keys(std::string_view section) const;

    // Sets the first occurrence of the key, or adds it after the section's last entry, or adds the
    // section at the end. Returns false when the text did not change.
    bool SetValue(std::string_view section, std::string_view key, std::string_view value);
    // Removes every section of that name with its lines. Returns false when there was none.
    bool EraseSection(std::string_view section);
    // Removes every occurrence of the key from the first section of that name.
    bool DeleteKey(std::string_view section, std::string_view key);

private:
    struct Line {
        std::string text;
        enum class Kind { Other, Section, Key } kind = Kind::Other;
        std::string name;   // section or key name, trimmed
        std::string value;  // key lines: the trimmed text after the first '='
    };
    static Line Parse(std::string text);
    // Index of the first section line of that name, or npos.
    size_t FindSection(std::string_view section) const;
    // One past the last line of the section that starts at `header`.
    size_t SectionEnd(size_t header) const;

    std::vector<Line> lines_;
    std::string eol_ = "\r\n";
    bool finalEol_ = true;
};

}  // namespace win
