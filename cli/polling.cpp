/*
 * Parses the options the polling verbs share and writes each polled cycle to a file or to standard
 * output. The constructor settles the destination and whether rows are CSV; put() then formats one
 * cycle and hands it to writeText(), which flushes a file after each cycle. The first error is
 * kept in error_ and turns away later writes, so a caller may test ok(), put() or close() and find
 * the same reason. close() is what reports a failure at the end, as the destructor closes
 * silently.
 */
#include "polling.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "core/acquisition/result_csv.h"
#include "file_streams.h"
#include "hex_text.h"
#include "messages.h"
#include "result_lines.h"

namespace kavrel::cli {

namespace {

QJsonArray arrayOf(std::span<const std::int16_t> values) {
    QJsonArray array;
    for (const std::int16_t v : values) array.append(v);
    return array;
}

// The JSON object of one cycle: the CSV's columns under the same names, the samples as arrays.
QJsonObject jsonOf(const std::string& time, const PolledCycle& c) {
    const RunResult& r = c.result;
    QJsonArray correlations;
    for (const std::int16_t v : r.correlations) correlations.append(v);
    // matchedVector counts from 0 and is shown from 1, so 3 becomes row 4, while no match becomes
    // null. freq 123 becomes 12.3 and exposure 2500 becomes 2.5.
    QJsonObject object{
        {"time", QString::fromStdString(time)},
        {"cycle", static_cast<qint64>(c.cycle)},
        {"row",
         r.matchedVector == kNoMatchedVector ? QJsonValue() : QJsonValue(r.matchedVector + 1)},
        {"freq_lines", r.freq / 10.0},
        {"ampl", r.ampl},
        {"area", r.area},
        {"vlen", r.vlen},
        {"dmmv", r.dmmv},
        {"expt_ms", r.exposure / 1000.0},
        {"led_power", r.ledPower},
        {"group", r.group},
        {"state_bits", r.stateBits},
        {"signed", r.signedResult},
        {"correlations", correlations},
    };
    // Both arrays go in as soon as one has samples, so a reader finds either both keys or neither.
    if (!c.video.empty() || !c.spectrum.empty()) {
        object.insert("video", arrayOf(c.video));
        object.insert("spectrum", arrayOf(c.spectrum));
    }
    return object;
}

}  // namespace

std::optional<PollOptions> pollOptions(const VerbArgs& args, std::string& error) {
    PollOptions options;
    if (const auto cycles = args.option("--cycles")) {
        const auto n = parseNumber(*cycles, 1'000'000'000);
        // Zero would end the poll before its first cycle, as the cycles count from 1.
        if (!n || *n == 0) {
            error = "--cycles takes a number from 1 on";
            return std::nullopt;
        }
        options.cycles = static_cast<long>(*n);
    }
    options.csvPath = args.option("--csv");
    if (!args.words.empty()) {
        error = "takes no words besides its options";
        return std::nullopt;
    }
    return options;
}

// A --csv path makes the rows CSV whatever --format says, and that holds for "-" too.
ResultSink::ResultSink(const std::optional<std::string>& csvPath, OutputFormat format,
                       const ResultColumns& columns)
    : format_(format), columns_(columns), csv_(csvPath || format == OutputFormat::Csv) {
    if (!csvPath || isStandardStream(*csvPath)) {
        // ownFile_ stays false here, which keeps the destructor and close() from closing the
        // process's stdout.
        file_ = stdout;
        name_ = "standard output";
        return;
    }
    name_ = *csvPath;
    // An existing file is emptied. The "e" is the C library's close-on-exec flag.
    file_ = std::fopen(csvPath->c_str(), "we");
    if (file_ == nullptr) error_ = "cannot create " + *csvPath + ": " + std::strerror(errno);
    ownFile_ = file_ != nullptr;
}

ResultSink::~ResultSink() {
    if (ownFile_) std::fclose(file_);
}

bool ResultSink::writeText(const std::string& text) {
    if (!error_.empty()) return false;
    if (!ownFile_) return writeStandardOutput(text, error_);
    // A line at a time, so a reader of a pipe sees each cycle as it comes.
    if (std::fwrite(text.data(), 1, text.size(), file_) == text.size() && std::fflush(file_) == 0)
        return true;
    error_ = "cannot write " + name_ + ": " + std::strerror(errno);
    return false;
}

bool ResultSink::put(const PolledCycle& c) {
    const std::string time = isoTimeWithOffset(std::chrono::system_clock::now());
    if (csv_) {
        // The header travels with the first row, so a poll without a result leaves the file empty.
        std::string text = headerDone_ ? std::string() : resultCsvHeader(columns_);
        headerDone_ = true;
        text += resultCsvRow(time, c.cycle, c.result, columns_, c.video, c.spectrum);
        return writeText(text);
    }
    if (format_ == OutputFormat::Json)
        return writeText(
            QJsonDocument(jsonOf(time, c)).toJson(QJsonDocument::Compact).toStdString() + "\n");
    return writeText(resultLine(c.cycle, c.result) + videoSummary(c.video, c.spectrum));
}

bool ResultSink::close() {
    if (!ownFile_) return error_.empty();
    // Cleared before fclose(), which gives up the stream even when it fails; the destructor must
    // not close it a second time.
    ownFile_ = false;
    // A reason left over from an earlier call must not end up in the message below.
    errno = 0;
    if (std::fclose(file_) != 0 && error_.empty())
        error_ = "cannot write " + name_ + ": " + std::strerror(errno);
    return error_.empty();
}

}  // namespace kavrel::cli
