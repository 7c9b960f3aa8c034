#include "window/brand_area.h"

#include <QFrame>
#include <QLabel>
#include <QPixmap>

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

// The entry's sizes are points on the original's screen; taken as points on a 96-dpi screen the
// 18-point name runs into the version beside it (24 px letters in the 140 px between them), so
// they are taken in pixels, like the positions, and the texts keep their places on the band at
// any screen resolution and scaling.
void addBrandLabel(QWidget* band, const char* name, const QString& text, const BrandText& where,
                   const BrandEntry& entry, const QString& toolTip) {
    auto* label = new QLabel(band);
    label->setObjectName(QString::fromLatin1(name));
    label->move(where.left, where.top);
    QFont font = label->font();
    font.setPixelSize(where.size);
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
    for (std::size_t i = 0; i < entry.lines.size(); ++i)
        addBrandLabel(band, lineNames[i], fromView(entry.lines[i].text), entry.lines[i], entry,
                      toolTip);
    addBrandLabel(band, "TEXTproductName", QString::fromStdString(s.productName), entry.name, entry,
                  toolTip);
    addBrandLabel(band, "TEXTversion", QString::fromStdString(s.versionText), entry.version, entry,
                  toolTip);
}

}  // namespace kavrel
