// kavrelctl's bash completion: run in bash as bash-completion runs it, and held against the
// verbs and options kavrelctl's own --help names, so the two cannot drift apart.
#include <gtest/gtest.h>

#include <QProcess>
#include <algorithm>
#include <regex>
#include <set>
#include <sstream>

#include "support/kavrelctl_runner.h"
#include "support/temp_dir.h"

namespace kavrel::testing {
namespace {

// What the completion offers for the words typed so far, the last one being completed.
std::vector<std::string> complete(const std::vector<std::string>& words) {
    // Sets the variables bash fills before it calls a completion function. For kavrelctl and pu
    // the line holds COMP_WORDS=('kavrelctl' 'pu' ); COMP_CWORD=1. The single quotes keep an empty
    // last word as an element of its own, so words must not contain a single quote, and at least
    // one word is needed for the index.
    std::string line = "COMP_WORDS=(";
    for (const std::string& w : words) line += "'" + w + "' ";
    line += "); COMP_CWORD=" + std::to_string(words.size() - 1) +
            "; _kavrelctl; printf '%s\\n' \"${COMPREPLY[@]}\"";
    QProcess bash;
    // After -c and its command, bash takes the next argument as $0, so the script's path reaches
    // source without being pasted into the command text.
    bash.start(
        QStringLiteral("bash"),
        {QStringLiteral("-c"), QStringLiteral("source \"$0\" && ") + QString::fromStdString(line),
         QStringLiteral(KAVREL_COMPLETION_SCRIPT)});
    EXPECT_TRUE(bash.waitForFinished(10000));
    std::vector<std::string> offered;
    std::istringstream out(bash.readAllStandardOutput().toStdString());
    // With nothing in COMPREPLY, printf still prints one blank line; dropping blanks turns that
    // into an empty vector.
    for (std::string word; std::getline(out, word);)
        if (!word.empty()) offered.push_back(word);
    std::sort(offered.begin(), offered.end());
    return offered;
}

bool offers(const std::vector<std::string>& offered, const std::string& word) {
    return std::find(offered.begin(), offered.end(), word) != offered.end();
}

TEST(Completion, OffersVerbsOptionsTheirValuesAndFiles) {
    TempDir dir;
    // The only file in the directory, so each path prefix below has exactly one match.
    writeBytes(dir.file("line3.ini"), "");
    struct Case {
        std::vector<std::string> words;
        std::vector<std::string> offered;  // exactly these
    } const cases[] = {
        {{"kavrelctl", "pu"}, {"pull", "push"}},
        {{"kavrelctl", "run", "--for"}, {"--format"}},
        {{"kavrelctl", "run", "--format", ""}, {"csv", "json", "text"}},
        {{"kavrelctl", "pull", "--from", ""}, {"eeprom", "ram"}},
        {{"kavrelctl", "push", "--expect"}, {"--expect-serial"}},
        {{"kavrelctl", "push", "-i", dir.file("line")}, {dir.file("line3.ini")}},
        {{"kavrelctl", "run", "--csv", dir.file("li")}, {dir.file("line3.ini")}},
        {{"kavrelctl", "params", "d"}, {"defaults", "diff"}},
        {{"kavrelctl", "params", "show", dir.file("l")}, {dir.file("line3.ini")}},
        {{"kavrelctl", "set-baud", "--baud", "57"}, {"57600"}},
        {{"kavrelctl", "echo", "--count", ""}, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> expected = c.offered;
        // complete() returns its words sorted, so a case may list its offers in any order.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(complete(c.words), expected) << c.words.back();
    }
}

// Checks one direction: what the help names must be offered. An offer the help does not mention
// passes here.
TEST(Completion, KnowsEveryVerbAndEveryOptionItsHelpNames) {
    const KavrelctlRun overview = runKavrelctl({"--help"});
    ASSERT_EQ(overview.exit, 0);
    const std::vector<std::string> verbs = complete({"kavrelctl", ""});
    // Exactly two blanks, then the name: a line indented deeper has a blank where the first letter
    // must be and is skipped.
    const std::regex verbLine("^  ([a-z][a-z-]*) ");
    // An option starts the line or follows a blank, bracket, parenthesis or bar, so the hyphen
    // inside set-baud does not count as one. Group 2 is the option without the character before
    // it.
    const std::regex option("(^|[ \\[(|])(--?[a-z][a-z-]*)");
    int checked = 0;
    for (const std::string& line : overview.lines) {
        std::smatch verb;
        if (!std::regex_search(line, verb, verbLine)) continue;
        SCOPED_TRACE(verb[1].str());
        EXPECT_TRUE(offers(verbs, verb[1])) << verb[1];
        const std::vector<std::string> options = complete({"kavrelctl", verb[1], "-"});
        const KavrelctlRun help = runKavrelctl({verb[1], "--help"});
        // The usage lines, up to the first line of prose.
        for (const std::string& usage : help.lines) {
            if (usage.rfind("usage:", 0) != 0 && usage.rfind("      ", 0) != 0) break;
            for (auto it = std::sregex_iterator(usage.begin(), usage.end(), option);
                 it != std::sregex_iterator(); ++it) {
                EXPECT_TRUE(offers(options, (*it)[2])) << (*it)[2] << " in " << usage;
                ++checked;
            }
        }
    }
    // If the help's layout changed and the patterns matched nothing, the loops would pass without
    // testing anything. The count includes an option once for each time a usage line names it.
    EXPECT_GT(checked, 50);
}

}  // namespace
}  // namespace kavrel::testing
