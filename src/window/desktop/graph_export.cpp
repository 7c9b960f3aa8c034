/*
 * Gives a graph a context menu that saves it as a picture or copies its data as CSV. A save runs
 * from the menu action through saveAs(), which asks for the path and reports the outcome, to
 * saveGraph(), which redraws and picks the writer for the format. Copying takes the text from
 * graphDataCsv(), which reads the plots and items directly and needs no redraw.
 */
#include "window/desktop/graph_export.h"

#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QSaveFile>
#include <QSvgGenerator>

#include "core/files/file_access.h"
#include "qcustomplot.h"
#include "window/files/file_folders.h"
#include "window/status_line.h"
#include "window/widgets/dialogs.h"

namespace kavrel {

namespace {

// The suffix serves both the suggested file name and the dialog's filter, so ".png" gives "*.png".
struct FormatInfo {
    GraphFormat format;
    const char* upper;   // "PNG"
    const char* suffix;  // ".png"
};

// The menu callbacks keep references to these rows, which is sound because the array lives as long
// as the program.
constexpr FormatInfo kFormats[] = {
    {GraphFormat::Png, "PNG", ".png"},
    {GraphFormat::Svg, "SVG", ".svg"},
    {GraphFormat::Pdf, "PDF", ".pdf"},
};

// Up to 12 significant digits with a decimal point whatever the locale, since a decimal comma
// would split the CSV column. 0.5 gives "0.5", 1e15 gives "1e+15".
QString number(double value) {
    return QString::number(value, 'g', 12);
}

// Writes five fields even when the last are empty, so the columns stay aligned: a point (2, 3.5)
// of "Graph 1" becomes "Graph 1,2,3.5,,".
void addLine(QString& csv, const QString& series, const QString& x, const QString& y,
             const QString& xEnd = {}, const QString& yEnd = {}) {
    csv += series + QLatin1Char(',') + x + QLatin1Char(',') + y + QLatin1Char(',') + xEnd +
           QLatin1Char(',') + yEnd + QStringLiteral("\r\n");
}

// Made in memory and written as a whole, atomically: a picture written piece by piece could be
// cut short on a full disk while its writer still reported success.
bool savePngWhole(QCustomPlot* graph, const std::string& path) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // A failed encoding returns before the target file is touched.
    if (!graph->toPixmap().save(&buffer, "PNG")) return false;
    return replaceFileText(path,
                           std::string_view(png.constData(), static_cast<std::size_t>(png.size())))
        .ok();
}

bool saveSvg(QCustomPlot* graph, const QString& path) {
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so each early
    // return leaves an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    QSvgGenerator svg;
    svg.setOutputDevice(&file);
    svg.setSize(graph->size());
    // The view box equals the size, so one SVG unit is one widget pixel.
    svg.setViewBox(QRect(QPoint(0, 0), graph->size()));
    svg.setTitle(graph->objectName());
    svg.setDescription(QStringLiteral("KAVREL-Zezir graph"));
    QCPPainter painter;
    if (!painter.begin(&svg)) return false;
    // Each setMode() call switches on one more flag and keeps the earlier one. Without caching,
    // labels are drawn as text and not as stored pixmaps.
    painter.setMode(QCPPainter::pmVectorized);
    painter.setMode(QCPPainter::pmNoCaching);
    graph->toPainter(&painter, graph->width(), graph->height());
    // The generator puts out its document when painting ends, so this must come before commit().
    painter.end();
    return file.commit();
}

void saveAs(QCustomPlot* graph, const FormatInfo& info, Dialogs& dialogs, FileFolders& folders,
            StatusLine& status) {
    FileRequest request;
    request.directory = folders.dialogFolder(FileKind::GraphPicture);
    request.defaultName = graph->objectName().toStdString() + info.suffix;
    request.filter = std::string("*") + info.suffix;
    request.title = std::string("Save graph as ") + info.upper;
    request.forSaving = true;
    const FileChoice choice = dialogs.selectFile(request);
    // A result below 1 means no file was chosen: neither the folder nor the status line changes.
    if (choice.result < 1) return;
    // Remembered before saving, so the folder is kept even if the save then fails.
    folders.remember(FileKind::GraphPicture, choice.path);
    const bool saved = saveGraph(graph, choice.path, info.format);
    status.showCommandOutcome(
        "SAVE GRAPH", saved,
        saved ? "Graph saved to " + choice.path : "Graph could not be saved to " + choice.path);
}

void copyData(QCustomPlot* graph, StatusLine& status) {
    const QString csv = graphDataCsv(graph);
    // The clipboard takes ownership in setMimeData(), so it is not deleted here.
    auto* data = new QMimeData;
    data->setText(csv);
    data->setData(QStringLiteral("text/csv"), csv.toUtf8());
    QGuiApplication::clipboard()->setMimeData(data);
    // The header line is not counted: three line ends mean two lines of data.
    const auto lines = csv.count(QStringLiteral("\r\n")) - 1;
    status.showCommandOutcome("COPY DATA", true,
                              graph->objectName().toStdString() + ": " + std::to_string(lines) +
                                  " lines on the clipboard as CSV");
}

}  // namespace

