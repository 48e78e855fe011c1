#pragma once
// The currency page's small chart: one currency against the yuan over the last 90 days, with its
// first, last, lowest and highest values labelled. Without a trend it draws nothing at all.
#include <QStringList>
#include <QWidget>

#include "core/money/rateshistory.h"

namespace varnomel::ui {

class TrendChart : public QWidget {
  Q_OBJECT

 public:
  explicit TrendChart(QWidget* parent = nullptr);

  // The trend to draw, `name` the currency's (美元). An empty trend hides the chart.
  void setTrend(Trend trend, const QString& name);
  const Trend& trend() const { return trend_; }

  // What the chart writes: its title ("美元 → 人民币 · 近 90 天"), then the labels of the first,
  // last, lowest and highest values in that order ("10-08  7.229", "01-04  7.188",
  // "最低 7.150（12-15）", "最高 7.301（11-20）"); empty without a trend.
  QString title() const { return title_; }
  const QStringList& labels() const { return labels_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPointF pointAt(std::size_t i, const QRectF& plot) const;

  Trend trend_;
  QString title_;
  QStringList labels_;
  double low_ = 0, high_ = 0;
};

}  // namespace varnomel::ui
