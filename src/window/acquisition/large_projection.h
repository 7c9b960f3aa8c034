#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <span>

#include "window/acquisition/display_graph.h"

class QDialog;
class QWidget;

namespace kavrel {

// One projection graph of the 2D or 3D evaluation page shown large in a window of its own: the
// same rows, the same axes and the current-value cursor, following every redraw of the graph it
// shows while it is open. Opening another projection replaces the one shown.
class LargeProjection : public QObject {
  public:
    // `parent`: the window the large view belongs to. `cursors`: the projection graphs' cursors.
    LargeProjection(QWidget* parent, std::span<const CursorSpec> cursors);
    ~LargeProjection() override;

    void open(DisplayGraph& source, const QString& title);
    void close();
    bool isOpen() const;

    QDialog* dialog() const { return dialog_; }
    DisplayGraph& graph() { return *graph_; }

  private:
    // Takes over what the shown graph shows now.
    void follow();
    void stopFollowing();

    QPointer<QDialog> dialog_;
    std::unique_ptr<DisplayGraph> graph_;
    DisplayGraph* source_ = nullptr;
};

}  // namespace kavrel
