#pragma once
// The shared window look: skin backgrounds, rounded outline, translucency.
#include <QPixmap>
#include <QString>

class QWidget;

namespace varnomel {
class ConfigFile;
}

namespace varnomel::ui {

inline constexpr int kCornerRadius = 15;   // corner ellipse 15 x 15
inline constexpr double kWindowOpacity = 234.0 / 255.0;

// The skin style last read by ApplySkin (program-wide).
int CurrentSkinStyle();
// Resource paths of a skin's pictures; empty for a style that is not 1, 2 or 3.
QString SkinBackground(int style);    // 1024 x 768
QString SkinButtonPicture(int style, int button);  // button 1 "设置", 2 "帮助"; 48 x 24

// Reads 界面风格 and gives the window its skin: background picture and no system frame for a
// valid style; nothing for any other. The main window's own extras are done by the main window.
int ApplySkin(QWidget* window, const ConfigFile& config);
// Rounded region of the window's current size and, where the platform can, 234/255 opacity.
void ShapeWindow(QWidget* window);
// The main window's fixed rounded region (946 x 493), fully opaque.
void ShapeMainWindow(QWidget* window);

}  // namespace varnomel::ui
