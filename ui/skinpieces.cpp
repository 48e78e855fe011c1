#include "ui/skinpieces.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegion>
#include <QResource>
#include <QThreadPool>
#include <string_view>
#include <utility>

#include "core/platform/files.h"
#include "productconfig.h"
#include "ui/chrome.h"

namespace varnomel::ui {

namespace {

// The cache file: a line that names what it holds, a line with the number of pieces, a line for
// each piece (its place in the window, its ratio and its image's format, width, height and bytes
// per line), then the pieces' pixel rows, one piece after the other.
constexpr std::string_view kMagic = "varnomel skin pieces 1\n";

// Names the picture and the cut: a picture changed in a later build has another size or time
// stamp, and another version of the program may cut it otherwise.
std::string CacheKey(const QString& file, const QRect& covered) {
  const QResource resource(file);
  const QString key = QStringLiteral("%1\t%2\t%3\t%4\t%5,%6,%7,%8\n")
                          .arg(file)
                          .arg(resource.size())
                          .arg(resource.lastModified().toMSecsSinceEpoch())
                          .arg(QStringLiteral(VARNOMEL_VERSION))
                          .arg(covered.x())
                          .arg(covered.y())
                          .arg(covered.width())
                          .arg(covered.height());
  return std::string(kMagic) + key.toStdString();
}

std::vector<SkinPiece> Decode(const QString& file, const QRect& covered) {
  const QPixmap background = ReadPictureFile(file);
  std::vector<SkinPiece> pieces;
  if (background.isNull()) return pieces;
  const QRect whole(QPoint(0, 0), background.deviceIndependentSize().toSize());
  const qreal ratio = background.devicePixelRatio();
  for (const QRect& place : QRegion(whole) - covered) {
    QPixmap piece = background.copy(QRect((QPointF(place.topLeft()) * ratio).toPoint(),
                                          (QSizeF(place.size()) * ratio).toSize()));
    piece.setDevicePixelRatio(ratio);
    pieces.push_back({place, std::move(piece)});
  }
  return pieces;
}

std::string Serialise(const std::string& key, const std::vector<SkinPiece>& pieces) {
  std::vector<QImage> images;
  std::string text = key + std::to_string(pieces.size()) + "\n";
  for (const SkinPiece& piece : pieces) {
    images.push_back(piece.picture.toImage());
    const QImage& image = images.back();
    text += QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9\n")
                .arg(piece.place.x())
                .arg(piece.place.y())
                .arg(piece.place.width())
                .arg(piece.place.height())
                .arg(image.devicePixelRatio())
                .arg(static_cast<int>(image.format()))
                .arg(image.width())
                .arg(image.height())
                .arg(image.bytesPerLine())
                .toStdString();
  }
  for (const QImage& image : images)
    text.append(reinterpret_cast<const char*>(image.constBits()),
                static_cast<std::size_t>(image.sizeInBytes()));
  return text;
}

// The pieces the cache file holds, when it holds them for `key`; empty otherwise. The pixels are
// read straight into the pieces' images.
std::vector<SkinPiece> Read(QFile& file, const std::string& key) {
  if (file.read(static_cast<qint64>(key.size())).toStdString() != key) return {};
  const int count = file.readLine(32).trimmed().toInt();
  if (count <= 0 || count > 64) return {};
  std::vector<SkinPiece> pieces;
  std::vector<QImage> images;
  qint64 size = 0;
  for (int n = 0; n < count; ++n) {
    const QList<QByteArray> fields = file.readLine(256).trimmed().split(' ');
    if (fields.size() != 9) return {};
    int value[9] = {};
    double ratio = 0;
    bool ok = true;
    for (int f = 0; f < 9 && ok; ++f) {
      if (f == 4)
        ratio = fields[f].toDouble(&ok);
      else
        value[f] = fields[f].toInt(&ok);
    }
    if (!ok || ratio <= 0 || value[5] <= QImage::Format_Invalid ||
        value[5] >= QImage::NImageFormats || value[6] <= 0 || value[7] <= 0 || value[6] > 8192 ||
        value[7] > 8192)
      return {};
    QImage image(value[6], value[7], static_cast<QImage::Format>(value[5]));
    if (image.isNull() || image.bytesPerLine() != value[8]) return {};
    image.setDevicePixelRatio(ratio);
    size += image.sizeInBytes();
    images.push_back(std::move(image));
    pieces.push_back({QRect(value[0], value[1], value[2], value[3]), {}});
  }
  if (file.size() - file.pos() != size) return {};
  for (std::size_t n = 0; n < pieces.size(); ++n) {
    QImage& image = images[n];
    if (file.read(reinterpret_cast<char*>(image.bits()), image.sizeInBytes()) !=
        image.sizeInBytes())
      return {};
    pieces[n].picture = QPixmap::fromImage(std::move(image), Qt::NoFormatConversion);
  }
  return pieces;
}

QThreadPool& Writers() {
  static QThreadPool* const writers = new QThreadPool;  // left to the end of the process
  return *writers;
}

}  // namespace

std::string SkinCachePath(const QString& file, const std::string& cacheFolder) {
  if (cacheFolder.empty()) return {};
  return cacheFolder + platform::kPathSeparator +
         QFileInfo(file).completeBaseName().toStdString() + ".pieces";
}

std::vector<SkinPiece> SkinPieces(const QString& file, const QRect& covered,
                                  const std::string& cacheFolder) {
  const std::string path = SkinCachePath(file, cacheFolder);
  if (path.empty()) return Decode(file, covered);
  const std::string key = CacheKey(file, covered);
  QFile cached(QString::fromStdString(path));
  if (cached.open(QIODevice::ReadOnly)) {
    std::vector<SkinPiece> pieces = Read(cached, key);
    if (!pieces.empty()) return pieces;
  }
  std::vector<SkinPiece> pieces = Decode(file, covered);
  if (pieces.empty()) return pieces;
  // Written beside the start, not in its way; a file that cannot be written only means that the
  // next start decodes the picture again.
  Writers().start([path, text = Serialise(key, pieces)] {
    if (platform::MakeFolders(platform::ParentFolder(path), true))
      platform::ReplaceFileAtomically(path, text);
  });
  return pieces;
}

void WaitForSkinCache() { Writers().waitForDone(); }

}  // namespace varnomel::ui
