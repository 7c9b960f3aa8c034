/*
 * Carries parameter values between the state's records and the window's controls, with PanelValues
 * as the form in between. Showing a set normalises its record, writes the values to the controls
 * and fills the teach table; collecting runs the other way and goes into the record already there.
 * The control specs drive both directions: the name finds the widget and the kind decides which
 * class it is cast to. buildControls has to run first, because it sets the ranges and creates the
 * table items that the other methods use without a null check.
 */
#include "config/parameter_panel.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>
#include <cmath>

#include "config/mode_texts.h"
#include "config/row_colour.h"
#include "config/units.h"
#include "main/main_window.h"
#include "platform/control_values.h"

namespace kavrel {

namespace {

constexpr int kTeachColumns = 10;
constexpr const char* kColumnTitles[kTeachColumns] = {"FREQ", "AMPL", "AREA",  "VLEN", "DMMV",
                                                      "EXPT", "TOL",  "E-TOL", "GRP",  ""};

// Columns 6 and 8 show hundredths of a millisecond as milliseconds with two decimals.
bool isDecimalColumn(int column) {
    // The index counts from zero, so 5 is EXPT and 7 is E-TOL.
    return column == 5 || column == 7;
}

// Returns a reference into the caller's vector, so collectPanel can assign through it. The order
// of the words must match kColumnTitles. Only columns 0 to 8 have a word; the legend column 9 must
// not be passed, as it would read past the array.
std::uint16_t& teachWord(TeachVector& vector, int column) {
    std::uint16_t* words[] = {
        &vector.frequency, &vector.amplitude,    &vector.areaRatio, &vector.vlen,
        &vector.dmmv,      &vector.exposureTime, &vector.tolerance, &vector.exposureTolerance,
        &vector.group};
    return *words[column];
}

// Takes the vector by value because teachWord needs one it could modify.
QString cellText(TeachVector vector, int column) {
    const std::uint16_t word = teachWord(vector, column);
    if (isDecimalColumn(column))
        return QString::number(units::teachExposureMsFromField(word), 'f', 2);
    return QString::number(word);
}

// Rounds instead of truncating, since a division of decimals can land just below a whole number:
// 28.999999 has to become step 29, not 28.
int sliderSteps(double value, double step) {
    return static_cast<int>(std::lround(value / step));
}

// Passes the length along because a string_view need not end in a null character.
QString fromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// Only a reference is kept, so the window must outlive the panel.
ParameterPanel::ParameterPanel(MainWindow& window) : window_(window) {}

// Searches all descendants of the window by object name and yields null if none matches. The
// callers cast the result without checking, so each spec's name and kind must agree with a widget
// of the window.
QWidget* ParameterPanel::control(PanelControl id) const {
    return window_.findChild<QWidget*>(fromView(controlSpec(id).name));
}

void ParameterPanel::buildControls() {
    const PanelValues start = panelValuesFromSet(window_.state().currentParams());
    for (const ControlSpec& spec : panelControls()) {
        QWidget* w = control(spec.id);
        // For DROPpowerMode this is the one place in the panel's code that fills the list, since
        // writeControls leaves its entries alone.
        if (spec.kind == ControlKind::Ring) {
            std::vector<RingChoice> choices;
            const auto shown = static_cast<std::uint16_t>(panelValue(start, spec.id));
            for (const RingEntry& e : ringEntries(spec, shown))
                choices.emplace_back(e.label, e.value);
            fillRing(static_cast<QComboBox*>(w), choices);
        } else if (spec.kind == ControlKind::Numeric) {
            auto* numeric = static_cast<QSpinBox*>(w);
            numeric->setRange(static_cast<int>(spec.minimum), static_cast<int>(spec.maximum));
        } else if (spec.kind == ControlKind::Slider) {
            auto* slider = static_cast<QAbstractSlider*>(w);
            // A Qt slider holds whole numbers only, so its range is given in steps: 0 to 10 with a
            // step of 0.01 would become 0 to 1000.
            slider->setRange(sliderSteps(spec.minimum, spec.step),
                             sliderSteps(spec.maximum, spec.step));
        }
    }
    const double exposureStep = controlSpec(PanelControl::SLIDEexposureTime).step;
    // The label is the context object, so Qt drops the connection when the label is destroyed. The
    // slider reports steps, which are multiplied back: position 25 with a step of 0.01 would read
    // 0.250.
    QObject::connect(
        window_.pa2.SLIDEexposureTime, &QAbstractSlider::valueChanged,
        window_.pa2.TEXTexposureValue, [this, exposureStep](int steps) {
            window_.pa2.TEXTexposureValue->setText(QString::number(steps * exposureStep, 'f', 3));
        });
    QObject::connect(
        window_.pa2.SLIDEPower, &QAbstractSlider::valueChanged, window_.pa2.TEXTpowerValue,
        [this](int power) { window_.pa2.TEXTpowerValue->setText(QString::number(power)); });
    QTableWidget* table = window_.teach.TABLEteach;
    // A slightly smaller font lets all 21 rows show at the window's default size.
    QFont tableFont = table->font();
    tableFont.setPointSizeF(tableFont.pointSizeF() * 0.9);
    table->setFont(tableFont);
    window_.teach.TABLEcorrelation->setFont(tableFont);
    for (int c = 0; c < kTeachColumns; ++c)
        table->setHorizontalHeaderItem(c,
                                       new QTableWidgetItem(QString::fromLatin1(kColumnTitles[c])));
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    const int rowHeight = QFontMetrics(tableFont).height() + 2;
    // The minimum is set along with the default, as the style's own minimum could keep the rows
    // taller than the smaller font needs.
    table->verticalHeader()->setMinimumSectionSize(rowHeight);
    table->verticalHeader()->setDefaultSectionSize(rowHeight);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    for (int r = 0; r < kTeachRows; ++r) {
        for (int c = 0; c < kTeachColumns; ++c) {
            // Each cell needs an item, because QTableWidget returns null for a cell without one
            // and collectPanel and showTeachRow use the items unchecked. The table takes
            // ownership.
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table->setItem(r, c, item);
        }
        // The last column holds no value, only the row's colour. With just the enabled flag it can
        // be neither edited nor selected. rowColour is given numbers from 1, so row 0 asks for
        // colour 1.
        QTableWidgetItem* legend = table->item(r, kTeachColumns - 1);
        legend->setFlags(Qt::ItemIsEnabled);
        legend->setBackground(QColor::fromRgb(rowColour(r + 1)));
    }
    QTableWidget* correlation = window_.teach.TABLEcorrelation;
    correlation->horizontalHeader()->setVisible(false);
    correlation->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    correlation->verticalHeader()->setMinimumSectionSize(rowHeight);
    correlation->verticalHeader()->setDefaultSectionSize(rowHeight);
    for (int r = 0; r < correlation->rowCount(); ++r) {
        auto* item = new QTableWidgetItem(QStringLiteral("0"));
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        correlation->setItem(r, 0, item);
    }
    // Comes after the ranges are set, because Qt limits a spin box or slider to its range: with a
    // spin box's default maximum of 99, a value of 500 would be shown as 99.
    writeControls(start);
    const TeachTable& teachTable = window_.state().currentTeachTable();
    for (int r = 0; r < kTeachRows; ++r)
        showTeachRow(r, teachTable.rows[static_cast<std::size_t>(r)]);
}

// The counterpart of writeControls: each control's state becomes a double in the spec's units,
// whatever its kind. Disabled controls are read as well.
PanelValues ParameterPanel::readControls() const {
    PanelValues values;
    for (const ControlSpec& spec : panelControls()) {
        QWidget* w = control(spec.id);
        double screen = 0.0;
        switch (spec.kind) {
            case ControlKind::Ring:
                screen = ringValue(static_cast<QComboBox*>(w));
                break;
            case ControlKind::Numeric:
                screen = static_cast<QSpinBox*>(w)->value();
                break;
            case ControlKind::Slider:
                // Undoes sliderSteps. The result is a multiple of the step, so a value that lay
                // between two steps comes back rounded.
                screen = static_cast<QAbstractSlider*>(w)->value() * spec.step;
                break;
            case ControlKind::Toggle:
                screen = static_cast<QAbstractButton*>(w)->isChecked() ? 1 : 0;
                break;
        }
        setPanelValue(values, spec.id, screen);
    }
    return values;
}

void ParameterPanel::writeControls(const PanelValues& values) {
    for (const ControlSpec& spec : panelControls()) {
        QWidget* w = control(spec.id);
        const double screen = panelValue(values, spec.id);
        switch (spec.kind) {
            case ControlKind::Ring: {
                auto* ring = static_cast<QComboBox*>(w);
                // Ring values are 16-bit words, while PanelValues hands each value out as a
                // double.
                const auto shown = static_cast<std::uint16_t>(screen);
                // The power-mode list belongs to the sensor variant; the others to the panel.
                if (spec.id != PanelControl::DROPpowerMode) {
                    // The entries are built from the shown value as well as the spec, so the list
                    // is filled anew on each write.
                    std::vector<RingChoice> choices;
                    for (const RingEntry& e : ringEntries(spec, shown))
                        choices.emplace_back(e.label, e.value);
                    fillRing(ring, choices);
                }
                // Selected after the filling, since the entry to select must already be in the
                // list.
                setRingValue(ring, shown);
                break;
            }
            case ControlKind::Numeric:
                setNumber(static_cast<QSpinBox*>(w), static_cast<int>(screen));
                break;
            case ControlKind::Slider:
                setSliderValue(static_cast<QAbstractSlider*>(w), sliderSteps(screen, spec.step));
                break;
            case ControlKind::Toggle:
                setChecked(static_cast<QAbstractButton*>(w), screen != 0.0);
                break;
        }
    }
    // Set directly because valueChanged is emitted only when the position changes; a slider
    // already at the right step would leave an old text. It also shows the exposure itself, not
    // its value rounded to a slider step.
    window_.pa2.TEXTexposureValue->setText(QString::number(values.exposureMs, 'f', 3));
    window_.pa2.TEXTpowerValue->setText(QString::number(values.power));
}

// Mode 2 disables the exposure slider and mode 1 the power slider; hardware type 1 disables power
// in every mode. A disabled slider keeps its position.
void ParameterPanel::showSliderDimming(std::uint16_t exposureMode) {
    window_.pa2.SLIDEexposureTime->setEnabled(exposureMode != 2);
    window_.pa2.SLIDEPower->setEnabled(exposureMode != 1 && window_.state().hardwareType != 1);
}

// Several labels may share one object name, so each lookup updates all matches, and finding none
// is harmless.
void ParameterPanel::showModeTexts(const ParameterSet& set, int setIndex) {
    for (QLabel* l : window_.findChildren<QLabel*>(QStringLiteral("TEXTevalMode")))
        l->setText(fromView(evalModeText(set.evalMode)));
    for (QLabel* l : window_.findChildren<QLabel*>(QStringLiteral("TEXTgroup")))
        l->setText(fromView(groupText(set.structureGroup)));
    for (QLabel* l : window_.findChildren<QLabel*>(QStringLiteral("TEXTresolution")))
        l->setText(fromView(resolutionText(set.videoMode)));
    for (QLabel* l : window_.findChildren<QLabel*>(QStringLiteral("TEXTcalcMode")))
        l->setText(fromView(calcModeText(set.calcMode)));
    for (QLabel* l : window_.findChildren<QLabel*>(QStringLiteral("TEXTsetName")))
        l->setText(fromView(setNameText(setIndex)));
    window_.ui.TEXTsetLabel->setText(fromView(setNameText(setIndex)));
    window_.pa1.STRINGsections->setText(fromView(sectionsText(set.maxMinWindow)));
}

void ParameterPanel::showParameterSet(int set) {
    ParameterSet& params = window_.state().config.paramSet(set);
    // Has to precede the writing, so that the controls, the row limit and the dimming all work
    // from the normalised values.
    normaliseParameterSet(params);
    writeControls(panelValuesFromSet(params));
    // Rows count from zero: a maxVectorNo of 21 allows rows up to 20, the last row of the table.
    window_.teach.NUMrow->setMaximum(params.maxVectorNo - 1);
    showSliderDimming(params.exposureMode);
    const TeachTable& table = window_.state().config.teachTable(set);
    for (int r = 0; r < kTeachRows; ++r) showTeachRow(r, table.rows[static_cast<std::size_t>(r)]);
    window_.ui.BINSWpset->setEnabled(params.extTriggerMode == 3);
    showModeTexts(params, set);
}

void ParameterPanel::collectPanel(int set) {
    ParameterSet& params = window_.state().config.paramSet(set);
    // Updates the record in place from the controls; the table cells follow one by one.
    collectPanelValues(readControls(), params);
    TeachTable& table = window_.state().config.teachTable(set);
    const QTableWidget* cells = window_.teach.TABLEteach;
    for (int r = 0; r < kTeachRows; ++r) {
        TeachVector& vector = table.rows[static_cast<std::size_t>(r)];
        // Stops before the legend column, which has no word in the vector.
        for (int c = 0; c < kTeachColumns - 1; ++c) {
            const QString text = cells->item(r, c)->text().trimmed();
            bool ok = false;
            if (isDecimalColumn(c)) {
                const double ms = text.toDouble(&ok);
                if (ok) teachWord(vector, c) = units::teachExposureFieldFromMs(ms);
            } else {
                // Parsed as 64 bits, so a number too large for the field still counts as a number
                // and is then brought to 16 bits.
                const long long word = text.toLongLong(&ok);
                if (ok) teachWord(vector, c) = units::low16(word);
            }
        }
    }
}

// Needs the items made by buildControls. The blocker stops the table from emitting its change
// signals, so that values written here are not taken for edits by the user; the view still
// repaints, because the model is a separate object.
void ParameterPanel::showTeachRow(int row, const TeachVector& vector) {
    QTableWidget* table = window_.teach.TABLEteach;
    const QSignalBlocker blocker(table);
    for (int c = 0; c < kTeachColumns - 1; ++c) table->item(row, c)->setText(cellText(vector, c));
}

}  // namespace kavrel
