/*
 * Keeps an INI text as ordered sections and items and converts it from and to file text. The
 * vectors hold the order that toText writes, while the hash indexes beside them map names to
 * positions, so a change to one must be matched in the other. fromText stores items through the
 * same putValueAt as the put methods, then joinPieces folds numbered pieces into single items;
 * toText splits long values again. Values stay escaped inside the document: putString escapes and
 * getString undoes it.
 */
#include "core/ini/ini_document.h"

#include <cstdio>
#include <optional>
#include <utility>

#include "core/ini/ini_text.h"

namespace kavrel {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kPieceMarker = " line";  // compared without case
constexpr int kMaxPieceNumber = 9999;               // piece numbers have four digits

char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Zero-padded to match what splitPieceTag accepts: 7 gives " Line0007".
std::string pieceSuffix(int number) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%04d", number);
    return std::string(" Line") + digits;
}

// "<base> Line0001" -> base and 1; nothing for a tag that is not a piece.
std::optional<std::pair<std::string_view, int>> splitPieceTag(std::string_view tag) {
    // Five characters of marker and four digits. Stored tags are trimmed, so a bare "Line0001" has
    // only eight characters and is not taken for a piece.
    constexpr std::size_t kSuffixLength = 5 + 4;
    if (tag.size() < kSuffixLength) return std::nullopt;
    const std::string_view marker = tag.substr(tag.size() - kSuffixLength, 5);
    if (!iniNamesEqual(marker, kPieceMarker)) return std::nullopt;
    int number = 0;
    for (const char c : tag.substr(tag.size() - 4)) {
        if (c < '0' || c > '9') return std::nullopt;
        number = number * 10 + (c - '0');
    }
    // The base is a view into `tag`, valid only while the caller's string is unchanged.
    return std::pair{tag.substr(0, tag.size() - kSuffixLength), number};
}

void appendItemLine(std::string& out, std::string_view tag, std::string_view value, bool quoted) {
    out += tag;
    out += " = ";
    if (quoted) out += '"';
    out += value;
    if (quoted) out += '"';
    out += kLineEnd;
}

}  // namespace

// Names that NameEqual calls equal must hash alike, so each letter is lowered before it is mixed
// in. The cast to unsigned char keeps bytes above 0x7F from being sign-extended into the upper
// bits of the hash.
std::size_t IniDocument::NameHash::operator()(std::string_view name) const {
    std::size_t hash = 14695981039346656037ull;  // FNV-1a
    for (const char c : name) {
        hash ^= static_cast<unsigned char>(lowerAscii(c));
        hash *= 1099511628211ull;
    }
    return hash;
}

bool IniDocument::NameEqual::operator()(std::string_view a, std::string_view b) const {
    return iniNamesEqual(a, b);
}

void IniDocument::putInt(std::string_view section, std::string_view tag, long long value) {
    putValue(section, tag, std::to_string(value), false);
}

void IniDocument::putString(std::string_view section, std::string_view tag, std::string_view text) {
    putValue(section, tag, escapeIniString(text), true);
}

void IniDocument::putNumberText(std::string_view section, std::string_view tag,
                                std::string_view digits) {
    putValue(section, tag, std::string(digits), false);
}

IniIntLookup IniDocument::getInt(std::string_view section, std::string_view tag) const {
    const IniItem* item = findItem(section, tag);
    // Blank is tested before parsing so that it reports Missing, not NotInteger. The `quoted` flag
    // plays no part here.
    if (item == nullptr || trimIni(item->value).empty()) return {};
    const auto value = parseIniInteger(item->value);
    if (!value) return {IniIntLookup::Status::NotInteger, 0};
    return {IniIntLookup::Status::Found, *value};
}

std::optional<std::string> IniDocument::getString(std::string_view section,
                                                  std::string_view tag) const {
    const IniItem* item = findItem(section, tag);
    if (item == nullptr) return std::nullopt;
    return unescapeIniString(item->value);
}

bool IniDocument::hasSection(std::string_view section) const {
    return sectionIndex_.contains(trimIni(section));
}

