#pragma once

#include <QFrame>

class QLabel;

namespace kavrel {

// PANELpopup: one help text at a time, shown beside the control that was right-clicked. It is a
// child of the main panel, so its position is in the panel's coordinates. A click on it or the
// loss of its focus hides it.
class HelpPopup : public QFrame {
    Q_OBJECT

  public:
    explicit HelpPopup(QWidget* panel);

    // Shows `text` with the popup's top-left corner at (left, top), moved back inside the panel
    // where the text would otherwise be cut off at its edge.
    void showHelp(int top, int left, const QString& text);
    QString text() const;

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    QLabel* label_;
};

}  // namespace kavrel
