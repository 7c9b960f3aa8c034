#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/config/panel_controls.h"
#include "core/config/teach_table_rules.h"
#include "core/config/unsent_edits.h"

namespace kavrel {

// The panel's controls and teach cells, as the user sees them.
struct PanelPicture {
    PanelValues panel{};
    TeachTableCells cells{};
};

// The panel taken just before a flow replaced what it shows (a Get, a parameter file read), with
// the edits that were unsent then.
struct EditSnapshot {
    int set = 0;
    PanelPicture picture{};
    UnsentEdits unsent{};
};

// The fields (controls and cells, in UnsentEdits' form) in which two pictures differ as the
// controls show them.
UnsentEdits changedFields(const PanelPicture& a, const PanelPicture& b);

// The unsent edits of `before` that the panel no longer shows: those the replace took away. An
// edit whose value the replace happened to bring is not lost.
UnsentEdits replacedEdits(const EditSnapshot& before, const PanelPicture& after);

// The panel an undo leaves: `now` with every field of `which` that still shows what the replace
// put there (`after`) given back its value of `before`; a field the user has changed since keeps
// the new value.
PanelPicture putBack(const EditSnapshot& before, const UnsentEdits& which,
                     const PanelPicture& after, const PanelPicture& now);

// Names the user reads on the pages: "LED POWER", "TOL row 2", "PA1".
std::string_view controlLabel(PanelControl id);
std::string cellLabel(int row, int column);
std::string_view pageTitle(PanelPage page);

// "1 unsent edit", "3 unsent edits".
std::string unsentEditCount(int count);
// The fields by name in the panel's order, at most `limit`, then "and 3 more".
std::string editNames(const UnsentEdits& edits, std::size_t limit);
// One line per page that holds edits: "SET0 PA1: THRESHOLD [%], LED POWER".
std::string editsByPage(const UnsentEdits& edits, int set, std::size_t limitPerPage);

// The last-command line's note after `command` replaced edits: "GET replaced 2 unsent edits of
// SET0: LED POWER, TOL row 2 - UNDO puts them back" ("puts it back" for one).
std::string replacedEditsText(std::string_view command, const UnsentEdits& replaced, int set);

// The question the close box asks while edits are unsent: the shown set's edits and those a set
// not on the panel holds apart from the sensor, page by page.
std::string closeQuestionText(const UnsentEdits& shown, int shownSet, const UnsentEdits& other,
                              int otherSet);

}  // namespace kavrel
