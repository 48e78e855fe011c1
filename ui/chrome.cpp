#include "ui/chrome.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QPalette>
#include <QPolygon>
#include <QStringList>
#include <QStyleFactory>
#include <QWidget>
#include <algorithm>
#include <utility>
#include <vector>

#include "core/config/configfile.h"
#include "core/config/settings.h"
#include "ui/skinpieces.h"
#include "ui/widgets.h"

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

// Paints a skinned window's background picture itself, from its top left corner, one rectangle
// of the region to paint at a time: within a plain rectangle Qt copies the picture's lines, while
// a window filled from the palette's picture brush, or any clip of another shape, has the picture
// drawn as tiles, spread over a pool of threads that Qt starts for it. The picture is held in
// pieces, each with the place in the window it shows; what no piece holds (what the window's
// controls cover) is filled with the palette's colour.
class SkinBackdrop : public QObject {
 public:
  static void Set(QWidget* window, std::vector<SkinPiece> pieces) {
    SkinBackdrop* backdrop = nullptr;
    for (QObject* child : window->children())
      if ((backdrop = dynamic_cast<SkinBackdrop*>(child))) break;
    if (!backdrop) {
      if (pieces.empty()) return;
      backdrop = new SkinBackdrop(window);
    }
    backdrop->pieces_ = std::move(pieces);
    // Qt then leaves the background to the window's paint, which this one draws first.
    window->setAttribute(Qt::WA_OpaquePaintEvent, !backdrop->pieces_.empty());
    window->update();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Paint || pieces_.empty()) return false;
    auto* window = static_cast<QWidget*>(watched);
    QPainter painter(window);
    for (const QRect& area : static_cast<QPaintEvent*>(event)->region()) {
      QRegion rest(area);
      for (const SkinPiece& piece : pieces_) {
        const QRect shown = area & piece.place;
        if (shown.isEmpty()) continue;
        painter.setClipRect(shown);
        painter.drawPixmap(piece.place.topLeft(), piece.picture);
        rest -= shown;
      }
      for (const QRect& left : rest) {
        painter.setClipRect(left);
        painter.fillRect(left, window->palette().window().color());
      }
    }
    return false;
  }

 private:
  explicit SkinBackdrop(QWidget* window) : QObject(window) { window->installEventFilter(this); }
  std::vector<SkinPiece> pieces_;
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
  return QStringLiteral(":/skins/skin%1_button%2.png").arg(style).arg(button);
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

QString PictureFileFor(const QString& path, const QWidget* shownOn) {
  const qreal ratio = shownOn ? shownOn->devicePixelRatioF() : qApp->devicePixelRatio();
  if (ratio <= 1.0) return path;
  const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
  const QString twice = path.left(dot) + QLatin1String("@2x") + path.mid(dot);
  return dot > 0 && QFile::exists(twice) ? twice : path;
}

QPixmap ReadPictureFile(const QString& file) {
  // Read as the format its name says. Left to find the format itself, the reader would first
  // load every image format plugin there is, to ask each whether it reads the file. The reader
  // gives an "@2x" file the ratio 2.
  QImageReader reader(file, QFileInfo(file).suffix().toLatin1());
  reader.setAutoDetectImageFormat(false);
  return QPixmap::fromImage(reader.read(), Qt::NoFormatConversion);
}

QPixmap Picture(const QString& path, const QWidget* shownOn) {
  if (path.isEmpty()) return {};
  const QString file = PictureFileFor(path, shownOn);
  QPixmap picture;
  if (QPixmapCache::find(file, &picture)) return picture;
  picture = ReadPictureFile(file);
  // Every window that shows the file again gets the same pixels.
  if (!picture.isNull()) QPixmapCache::insert(file, picture);
  return picture;
}

int ApplySkin(QWidget* window, const ConfigSnapshot& config, const QRect& covered,
              const std::string& cacheFolder) {
  const int style = ReadSkinStyle(config);
  if (!window) return style;
  QPalette palette = SkinPalette(style);
  StyleSheetColours::Keep(window, palette);
  if (!IsSkinStyle(style)) {
    window->setPalette(palette);
    SkinBackdrop::Set(window, {});
    return style;
  }
  // The picture is drawn unscaled from the window's top-left corner, which is where the button
  // swatches were cut from it.
  std::vector<SkinPiece> pieces;
  if (covered.isEmpty()) {
    const QPixmap background = Picture(SkinBackground(style), window);
    if (!background.isNull()) {
      palette.setBrush(QPalette::Window, QBrush(background));
      pieces.push_back({QRect(QPoint(0, 0), background.deviceIndependentSize().toSize()),
                        background});
    }
  } else {
    pieces = SkinPieces(PictureFileFor(SkinBackground(style), window), covered, cacheFolder);
    // A picture brush all the same, as in every skinned window: the style works out the shades
    // of the controls from the brush's colour.
    if (!pieces.empty()) palette.setBrush(QPalette::Window, QBrush(pieces.front().picture));
  }
  window->setPalette(palette);
  SkinBackdrop::Set(window, std::move(pieces));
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

QFont Emboldened(QFont font) {
  // A style name chooses the face by its name alone; the weight is then the engine's doing.
  font.setStyleName(QStringLiteral("Regular"));
  font.setBold(true);
  return font;
}

QIcon ProgramIcon() {
  QIcon icon = QGuiApplication::windowIcon();
  if (!icon.isNull()) return icon;
  // Only the sizes that can be shown, as pictures: a file added to an icon has its format found
  // by the reader, which loads every image format plugin to ask it.
  const QList<int> sizes =
      qApp->devicePixelRatio() > 1.0 ? QList<int>{16, 32, 48, 64, 128} : QList<int>{16, 32, 48};
  for (int size : sizes)
    icon.addPixmap(Picture(QStringLiteral(":/icons/varnomel-%1.png").arg(size)));
  QGuiApplication::setWindowIcon(icon);
  return icon;
}

QIcon MenuIcon(const char* name) {
  // Both sizes as pictures, for the reason ProgramIcon gives.
  const QString path = QStringLiteral(":/menu/%1").arg(QLatin1String(name));
  QIcon icon;
  icon.addPixmap(ReadPictureFile(path + QStringLiteral(".png")));
  icon.addPixmap(ReadPictureFile(path + QStringLiteral("@2x.png")));
  return icon;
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
