/*
 * Finds the panel fields that differ between two pictures, tells which unsent edits a replace took
 * away, puts them back for an undo and words the messages about them. changedFields is the base:
 * replacedEdits masks its result with the edits unsent before, and putBack uses it to tell the
 * user's later changes from replaced values. The lists of names go through namesOnPage, which
 * picks one page's fields, and joinNames, which cuts the list. Nothing is kept between calls; the
 * functions work on their arguments and constant tables.
 */
#include "core/config/edit_snapshot.h"

#include <array>
#include <vector>

namespace kavrel {

namespace {

// Indexed by the number of a PanelControl, so the order must follow that enum; a label out of
// place would name the wrong control in every message.
constexpr std::array<std::string_view, kPanelControlCount> kControlLabels = {
    "EVALUATION MODE",
    "CALCULATION MODE",
    "CORRELATION",
    "THRESHOLD [%]",
    "DIGITAL OUTMODE",
    "OUTPUT HOLD-TIME [ms]",
    "AVERAGE",
    "EXT-IN0 TRIG-MODE",
    "STRUCTURE GROUP",
    "MAX/MIN WINDOW [pixel]",
    "POWER-MODE",
    "LED POWER",
    "EXPOSURE-TIME [ms]",
    "SPECTRUM WINDOW BEGIN",
    "SPECTRUM WINDOW END",
    "SPECTRUM WINDOW SPLIT",
    "VIDEO-MODE",
    "N-POINT",
    "FREQUENCY <N>",
    "AMPLITUDE <N>",
    "SPECTRA SUM <N=2>",
    "VECTORS",
    "SERIAL OUTPUT MODE",
    "BAUDRATE",
};

// Column 1 of the teach table is at index 0 here; cellLabel does the shift.
constexpr std::array<std::string_view, kTeachDataColumns> kCellLabels = {
    "FREQ", "AMPL", "AREA", "VLEN", "DMMV", "EXPT", "TOL", "EXPT TOL", "GROUP"};

// The order of this list is the order in which messages name the pages. A page left out would have
// its edits counted but not named.
constexpr std::array<PanelPage, 5> kPages = {PanelPage::PA1, PanelPage::PA2, PanelPage::TeachTable,
                                             PanelPage::Hidden, PanelPage::Connection};

// Compares the converted field values and not the doubles, so a difference that vanishes in the
// conversion is no change. The column counts from 1 and is passed on because the conversion takes
// it.
bool cellChanged(double a, double b, int column) {
    return fieldFromCell(a, column) != fieldFromCell(b, column);
}

// The names of the edits on one page, in the panel's order (cells row by row).
std::vector<std::string> namesOnPage(const UnsentEdits& edits, PanelPage page) {
    std::vector<std::string> names;
    for (const ControlSpec& spec : panelControls())
        if (spec.page == page && edits.control(spec.id)) names.emplace_back(controlLabel(spec.id));
    // Cells belong to the teach table page alone and follow that page's own controls. Rows and
    // columns count from 1 in UnsentEdits::cell.
    if (page == PanelPage::TeachTable)
        for (int r = 1; r <= kTeachRows; ++r)
            for (int c = 1; c <= kTeachDataColumns; ++c)
                if (edits.cell(r, c)) names.push_back(cellLabel(r, c));
    return names;
}

// With 8 names and a limit of 6, the first six are joined by commas and " and 2 more" follows. An
// empty list gives an empty text.
std::string joinNames(const std::vector<std::string>& names, std::size_t limit) {
    std::string text;
    const std::size_t shown = names.size() <= limit ? names.size() : limit;
    for (std::size_t i = 0; i < shown; ++i) {
        if (i > 0) text += ", ";
        text += names[i];
    }
    if (shown < names.size()) text += " and " + std::to_string(names.size() - shown) + " more";
    return text;
}

std::string setName(int set) {
    return "SET" + std::to_string(set);
}

}  // namespace

UnsentEdits changedFields(const PanelPicture& a, const PanelPicture& b) {
    UnsentEdits changed;
    for (const ControlSpec& spec : panelControls())
        changed.controls.at(static_cast<std::size_t>(spec.id)) =
            controlDiffers(spec.id, a.panel, b.panel);
    // The arrays count from 0 but cellChanged expects columns from 1, hence c + 1.
    for (std::size_t r = 0; r < a.cells.size(); ++r)
        for (std::size_t c = 0; c < a.cells[r].size(); ++c)
            changed.cells[r][c] =
                cellChanged(a.cells[r][c], b.cells[r][c], static_cast<int>(c + 1));
    return changed;
}

// Narrows the changed fields in place: a field stays marked only if it was also unsent before, so
// a sent value that the replace altered is not reported as a lost edit.
UnsentEdits replacedEdits(const EditSnapshot& before, const PanelPicture& after) {
    UnsentEdits replaced = changedFields(before.picture, after);
    for (std::size_t i = 0; i < replaced.controls.size(); ++i)
        replaced.controls[i] = replaced.controls[i] && before.unsent.controls[i];
    for (std::size_t r = 0; r < replaced.cells.size(); ++r)
        for (std::size_t c = 0; c < replaced.cells[r].size(); ++c)
            replaced.cells[r][c] = replaced.cells[r][c] && before.unsent.cells[r][c];
    return replaced;
}

// Compares three states per field. If LED POWER was 300 before, 500 after the replace and is still
// 500 now, it goes back to 300; if it is now 450, the user has touched it and 450 stays. Fields
// not in `which` keep their present value because the result starts as a copy of `now`.
PanelPicture putBack(const EditSnapshot& before, const UnsentEdits& which,
                     const PanelPicture& after, const PanelPicture& now) {
    PanelPicture result = now;
    const UnsentEdits userChanged = changedFields(after, now);
    for (const ControlSpec& spec : panelControls())
        if (which.control(spec.id) && !userChanged.control(spec.id))
            setPanelValue(result.panel, spec.id, panelValue(before.picture.panel, spec.id));
    for (int r = 1; r <= kTeachRows; ++r)
        for (int c = 1; c <= kTeachDataColumns; ++c)
            if (which.cell(r, c) && !userChanged.cell(r, c)) {
                // UnsentEdits::cell counts from 1, the cell arrays from 0.
                const auto row = static_cast<std::size_t>(r - 1);
                const auto column = static_cast<std::size_t>(c - 1);
                result.cells[row][column] = before.picture.cells[row][column];
            }
    return result;
}

// The view points into a constant table and stays valid for the whole run. An id outside the table
// makes at() throw std::out_of_range.
std::string_view controlLabel(PanelControl id) {
    return kControlLabels.at(static_cast<std::size_t>(id));
}

// Takes row and column from 1: row 2, column 7 gives "TOL row 2". Column 0 wraps to a huge index,
// and at() throws.
std::string cellLabel(int row, int column) {
    return std::string(kCellLabels.at(static_cast<std::size_t>(column - 1))) + " row " +
           std::to_string(row);
}

std::string_view pageTitle(PanelPage page) {
    switch (page) {
        case PanelPage::PA1:
            return "PA1";
        case PanelPage::PA2:
            return "PA2";
        case PanelPage::TeachTable:
            return "TEACH-TABLE";
        case PanelPage::Hidden:
            return "SERIAL";
        // Leaves the switch so that the return below serves both this page and any value outside
        // the enum.
        case PanelPage::Connection:
            break;
    }
    return "CONNECTION";
}

std::string unsentEditCount(int count) {
    return std::to_string(count) + (count == 1 ? " unsent edit" : " unsent edits");
}

// Gathers the names of all pages before cutting, so the limit holds for the whole list and not for
// each page as in editsByPage.
std::string editNames(const UnsentEdits& edits, std::size_t limit) {
    std::vector<std::string> names;
    for (const PanelPage page : kPages) {
        std::vector<std::string> onPage = namesOnPage(edits, page);
        names.insert(names.end(), onPage.begin(), onPage.end());
    }
    return joinNames(names, limit);
}

std::string editsByPage(const UnsentEdits& edits, int set, std::size_t limitPerPage) {
    std::string text;
    for (const PanelPage page : kPages) {
        const std::vector<std::string> names = namesOnPage(edits, page);
        if (names.empty()) continue;
        // The line break goes in front of each line but the first, so the text ends without one
        // and closeQuestionText adds its own.
        if (!text.empty()) text += '\n';
        text += setName(set) + " " + std::string(pageTitle(page)) + ": " +
                joinNames(names, limitPerPage);
    }
    return text;
}

std::string replacedEditsText(std::string_view command, const UnsentEdits& replaced, int set) {
    return std::string(command) + " replaced " + unsentEditCount(replaced.count()) + " of " +
           setName(set) + ": " + editNames(replaced, 6) +
           (replaced.count() == 1 ? " - UNDO puts it back" : " - UNDO puts them back");
}

// The count in the first line covers both sets: 2 edits in one and 1 in the other give "3 unsent
// edits". A set without edits adds no line, and the break before the question leaves a blank line
// above it.
std::string closeQuestionText(const UnsentEdits& shown, int shownSet, const UnsentEdits& other,
                              int otherSet) {
    constexpr std::size_t kNamesPerPage = 6;
    std::string text =
        unsentEditCount(shown.count() + other.count()) + " would be lost when the window closes:\n";
    if (shown.count() > 0) text += editsByPage(shown, shownSet, kNamesPerPage) + '\n';
    if (other.count() > 0) text += editsByPage(other, otherSet, kNamesPerPage) + '\n';
    text += "\nClose anyway?";
    return text;
}

}  // namespace kavrel
