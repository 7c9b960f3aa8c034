// ports: the serial devices present, with what the system knows of each.
#include <iostream>

#include "link/serial_port_list.h"
#include "output_format.h"
#include "record_output.h"
#include "verb.h"
#include "verb_args.h"

namespace kavrel::cli {

// Lists devices without opening a session, so it takes no link options, only --format. Finding no
// device is a success as well.
int runPorts(const std::vector<std::string>& args) {
    std::string error;
    const auto parsed = parseVerbArgs(args, {"--format"}, error);
    if (!parsed) return usageError("ports", error);
    if (!parsed->words.empty()) return usageError("ports", "takes no arguments");
    const auto format = formatOption(*parsed);
    if (!format) return usageError("ports", kFormatError);

    const std::vector<SerialPortEntry> ports = listSerialPorts();
    // Text goes straight out and returns here, because an empty list gets a sentence of its own;
    // the record path below serves CSV and JSON.
    if (*format == OutputFormat::Text) {
        if (ports.empty()) std::cout << "no serial devices found\n";
        for (const SerialPortEntry& port : ports) std::cout << describeSerialPort(port) << '\n';
        return kExitOk;
    }
    std::vector<Record> records;
    for (const SerialPortEntry& p : ports)
        records.push_back({{"device", QString::fromStdString(p.device)},
                           {"driver", QString::fromStdString(p.driver)},
                           {"manufacturer", QString::fromStdString(p.manufacturer)},
                           {"product", QString::fromStdString(p.product)},
                           {"serial_number", QString::fromStdString(p.serialNumber)},
                           {"by_id", QString::fromStdString(p.byIdPath)}});
    // printRecords() takes its CSV header from the first record and so prints nothing for an empty
    // list. This literal supplies the header and has to match the keys above in name and order.
    // JSON needs no such case: it gives an empty "ports" array.
    if (records.empty() && *format == OutputFormat::Csv)
        std::cout << "device,driver,manufacturer,product,serial_number,by_id\n";
    printRecords(*format, records, "ports");
    return kExitOk;
}

}  // namespace kavrel::cli
