#include "ui/trendchart.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "core/text/numbertext.h"
#include "runtime/qtext.h"
#include "ui/chrome.h"

namespace varnomel::ui {

namespace {

constexpr int kTitleHeight = 18;  // the title's row above the plot
constexpr int kDatesHeight = 16;  // the first and last labels' row below it
constexpr int kLabelHeight = 14;  // room for the lowest and highest labels beside the line
const QColor kLine{0, 84, 166};
const QColor kText{64, 64, 64};
const QColor kFrame{176, 176, 176};

// A rate as the chart writes it: four significant digits are as many as a glance takes in.
QString RateText(double yuan) {
  NumberFormat four;
  four.decimals = 4;
  four.mode = DisplayMode::kSignificantDigits;
  return ToQString(Format(yuan, four));
}

// MM-DD of YYYY-MM-DD: the year goes without saying within 90 days.
QString DayText(const std::string& date) {
  return ToQString(date.size() == 10 ? date.substr(5) : date);
}

}  // namespace

TrendChart::TrendChart(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("汇率走势"));
  setFont(UiFont(11));
  hide();
}

void TrendChart::setTrend(Trend trend, const QString& name) {
  trend_ = std::move(trend);
  labels_.clear();
  title_.clear();
  if (trend_.empty()) {
    setAccessibleName({});
    setAccessibleDescription({});
    hide();
    return;
  }
  const auto [low, high] = std::minmax_element(
      trend_.points.begin(), trend_.points.end(),
      [](const TrendPoint& a, const TrendPoint& b) { return a.yuan < b.yuan; });
  low_ = low->yuan;
  high_ = high->yuan;
  const TrendPoint& first = trend_.points.front();
  const TrendPoint& last = trend_.points.back();
  const TrendPoint& lowest = trend_.points[trend_.lowest];
  const TrendPoint& highest = trend_.points[trend_.highest];
  title_ = tr("%1 → 人民币 · 近 %2 天").arg(name).arg(kTrendDays);
  labels_ << tr("%1  %2").arg(DayText(first.date), RateText(first.yuan))
          << tr("%1  %2").arg(DayText(last.date), RateText(last.yuan))
          << tr("最低 %1（%2）").arg(RateText(lowest.yuan), DayText(lowest.date))
          << tr("最高 %1（%2）").arg(RateText(highest.yuan), DayText(highest.date));
  setAccessibleName(title_);
  setAccessibleDescription(labels_.join(tr("；")));
  show();
  update();
}

QPointF TrendChart::pointAt(std::size_t i, const QRectF& plot) const {
  const TrendPoint& p = trend_.points[i];
  const int span = std::max(1, trend_.points.back().day);
  const double x = plot.left() + plot.width() * p.day / span;
  // A trend without change stands in the middle rather than on an edge.
  const double rise = high_ > low_ ? (p.yuan - low_) / (high_ - low_) : 0.5;
  return {x, plot.bottom() - plot.height() * rise};
}

void TrendChart::paintEvent(QPaintEvent*) {
  if (trend_.empty()) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  painter.setPen(kFrame);
  painter.drawRect(area);

  painter.setPen(kText);
  const QRectF titleRow(area.left() + 4, area.top() + 2, area.width() - 8, kTitleHeight - 2);
  painter.drawText(titleRow, Qt::AlignLeft | Qt::AlignVCenter, title_);

  const QRectF plot(area.left() + 8, area.top() + kTitleHeight + kLabelHeight,
                    area.width() - 16,
                    area.height() - kTitleHeight - kDatesHeight - 2 * kLabelHeight);
  QPainterPath line;
  for (std::size_t i = 0; i < trend_.points.size(); ++i) {
    const QPointF p = pointAt(i, plot);
    if (i == 0)
      line.moveTo(p);
    else
      line.lineTo(p);
  }
  painter.setPen(QPen(kLine, 1.5));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(line);

  // The four labelled points.
  painter.setPen(Qt::NoPen);
  painter.setBrush(kLine);
  for (const std::size_t i : {std::size_t{0}, trend_.points.size() - 1, trend_.lowest,
                              trend_.highest})
    painter.drawEllipse(pointAt(i, plot), 2.5, 2.5);

  painter.setPen(kText);
  const QFontMetricsF metrics(font());
  // The highest above its point and the lowest below it, kept inside the chart.
  const auto besidePoint = [&](std::size_t i, const QString& text, bool above) {
    const QPointF p = pointAt(i, plot);
    const double width = metrics.horizontalAdvance(text);
    const double left = std::clamp(p.x() - width / 2, area.left() + 2, area.right() - 2 - width);
    const double top = above ? p.y() - kLabelHeight - 1 : p.y() + 2;
    painter.drawText(QRectF(left, top, width + 1, kLabelHeight), Qt::AlignCenter, text);
  };
  besidePoint(trend_.highest, labels_[3], true);
  besidePoint(trend_.lowest, labels_[2], false);
  const QRectF datesRow(area.left() + 4, area.bottom() - kDatesHeight, area.width() - 8,
                        kDatesHeight - 1);
  painter.drawText(datesRow, Qt::AlignLeft | Qt::AlignVCenter, labels_[0]);
  painter.drawText(datesRow, Qt::AlignRight | Qt::AlignVCenter, labels_[1]);
}

}  // namespace varnomel::ui
