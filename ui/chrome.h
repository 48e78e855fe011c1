#pragma once
// The shared window look: skin backgrounds, rounded outline, translucency, the close button,
// fonts, menus.
#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPalette>
#include <QPixmap>
#include <QRegion>
#include <QString>
#include <string>

class QMenu;
class QWidget;

namespace varnomel {
class ConfigSnapshot;
}

namespace varnomel::ui {

inline constexpr int kCornerRadius = 15;  // corner ellipse 15 x 15
inline constexpr double kWindowOpacity = 234.0 / 255.0;
inline constexpr int kMainWidth = 946, kMainHeight = 493;
// The light grey of the boards, the category pages and the idle edit boxes.
inline const QColor kPanelGrey{236, 236, 236};

class ImageButton;

// Resource paths of a skin's pictures; empty for a style that is not 1, 2 or 3. Each also
// exists at twice the size, named with "@2x" before the extension (Picture picks it).
// The background is shipped at the size of the largest window (946 x 493); every window shows
// it from its top left corner.
QString SkinBackground(int style);
QString SkinButtonPicture(int style, int button);  // button 1 "设置", 2 "帮助"; 48 x 24
QString SkinPreview(int style);                    // the whole skin at 144 x 112

// An embedded picture as `shownOn` will show it: the one at twice the size where that widget's
// screen (the application's, without a widget) has more than one device pixel to a pixel, with
// its device pixel ratio set so that it is drawn at its own size; otherwise the picture itself.
// Decoded once: later calls, from any window, share the decoded picture.
QPixmap Picture(const QString& path, const QWidget* shownOn = nullptr);
// The file that Picture reads for `path` and `shownOn`: `path`, or its "@2x" picture.
QString PictureFileFor(const QString& path, const QWidget* shownOn);
// One picture file decoded, every time, as the format its name says ("@2x" at ratio 2).
QPixmap ReadPictureFile(const QString& file);

// The colours of the program's windows for a style (any value: 0 for no skin): light panels,
// dark text, white edit boxes and the skin's highlight. The windows set it themselves, so that a
// dark desktop theme never puts light text on the light grey panels.
QPalette SkinPalette(int style);

// Reads 界面风格 and gives the window the colours of SkinPalette, and for a valid style its skin:
// background picture and no system frame; for any other style the window keeps its frame. The
// main window's own extras are done by the main window. Returns the style read.
// `covered`: a part of the window that an opaque control always covers (the main window's
// category pages), where the picture never shows: only the picture around it is kept, in pieces
// that are kept in `cacheFolder` too, when one is given (see SkinPieces).
int ApplySkin(QWidget* window, const ConfigSnapshot& config, const QRect& covered = {},
              const std::string& cacheFolder = {});
// Rounded region of the window's current size and, where the platform can, 234/255 opacity.
void ShapeWindow(QWidget* window);
// The main window's fixed rounded region (946 x 493), fully opaque.
void ShapeMainWindow(QWidget* window);
// The region both cut: a rectangle of w x h with corner ellipses of 15 x 15.
QRegion RoundedRegion(int width, int height);
// The window's close button 控件_图形按钮_关闭, 44 x 18 at (left, 0); a click closes the window.
ImageButton* AddCloseButton(QWidget* window, int left);

// The look every window of the program shares, set once on the application before any window:
// the Fusion style, the program's font and icon, and palettes inherited under style sheets.
void SetUpApplicationLook();

// 宋体 where it is installed, otherwise another font with Chinese glyphs.
QFont UiFont(int pixelSize = 12);
// The font in bold as the font engine draws it from the regular face. The Chinese fonts ship
// their bold as a face of its own, megabytes more to load for a title and a caption; 宋体 has
// no bold face at all, so that there the look is the same either way.
QFont Emboldened(QFont font);
// The program's icon, built once for the application (its window icon, which every window and
// the tray take): the sizes a window and a tray show, 16, 32 and 48, and where the screens ask
// for it the pictures of twice those sizes. The desktop's own menus use the installed icons.
QIcon ProgramIcon();
// The light menu look with room for the 16 x 16 item icons.
void StyleMenu(QMenu* menu);
// A 16 x 16 menu icon by name ("options", "exit", ...), from the embedded pictures (with its
// 32 x 32 picture where the screens ask for it).
QIcon MenuIcon(const char* name);

}  // namespace varnomel::ui
