#include "sensor_verb_runs.h"
#include "verb.h"

namespace kavrel::cli {

namespace {

#define KAVREL_LINK_USAGE \
    " (--tcp HOST[:PORT] | --serial DEVICE [--baud RATE]) [--stats] [--trace FILE]"
#define KAVREL_LINK_OUTCOME                                                                       \
    "The last line printed is the status text of the last exchange; --stats prints the link\n"    \
    "statistics (exchanges, time-outs, bad headers, bad data CRCs, error replies, serial line\n"  \
    "errors) on the line before it. --trace FILE writes every frame sent and received to FILE,\n" \
    "one line each, with time-outs and line errors on lines of their own (read it back with\n"    \
    "kavrelctl decode --trace FILE).\n"                                                           \
    "Exit status: 0 success, 1 link or sensor failure, 2 usage error.\n"
#define KAVREL_LINK_HELP                                                                         \
    "The sensor is reached over TCP (port 5000 when omitted) or a serial device (115200 bit/s\n" \
    "when omitted); when that fails, standard error names the address and port or the device\n"  \
    "and rate that were tried.\n" KAVREL_LINK_OUTCOME
#define KAVREL_RECONNECT_HELP                                                                   \
    "With --reconnect a cycle that failed is taken again up to 3 times while the link is up, "  \
    "and\n"                                                                                     \
    "a link that went away is reconnected (pauses from 0.5 s doubling up to 5 s); the results " \
    "go\n"                                                                                      \
    "on when the same sensor answers. Each try is said on standard error; Ctrl-C ends.\n"

}  // namespace

const std::vector<Verb>& sensorVerbs() {
    static const std::vector<Verb> verbs = {
        {"identify", "identify the sensor and read both sets",
         "usage: kavrelctl identify" KAVREL_LINK_USAGE "\n"
         "Runs the identification of the connection page and prints its log lines.\n"
         "Exits 0 when the sensor is accepted.\n" KAVREL_LINK_HELP,
         runIdentify},
        {"pull", "read both sets and teach tables into a parameter file",
         "usage: kavrelctl pull" KAVREL_LINK_USAGE " [--from ram|eeprom] -o FILE\n"
         "Reads both sets with their teach tables from the sensor's RAM (default) or EEPROM and\n"
         "writes them to FILE as a parameter file, which push and the window "
         "read.\n" KAVREL_LINK_HELP,
         runPull},
        {"push", "write a parameter file's sets to the sensor",
         "usage: kavrelctl push" KAVREL_LINK_USAGE
         " [--to ram|eeprom] -i FILE [--set 0|1] [--verify]\n"
         "Reads the sensor's sets first, lays the file's values over them, brings them into range\n"
         "and sends both sets (or only --set) with their teach tables. --verify reads each sent\n"
         "set back and ends its status with \"- verified\" or \"- VERIFY FAILED: \" and the first\n"
         "differing field (exit status 1).\n" KAVREL_LINK_HELP,
         runPush},
        {"teach", "teach one teach-table row",
         "usage: kavrelctl teach" KAVREL_LINK_USAGE
         " --set 0|1 --row 1..21 [--tolerance auto [--seconds T]]\n"
         "Teaches teach-table row 1..21 (as the teach table numbers them) and prints the new\n"
         "vector: FREQ in spectrum lines with one decimal, EXPT in ms.\n"
         "--tolerance auto first watches the part for T seconds (2 when omitted), then teaches\n"
         "the row, sets its TOL (and E-TOL where the mode compares EXPT with it) so that its\n"
         "tolerance box holds what was seen with a margin, and sends the set with its teach\n"
         "table to RAM. It prints the proposal with its reason and names overlapping rows; where\n"
         "the proposal would overlap another row, the largest TOL that does not is "
         "taken.\n" KAVREL_LINK_HELP,
         runTeach},
        {"reset-spectra", "reset RAM spectra of a set",
         "usage: kavrelctl reset-spectra" KAVREL_LINK_USAGE " --set 0|1 (--row 1..21 | --all)\n"
         "Rows 1..5 hold a stored RAM spectrum each: --row resets that row's, --all all five of\n"
         "the set. Rows 6..21 hold none and send nothing. The status text is the window's and\n"
         "counts the stored spectra from 0.\n" KAVREL_LINK_HELP,
         runResetSpectra},
        {"set-baud", "change the sensor's serial rate",
         "usage: kavrelctl set-baud --serial DEVICE [--baud RATE] [--stats] [--trace FILE] INDEX\n"
         "INDEX 0..4 = 9600, 19200, 38400, 57600, 115200 bit/s; the port is reopened at the new\n"
         "rate. --baud is the rate the sensor speaks now (115200 bit/s when "
         "omitted).\n" KAVREL_LINK_OUTCOME,
         runSetBaud},
        {"hwinfo", "write the hardware-information file",
         "usage: kavrelctl hwinfo" KAVREL_LINK_USAGE " -o FILE [--access VALUE]\n"
         "Identifies the sensor, reads its hardware-information block (order 0xC2 with the\n"
         "access value, 0x5A3C unless given) and writes the file.\n" KAVREL_LINK_HELP,
         runHwInfo},
        {"run", "poll evaluation results",
         "usage: kavrelctl run" KAVREL_LINK_USAGE " [--cycles N] [--csv FILE] [--reconnect]\n"
         "Prints one line per result (row = matched teach-table row 1..21, FREQ in spectrum lines\n"
         "with one decimal), or writes CSV with a header row. Runs until Ctrl-C without\n"
         "--cycles.\n" KAVREL_RECONNECT_HELP KAVREL_LINK_HELP,
         runRun},
        {"video", "poll results, video signal and sensor spectrum",
         "usage: kavrelctl video" KAVREL_LINK_USAGE " [--cycles N] [--csv FILE] [--reconnect]\n"
         "Like run, plus the intensity profile and the spectrum (CSV: video_0..255,\n"
         "spectrum_0..127). Runs until Ctrl-C without --cycles.\n" KAVREL_RECONNECT_HELP
             KAVREL_LINK_HELP,
         runVideo},
        {"echo", "measure echo round trips",
         "usage: kavrelctl echo" KAVREL_LINK_USAGE " [--count N]\n"
         "Prints the minimum, median, 99th percentile and maximum round-trip "
         "time.\n" KAVREL_LINK_HELP,
         runEcho},
    };
    return verbs;
}

}  // namespace kavrel::cli
