#pragma once

#include <QStyledItemDelegate>
#include <functional>

namespace kavrel {

// Roles of a TABLEteach cell besides its text: the number it holds and whether it is dimmed.
inline constexpr int kCellValueRole = Qt::UserRole;
inline constexpr int kCellDimmedRole = Qt::UserRole + 1;

// The text a data cell shows for `value`: whole numbers, or two decimals in the exposure
// columns, always the value its field will take when the table is collected.
QString teachCellText(double value, int column);

// Edits and paints the cells of TABLEteach. A typed value the column's field cannot hold is
// refused at the cell: the editor stays open, framed red, with the reason as its tooltip and in
// the status line, and the cell keeps its value. Text that is no number changes nothing. Dimmed
// cells are painted greyed out over whatever background they carry.
class TeachCellDelegate : public QStyledItemDelegate {
    Q_OBJECT

  public:
    using HintSink = std::function<void(const QString&)>;
    TeachCellDelegate(HintSink showHint, QObject* parent);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

  protected:
    bool eventFilter(QObject* object, QEvent* event) override;

  private:
    HintSink showHint_;
};

}  // namespace kavrel
