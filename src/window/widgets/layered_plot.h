#pragma once

#include <qcustomplot.h>

#include <QImage>

// A QCustomPlot that puts its layers on the screen cheaply. Everything below the top paint
// buffer (background, grid, axes, the plot's static items) is composed once per full replot into
// one opaque picture; a paint between two full replots copies that picture and lays only the top
// buffer, the one that moves from cycle to cycle, over it. The plain QCustomPlot fills its
// background and blends every buffer on every paint.
class LayeredPlot : public QCustomPlot {
    Q_OBJECT

  public:
    explicit LayeredPlot(QWidget* parent = nullptr);

    // Full compositions of the static picture since the plot was made; tests count them.
    long staticCompositions() const { return staticCompositions_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void composeStatic();

    QImage static_;
    bool staticStale_ = true;
    long staticCompositions_ = 0;
};
