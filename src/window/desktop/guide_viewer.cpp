#include "window/desktop/guide_viewer.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

#include "ui_guide_viewer.h"

namespace kavrel {

namespace {

const QString kGuideInDataDir = QStringLiteral("doc/kavrel-zezir/USER_GUIDE.md");

}  // namespace

QStringList userGuideCandidates(const QString& programDir) {
    QStringList candidates;
    candidates << QDir::cleanPath(programDir + QStringLiteral("/../share/") + kGuideInDataDir);
    for (const QString& dataDir :
         QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        const QString path = QDir::cleanPath(dataDir + QLatin1Char('/') + kGuideInDataDir);
        if (!candidates.contains(path)) candidates << path;
    }
    return candidates;
}

QString headingAnchor(const QString& heading) {
    QString anchor;
    for (const QChar c : heading.trimmed().toLower()) {
        if (c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_'))
            anchor += c;
        else if (c == QLatin1Char(' '))
            anchor += QLatin1Char('-');
    }
    return anchor;
}

GuideViewer::GuideViewer(QWidget* parent, const QStringList& candidates)
    : QDialog(parent), ui_(std::make_unique<Ui::GuideViewer>()) {
    ui_->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(false);
    connect(ui_->BTNguideClose, &QPushButton::clicked, this, &QDialog::close);
    connect(ui_->BTNguideContents, &QPushButton::clicked, this,
            [this] { ui_->TEXTguide->verticalScrollBar()->setValue(0); });
    connect(ui_->STRINGguideFind, &QLineEdit::returnPressed, this, &GuideViewer::findNext);
    load(candidates);
}

GuideViewer::~GuideViewer() = default;

void GuideViewer::load(const QStringList& candidates) {
    for (const QString& candidate : candidates) {
        if (!QFileInfo(candidate).isFile()) continue;
        path_ = QFileInfo(candidate).canonicalFilePath();
        break;
    }
    if (path_.isEmpty()) {
        ui_->TEXTguide->setMarkdown(
            QStringLiteral("# The user guide was not found\n\nIt is installed with the program as "
                           "`USER_GUIDE.md`; it was looked for in:\n\n") +
            [&candidates] {
                QString list;
                for (const QString& c : candidates) list += QStringLiteral("- `%1`\n").arg(c);
                return list;
            }());
        ui_->TEXTguideSource->setText(QStringLiteral("No guide file"));
        return;
    }
    // Loaded as the Markdown resource it is, so its pictures are found beside it.
    ui_->TEXTguide->setSource(QUrl::fromLocalFile(path_), QTextDocument::MarkdownResource);
    nameHeadings();
    fitPictures();
    // Laid out to the end now rather than bit by bit while shown, so a link of the contents
    // reaches its heading however soon it is clicked.
    ui_->TEXTguide->document()->pageCount();
    ui_->TEXTguideSource->setText(path_);
}

// Qt's Markdown reader gives headings no anchors; the guide's contents link to them by the names
// its headings have on a code host, so they get those names.
void GuideViewer::nameHeadings() {
    QTextDocument* document = ui_->TEXTguide->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() == 0 || block.text().isEmpty()) continue;
        QTextCursor cursor(block);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        QTextCharFormat anchor;
        anchor.setAnchor(true);
        anchor.setAnchorNames({headingAnchor(block.text())});
        cursor.mergeCharFormat(anchor);
    }
}

// The guide's pictures are screenshots of the whole window, wider than the guide's page: shown
// at their own size they would need the page scrolled sideways to be seen whole.
void GuideViewer::fitPictures() {
    constexpr int kPictureWidth = 760;
    QTextDocument* document = ui_->TEXTguide->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat()) continue;
            QTextImageFormat picture = fragment.charFormat().toImageFormat();
            const QImage image =
                document->resource(QTextDocument::ImageResource, QUrl(picture.name()))
                    .value<QImage>();
            if (image.isNull() || image.width() <= kPictureWidth) continue;
            picture.setWidth(kPictureWidth);
            picture.setHeight(static_cast<double>(image.height()) * kPictureWidth / image.width());
            QTextCursor cursor(document);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(picture);
        }
    }
}

void GuideViewer::findNext() {
    const QString text = ui_->STRINGguideFind->text();
    if (text.isEmpty()) return;
    if (ui_->TEXTguide->find(text)) return;
    // From the top again once the end is passed.
    ui_->TEXTguide->moveCursor(QTextCursor::Start);
    ui_->TEXTguide->find(text);
}

}  // namespace kavrel
