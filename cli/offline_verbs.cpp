/*
 * Holds the table of verbs that work without a sensor. main reads it twice over: for the overview,
 * which lists names and summaries, and for the lookup that leads to a verb's help text or its run
 * function. A verb becomes reachable by having an entry here; nothing else registers it. The
 * handlers take the words after the verb name, with --quiet already removed if it stood before
 * `--`, and return the exit status.
 */
#include "frame_verbs.h"
#include "verb.h"

namespace kavrel::cli {

// These handlers are declared here by hand rather than through a header. The signatures must match
// the definitions exactly, since the compiler cannot compare the two and a mismatch shows up when
// linking.
int runDecode(const std::vector<std::string>& args);
int runParams(const std::vector<std::string>& args);
int runTwiddle(const std::vector<std::string>& args);
int runPorts(const std::vector<std::string>& args);

// Returns the same table on each call. findVerb hands out pointers to its elements, so it must
// stay a static object and must not be returned by value, which would leave those pointers
// dangling.
const std::vector<Verb>& offlineVerbs() {
    // Each entry gives the name, the summary, the help text and the handler, in that order. The
    // order of the entries is the order in the overview, where names are padded to 14 columns; a
    // longer name would push its summary out of line. Help texts are printed exactly as they
    // stand, so each must end with its own line break. Exit codes, row ranges and record keys
    // named in them are plain text and must be changed by hand together with the code they
    // describe.
    static const std::vector<Verb> verbs = {
        {"frame", "print a request frame as hex",
         "usage: kavrelctl frame ORDER ARGUMENT [DATAHEX]\n"
         "Prints the request frame as upper-case hex bytes, e.g. `kavrelctl frame 0x05 0`.\n"
         "ORDER and ARGUMENT take decimal or 0x-hex; DATAHEX is the data block.\n",
         runFrame},
        {"crc", "print the frame CRC-8 of hex bytes",
         "usage: kavrelctl crc HEX...\n"
         "Prints the CRC-8 (start 0xAA) of the bytes as two upper-case hex digits.\n",
         runCrc},
        {"decode", "explain a frame given as hex bytes, or a wire trace",
         "usage: kavrelctl decode HEX...\n"
         "       kavrelctl decode --trace FILE\n"
         "Explains a request or reply frame: start byte, order and its name, argument, data\n"
         "length, header CRC, data CRC, missing or extra bytes and the text of an error reply.\n"
         "Exit status 0 when the bytes are one valid frame, 1 when not.\n"
         "With --trace, reads a wire trace written by --trace FILE of a sensor verb (or the\n"
         "window's trace) and explains each frame in it under its line number, time and\n"
         "direction, lists the time-outs, line errors and losses between them, and ends with a\n"
         "count. Exit status 0 when every frame is valid and every line is a trace line, 1 when\n"
         "not or when FILE cannot be read.\n",
         runDecode},
        {"params", "write default parameter files, show or compare what files hold",
         "usage: kavrelctl params defaults [-o FILE|-]\n"
         "       kavrelctl params show [--format text|csv|json] FILE|-\n"
         "       kavrelctl params diff [--format text|csv|json] A|- B|-\n"
         "`defaults` writes both sets and teach tables with their start-up values (to standard\n"
         "output without -o). `show` reads FILE onto the start-up defaults, as the program's Get\n"
         "from a file does, and prints every stored field with its key and every teach row\n"
         "(rows 1..21, stored in the sections 0..20; FREQ in spectrum lines with one decimal).\n"
         "`diff` prints one line per stored field and per teach row that A and B hold with\n"
         "different values, both values given, and names the sections only one of them holds;\n"
         "exit status 0 when they agree, 7 when they differ, 1 when a file cannot be read.\n"
         "With --format csv or json, show gives one record per stored field (set, row,\n"
         "section, key, value) and diff one per difference (set, row, section, key, a, b,\n"
         "only_in); FREQ in spectrum lines, rows 1..21 (none for the parameter sections).\n"
         "A FILE of - is read from standard input (for one of diff's two files).\n",
         runParams},
        {"twiddle", "write the twiddle-factor tables",
         "usage: kavrelctl twiddle [DIR]\n"
         "Writes twiddle_float_128.h and twiddle_float_64.h into DIR (the current folder by\n"
         "default), as the program does at every start. Exit status 1 when a file cannot be "
         "written.\n",
         runTwiddle},
        {"ports", "list the serial devices present",
         "usage: kavrelctl ports [--format text|csv|json]\n"
         "Prints one line per serial device the system knows: its path, then its driver, USB\n"
         "maker, product, serial number and its /dev/serial/by-id/ name where known, e.g.\n"
         "  /dev/ttyUSB0: driver ftdi_sio, maker FTDI, product FT232R USB UART, serial number\n"
         "  A1B2, by-id /dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2-if00-port0\n"
         "A by-id name stays the same when the adapter is plugged in again, so it is the one to\n"
         "give to --serial or to map a COM port to in the configuration file's [SERIAL DEVICES]\n"
         "section. Pseudo-terminals are not listed. Prints \"no serial devices found\" when there\n"
         "are none. --format csv or json gives device, driver, manufacturer, product,\n"
         "serial_number and by_id for each (JSON: an object with the array ports).\n",
         runPorts},
    };
    return verbs;
}

}  // namespace kavrel::cli
