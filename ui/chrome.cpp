#include "ui/chrome.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QMenu>
#include <QPainterPath>
#include <QPalette>
#include <QPolygon>
#include <QStringList>
#include <QStyleFactory>
#include <QWidget>
#include <algorithm>

#include "core/config/configfile.h"
#include "core/config/settings.h"
#include "ui/widgets.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace varnomel::ui {

namespace {
// Under a control with a style sheet of its own (a frame's border) Qt gives the controls the
// application's colours, not the window's, when it first shows them. Once they are shown they
// are given the window's colours themselves, each keeping any colour it set of its own.
class StyleSheetColours : public QObject {
 public:
  static void Keep(QWidget* window, const QPalette& palette) {
    StyleSheetColours* keeper = nullptr;
    for (QObject* child : window->children())
      if ((keeper = dynamic_cast<StyleSheetColours*>(child))) break;
    if (!keeper) keeper = new StyleSheetColours(window);
    keeper->palette_ = palette;
    if (window->isVisible()) keeper->apply(window);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) apply(static_cast<QWidget*>(watched));
    return false;
  }

 private:
  explicit StyleSheetColours(QWidget* window) : QObject(window) {
    window->installEventFilter(this);
  }
  void apply(QWidget* window) {
    for (QWidget* styled : window->findChildren<QWidget*>()) {
      if (styled->isWindow() || styled->styleSheet().isEmpty()) continue;
      QList<QWidget*> under = styled->findChildren<QWidget*>();
      under.prepend(styled);
      for (QWidget* w : under) {
        QPalette merged = w->palette().resolve(palette_);
        // Every role counts as set here, or Qt would take the application's colours again.
        merged.setResolveMask(w->palette().resolveMask() | palette_.resolveMask());
        w->setPalette(merged);
      }
    }
  }
  QPalette palette_;
};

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

QPalette SkinPalette(int style) {
  // Each skin's highlight is a colour of its background picture.
  QColor highlight(0, 120, 215);
  if (style == 1) highlight = QColor(40, 96, 184);
  if (style == 2) highlight = QColor(44, 128, 76);
  if (style == 3) highlight = QColor(32, 118, 150);
  const QColor button(240, 240, 240);
  QPalette palette(button, kPanelGrey);  // bevel shades worked out from these two
  const QColor text(0, 0, 0), disabledText(120, 120, 120);
  for (const QPalette::ColorGroup group :
       {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    const bool disabled = group == QPalette::Disabled;
    palette.setColor(group, QPalette::Window, kPanelGrey);
    palette.setColor(group, QPalette::WindowText, disabled ? disabledText : text);
    palette.setColor(group, QPalette::Base, disabled ? kPanelGrey : QColor(255, 255, 255));
    palette.setColor(group, QPalette::AlternateBase, QColor(246, 246, 246));
    palette.setColor(group, QPalette::Text, disabled ? disabledText : text);
    palette.setColor(group, QPalette::Button, button);
    palette.setColor(group, QPalette::ButtonText, disabled ? disabledText : text);
    palette.setColor(group, QPalette::BrightText, QColor(255, 255, 255));
    palette.setColor(group, QPalette::Highlight, disabled ? QColor(190, 190, 190) : highlight);
    palette.setColor(group, QPalette::HighlightedText, QColor(255, 255, 255));
    palette.setColor(group, QPalette::ToolTipBase, QColor(255, 255, 225));
    palette.setColor(group, QPalette::ToolTipText, text);
    palette.setColor(group, QPalette::PlaceholderText, QColor(128, 128, 128));
    palette.setColor(group, QPalette::Link, QColor(0, 0, 238));
    palette.setColor(group, QPalette::LinkVisited, QColor(85, 26, 139));
  }
  return palette;
}

QString SkinPreview(int style) {
  if (!IsSkinStyle(style)) return {};
  return QStringLiteral(":/skins/skin%1_preview.jpg").arg(style);
}

QPixmap Picture(const QString& path, const QWidget* shownOn) {
  if (path.isEmpty()) return {};
  const qreal ratio = shownOn ? shownOn->devicePixelRatioF() : qApp->devicePixelRatio();
  QString file = path;
  if (ratio > 1.0) {
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    const QString twice = path.left(dot) + QLatin1String("@2x") + path.mid(dot);
    if (dot > 0 && QFile::exists(twice)) file = twice;
  }
  // QPixmap keeps what it decodes from a file in the pixmap cache, so every window that asks
  // for the file again gets the same pixels; the reader gives an "@2x" file the ratio 2.
  return QPixmap(file);
}

int ApplySkin(QWidget* window, const ConfigSnapshot& config) {
  const int style = ReadSkinStyle(config);
  if (!window) return style;
  QPalette palette = SkinPalette(style);
  StyleSheetColours::Keep(window, palette);
  if (!IsSkinStyle(style)) {
    window->setPalette(palette);
    return style;
  }
  // The picture is drawn unscaled from the window's top-left corner, which is where the button
  // swatches were cut from it.
  const QPixmap background = Picture(SkinBackground(style), window);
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
  button->setAccessibleName(QCoreApplication::translate("Chrome", "关闭"));
  QObject::connect(button, &QAbstractButton::clicked, window, &QWidget::close);
  return button;
}

void SetUpApplicationLook() {
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QApplication::setFont(UiFont(12));
  QApplication::setWindowIcon(ProgramIcon());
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
  QIcon icon = QGuiApplication::windowIcon();
  if (!icon.isNull()) return icon;
  // Each file added is decoded at once, so only the sizes that can be shown.
  const QList<int> sizes =
      qApp->devicePixelRatio() > 1.0 ? QList<int>{16, 32, 48, 64, 128} : QList<int>{16, 32, 48};
  for (int size : sizes)
    icon.addFile(QStringLiteral(":/icons/varnomel-%1.png").arg(size), QSize(size, size));
  QGuiApplication::setWindowIcon(icon);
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
