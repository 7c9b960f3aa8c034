/*
 * Supplies the table of verbs that talk to a sensor: for each, its name, a one-line summary, its
 * usage text and the function that runs it. The text shared between verbs is held in macros that
 * expand to string literals, which the compiler joins with the verb's own words into one literal,
 * so no text is assembled at run time. Control leaves this table through the function pointer: the
 * run function gets the words after the verb's name and returns the exit code. The options named
 * in the text are parsed by those functions, so a changed option or default has to be changed in
 * both places.
 */
#include "sensor_verb_runs.h"
#include "verb.h"

namespace kavrel::cli {

namespace {

// Starts with a space because it directly follows the verb's name: "identify" and this give
// "identify LINK". These pieces must be macros, since only literals join by standing side by side;
// a constexpr string would not. Keep a space between a closing quote and a macro name in the
// table, or the name is read as a suffix of the literal.
#define KAVREL_LINK_USAGE " LINK"
// The usage line's LINK, on the lines after it.
#define KAVREL_LINK_WHERE                                                                \
    "       LINK = (--tcp HOST[:PORT] | --serial DEVICE [--baud RATE]) [--timeout MS]\n" \
    "              [--connect-timeout MS] [--stats] [--trace FILE] [--quiet]\n"
// Belongs with KAVREL_EXPECT_HELP: an entry that shows one shows the other, as push, teach,
// reset-spectra, set-baud and hwinfo do. The verb's function must also name --expect-serial among
// its valued options when it calls startVerb.
#define KAVREL_EXPECT_USAGE " [--expect-serial N]"
// Stands in the usage line only where the verb accepts --format: identify, teach, hwinfo, run,
// video and echo. The link options do not bring it along, so the verb's function has to pass
// kFormatOption to startVerb itself, as runTeach does and runSetBaud does not.
#define KAVREL_FORMAT_USAGE " [--format text|csv|json]"
// Holds for TCP and serial alike and says nothing of how the sensor is reached, so set-baud can
// use it alone. The exit codes listed are those SensorSession's finish and finishWith hand back; a
// new code there needs its line here. The reply and connect times repeat the defaults that apply
// while replyTimeoutMs and connectTimeoutMs are empty.
#define KAVREL_LINK_OUTCOME                                                                      \
    "Results go to standard output; the status text of each step goes to standard error, the\n"  \
    "last one being that of the last exchange (--quiet: only errors). --stats says the link\n"   \
    "statistics (exchanges, time-outs, bad headers, bad data CRCs, error replies, serial line\n" \
    "errors) before it. --trace FILE writes every frame sent and received to FILE, one line\n"   \
    "each, with time-outs and line errors on lines of their own (read it back with kavrelctl\n"  \
    "decode --trace FILE). --timeout MS waits MS for each reply instead of the sensor's 1.5 s\n" \
    "(serial) or 2 s (TCP); --connect-timeout MS limits the TCP connect (4 s).\n"                \
    "Exit status: 0 success, 1 failure, 2 usage error, 3 sensor not reachable, 4 sensor busy\n"  \
    "(it closed the connection at once: another program may hold it), 5 error reply or\n"        \
    "time-out, 6 verification failed, 8 wrong sensor.\n"
// Ends in a newline, as the other help blocks do, so that the block placed after it starts on a
// line of its own. In the table it comes after the verb's own description and before the link
// text.
#define KAVREL_EXPECT_HELP                                                                        \
    "--expect-serial N first asks the sensor's serial number (echo) and writes nothing when it\n" \
    "is not N (exit status 8, the message names both numbers).\n"
// The closing block of every entry but set-baud, which takes no TCP address. It already contains
// KAVREL_LINK_OUTCOME, so an entry that uses both would print the exit codes twice. Port 5000 and
// 115200 bit/s mirror the initial values in LinkOptions: tcpPort 5000, and baudIndex 4, the last
// of the five rates counted from 0.
#define KAVREL_LINK_HELP                                                                         \
    "The sensor is reached over TCP (port 5000 when omitted) or a serial device (115200 bit/s\n" \
    "when omitted); when that fails, standard error names the address and port or the device\n"  \
    "and rate that were tried.\n" KAVREL_LINK_OUTCOME
// For run and video, the two verbs that poll until Ctrl-C. Their usage lines spell out --reconnect
// themselves; this block only explains it. By its text the pauses go 0.5, 1, 2 and 4 s, then stay
// at 5 s, as the next doubling would pass the limit.
#define KAVREL_RECONNECT_HELP                                                                   \
    "With --reconnect a cycle that failed is taken again up to 3 times while the link is up, "  \
    "and\n"                                                                                     \
    "a link that went away is reconnected (pauses from 0.5 s doubling up to 5 s); the results " \
    "go\n"                                                                                      \
    "on when the same sensor answers. Each try is said on standard error; Ctrl-C ends.\n"

}  // namespace

// The table is a function-local static: it is built on the first call, which C++ makes safe even
// when several threads arrive together, and not at program start, so it does not depend on the
// initialisation order of other files. The four values of an entry fill Verb in order: name,
// summary, usage text, run function. A new verb needs an entry here and its function declared in
// sensor_verb_runs.h.
const std::vector<Verb>& sensorVerbs() {
    static const std::vector<Verb> verbs = {
        {"identify", "identify the sensor and read both sets",
         "usage: kavrelctl identify" KAVREL_LINK_USAGE KAVREL_FORMAT_USAGE "\n" KAVREL_LINK_WHERE
         "Runs the identification of the connection page (its log lines on standard error) and\n"
         "prints what the sensor told: firmware text, hardware type, serial number, firmware\n"
         "version, pixels, variant, video maximum and both sets in brief.\n"
         "Exits 0 when the sensor is accepted.\n" KAVREL_LINK_HELP,
         runIdentify},
        {"pull", "read both sets and teach tables into a parameter file",
         "usage: kavrelctl pull" KAVREL_LINK_USAGE
         " [--from ram|eeprom] -o FILE|-\n" KAVREL_LINK_WHERE
         "Reads both sets with their teach tables from the sensor's RAM (default) or EEPROM and\n"
         "writes them to FILE as a parameter file, which push and the window "
         "read (- writes it to standard output).\n" KAVREL_LINK_HELP,
         runPull},
        {"push", "write a parameter file's sets to the sensor",
         "usage: kavrelctl push" KAVREL_LINK_USAGE KAVREL_EXPECT_USAGE
         " [--to ram|eeprom] -i FILE|- [--set 0|1] [--verify]\n" KAVREL_LINK_WHERE
         "Reads the sensor's sets first, lays the file's values over them, brings them into range\n"
         "and sends both sets (or only --set) with their teach tables. --verify reads each sent\n"
         "set back and ends its status with \"- verified\" or \"- VERIFY FAILED: \" and the first\n"
         "differing field (exit status 6). -i - reads the file from standard "
         "input.\n" KAVREL_EXPECT_HELP KAVREL_LINK_HELP,
         runPush},
        {"teach", "teach one teach-table row",
         "usage: kavrelctl teach" KAVREL_LINK_USAGE KAVREL_EXPECT_USAGE KAVREL_FORMAT_USAGE
         " --set 0|1 --row 1..21 [--tolerance auto [--seconds T]]\n" KAVREL_LINK_WHERE
         "Teaches teach-table row 1..21 (as the teach table numbers them) and prints the new\n"
         "vector: FREQ in spectrum lines with one decimal, EXPT in ms.\n"
         "--tolerance auto first watches the part for T seconds (2 when omitted), then teaches\n"
         "the row, sets its TOL (and E-TOL where the mode compares EXPT with it) so that its\n"
         "tolerance box holds what was seen with a margin, and sends the set with its teach\n"
         "table to RAM. It prints the proposal with its reason and names overlapping rows; where\n"
         "the proposal would overlap another row, the largest TOL that does not is taken.\n"
         "It prints text only.\n" KAVREL_EXPECT_HELP KAVREL_LINK_HELP,
         runTeach},
        {"reset-spectra", "reset RAM spectra of a set",
         "usage: kavrelctl reset-spectra" KAVREL_LINK_USAGE KAVREL_EXPECT_USAGE
         " --set 0|1 (--row 1..21 | --all)\n" KAVREL_LINK_WHERE
         "Rows 1..5 hold a stored RAM spectrum each: --row resets that row's, --all all five of\n"
         "the set. Rows 6..21 hold none and send nothing. The status text is the window's and\n"
         "counts the stored spectra from 0.\n" KAVREL_EXPECT_HELP KAVREL_LINK_HELP,
         runResetSpectra},
        {"set-baud", "change the sensor's serial rate",
         "usage: kavrelctl set-baud --serial DEVICE [--baud RATE] [--timeout MS] [--stats]\n"
         "       [--trace FILE] [--quiet]" KAVREL_EXPECT_USAGE " INDEX\n"
         "INDEX 0..4 = 9600, 19200, 38400, 57600, 115200 bit/s; the port is reopened at the new\n"
         "rate. --baud is the rate the sensor speaks now (115200 bit/s when "
         "omitted).\n" KAVREL_EXPECT_HELP KAVREL_LINK_OUTCOME,
         runSetBaud},
        {"hwinfo", "write the hardware-information file",
         "usage: kavrelctl hwinfo" KAVREL_LINK_USAGE KAVREL_EXPECT_USAGE KAVREL_FORMAT_USAGE
         " -o FILE|- [--access VALUE]\n" KAVREL_LINK_WHERE
         "Identifies the sensor, reads its hardware-information block (order 0xC2 with the\n"
         "access value, 0x5A3C unless given) and writes the file (- : to standard output).\n"
         "With --format csv or json, prints what was written: file, serial number, firmware\n"
         "text and the block's size.\n" KAVREL_EXPECT_HELP KAVREL_LINK_HELP,
         runHwInfo},
        {"run", "poll evaluation results",
         "usage: kavrelctl run" KAVREL_LINK_USAGE KAVREL_FORMAT_USAGE
         " [--cycles N] [--csv FILE|-] [--reconnect]\n" KAVREL_LINK_WHERE
         "Prints one line per result (row = matched teach-table row 1..21, FREQ in spectrum lines\n"
         "with one decimal), one JSON object per result with --format json (JSON Lines), or CSV\n"
         "with a header line (--format csv, or --csv FILE): the columns of the window's REC,\n"
         "time,cycle,row,freq_lines,ampl,area,vlen,dmmv,expt_ms,led_power,group,state_bits,\n"
         "signed,corr1..corr5. Runs until Ctrl-C without --cycles.\n" KAVREL_RECONNECT_HELP
             KAVREL_LINK_HELP,
         runRun},
        {"video", "poll results, video signal and sensor spectrum",
         "usage: kavrelctl video" KAVREL_LINK_USAGE KAVREL_FORMAT_USAGE
         " [--cycles N] [--csv FILE|-] [--reconnect]\n" KAVREL_LINK_WHERE
         "Like run, plus the intensity profile and the spectrum (CSV: video_0.. for every sample\n"
         "the sensor sends, spectrum_0..127; JSON: the arrays video and spectrum). Runs until\n"
         "Ctrl-C without --cycles.\n" KAVREL_RECONNECT_HELP KAVREL_LINK_HELP,
         runVideo},
        {"echo", "measure echo round trips",
         "usage: kavrelctl echo" KAVREL_LINK_USAGE KAVREL_FORMAT_USAGE
         " [--count N]\n" KAVREL_LINK_WHERE
         "Prints the minimum, median, 99th percentile and maximum round-trip "
         "time.\n" KAVREL_LINK_HELP,
         runEcho},
    };
    // Handing out a reference is sound because the static lives until the program ends; callers
    // may keep pointers to entries, as the vector is const and never reallocates.
    return verbs;
}

}  // namespace kavrel::cli
