#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kavrel {

// One tag/value line. `value` is the text as it stands in the file (escapes kept) without the
// enclosing double quotes; `quoted` says whether it was, or will be, written in quotes.
struct IniItem {
    std::string tag;
    std::string value;
    bool quoted = false;
    // The line it was read from, counted from 1; 0 for an item the program put.
    int line = 0;
};

struct IniSection {
    std::string name;
    std::vector<IniItem> items;
    // The line of its first header, counted from 1; 0 for a section the program put.
    int line = 0;
};

// Outcome of asking for an integer: present and numeric, absent or blank, or not a number.
struct IniIntLookup {
    enum class Status { Found, Missing, NotInteger };
    Status status = Status::Missing;
    long long value = 0;

    bool found() const { return status == Status::Found; }
};

// An INI text as the configuration, parameter and hardware-information files use it: sections
// and items kept in insertion order, names stored trimmed and matched without regard to case.
class IniDocument {
  public:
    // Longest value written on one line; longer ones become "<tag> Line0001", ... pieces.
    static constexpr std::size_t kPieceLength = 80;
    // Longer lines are cut when read.
    static constexpr std::size_t kMaxLineLength = 1024;

    // Putting an existing tag replaces its value in place; a new section or tag is appended.
    void putInt(std::string_view section, std::string_view tag, long long value);
    void putString(std::string_view section, std::string_view tag, std::string_view text);
    // A number given as text and written unquoted as it is, so "0x5A3C" keeps the base the
    // user wrote it in. The text must be a number's digits (no quotes, no escapes).
    void putNumberText(std::string_view section, std::string_view tag, std::string_view digits);

    IniIntLookup getInt(std::string_view section, std::string_view tag) const;
    // The text with its escapes undone, or nothing when the tag is absent.
    std::optional<std::string> getString(std::string_view section, std::string_view tag) const;
    bool hasSection(std::string_view section) const;

    const std::vector<IniSection>& sections() const { return sections_; }
    // The lines fromText skipped, counted from 1: neither blank, a comment, a section header nor
    // an item with a value (an item before the first section counts as skipped).
    const std::vector<int>& skippedLines() const { return skippedLines_; }

    // The file text: every line ends with CR LF, an empty line follows each section.
    std::string toText() const;

    // Reads any text, however malformed; lines that are neither a section, an item nor a
    // comment are skipped. A section named twice continues the first; a tag given twice in a
    // section keeps the later value, as putting it would.
    static IniDocument fromText(std::string_view text);

  private:
    // Name -> position, hashed and compared without case; looked up by trimmed views, so a
    // lookup allocates nothing.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const;
    };
    struct NameEqual {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const;
    };
    using NameIndex = std::unordered_map<std::string, std::size_t, NameHash, NameEqual>;

    void putValue(std::string_view section, std::string_view tag, std::string value, bool quoted);
    // `line` is where fromText read the value; 0 for a value the program puts.
    void putValueAt(std::size_t sectionPos, std::string_view tag, std::string value, bool quoted,
                    int line = 0);
    std::size_t sectionPosition(std::string_view name);
    const IniItem* findItem(std::string_view section, std::string_view tag) const;
    void joinPieces(std::size_t sectionPos);

    // The indexes keep reading a file of many sections and items linear in its size.
    std::vector<IniSection> sections_;
    std::vector<NameIndex> itemIndexes_;  // one per section
    NameIndex sectionIndex_;
    std::vector<int> skippedLines_;
};

}  // namespace kavrel
