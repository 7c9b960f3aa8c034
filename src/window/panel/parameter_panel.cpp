/*
 * Carries parameter values between the set records and the widgets of the parameter pages.
 * showParameterSet turns a record into a view and writes it to the controls; collectPanel reads
 * the controls back through values(). In between, bound events arrive at onEvent, which hands them
 * to the CC_ methods: these ask a rule function for an outcome and then show it. buildControls has
 * to come before the first showParameterSet, since it sets the ranges and the power-mode list that
 * writeControls relies on. Sliders hold whole steps, while PanelValues holds screen units.
 */
#include "window/panel/parameter_panel.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <algorithm>
#include <cmath>
#include <string>

#include "core/config/mode_texts.h"
#include "core/config/panel_help_texts.h"
#include "core/config/units.h"
#include "core/config/unsent_edits.h"
#include "core/state/app_state.h"
#include "ui_page_pa1.h"
#include "ui_page_pa2.h"
#include "window/help_placement.h"
#include "window/panel/exposure_value.h"
#include "window/panel/mode_layout_view.h"
#include "window/panel/teach_table_editor.h"
#include "window/status_line.h"
#include "window/widgets/control_values.h"
#include "window/widgets/dialogs.h"

namespace kavrel {

namespace {

// The help popup sits below the control's top and just right of TABmain.
constexpr int kHelpBelowTop = 25;
constexpr int kHelpRightOfTabs = 5;

int sliderSteps(double value, double step) {
    return static_cast<int>(std::lround(value / step));
}

// The size is passed along because a string_view need not end in a null character.
QString fromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::vector<RingChoice> ringChoices(const ControlSpec& spec, std::uint16_t shown) {
    std::vector<RingChoice> choices;
    for (const RingEntry& e : ringEntries(spec, shown)) choices.emplace_back(e.label, e.value);
    return choices;
}

// The variant's power modes, with a stored mode the variant does not list as an item of its own
// (as ringEntries does for the panel's rings), so the next Send writes back what was shown.
std::vector<RingChoice> powerModeChoices(std::vector<RingChoice> modes, std::uint16_t shown) {
    const bool listed = std::any_of(modes.begin(), modes.end(), [shown](const RingChoice& mode) {
        return mode.second == shown;
    });
    // `modes` is a copy, so the extra item stays out of powerModes_. With modes 0, 1 and 2, a
    // stored 5 appends an item labelled "5", while a stored 1 leaves the list as it is.
    if (!listed) modes.emplace_back(std::to_string(shown), shown);
    return modes;
}

}  // namespace

// Members are built in the order of their declaration, so marks_ receives *this before controls_
// exists: its constructor may keep the reference but must not call control() or values(). Both
// pages must already be set up, as their widgets are read here and controls_ searches for them by
// name under `root`.
ParameterPanel::ParameterPanel(QWidget& root, const ParameterPanelFrame& frame,
                               const Ui::PagePa1* pa1, const Ui::PagePa2* pa2, AppState& state,
                               Dialogs& dialogs, StatusLine& status, HelpPlacement& help,
                               TeachTableEditor& teachTable, ModeLayoutView& modeLayout)
    : frame_(frame),
      pa1_(pa1),
      pa2_(pa2),
      exposure_{pa2->TEXTexposureValue, pa2->NUMexposureTime},
      state_(state),
      dialogs_(dialogs),
      status_(status),
      help_(help),
      teachTable_(teachTable),
      modeLayout_(modeLayout),
      marks_(*this, pa2->NUMexposureTime, teachTable, state, status),
      controls_(root) {}

QWidget* ParameterPanel::control(PanelControl id) const {
    return controls_[id];
}

// The cast rests on the kind check in PanelControlTable, so it holds as long as the control table
// lists NUMmaxvec as Numeric.
QSpinBox* ParameterPanel::maxVecControl() const {
    return static_cast<QSpinBox*>(control(PanelControl::NUMmaxvec));
}

void ParameterPanel::buildControls() {
    const PanelValues start = panelValuesFromSet(state_.currentParams());
    const ControlSpec& powerModes = controlSpec(PanelControl::DROPpowerMode);
    // The list from the control table serves until setPowerModes replaces it. Passing the first
    // item's own value as the shown one means that no item for an unlisted value is needed; the
    // item list must not be empty.
    powerModes_ = ringChoices(powerModes, powerModes.items.front().value);
    for (const ControlSpec& spec : panelControls()) {
        QWidget* w = control(spec.id);
        if (spec.kind == ControlKind::Ring) {
            const auto shown = static_cast<std::uint16_t>(panelValue(start, spec.id));
            fillRing(static_cast<QComboBox*>(w), ringChoices(spec, shown));
        } else if (spec.kind == ControlKind::Numeric) {
            auto* numeric = static_cast<QSpinBox*>(w);
            // The range has to be in place before writeControls below, because Qt clamps a value
            // to the range of its control: in a spin box still at the default 0 to 99, a stored
            // 500 would become 99.
            numeric->setRange(static_cast<int>(spec.minimum), static_cast<int>(spec.maximum));
        } else if (spec.kind == ControlKind::Slider) {
            auto* slider = static_cast<QAbstractSlider*>(w);
            // A Qt slider holds integers, so its range is counted in steps: a minimum of 1, a
            // maximum of 10 and a step of 0.5 make it run from 2 to 20.
            slider->setRange(sliderSteps(spec.minimum, spec.step),
                             sliderSteps(spec.maximum, spec.step));
        }
    }
    bindExposureEntry();
    QObject::connect(pa2_->SLIDEPower, &QAbstractSlider::valueChanged, pa2_->TEXTpowerValue,
                     [this](int power) { pa2_->TEXTpowerValue->setText(QString::number(power)); });
    TeachTableEditor& table = teachTable_;
    table.build();
    writeControls(start);
    table.showCells(cellsFromTable(state_.currentTeachTable()));
}

// The slider moves about a quarter millisecond per pixel; the entry takes an exact time. Both
// edit the same field: a typed time moves the slider, whose own change then counts and marks the
// edit as any slider move does, and a slider move shows in the entry.
void ParameterPanel::bindExposureEntry() {
    const ControlSpec& spec = controlSpec(PanelControl::SLIDEexposureTime);
    QDoubleSpinBox* entry = pa2_->NUMexposureTime;
    entry->setDecimals(spec.decimals);
    entry->setRange(spec.minimum, spec.maximum);
    entry->setSingleStep(spec.step);
    // Without keyboard tracking, valueChanged waits until the typing is finished with Enter or by
    // leaving the entry. Otherwise typing 125 would move the slider to 1 and 12 on the way.
    entry->setKeyboardTracking(false);
    QAbstractSlider* slider = pa2_->SLIDEexposureTime;
    QObject::connect(
        slider, &QAbstractSlider::valueChanged, entry,
        [this, step = spec.step](int steps) { showExposureMs(exposure_, steps * step); });
    QObject::connect(entry, &QDoubleSpinBox::valueChanged, slider,
                     [this, slider, step = spec.step](double typedMs) {
                         // The typed time goes to the record's field and back, so the entry ends
                         // up showing a time that the field can hold.
                         const double ms =
                             units::exposureMsFromField(units::exposureFieldNearestMs(typedMs));
                         // The order matters: setValue fires the slider's connection above, which
                         // shows the time rounded to a slider step, and the call after it puts the
                         // field's time back. When the slider already stands at that step,
                         // setValue emits nothing, and the second call alone replaces the typed
                         // text.
                         slider->setValue(sliderSteps(ms, step));
                         showExposureMs(exposure_, ms);
                     });
}

void ParameterPanel::bind() {
    for (const ControlSpec& spec : panelControls()) {
        // NUMmaxvec belongs to the teach table page, the baud-rate ring to the connection page;
        // the N-point and serial-mode rings have nothing to do.
        if (spec.id == PanelControl::NUMmaxvec || spec.id == PanelControl::DROPBaudRate ||
            spec.id == PanelControl::DROPnumPoints || spec.id == PanelControl::DROPrs232mode)
            continue;
        QWidget* w = control(spec.id);
        const PanelControl id = spec.id;
        // The id is captured by value because the loop variables are gone by the time an event
        // arrives. The panel itself must outlive the bindings, as `this` is captured too.
        const Callback callback = [this, id](Event e) { onEvent(id, e); };
        switch (spec.kind) {
            case ControlKind::Ring:
                bindRing(static_cast<QComboBox*>(w), callback);
                break;
            case ControlKind::Numeric:
                bindNumeric(static_cast<QSpinBox*>(w), callback);
                break;
            case ControlKind::Slider:
                bindSlider(static_cast<QAbstractSlider*>(w), callback);
                break;
            case ControlKind::Toggle:
                bindToggle(static_cast<QAbstractButton*>(w), callback);
                break;
        }
    }
    marks_.bind();
}

void ParameterPanel::onEvent(PanelControl id, Event event) {
    // Help leaves before the switch, so a right click neither runs a CC_ method nor refreshes the
    // marks.
    if (event == Event::RightClick) {
        showHelp(id);
        return;
    }
    switch (id) {
        case PanelControl::DROPoutmode:
            CC_DROPoutmode(event);
            break;
        case PanelControl::DROPstructgroup:
            CC_DROPstructgroup(event);
            break;
        case PanelControl::DROP_TrigMode:
            CC_DROP_TrigMode(event);
            break;
        case PanelControl::DROPcalcmode:
            CC_DROPcalcmode(event);
            break;
        case PanelControl::DROPpowerMode:
            CC_DROPpowerMode(event);
            break;
        case PanelControl::DROPmaxminwindow:
            CC_DROPmaxminwindow(event);
            break;
        case PanelControl::NUMfreqbeg:
        case PanelControl::NUMsplitfreq:
        case PanelControl::NUMfreqend:
            CC_NUMspectrumWindow(event);
            break;
        case PanelControl::PICBTNfir1:
        case PanelControl::PICBTNfir2:
        case PanelControl::PICBTNfir3:
            CC_PICBTNfir(id, event);
            break;
        default:
            // The other controls are only collected with the panel.
            break;
    }
    // Comes after the CC_ method, since that may change further controls, as CC_DROPoutmode does
    // with NUMmaxvec. Controls without a method of their own also get here through the default
    // branch, so their edits are marked as well.
    marks_.refreshControls();
}

void ParameterPanel::showHelp(PanelControl id) {
    const std::string_view text = panelHelpText(id);
    if (text.empty()) return;
    const QWidget* w = control(id);
    // The page number in the control table is used as the tab index, so the tabs of TABmain must
    // keep the order of those numbers. mapTo below also needs this page to be an ancestor of the
    // control.
    const QWidget* page = frame_.mainTabs->widget(static_cast<int>(controlSpec(id).page));
    const QRect tabs = help_.boundsInPanel(frame_.mainTabs);
    // The height is measured within the page and then added to the top of TABmain. With the tabs
    // at top 40, left 10 and width 600, a control 100 down its page gets its help at top 40 + 100
    // + 25 = 165 and left 10 + 600 + 5 = 615.
    const int topInPage = w->mapTo(page, QPoint(0, 0)).y();
    help_.ShowHelp(tabs.top() + topInPage + kHelpBelowTop,
                   tabs.left() + tabs.width() + kHelpRightOfTabs, std::string(text));
}

// Reads the widgets and not the records, so edits that are not yet collected count in the rules
// that take these values.
PanelValues ParameterPanel::values() const {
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
                // This reverses sliderSteps: position 40 with a step of 0.25 reads as 10.0. The
                // exposure time is taken from its slider here; NUMexposureTime is a
                // QDoubleSpinBox, which fits none of the kinds, so it counts only through the
                // slider position it sets.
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
                // The list is refilled on each write, because an item added for an unlisted value
                // belongs to the record being shown and must not stay for the next one. Filling
                // comes before setRingValue, so that the value has an item to select.
                const auto shown = static_cast<std::uint16_t>(screen);
                // The power-mode list belongs to the sensor variant; the others to the panel.
                fillRing(ring, spec.id == PanelControl::DROPpowerMode
                                   ? powerModeChoices(powerModes_, shown)
                                   : ringChoices(spec, shown));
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
    // Both texts are written directly because a slider that already stands at its new position
    // emits no valueChanged, and its connection would then leave the old text. The exposure also
    // comes from the record's value here, free of the slider's rounding.
    showExposureMs(exposure_, values.exposureMs);
    pa2_->TEXTpowerValue->setText(QString::number(values.power));
}

// Keeps the list for writeControls, which fills the ring from it again for each record. No mode is
// selected here; the next writeControls does that.
void ParameterPanel::setPowerModes(const std::vector<RingChoice>& modes) {
    powerModes_ = modes;
    fillRing(pa2_->DROPpowerMode, modes);
}

VectorLimits ParameterPanel::limits() const {
    const AppState& s = state_;
    return {s.maxVecDirect, s.maxVecBinary, s.maxVecGroup, s.hardwareType};
}

// The exposure slider and its entry share one flag because they edit the same field: an entry left
// enabled would still move the dimmed slider through its connection.
void ParameterPanel::showSliders(SliderDimming dimming) {
    pa2_->SLIDEexposureTime->setEnabled(!dimming.exposureSliderDimmed);
    pa2_->NUMexposureTime->setEnabled(!dimming.exposureSliderDimmed);
    pa2_->SLIDEPower->setEnabled(!dimming.powerSliderDimmed);
}

void ParameterPanel::showResultLabels(const ResultLabels& labels) {
    frame_.resultFreqLabel->setText(fromView(labels.freq));
    frame_.resultAmpLabel->setText(fromView(labels.amp));
}

void ParameterPanel::showModeSummary(const ModeSummary& summary) {
    const std::pair<const char*, std::string_view> texts[] = {
        {"TEXTevalMode", summary.eval},
        {"TEXTgroup", summary.group},
        {"TEXTresolution", summary.resolution},
        {"TEXTcalcMode", summary.calc}};
    // Several display pages may carry a label of the same name, so every match is written. A name
    // that no page uses is passed over without an error.
    for (const auto& [name, text] : texts)
        for (QLabel* l : frame_.displayTabs->findChildren<QLabel*>(QLatin1String(name)))
            l->setText(fromView(text));
}

void ParameterPanel::showSetName(std::string_view name) {
    for (QLabel* l : frame_.mainTabs->findChildren<QLabel*>(QStringLiteral("TEXTsetName")))
        l->setText(fromView(name));
    frame_.setLabel->setText(fromView(name));
}

void ParameterPanel::moveSplitFrequency(int frequency) {
    setNumber(pa2_->NUMsplitfreq, frequency);
    marks_.refreshControls();
}

void ParameterPanel::showSections(std::uint16_t pixels) {
    pa1_->STRINGsections->setText(fromView(sectionsText(pixels)));
}

void ParameterPanel::showParameterSet(int set) {
    AppState& s = state_;
    const TeachTable& teachTable = s.config.teachTable(set);
    // The view is worked out in full before the first control changes, and the steps below just
    // show it. Edits still in the controls are overwritten, so a caller that wants to report them
    // has to count them beforehand, as CC_DROP_TrigMode does.
    const ParameterSetView view = parameterSetView(s.config.paramSet(set), teachTable,
                                                   s.hardwareType, static_cast<std::uint16_t>(set));
    TeachTableEditor& table = teachTable_;
    writeControls(view.values);
    table.whitenCells();
    table.showLegendColumn(view.legend);
    table.setRowMaximum(view.rowMaximum);
    showResultLabels(view.spectrumFunctions.labels);
    pa2_->DROPnumPoints->setEnabled(!view.spectrumFunctions.numPointsDimmed);
    emit splitFrequencyShown(view.values.spectraAreaSplit);
    showSliders(view.sliders);
    modeLayout_.showColumnLayout(view.layout);
    table.showCells(view.cells);
    frame_.setSwitch->setEnabled(view.setSwitchEnabled);
    emit teachVectorsToDraw(view.drawing, view.values.calcMode, teachTable);
    frame_.resultGroup->setEnabled(view.resultGroupEnabled);
    showModeSummary(view.summary);
    showSetName(view.setName);
    modeLayout_.showModePages(view.pages);
    pa1_->STRINGsections->setText(fromView(view.sections));
    // The marks come after both the controls and the cells have been written; refreshed earlier,
    // they would be worked out from what the previous set left on screen. setShown follows last,
    // so its receivers find a finished panel.
    marks_.refresh();
    emit setShown(set);
}

void ParameterPanel::collectPanel(int set) {
    AppState& s = state_;
    TeachTable& teachTable = s.config.teachTable(set);
    // Both records are passed by reference and filled from the controls and the cells; the outcome
    // holds only what the screen has to show afterwards.
    const CollectOutcome out =
        collectPanelIntoRecords(values(), teachTable_.cells(), s.config.paramSet(set), teachTable);
    modeLayout_.showColumnLayout(out.layout);
    // The calculation mode is read from the record after collecting, so the drawing follows the
    // mode just taken from the panel and not the one stored before.
    emit teachVectorsToDraw(out.drawing, s.config.paramSet(set).calcMode, teachTable);
    showModeSummary(out.summary);
    showResultLabels(out.labels);
    // An empty value means the collected settings do not decide about this ring, which then keeps
    // its present state.
    if (out.numPointsDimmed) pa2_->DROPnumPoints->setEnabled(!*out.numPointsDimmed);
    marks_.refresh();
}

void ParameterPanel::showTeachRow(int row, const TeachVector& vector) {
    teachTable_.showTeachRow(row, vector);
    // The record's row changed too: a cell that already held the taught value is no edit now.
    marks_.refreshCells();
}

void ParameterPanel::showVectorLimits(const VectorLimitOutcome& outcome) {
    if (!outcome.message.empty())
        dialogs_.message(std::string(kInfoTitle), std::string(outcome.message));
    TeachTableEditor& table = teachTable_;
    setNumber(maxVecControl(), outcome.maxVec);
    table.showLegendColumn(outcome.legend);
    modeLayout_.showColumnLayout(outcome.layout);
    table.setRowMaximum(outcome.rowMaximum);
    // A row is given only when the selection has to move. The selector takes it as it is and
    // markRow takes one more: row 4 becomes moveRowSelector(4) and markRow(5).
    if (outcome.row) {
        table.moveRowSelector(*outcome.row);
        table.markRow(*outcome.row + 1);
    }
    // applyVectorLimits can be called without an event, and then onEvent does not refresh the
    // marks after NUMmaxvec has changed.
    marks_.refreshControls();
}

void ParameterPanel::applyVectorLimits(VectorLimitCaller caller) {
    // The kavrel:: prefix selects the free rule function. Without it the name would find this
    // method, whose single parameter does not fit the call.
    showVectorLimits(
        kavrel::applyVectorLimits(values(), teachTable_.selectedRow(), limits(), caller));
}

void ParameterPanel::CC_DROPoutmode(Event event) {
    if (event != Event::ValChanged) return;
    // The rule gets the vector number stored in the record beside the values on screen. Its
    // outcome is shown here and not through showVectorLimits, so the selected row stays where it
    // is.
    const OutModeOutcome out =
        outModeChange(values(), state_.currentParams().maxVectorNo, limits());
    if (!out.message.empty()) dialogs_.message(std::string(kInfoTitle), std::string(out.message));
    setNumber(maxVecControl(), out.maxVec);
    teachTable_.showLegendColumn(out.legend);
    modeLayout_.showColumnLayout(out.layout);
    teachTable_.setRowMaximum(out.rowMaximum);
}

void ParameterPanel::CC_DROPstructgroup(Event event) {
    if (event != Event::Commit) return;
    const StructureGroupOutcome out =
        structureGroupChange(values(), teachTable_.selectedRow(), limits());
    // The result group follows the structure group itself, while the vector number, layout and row
    // go through the same path as applyVectorLimits.
    frame_.resultGroup->setEnabled(out.resultGroupEnabled);
    showVectorLimits(out.limits);
}

void ParameterPanel::CC_DROP_TrigMode(Event event) {
    if (event != Event::ValChanged) return;
    AppState& s = state_;
    // The new mode is not lost with SET1's edits: SET0 takes it.
    UnsentEdits edits = marks_.uncollected();
    // `edits` is a copy taken before showParameterSet overwrites the controls, so clearing this
    // flag leaves the marks alone. With the trigger mode and two other controls edited, the report
    // below counts 2.
    edits.controls.at(static_cast<std::size_t>(PanelControl::DROP_TrigMode)) = false;
    const auto mode = static_cast<std::uint16_t>(ringValue(pa1_->DROP_TrigMode));
    const TriggerModeOutcome out = triggerModeChange(mode, s.currentSet, s.config);
    frame_.setSwitch->setEnabled(out.setSwitchEnabled);
    if (out.setSwitchValue) setSliderValue(frame_.setSwitch, *out.setSwitchValue);
    // The current set changes before the panel is refilled, so code that asks for the current
    // record during showParameterSet or from its signals gets the new one.
    s.currentSet = out.currentSet;
    if (out.showSet0) {
        // Works on the configuration, so it has to precede showParameterSet, which reads the
        // record of SET0 from there. When SET0 is not to be shown, the controls keep their edits
        // and nothing is reported as dropped.
        prepareSetSwitch(s.config, 0);
        showParameterSet(0);
        marks_.reportDropped(edits.count());
    }
}

void ParameterPanel::CC_DROPcalcmode(Event event) {
    if (event != Event::ValChanged) return;
    const CalcModeOutcome out = calcModeChange(values(), state_.currentTeachTable());
    // Counted before showCells replaces the cells with ones worked out from the stored teach
    // table; afterwards the edits could no longer be found. Only cells are counted, since the
    // other controls keep their edits through a mode change.
    const int droppedCells = marks_.uncollected().cellCount();
    modeLayout_.showModePages(out.pages);
    modeLayout_.showColumnLayout(out.layout);
    teachTable_.showCells(out.cells);
    marks_.reportDropped(droppedCells);
    emit calcModeChosen(static_cast<std::uint16_t>(ringValue(pa1_->DROPcalcmode)));
}

void ParameterPanel::CC_DROPpowerMode(Event event) {
    if (event != Event::Commit) return;
    // The mode comes from the ring because the record still holds the old one until the panel is
    // collected.
    const auto mode = static_cast<std::uint16_t>(ringValue(pa2_->DROPpowerMode));
    showSliders(sliderDimming(mode, state_.hardwareType));
}

void ParameterPanel::CC_DROPmaxminwindow(Event event) {
    if (event == Event::ValChanged)
        showSections(static_cast<std::uint16_t>(ringValue(pa1_->DROPmaxminwindow)));
}

void ParameterPanel::CC_NUMspectrumWindow(Event event) {
    if (event != Event::Commit) return;
    // All three window numbers lead here, so committing NUMfreqbeg or NUMfreqend sends the split
    // frequency again with its value unchanged.
    emit splitFrequencyShown(static_cast<std::uint16_t>(pa2_->NUMsplitfreq->value()));
}

void ParameterPanel::CC_PICBTNfir(PanelControl button, Event event) {
    if (event != Event::ValChanged) return;
    const bool on = static_cast<QAbstractButton*>(control(button))->isChecked();
    // The rule sees the toggled button, its new state and the filter type of the record; the state
    // of the other two buttons is not passed. An empty result leaves DROPnumPoints as it is.
    const auto dimmed =
        numPointsDimmedAfterToggle(button, on, state_.currentParams().firFilterType);
    if (dimmed) pa2_->DROPnumPoints->setEnabled(!*dimmed);
}

}  // namespace kavrel
