#pragma once

#include <QStyledItemDelegate>
#include <functional>

namespace kavrel {

// Roles of a TABLEteach cell besides its text: the number it holds, whether it is dimmed and
// whether it holds an edit the shown set's record does not have yet.
inline constexpr int kCellValueRole = Qt::UserRole;
inline constexpr int kCellDimmedRole = Qt::UserRole + 1;
inline constexpr int kCellUnsentRole = Qt::UserRole + 2;

// The text a data cell shows for `value`: whole numbers, or two decimals in the exposure
// columns, always the value its field will take when the table is collected.
QString teachCellText(double value, int column);

// Edits and paints the cells of TABLEteach. A typed value the column's field cannot hold is
// refused at the cell: the editor stays open, framed red, with the reason as its tooltip and in
// the status line, and the cell keeps its value. Text that is no number changes nothing. Dimmed
// cells are painted greyed out over whatever background they carry; a cell with an unsent edit
// that is not dimmed is painted on the unsent-edit shade.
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