std::string IniDocument::toText() const {
    std::string out;
    for (const IniSection& section : sections_) {
        out += '[';
        out += section.name;
        out += ']';
        out += kLineEnd;
        for (const IniItem& item : section.items) {
            // A value of exactly 80 characters stays on one line; one of 200 becomes pieces of 80,
            // 80 and 40. Pieces are quoted whatever the item's own flag says, so spaces at a cut
            // survive the trimming in fromText. A cut may fall inside an escape, which does no
            // harm because joinPieces concatenates the raw text before anything is unescaped.
            if (item.value.size() <= kPieceLength) {
                appendItemLine(out, item.tag, item.value, item.quoted);
                continue;
            }
            int number = 1;
            for (std::size_t at = 0; at < item.value.size(); at += kPieceLength, ++number) {
                appendItemLine(out, item.tag + pieceSuffix(number),
                               std::string_view(item.value).substr(at, kPieceLength), true);
            }
        }
        out += kLineEnd;
    }
    return out;
}

IniDocument IniDocument::fromText(std::string_view text) {
    // Some Windows editors put a UTF-8 byte-order mark first; it would hide the first section.
    constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
    if (text.substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark)
        text.remove_prefix(kUtf8ByteOrderMark.size());
    IniDocument doc;
    std::optional<std::size_t> current;
    std::size_t at = 0;
    int lineNumber = 0;
    while (at < text.size()) {
        ++lineNumber;
        const std::size_t end = text.find_first_of("\r\n", at);
        std::string_view line = text.substr(at, end == std::string_view::npos ? end : end - at);
        if (end == std::string_view::npos) {
            at = text.size();
        } else {
            at = end + 1;
            // CR LF counts as one line end, and a lone CR or LF also ends a line, so line numbers
            // hold for each style.
            if (text[end] == '\r' && at < text.size() && text[at] == '\n') ++at;
        }
        line = line.substr(0, kMaxLineLength);
        while (!line.empty() && isIniSpace(line.front())) line.remove_prefix(1);
        if (line.empty() || line.front() == ';') continue;

        if (line.front() == '[') {
            // The last bracket closes the header, so "[A]B]" names the section "A]B". With other
            // text after that bracket the line falls through and is tried as an item: "[x] = 5"
            // has the tag "[x]".
            const std::size_t close = line.rfind(']');
            if (close != std::string_view::npos && trimIni(line.substr(close + 1)).empty()) {
                current = doc.sectionPosition(line.substr(1, close - 1));
                // Zero marks a section just created; a repeated header keeps the first line
                // number.
                if (doc.sections_[*current].line == 0) doc.sections_[*current].line = lineNumber;
                continue;
            }
        }
        // Only the first equals sign divides, so a value may contain others. Without one the value
        // is empty and the line is skipped below, which means `equals` is a real position once the
        // tag is cut out.
        const std::size_t equals = line.find('=');
        std::string_view value = equals == std::string_view::npos
                                     ? std::string_view{}
                                     : trimIni(line.substr(equals + 1));
        // Tested while the quotes are still on: `A = ""` is kept as an empty string, `A =` is
        // skipped.
        if (!current || value.empty()) {
            doc.skippedLines_.push_back(lineNumber);
            continue;
        }
        const std::string_view tag = trimIni(line.substr(0, equals));
        // The length test stops a single quote character from serving as both opening and closing
        // quote.
        const bool quoted = value.size() >= 2 && value.front() == '"' && value.back() == '"';
        if (quoted) value = value.substr(1, value.size() - 2);
        doc.putValueAt(*current, tag, std::string(value), quoted, lineNumber);
    }
    // Joining waits until all lines are read, since a section may be continued further down and
    // its pieces may stand in any order.
    for (std::size_t i = 0; i < doc.sections_.size(); ++i) doc.joinPieces(i);
    return doc;
}

void IniDocument::putValue(std::string_view section, std::string_view tag, std::string value,
                           bool quoted) {
    putValueAt(sectionPosition(section), tag, std::move(value), quoted);
}

