#include "ui/chrome.h"

#include <QMenu>
#include <QPainterPath>
#include <QPalette>
#include <QPolygon>
#include <QStringList>
#include <QWidget>
#include <algorithm>

#include "core/configfile.h"
#include "core/settings.h"
#include "ui/widgets.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace varnomel::ui {

namespace {
void SetFrameless(QWidget* window) {
  if (window->windowFlags().testFlag(Qt::FramelessWindowHint)) return;
  // Changing the flags of a shown window hides it; show it again as it was.
  const bool wasVisible = window->isVisible();
  window->setWindowFlag(Qt::FramelessWindowHint, true);
  if (wasVisible) window->show();
}
}  // namespace

QString SkinBackground(int style) {
  if (!IsSkinStyle(style)) return {};
  return QStringLiteral(":/skins/skin%1.jpg").arg(style);
}

QString SkinButtonPicture(int style, int button) {
  if (!IsSkinStyle(style) || (button != 1 && button != 2)) return {};
  return QStringLiteral(":/skins/skin%1_button%2.jpg").arg(style).arg(button);
}

int ApplySkin(QWidget* window, const ConfigFile& config) {
  const int style = ReadSkinStyle(config.Load());
  if (!IsSkinStyle(style) || !window) return style;
  // The picture is drawn unscaled from the window's top-left corner, which is where the button
  // swatches were cut from it.
  QPalette palette = window->palette();
  const QPixmap background(SkinBackground(style));
  if (!background.isNull()) palette.setBrush(QPalette::Window, QBrush(background));
  window->setPalette(palette);
  window->setAutoFillBackground(true);
  SetFrameless(window);
  return style;
}

QRegion RoundedRegion(int width, int height) {
  if (width <= 0 || height <= 0) return {};
  QPainterPath path;
  const qreal radius = kCornerRadius / 2.0;
  path.addRoundedRect(QRectF(0, 0, width, height), radius, radius);
  return QRegion(path.toFillPolygon().toPolygon());
}

void ShapeWindow(QWidget* window) {
  if (!window) return;
  window->setMask(RoundedRegion(window->width(), window->height()));
  // Only takes effect where a compositor draws the window; elsewhere it stays opaque.
  window->setWindowOpacity(kWindowOpacity);
}

void ShapeMainWindow(QWidget* window) {
  if (!window) return;
  window->setMask(RoundedRegion(kMainWidth, kMainHeight));
}

void AddSystemMenuStyle(QWidget* window) {
#ifdef Q_OS_WIN
  if (!window) return;
  HWND handle = reinterpret_cast<HWND>(window->winId());
  SetWindowLongA(handle, GWL_STYLE, GetWindowLongA(handle, GWL_STYLE) | WS_SYSMENU);
#else
  (void)window;
#endif
}

ImageButton* AddCloseButton(QWidget* window, int left) {
  auto* button = new ImageButton(QStringLiteral(":/buttons/close"), window);
  button->setObjectName(QStringLiteral("控件_图形按钮_关闭"));
  button->setGeometry(left, 0, 44, 18);
  button->setAccessibleName(QStringLiteral("关闭"));
  QObject::connect(button, &QAbstractButton::clicked, window, &QWidget::close);
  return button;
}

QFont UiFont(int pixelSize) {
  QFont font;
  // The first family present wins; fontconfig supplies Chinese glyphs for any that is missing.
  font.setFamilies({QStringLiteral("SimSun"), QStringLiteral("宋体"), QStringLiteral("NSimSun"),
                    QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans SC"),
                    QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Source Han Sans SC")});
  font.setPixelSize(pixelSize);
  return font;
}

QIcon ProgramIcon() {
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64, 128, 256}) {
    icon.addFile(QStringLiteral(":/icons/varnomel-%1.png").arg(size), QSize(size, size));
  }
  return icon;
}

QIcon MenuIcon(const char* name) {
  return QIcon(QStringLiteral(":/menu/%1.png").arg(QLatin1String(name)));
}

void StyleMenu(QMenu* menu) {
  if (!menu) return;
  menu->setFont(UiFont(12));
  // Pale blue icon column, warm highlight, blue frame. The column is a hard stop of the
  // background gradient, placed by the menu's width, so call this after the items are added.
  const QString items = QStringLiteral(
      "QMenu::item { color: rgb(0, 0, 0); background-color: transparent;"
      " padding: 4px 24px 4px 30px; border: 1px solid transparent; min-height: 16px; }"
      "QMenu::item:selected { border: 1px solid rgb(255, 215, 157);"
      " background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
      " stop:0 rgb(255, 244, 204), stop:1 rgb(255, 238, 194)); }"
      "QMenu::item:disabled { color: rgb(141, 141, 141); }"
      "QMenu::icon { padding-left: 6px; }"
      "QMenu::separator { height: 1px; background: rgb(136, 174, 228);"
      " margin: 3px 4px 3px 30px; }");
  menu->setStyleSheet(
      QStringLiteral("QMenu { border: 1px solid rgb(136, 174, 228); padding: 2px; }") + items);
  const int width = std::max(1, menu->sizeHint().width());
  const double column = std::min(0.5, 28.0 / width);
  menu->setStyleSheet(QStringLiteral("QMenu { border: 1px solid rgb(136, 174, 228); padding: 2px;"
                                     " background-color: qlineargradient(x1:0, y1:0, x2:1, y2:0,"
                                     " stop:0 rgb(227, 239, 255), stop:%1 rgb(227, 239, 255),"
                                     " stop:%2 rgb(249, 248, 247), stop:1 rgb(249, 248, 247)); }")
                          .arg(column, 0, 'f', 4)
                          .arg(column + 0.001, 0, 'f', 4) +
                      items);
}

}  // namespace varnomel::ui