// The callbacks hold dialogs, folders and status by reference, so these must outlive the graph.
// The graph is parent of the actions and context of the connections, so both go when it does.
void addGraphExport(QCustomPlot* graph, Dialogs& dialogs, FileFolders& folders,
                    StatusLine& status) {
    for (const FormatInfo& info : kFormats) {
        auto* action = new QAction(
            QStringLiteral("Save graph as %1 ...").arg(QLatin1String(info.upper)), graph);
        graph->addAction(action);
        QObject::connect(action, &QAction::triggered, graph,
                         [&dialogs, &folders, &status, graph, &info] {
                             saveAs(graph, info, dialogs, folders, status);
                         });
    }
    auto* copy = new QAction(QStringLiteral("Copy data"), graph);
    graph->addAction(copy);
    QObject::connect(copy, &QAction::triggered, graph,
                     [&status, graph] { copyData(graph, status); });
    // Makes Qt build the context menu from the widget's own actions, in the order they were added.
    graph->setContextMenuPolicy(Qt::ActionsContextMenu);
}

bool saveGraph(QCustomPlot* graph, const std::string& path, GraphFormat format) {
    // An unseen graph may lag behind its data; the picture shows the data.
    graph->replot(QCustomPlot::rpImmediateRefresh);
    const QString file = QString::fromStdString(path);
    switch (format) {
        case GraphFormat::Png:
            return savePngWhole(graph, path);
        case GraphFormat::Svg:
            return saveSvg(graph, file);
        case GraphFormat::Pdf:
            // Width and height of 0 make QCustomPlot use the widget's present size.
            return graph->savePdf(file, 0, 0, QCP::epAllowCosmetic, QStringLiteral("KAVREL-Zezir"),
                                  graph->objectName());
    }
    // Reached only with a value outside the enumeration.
    return false;
}

QString graphDataCsv(const QCustomPlot* graph) {
    QString csv = QStringLiteral("series,x,y,x end,y end\r\n");
    for (int g = 0; g < graph->graphCount(); ++g) {
        const QCPGraph* plot = graph->graph(g);
        if (!plot->visible()) continue;
        // An unnamed plot is numbered by its index, hidden ones included: if the first is hidden,
        // the second is still "plot 2".
        const QString series =
            plot->name().isEmpty() ? QStringLiteral("plot %1").arg(g + 1) : plot->name();
        for (auto point = plot->data()->constBegin(); point != plot->data()->constEnd(); ++point)
            addLine(csv, series, number(point->key), number(point->value));
    }
    // Each kind of item has its own count, and hidden items take no number. Tracers and straight
    // lines share the cursor count, in the order the graph holds them.
    int cursors = 0;
    int rectangles = 0;
    int ellipses = 0;
    for (int i = 0; i < graph->itemCount(); ++i) {
        const QCPAbstractItem* item = graph->item(i);
        if (!item->visible()) continue;
        if (const auto* tracer = qobject_cast<const QCPItemTracer*>(item)) {
            const QPointF at = tracer->position->coords();
            addLine(csv, QStringLiteral("cursor %1").arg(++cursors), number(at.x()),
                    number(at.y()));
        } else if (const auto* line = qobject_cast<const QCPItemStraightLine*>(item)) {
            // Only x is written, as the line is taken to be vertical: at x = 5 the second cursor
            // gives "cursor 2,5,,,".
            addLine(csv, QStringLiteral("cursor %1").arg(++cursors),
                    number(line->point1->coords().x()), {});
        } else if (const auto* rect = qobject_cast<const QCPItemRect*>(item)) {
            const QPointF a = rect->topLeft->coords();
            const QPointF b = rect->bottomRight->coords();
            // The y values are taken crosswise so that, on an upward axis, the lower corner comes
            // first: top left (2, 9) and bottom right (6, 4) give 2,4,6,9.
            addLine(csv, QStringLiteral("rectangle %1").arg(++rectangles), number(a.x()),
                    number(b.y()), number(b.x()), number(a.y()));
        } else if (const auto* ellipse = qobject_cast<const QCPItemEllipse*>(item)) {
            const QPointF a = ellipse->topLeft->coords();
            const QPointF b = ellipse->bottomRight->coords();
            // The corners of the bounding box, in the same order as for a rectangle.
            addLine(csv, QStringLiteral("ellipse %1").arg(++ellipses), number(a.x()), number(b.y()),
                    number(b.x()), number(a.y()));
        }
    }
    return csv;
}

}  // namespace kavrel
