/*
 * Turns the number of a teach table cell into text, typed text back into a number, and the cell's
 * marks into colours. The number lives in the value role and its text in the display role. An edit
 * is parsed at the commit key, where eventFilter can keep the editor open, and again in
 * setModelData, which does the writing. Columns count from 0 in the model and from 1 in the rules.
 */
#include "window/panel/teach_cell_delegate.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

#include "core/config/teach_table_rules.h"
#include "window/panel/unsent_edit_marks.h"

namespace kavrel {

namespace {

const char* const kColumnProperty = "teachColumn";
const QColor kDimmedText(0x8C, 0x8C, 0x8C);
const QColor kDimmedShade(0xC8, 0xC8, 0xC8);

// Takes the whole-number mean of each channel: white (255) and the dimmed shade (200) give 227.
QColor halfway(const QColor& a, const QColor& b) {
    return QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2);
}

bool isCommitKey(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab ||
           key == Qt::Key_Backtab;
}

}  // namespace

QString teachCellText(double value, int column) {
    const std::uint16_t field = fieldFromCell(value, column);
    if (isDecimalColumn(column)) return QString::number(cellFromField(field, column), 'f', 2);
    return QString::number(field);
}

TeachCellDelegate::TeachCellDelegate(HintSink showHint, QObject* parent)
    : QStyledItemDelegate(parent), showHint_(std::move(showHint)) {}

QWidget* TeachCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                         const QModelIndex& index) const {
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    editor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // eventFilter gets the editor without its index, so the column travels along as a property.
    editor->setProperty(kColumnProperty, index.column() + 1);
    return editor;
}

void TeachCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    static_cast<QLineEdit*>(editor)->setText(index.data(Qt::DisplayRole).toString());
}

// Parses again because an editor can also close without a commit key, for instance when it loses
// the focus. A refused value then leaves the cell as it was and only the hint is shown.
void TeachCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                     const QModelIndex& index) const {
    const int column = index.column() + 1;
    const CellInput input =
        parseCellInput(static_cast<QLineEdit*>(editor)->text().toStdString(), column);
    if (input.value) {
        model->setData(index, *input.value, kCellValueRole);
        model->setData(index, teachCellText(*input.value, column), Qt::DisplayRole);
    } else if (!input.hint.empty()) {
        showHint_(QString::fromStdString(input.hint));
    }
}

bool TeachCellDelegate::eventFilter(QObject* object, QEvent* event) {
    auto* editor = qobject_cast<QLineEdit*>(object);
    if (editor && event->type() == QEvent::KeyPress &&
        isCommitKey(static_cast<QKeyEvent*>(event)->key())) {
        const int column = editor->property(kColumnProperty).toInt();
        const CellInput input = parseCellInput(editor->text().toStdString(), column);
        if (!input.value && !input.hint.empty()) {
            const QString hint = QString::fromStdString(input.hint);
            editor->setStyleSheet(QStringLiteral("QLineEdit { border: 2px solid #FF0000; }"));
            editor->setToolTip(hint);
            showHint_(hint);
            // Swallowing the key keeps the base class from committing and closing the editor. Text
            // without a value and without a hint passes on, and setModelData writes nothing for
            // it.
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

void TeachCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    QStyleOptionViewItem look = option;
    // Has to come before the colours below, since it fills the option from the model and would
    // overwrite them.
    initStyleOption(&look, index);
    if (index.data(kCellDimmedRole).toBool()) {
        const QVariant background = index.data(Qt::BackgroundRole);
        const QColor base = background.isValid() ? background.value<QBrush>().color() : Qt::white;
        look.backgroundBrush = halfway(base, kDimmedShade);
        look.palette.setColor(QPalette::Text, kDimmedText);
        // Set beside the plain text colour, so a dimmed cell stays grey while it is selected.
        look.palette.setColor(QPalette::HighlightedText, kDimmedText);
    } else if (index.data(kCellUnsentRole).toBool()) {
        look.backgroundBrush = QColor::fromRgb(kUnsentEditShade);
    }
    const QWidget* view = option.widget;
    QStyle* style = view ? view->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &look, painter, view);
}

}  // namespace kavrel