void IniDocument::putValueAt(std::size_t pos, std::string_view tag, std::string value, bool quoted,
                             int line) {
    IniSection& target = sections_[pos];
    NameIndex& index = itemIndexes_[pos];
    const std::string_view name = trimIni(tag);
    // A replaced item keeps its place and the spelling of its first tag, but takes the new line
    // number, or 0 when the program puts it.
    if (const auto it = index.find(name); it != index.end()) {
        IniItem& item = target.items[it->second];
        item.value = std::move(value);
        item.quoted = quoted;
        item.line = line;
        return;
    }
    // The index entry goes in first, while items.size() is still the position the new item will
    // get.
    index.emplace(std::string(name), target.items.size());
    target.items.push_back({std::string(name), std::move(value), quoted, line});
}

// Finds the section or appends it. sections_ and itemIndexes_ must grow together, because one
// position serves both. Growing can move their elements, so references into them must be taken
// after this call, as putValueAt does.
std::size_t IniDocument::sectionPosition(std::string_view name) {
    const std::string_view trimmed = trimIni(name);
    if (const auto it = sectionIndex_.find(trimmed); it != sectionIndex_.end()) return it->second;
    sectionIndex_.emplace(std::string(trimmed), sections_.size());
    sections_.push_back({std::string(trimmed), {}});
    itemIndexes_.emplace_back();
    return sections_.size() - 1;
}

// The pointer refers into the section's item vector and holds only until the document is next
// changed.
const IniItem* IniDocument::findItem(std::string_view section, std::string_view tag) const {
    const auto s = sectionIndex_.find(trimIni(section));
    if (s == sectionIndex_.end()) return nullptr;
    const NameIndex& items = itemIndexes_[s->second];
    const auto i = items.find(trimIni(tag));
    return i == items.end() ? nullptr : &sections_[s->second].items[i->second];
}

// A long value comes back as "<tag> Line0001", "<tag> Line0002", ... and is read as one item
// under <tag>; the chain ends at the first missing number.
void IniDocument::joinPieces(std::size_t sectionPos) {
    std::vector<IniItem>& items = sections_[sectionPos].items;
    NameIndex& index = itemIndexes_[sectionPos];
    std::vector<bool> consumed(items.size(), false);
    bool joinedAny = false;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (consumed[i]) continue;
        const auto piece = splitPieceTag(items[i].tag);
        // Only number 1 starts a chain. With "DATA Line0001" = AB, "DATA Line0002" = CD and "DATA
        // Line0004" = EF, the result is DATA = ABCD, and "DATA Line0004" stays an item of its own.
        if (!piece || piece->second != 1) continue;
        // Copied because the view points into items[i].tag, which is overwritten further down.
        const std::string base(piece->first);
        std::string joined = items[i].value;
        for (int number = 2; number <= kMaxPieceNumber; ++number) {
            const auto next = index.find(trimIni(base + pieceSuffix(number)));
            if (next == index.end()) break;
            joined += items[next->second].value;
            // Marked rather than removed at once, so the positions held in the index stay right
            // during the loop.
            consumed[next->second] = true;
            index.erase(next);
        }
        // Must come before items[i] is replaced, as the lookup needs the old tag.
        index.erase(index.find(std::string_view(items[i].tag)));
        const auto existing = index.find(trimIni(base));
        // When a plain item with the base name exists, wherever it stands, the joined value
        // replaces its value there and the first piece is dropped too.
        if (existing != index.end()) {
            items[existing->second].value = std::move(joined);
            items[existing->second].quoted = true;
            consumed[i] = true;
        } else {
            // The joined value stands where its first piece did.
            items[i] = {std::string(trimIni(base)), std::move(joined), true, items[i].line};
            index.emplace(items[i].tag, i);
        }
        joinedAny = true;
    }
    if (!joinedAny) return;
    std::vector<IniItem> kept;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (!consumed[i]) kept.push_back(std::move(items[i]));
    items = std::move(kept);
    // Dropping the consumed items shifted those after them, so every position is entered anew.
    index.clear();
    for (std::size_t i = 0; i < items.size(); ++i) index.emplace(items[i].tag, i);
}

}  // namespace kavrel
