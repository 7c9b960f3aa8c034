/*
 * Turns the simulator's command-line words into SimOptions, or into an error text, and holds the
 * help text. parseOptions() lets Qt split the words into options and values, then applyOption()
 * checks each value and writes it to its field. An empty string means success in applyOption() and
 * parseScene(), so a failure has to carry text. No file or port is opened here; the result only
 * records what was asked.
 */
#include "sim/sim_options.h"

#include <QCommandLineParser>
#include <charconv>
#include <cstdint>
#include <limits>

#include "core/options/command_line_error.h"
#include "sim/sensor_model.h"
#include "sim/surfaces.h"

namespace kavrel::sim {
namespace {

// Decimal or 0x-prefixed hexadecimal, with an optional minus sign for decimals.
std::optional<long long> parseInteger(std::string_view text) {
    // Text of two characters stays decimal, so a bare 0x stops at the x and is refused rather than
    // read as an empty number.
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // from_chars stops at the first character that does not fit, so the end test refuses 12ab. A
    // number too large for long long fails through ec.
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Expects a point as the decimal mark whatever the system's locale, since from_chars ignores it,
// and refuses leading blanks or a plus sign.
std::optional<double> parseReal(std::string_view text) {
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Both bounds are included, and out keeps its old value on failure. The cast is unchecked, so lo
// and hi must themselves fit T: an upper limit of 65535 works for int but not for int16_t.
template <typename T>
bool readInteger(std::string_view text, long long lo, long long hi, T& out) {
    const auto v = parseInteger(text);
    if (!v || *v < lo || *v > hi) return false;
    out = static_cast<T>(*v);
    return true;
}

// Applies the items from left to right, so a repeated key ends with its last value, and a second
// --scene changes only the keys it names. Items before a bad one have already been written to
// scene; parseOptions() then drops the whole result.
std::string parseScene(std::string_view text, SceneSettings& scene) {
    while (!text.empty()) {
        const auto comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        // The rest is cut off before the item is examined, so the loop moves on in any case. A
        // comma at the very end leaves nothing more to read and is accepted, while two in a row
        // give an empty item, which is refused for its missing equals sign.
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
        const auto eq = item.find('=');
        if (eq == std::string_view::npos)
            return "scene item '" + std::string(item) + "' needs KEY=VALUE";
        const auto key = item.substr(0, eq);
        const auto value = item.substr(eq + 1);
        if (key == "seed") {
            const auto v = parseInteger(value);
            if (!v || *v < 0) return "scene seed must be a number of 0 or more";
            // parseInteger() yields a signed number, so the check for negatives must come before
            // this cast, which would turn -1 into a huge seed.
            scene.seed = static_cast<std::uint64_t>(*v);
        } else if (key == "noise") {
            const auto v = parseReal(value);
            if (!v || *v < 0.0 || *v > 1.0) return "scene noise must lie in 0..1";
            scene.noise = *v;
        } else if (key == "surfaces") {
            const auto v = parseInteger(value);
            // The limit follows the built-in table, so adding a surface there raises it and
            // lengthens the help list together.
            const auto available = static_cast<long long>(builtInSurfaces().size());
            if (!v || *v < 1 || *v > available)
                return "scene surfaces must lie in 1.." + std::to_string(available);
            scene.line.surfaces = static_cast<int>(*v);
        } else if (key == "dwell") {
            const auto v = parseReal(value);
            if (!v || *v < 0.0 || *v > 3600.0) return "scene dwell must lie in 0..3600 seconds";
            scene.line.dwellSeconds = *v;
        } else {
            return "unknown scene key '" + std::string(key) + "' (seed, noise, surfaces, dwell)";
        }
    }
    return {};
}

}  // namespace

std::string usageText() {
    std::string surfaces;
    const auto all = builtInSurfaces();
    for (std::size_t i = 0; i < all.size(); ++i)
        surfaces += "                        " + std::to_string(i + 1) + " " +
                    std::string(all[i].name) + "\n";
    // The defaults in parentheses are typed into the text, not read from SimOptions or
    // SensorIdentity, so a changed default has to be changed here as well. The surface and fault
    // lists are inserted when the text is built.
    return "Usage: kavrel-sim [--tcp PORT] [--pty PATH] [options]\n"
           "A KAVREL sensor simulator speaking the frame protocol. It prints one line per\n"
           "endpoint when ready ('tcp ADDRESS:PORT', 'pty PATH') and runs until SIGINT/SIGTERM.\n"
           "An option's value follows it as the next word or after '=' (--tcp=0).\n"
           "\n"
           "Endpoints:\n"
           "  --tcp PORT            serve one TCP client at a time (default 5000; 0 = a free\n"
           "                        port); a second connection while one is served is\n"
           "                        closed at once: the sensor is busy\n"
           "  --listen ADDRESS      address the TCP endpoints listen on (default 127.0.0.1)\n"
           "  --cycle-ms N          over TCP the sensor finishes a measurement every N ms and a\n"
           "                        run-result order waits for the next one (10; 0 = answer at\n"
           "                        once, for benchmarks)\n"
           "  --pty PATH            serve a pseudo-terminal whose slave is linked at PATH,\n"
           "                        paced at the current baud rate (10 bit times per byte)\n"
           "  --baud INDEX          baud index at start: 0=9600 1=19200 2=38400 3=57600 4=115200 "
           "(4)\n"
           "  --control-port PORT   also accept control commands over TCP (one line each)\n"
           "\n"
           "Identity:\n"
           "  --firmware TEXT       firmware text (\"KAVREL-ORVAN V2.15.3 0815 X\")\n"
           "  --serial N            serial number (1234)\n"
           "  --variant CODE        variant code (739120)\n"
           "  --fw-version N        firmware version (215)\n"
           "  --pixels N            pixel count (1024)\n"
           "  --video-max N         largest video amplitude (4095)\n"
           "  --record-id N         hardware record id (402059)\n"
           "  --access VALUE        access argument order 0xC2 requires (0x5A3C)\n"
           "\n"
           "State and scene:\n"
           "  --eeprom FILE         keep the EEPROM copy in FILE across runs\n"
           "  --scene KEY=V[,...]   the production line the sensor looks at:\n"
           "                        surfaces=N  how many of the built-in surfaces pass, in\n"
           "                                    order (4)\n"
           "                        dwell=S     seconds each rests under the sensor (3; 0 holds\n"
           "                                    the first)\n"
           "                        noise=F     noise amplitude, a fraction of the video\n"
           "                                    maximum (0.002)\n"
           "                        seed=N      seed of the noise (1)\n"
           "                        The built-in surfaces:\n" +
           surfaces +
           "  --replay FILE         serve a recording instead of the scene: a CSV as\n"
           "                        'kavrelctl run/video --csv' or the window's REC write it\n"
           "                        (also as either wrote it before they shared one layout);\n"
           "                        each run-result order takes the next recorded cycle\n"
           "                        (looping), the video orders return that cycle's profile\n"
           "                        and spectrum, and teaching stores its features\n"
           "  --log FILE            write every received request as a line of hex bytes\n"
           "\n"
           "Information:\n"
           "  -h, --help            show these options, then end\n"
           "  --version             show the program's name and version, then end\n"
           "\n"
           "Faults (--fault KIND[=VALUE][:EVERY_N], repeatable; strikes every N-th request):\n" +
           faultHelpText() +
           "\n"
           "Control commands (stdin, or --control-port):\n"
           "  fault KIND[=VALUE] [EVERY_N]   switch a fault on (replaces one of the same kind)\n"
           "  fault off                      switch all faults off\n"
           "  surface N                      hold built-in surface N under the sensor\n"
           "  surface auto                   let the line move on again from the held surface\n"
           "  input 0|1                      level of the external input (selects SET1 when\n"
           "                                 SET0's trigger mode is 3)\n"
           "  baud INDEX                     set the line's baud index at once\n"
           "  status                         show the surface under the sensor, baud index,\n"
           "                                 faults and active set\n"
           "  quit                           end the simulator\n"
           "\n"
           "The baud rate is the sensor's: order 0xBE on either endpoint changes the pace of the\n"
           "pseudo-terminal, once its own reply has left at the old rate.\n"
           "Unknown orders get error reply 1; a request whose data CRC is wrong gets error\n"
           "reply 2; bad arguments, wrong data sizes and a wrong access value get error reply 3;\n"
           "a request whose header CRC is wrong gets no reply.\n";
}

namespace {

// Every option but the two that end at once takes a value.
const char* const kValuedOptions[] = {
    "tcp",     "listen",     "pty",    "baud",      "control-port", "firmware", "serial",
    "variant", "fw-version", "pixels", "video-max", "record-id",    "access",   "eeprom",
    "log",     "cycle-ms",   "replay", "scene",     "fault"};

// The parser's refusal in the simulator's one-line form: "option --tcp needs a value".
std::string parserError(const QCommandLineParser& parser, const std::vector<std::string>& args) {
    // Qt reports the unknown names without their dashes, so the original words are handed over
    // too.
    std::vector<std::string> unknown;
    for (const QString& name : parser.unknownOptionNames()) unknown.push_back(name.toStdString());
    return commandLineError(parser.errorText().toStdString(), unknown, args, "option ");
}

// Sets what option `name` ("--tcp") says; the error when `value` does not fit it.
std::string applyOption(SimOptions& o, const std::string& name, const std::string& value,
                        bool& tcpGiven) {
    const auto bad = [&](std::string_view expected) {
        return "option " + name + " expects " + std::string(expected) + ", got '" + value + "'";
    };
    auto& id = o.identity;
    if (name == "--tcp") {
        int port = 0;
        if (!readInteger(value, 0, 65535, port)) return bad("a port 0..65535");
        o.tcpPort = port;
        // Noted apart from the port number, since 0 is a valid request and --pty must not suppress
        // a TCP endpoint that was asked for.
        tcpGiven = true;
    } else if (name == "--listen") {
        o.listenAddress = value;
    } else if (name == "--pty") {
        if (value.empty()) return bad("a path");
        o.ptyPath = value;
    } else if (name == "--baud") {
        // The check follows kBaudIndexCount but the message spells out 0..4, so a longer rate
        // table needs the message changed too.
        if (!readInteger(value, 0, kBaudIndexCount - 1, o.baudIndex)) return bad("an index 0..4");
    } else if (name == "--control-port") {
        int port = 0;
        if (!readInteger(value, 0, 65535, port)) return bad("a port 0..65535");
        o.controlPort = port;
    } else if (name == "--firmware") {
        // The firmware text is sent as the data of one frame, so the frame's data limit is also
        // the text's limit.
        if (value.size() > kMaxFrameData) return bad("a text of at most 2040 bytes");
        id.firmwareText = value;
    } else if (name == "--serial") {
        // Serial numbers travel as 16-bit words; 0..65535 are taken as that word.
        long long v = 0;
        if (!readInteger(value, -32768, 65535, v)) return bad("a number -32768..65535");
        // Keeps the bit pattern: 40000 is stored as -25536 and 65535 as -1, the same word on the
        // wire.
        id.serialNumber = static_cast<std::int16_t>(static_cast<std::uint16_t>(v & 0xFFFF));
    } else if (name == "--variant") {
        if (!readInteger(value, std::numeric_limits<std::int32_t>::min(),
                         std::numeric_limits<std::int32_t>::max(), id.variantCode))
            return bad("a 32-bit number");
    } else if (name == "--fw-version") {
        if (!readInteger(value, -32768, 32767, id.firmwareVersion))
            return bad("a number -32768..32767");
    } else if (name == "--pixels") {
        if (!readInteger(value, -32768, 32767, id.pixelCount)) return bad("a number -32768..32767");
    } else if (name == "--video-max") {
        if (!readInteger(value, 0, 65535, id.videoMax)) return bad("a number 0..65535");
    } else if (name == "--record-id") {
        if (!readInteger(value, std::numeric_limits<std::int32_t>::min(),
                         std::numeric_limits<std::int32_t>::max(), id.recordId))
            return bad("a 32-bit number");
    } else if (name == "--access") {
        if (!readInteger(value, 0, 65535, id.accessValue)) return bad("a 16-bit value");
    } else if (name == "--eeprom") {
        o.eepromPath = value;
    } else if (name == "--log") {
        o.logPath = value;
    } else if (name == "--cycle-ms") {
        if (!readInteger(value, 0, 10000, o.cycleMs)) return bad("milliseconds 0..10000");
    } else if (name == "--replay") {
        if (value.empty()) return bad("a file");
        o.replayPath = value;
    } else if (name == "--scene") {
        // parseScene() words its own errors, so they pass through without bad().
        return parseScene(value, o.scene);
    } else if (name == "--fault") {
        auto parsed = parseFault(value);
        if (!parsed.rule) return parsed.error;
        // Each rule is appended, so repeated --fault options add up where a repeated --tcp
        // overwrites.
        o.faults.push_back(*parsed.rule);
    }
    // A name without a branch above also ends here as success. An option added to kValuedOptions
    // but not to this chain would be accepted and ignored.
    return {};
}

}  // namespace

// Uses Qt's parse(), which reports failure to its caller, where process() would print a message
// and end the program. args holds the words after the program name. On an error the half-filled
// options are dropped and only the text returns.
OptionsParse parseOptions(const std::vector<std::string>& args) {
    QCommandLineParser parser;
    // "-h" and "--tcp" alike name long options; "--tcp=0" and "--tcp 0" both give a value.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // The value name, the third argument, is what makes Qt expect a value; without it the option
    // would be a plain switch.
    for (const char* name : kValuedOptions)
        parser.addOption(
            QCommandLineOption(QString::fromLatin1(name), QString(), QStringLiteral("value")));
    parser.addOption(QCommandLineOption(QStringList{QStringLiteral("h"), QStringLiteral("help")}));
    parser.addOption(QCommandLineOption(QStringLiteral("version")));
    // Qt takes the first word for the program's name and skips it, so without this entry the first
    // real option would be lost.
    QStringList words{QStringLiteral("kavrel-sim")};
    for (const std::string& word : args) words << QString::fromStdString(word);
    if (!parser.parse(words)) return {std::nullopt, parserError(parser, args)};
    // Loose words have no meaning here, so a bare 5000 is refused instead of being taken for a
    // port.
    if (!parser.positionalArguments().isEmpty())
        return {std::nullopt,
                "unexpected argument '" + parser.positionalArguments().front().toStdString() + "'"};

    SimOptions o;
    // Help and version are only recorded and the values are still checked, so --help with
    // --tcp=abc ends in the port error.
    o.help = parser.isSet(QStringLiteral("help"));
    o.version = parser.isSet(QStringLiteral("version"));
    // Values are applied in the order of kValuedOptions, not of the command line: with a bad
    // --baud before a bad --tcp, the --tcp error is the one returned.
    bool tcpGiven = false;
    // A repeated option counts with its last value; every --fault counts, in order.
    for (const char* name : kValuedOptions)
        for (const QString& value : parser.values(QString::fromLatin1(name)))
            if (auto error =
                    applyOption(o, std::string("--") + name, value.toStdString(), tcpGiven);
                !error.empty())
                return {std::nullopt, error};
    // TCP is the fallback endpoint: no options at all gives the default port, --pty alone leaves
    // tcpPort untouched, and --pty with --tcp 0 asks for both. --control-port does not count as an
    // endpoint here, so alone it still brings the default TCP port.
    if (!tcpGiven && o.ptyPath.empty()) o.tcpPort = kDefaultTcpPort;
    return {o, {}};
}

}  // namespace kavrel::sim
