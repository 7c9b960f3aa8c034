/*
 * Checks that the table of panel controls accepts a form only when it has each control once and of
 * the right kind. buildForm() fills a bare widget from the same list of specifications the table
 * uses, with one control spoilt on request. failureOf() then builds the table on it and returns
 * the text of the std::logic_error thrown.
 */
#include "window/panel/panel_control_table.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>
#include <optional>
#include <stdexcept>
#include <string>

namespace kavrel::test {
namespace {

QWidget* makeControl(const ControlSpec& spec, QWidget* parent) {
    switch (spec.kind) {
        case ControlKind::Ring:
            return new QComboBox(parent);
        case ControlKind::Numeric:
            return new QSpinBox(parent);
        case ControlKind::Slider:
            return new QSlider(parent);
        case ControlKind::Toggle:
            break;
    }
    // Toggle leaves the switch and ends here, so the function returns a widget on all paths.
    return new QCheckBox(parent);
}

// A form holding every panel control by its name and kind, but `changed` as a label or, when
// `twice`, also a second time.
void buildForm(QWidget& root, std::optional<PanelControl> changed = {}, bool twice = false) {
    for (const ControlSpec& spec : panelControls()) {
        // An empty optional compares unequal to any id, so without a control to change the form is
        // built whole.
        const bool odd = spec.id == changed;
        QWidget* w = odd && !twice ? new QLabel(&root) : makeControl(spec, &root);
        w->setObjectName(QString::fromLatin1(spec.name.data(), static_cast<int>(spec.name.size())));
        if (odd && twice) makeControl(spec, &root)->setObjectName(w->objectName());
    }
}

// Returns an empty text when the table is built without an exception.
std::string failureOf(QWidget& root) {
    try {
        const PanelControlTable table(root);
    } catch (const std::logic_error& e) {
        return e.what();
    }
    return {};
}

TEST(PanelControlTable, AFormThatDoesNotFitStopsTheStartNamingTheControl) {
    {
        QWidget root;
        buildForm(root, PanelControl::DROP_TrigMode, true);
        EXPECT_EQ(failureOf(root), "the window has 2 controls named DROP_TrigMode, not one");
    }
    {
        QWidget root;
        buildForm(root, PanelControl::SLIDEexposureTime, false);
        EXPECT_EQ(
            failureOf(root),
            "the control SLIDEexposureTime is a QLabel, not of the kind its callbacks expect");
    }
    {
        QWidget root;
        // Only a part of the message is compared, as the control named first depends on the order
        // of the list.
        EXPECT_NE(failureOf(root).find("0 controls named"), std::string::npos);
    }
}

TEST(PanelControlTable, EveryControlIsFoundOnceWithItsKind) {
    QWidget root;
    buildForm(root);
    const PanelControlTable table(root);
    for (const ControlSpec& spec : panelControls())
        EXPECT_EQ(table[spec.id]->objectName().toStdString(), std::string(spec.name));
    EXPECT_NE(qobject_cast<QComboBox*>(table[PanelControl::DROP_TrigMode]), nullptr);
}

}  // namespace
}  // namespace kavrel::test
