#pragma once
// A skin picture in the pieces of it that a window shows, around a part that its controls always
// cover (the main window's category pages): the rest of the picture is not kept. Decoded once and
// kept in the user's cache folder, so that a later start reads the pixels instead of decoding the
// picture, which would also load the picture's decoder.
#include <QPixmap>
#include <QRect>
#include <QString>
#include <string>
#include <vector>

namespace varnomel::ui {

struct SkinPiece {
  QRect place;  // in the window, from its top left corner
  QPixmap picture;
};

// The picture `file` (an embedded picture, at the ratio its name gives it) less `covered`, as
// rectangles. With a `cacheFolder`, the pieces are read from its cache file when that holds this
// very picture (the same file, size and time stamp, and the program's version) cut around the same
// part; otherwise the picture is decoded and the cache file written anew, in the background (see
// WaitForSkinCache). Empty when the picture cannot be read.
std::vector<SkinPiece> SkinPieces(const QString& file, const QRect& covered,
                                  const std::string& cacheFolder);

// The cache file of `file` in `cacheFolder`.
std::string SkinCachePath(const QString& file, const std::string& cacheFolder);

// Waits until the cache files being written are written (or could not be).
void WaitForSkinCache();

}  // namespace varnomel::ui
