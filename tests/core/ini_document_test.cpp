/*
 * Checks the INI document in memory: putting values, turning them into text and reading text back.
 * Putting and reading follow the same rules for names, so a repeated section or tag in a text ends
 * up like a repeated put. Strings are escaped first and then split into pieces when written;
 * reading joins the pieces first and then undoes the escapes. Several tests therefore go the whole
 * way round, while others feed the reader odd or broken lines.
 */
#include "core/ini/ini_document.h"

#include <gtest/gtest.h>

#include <string>

#include "core/ini/ini_text.h"

namespace kavrel {
namespace {

// Strings are written in quotes and integers without. Each section ends with an empty line, the
// last one too.
TEST(IniWrite, SectionsItemsAndLineEnds) {
    IniDocument ini;
    ini.putInt("CONNECTION", "COMM TYPE", 1);
    ini.putString("CONNECTION", "IP ADDRESS", "10.0.0.7");
    ini.putInt("OTHER", "Offset", -12);
    EXPECT_EQ(ini.toText(),
              "[CONNECTION]\r\n"
              "COMM TYPE = 1\r\n"
              "IP ADDRESS = \"10.0.0.7\"\r\n"
              "\r\n"
              "[OTHER]\r\n"
              "Offset = -12\r\n"
              "\r\n");
}

// Names match without regard to case or surrounding blanks. The first spelling and position stay,
// so " pset0 " with "  POWER " changes the line "Power = 1" to "Power = 7".
TEST(IniWrite, PutReplacesInPlaceAndNamesIgnoreCaseAndBlanks) {
    IniDocument ini;
    ini.putInt("PSET0", "Power", 1);
    ini.putInt("PSET0", "Exposure-Time", 2);
    ini.putInt(" pset0 ", "  POWER ", 7);
    ini.putInt("pset1", "Power", 3);
    EXPECT_EQ(ini.toText(),
              "[PSET0]\r\nPower = 7\r\nExposure-Time = 2\r\n\r\n[pset1]\r\nPower = 3\r\n\r\n");
    EXPECT_EQ(ini.getInt("Pset0", "power").value, 7);
}

TEST(IniText, EscapesRoundTrip) {
    // The zero byte is added as a string of length one, because a literal would end at it.
    const std::string raw = std::string("a\\b\"c\td\ne\rf") + '\x01' + '\x7f' + "\x1b[0m" +
                            std::string(1, '\0') + "\xc3\xa4";
    const std::string escaped = escapeIniString(raw);
    // Control characters without a short form become \x with two lower case digits, while the
    // bytes of the UTF-8 letter at the end stay as they are.
    EXPECT_EQ(escaped, "a\\\\b\\\"c\\td\\ne\\rf\\x01\\x7f\\x1b[0m\\x00\xc3\xa4");
    EXPECT_EQ(unescapeIniString(escaped), raw);

    IniDocument ini;
    ini.putString("S", "T", raw);
    const IniDocument back = IniDocument::fromText(ini.toText());
    EXPECT_EQ(back.getString("S", "T"), raw);
}

// A backslash that starts no known escape stays in the value, so a Windows path typed by hand
// survives. \x needs two hexadecimal digits, in either case; with a single one it is plain text.
TEST(IniText, UnknownEscapesStayAsWritten) {
    EXPECT_EQ(unescapeIniString(R"(C:\data\q\x4)"), R"(C:\data\q\x4)");
    EXPECT_EQ(unescapeIniString("end\\"), "end\\");
    EXPECT_EQ(unescapeIniString(R"(\x4A\x4a)"), "JJ");
}

TEST(IniWrite, LongValuesSplitIntoQuotedPiecesAndJoinOnReading) {
    std::string value;
    // 170 characters give two full pieces of 80 and a rest of 10.
    for (int i = 0; i < 170; ++i) value.push_back(static_cast<char>('a' + i % 26));
    IniDocument ini;
    ini.putString("HARDWARE INFO", "DATA", value);
    const std::string text = ini.toText();
    const std::string expected =
        "[HARDWARE INFO]\r\n"
        "DATA Line0001 = \"" +
        value.substr(0, 80) +
        "\"\r\n"
        "DATA Line0002 = \"" +
        value.substr(80, 80) +
        "\"\r\n"
        "DATA Line0003 = \"" +
        value.substr(160) + "\"\r\n\r\n";
    EXPECT_EQ(text, expected);
    const IniDocument back = IniDocument::fromText(text);
    EXPECT_EQ(back.getString("hardware info", "data"), value);
    // After reading, the pieces are a single item under the bare tag, with no trace of the
    // numbering.
    ASSERT_EQ(back.sections()[0].items.size(), 1u);
    EXPECT_EQ(back.sections()[0].items[0].tag, "DATA");

    // Exactly 80 characters still fit one line, so the tag gets no number.
    IniDocument exact;
    exact.putString("S", "T", std::string(80, 'x'));
    EXPECT_EQ(exact.toText(), "[S]\r\nT = \"" + std::string(80, 'x') + "\"\r\n\r\n");
}

TEST(IniWrite, SplitEscapesAreJoinedBeforeUndoing) {
    // The escape of the tab straddles the boundary between the two pieces.
    const std::string raw = std::string(79, 'y') + "\tz";
    // Escaped, the tab takes characters 80 and 81: the backslash ends the first piece and the "t"
    // begins the second. Undoing the escapes piece by piece would leave both as plain characters.
    IniDocument ini;
    ini.putString("S", "T", raw);
    EXPECT_NE(ini.toText().find("T Line0002 = \"t"), std::string::npos);
    EXPECT_EQ(IniDocument::fromText(ini.toText()).getString("S", "T"), raw);
}

// Pieces are joined only from number 1 on without a gap. Line0003 is missing, so Line0004 stays an
// item of its own, and "L Line0002" has no first piece to join. Case does not matter in the tags,
// and a piece may lack its quotes.
TEST(IniRead, PieceChainStopsAtTheFirstGap) {
    const IniDocument ini = IniDocument::fromText(
        "[S]\nK line0001 = \"ab\"\nk LINE0002 = cd\nK Line0004 = \"ef\"\nL Line0002 = x\n");
    EXPECT_EQ(ini.getString("S", "K"), "abcd");
    EXPECT_EQ(ini.getString("S", "K Line0004"), "ef");
    EXPECT_EQ(ini.getString("S", "L Line0002"), "x");
    EXPECT_FALSE(ini.getString("S", "L").has_value());
}

TEST(IniRead, LineSyntaxCorners) {
    const std::string text =
        "Orphan = 1\r\n"  // before the first section: ignored
        "  ; a comment = 9\r\n"
        "   [ First Section ]   \r\n"
        "\tPower=  12  \n"
        "Empty =\r"
        "Blank = \"\"\r\n"
        "NoEquals\n"
        "Quoted = \"  spaced  \"\n"
        "Half = \"open\n"
        "Lone = \"\n"
        "Eq = a=b\n"
        "[not a section] x = 5\n"
        "[Brackets [inner]]\n"
        "Deep = 1\n";
    const IniDocument ini = IniDocument::fromText(text);
    ASSERT_EQ(ini.sections().size(), 2u);
    EXPECT_EQ(ini.sections()[0].name, "First Section");
    EXPECT_EQ(ini.sections()[1].name, "Brackets [inner]");
    EXPECT_FALSE(ini.getString("First Section", "Orphan").has_value());
    EXPECT_FALSE(ini.getString("First Section", "; a comment").has_value());
    EXPECT_EQ(ini.getInt("first section", "POWER").value, 12);
    // Nothing after the equals sign means that there is no value, whereas a pair of quotes in the
    // next check gives an empty one.
    EXPECT_FALSE(ini.getString("First Section", "Empty").has_value());
    EXPECT_EQ(ini.getString("First Section", "Blank"), "");
    EXPECT_FALSE(ini.getString("First Section", "NoEquals").has_value());
    EXPECT_EQ(ini.getString("First Section", "Quoted"), "  spaced  ");
    // Quotes are taken off only as a pair; a single one belongs to the value.
    EXPECT_EQ(ini.getString("First Section", "Half"), "\"open");
    EXPECT_EQ(ini.getString("First Section", "Lone"), "\"");
    EXPECT_EQ(ini.getString("First Section", "Eq"), "a=b");
    // A line that starts with a bracket but does not end with one is no section header, so it is
    // read as an ordinary item of the current section.
    EXPECT_EQ(ini.getString("First Section", "[not a section] x"), "5");
    EXPECT_EQ(ini.getInt("Brackets [inner]", "Deep").value, 1);
}

// A lone carriage return ends a line just as a line feed does, and the empty line between the
// items must add nothing.
TEST(IniRead, CrLfAndCrLineEndsCountOnce) {
    for (const char* end : {"\n", "\r", "\r\n"}) {
        const std::string text = std::string("[A]") + end + "x = 1" + end + end + "y = 2" + end;
        const IniDocument ini = IniDocument::fromText(text);
        EXPECT_EQ(ini.getInt("A", "x").value, 1) << int(end[0]);
        EXPECT_EQ(ini.getInt("A", "y").value, 2) << int(end[0]);
        EXPECT_EQ(ini.sections()[0].items.size(), 2u);
    }
}

// The tag part takes 4 characters and the value 1020, which makes 1024. "CUT" must be dropped up
// to the line end, without becoming a line of its own, and the next line is read normally.
TEST(IniRead, LinesAreCutAt1024Characters) {
    const std::string tag = "T";
    const std::string keep(1024 - 4, 'v');  // "T = " takes four characters
    const IniDocument ini = IniDocument::fromText("[S]\n" + tag + " = " + keep + "CUT\nNext = 1\n");
    EXPECT_EQ(ini.getString("S", "T"), keep);
    EXPECT_EQ(ini.getInt("S", "Next").value, 1);
}

// Quotes do not matter for a number, but an empty string counts as Missing and not as NotInteger.
// A number too large for long long is NotInteger instead of being cut to the range, and only one
// sign is accepted.
TEST(IniRead, IntegerLookupHasThreeOutcomes) {
    const IniDocument ini = IniDocument::fromText(
        "[S]\nA = 42\nB = -7\nC = \"13\"\nD = 12abc\nE = \"\"\nF = +5\nG = 0x10\n"
        "H = 99999999999999999999\nI = +-3\n");
    struct Case {
        const char* tag;
        IniIntLookup::Status status;
        long long value;
    } cases[] = {
        {"A", IniIntLookup::Status::Found, 42},     {"B", IniIntLookup::Status::Found, -7},
        {"C", IniIntLookup::Status::Found, 13},     {"D", IniIntLookup::Status::NotInteger, 0},
        {"E", IniIntLookup::Status::Missing, 0},    {"F", IniIntLookup::Status::Found, 5},
        {"G", IniIntLookup::Status::NotInteger, 0}, {"H", IniIntLookup::Status::NotInteger, 0},
        {"I", IniIntLookup::Status::NotInteger, 0}, {"Z", IniIntLookup::Status::Missing, 0},
    };
    for (const Case& c : cases) {
        const IniIntLookup got = ini.getInt("S", c.tag);
        EXPECT_EQ(got.status, c.status) << c.tag;
        // For the other two outcomes the value is not checked; the zeros in the table only fill
        // the field.
        if (c.status == IniIntLookup::Status::Found) {
            EXPECT_EQ(got.value, c.value) << c.tag;
        }
    }
    EXPECT_EQ(ini.getInt("Nope", "A").status, IniIntLookup::Status::Missing);
}

// The later [a] continues [A]: its X replaces the value of x in place, and w is added behind y.
TEST(IniRead, RepeatedSectionsAndTagsBehaveLikePuts) {
    const IniDocument ini =
        IniDocument::fromText("[A]\nx = 1\ny = 2\n[B]\nz = 3\n[a]\nX = 10\nw = 4\n");
    ASSERT_EQ(ini.sections().size(), 2u);
    EXPECT_EQ(ini.toText(), "[A]\r\nx = 10\r\ny = 2\r\nw = 4\r\n\r\n[B]\r\nz = 3\r\n\r\n");
}

TEST(IniRead, BinaryGarbageDoesNotBreakTheReader) {
    std::string junk;
    // 7919 is odd, so the sequence runs through all 256 byte values, including zero, line ends,
    // brackets and quotes, and is the same on each run.
    for (int i = 0; i < 5000; ++i) junk.push_back(static_cast<char>((i * 7919) % 256));
    // The line feed before [S] ends whatever line the junk left open, so the header starts a line
    // of its own.
    const IniDocument ini = IniDocument::fromText(junk + "\n[S]\nk = 1\n");
    EXPECT_EQ(ini.getInt("S", "k").value, 1);
}

}  // namespace
}  // namespace kavrel
