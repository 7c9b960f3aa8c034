#include "window/brand_area.h"

#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <algorithm>

#include "core/state/app_state.h"

namespace kavrel {

namespace {

constexpr BrandEntry kOurBrand{
    0x0080FF,
    ":/kavrel/kavrel_logo.png",
    500,
    10,
    0x0080FF,
    0xFFFFFF,
    {{{"KAVREL-Series optical line sensors", 15, 10, 11},
      {"Set-up, teach-in and monitoring", 15, 25, 11},
      {"PC control program", 15, 40, 11}}},
    {"", 300, 33, 18},
    {"", 440, 39, 11},
};

QString fromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Room kept between two texts, or a text and the logo, that had to move apart.
constexpr int kBrandGap = 8;

QLabel* addBrandLabel(QWidget* band, const char* name, const QString& text, const BrandText& where,
                      const BrandEntry& entry, const QString& toolTip) {
    auto* label = new QLabel(band);
    label->setObjectName(QString::fromLatin1(name));
    label->move(where.left, where.top);
    QFont font = label->font();
    font.setPointSize(where.size);
    label->setFont(font);
    label->setAutoFillBackground(true);
    QPalette colours = label->palette();
    colours.setColor(QPalette::Window, QColor::fromRgb(entry.textBackground));
    colours.setColor(QPalette::WindowText, QColor::fromRgb(entry.textColour));
    label->setPalette(colours);
    label->setToolTip(toolTip);
    label->setText(text);
    label->adjustSize();
    label->show();
    return label;
}

// The entry's places were laid out for its point sizes on another screen's fonts; here the
// 18-point name runs past the version's place, and 11-point lines 15 px apart touch. Each text
// keeps its place unless the one before it reaches into it: then it moves just past that text,
// to the right along the band or down for the brand lines, and the logo moves past the version.
// The band grows to hold the lowest text.
void keepApart(QFrame* band, const std::array<QLabel*, 3>& lines, QLabel* name, QLabel* version,
               QLabel* logo) {
    int linesRight = 0;
    for (std::size_t i = 1; i < lines.size(); ++i)
        lines[i]->move(lines[i]->x(),
                       std::max(lines[i]->y(), lines[i - 1]->geometry().bottom() + 1));
    for (const QLabel* line : lines) linesRight = std::max(linesRight, line->geometry().right());
    name->move(std::max(name->x(), linesRight + kBrandGap), name->y());
    version->move(std::max(version->x(), name->geometry().right() + kBrandGap), version->y());
    int bottom = 0;
    if (!logo->pixmap().isNull()) {
        logo->move(std::max(logo->x(), version->geometry().right() + kBrandGap), logo->y());
        bottom = logo->geometry().bottom();
    }
    for (const QLabel* label : {lines[0], lines[1], lines[2], name, version})
        bottom = std::max(bottom, label->geometry().bottom());
    if (bottom + 2 > band->minimumHeight()) band->setFixedHeight(bottom + 2);
}

}  // namespace

const BrandEntry& ourBrand() {
    return kOurBrand;
}

void ShowBrand(QFrame* band, QLabel* logo, const AppState& state, const BrandEntry& entry) {
    QPalette colours = band->palette();
    colours.setColor(QPalette::Window, QColor::fromRgb(entry.bandColour));
    band->setPalette(colours);

    logo->move(entry.logoLeft, entry.logoTop);
    const QPixmap picture(fromView(entry.logoFile));
    if (!picture.isNull()) {
        logo->setPixmap(picture);
        logo->resize(picture.deviceIndependentSize().toSize());
    }

    const AppState& s = state;
    const QString toolTip = QString::fromStdString(s.buildText);
    const char* lineNames[] = {"TEXTbrandLine1", "TEXTbrandLine2", "TEXTbrandLine3"};
    std::array<QLabel*, 3> lines{};
    for (std::size_t i = 0; i < entry.lines.size(); ++i)
        lines[i] = addBrandLabel(band, lineNames[i], fromView(entry.lines[i].text), entry.lines[i],
                                 entry, toolTip);
    QLabel* name = addBrandLabel(band, "TEXTproductName", QString::fromStdString(s.productName),
                                 entry.name, entry, toolTip);
    QLabel* version = addBrandLabel(band, "TEXTversion", QString::fromStdString(s.versionText),
                                    entry.version, entry, toolTip);
    keepApart(band, lines, name, version, logo);
}

}  // namespace kavrel
