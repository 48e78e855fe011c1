// What the main window's start leaves unmade and unloaded until it is needed, and the skin it
// keeps in pieces, decoded once and read back from the user's cache folder on later starts.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "net/ticker.h"
#include "tests/support/guifixture.h"
#include "ui/chrome.h"
#include "ui/skinpieces.h"

using namespace varnomel;
using namespace varnomel::ui;
using varnomel::ui::testing::GuiFixture;

namespace {

// The main window's category pages and buttons, which cover the middle of its skin.
const QRect kPages(24, 56, 904, 384);

QByteArray MappedFiles() {
  QFile maps(QStringLiteral("/proc/self/maps"));
  return maps.open(QIODevice::ReadOnly) ? maps.readAll() : QByteArray();
}

// The picture's pixels in the window's coordinates (device pixels at the picture's ratio).
QImage PartOf(const QImage& whole, const QRect& place) {
  const qreal ratio = whole.devicePixelRatio();
  return whole
      .copy(QRect((QPointF(place.topLeft()) * ratio).toPoint(),
                  (QSizeF(place.size()) * ratio).toSize()))
      .convertToFormat(QImage::Format_RGB32);
}

// The pieces are exactly the picture around the covered part, each with the picture's pixels.
void VerifyPieces(const std::vector<SkinPiece>& pieces, const QImage& whole) {
  QRegion shown;
  for (const SkinPiece& piece : pieces) {
    QVERIFY(!shown.intersects(piece.place));
    shown += piece.place;
    QCOMPARE(piece.picture.devicePixelRatio(), whole.devicePixelRatio());
    QCOMPARE(piece.picture.toImage().convertToFormat(QImage::Format_RGB32),
             PartOf(whole, piece.place));
  }
  const QRect area(QPoint(0, 0), whole.deviceIndependentSize().toSize());
  QCOMPARE(shown, QRegion(area) - kPages);
}

}  // namespace

class StartupTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    testing::UseProductLook();
    fixture_ = std::make_unique<GuiFixture>();
    fixture_->copyConfig(QStringLiteral(VARNOMEL_SHIPPED_CONFIG));
    MainWindowOptions options = fixture_->options();
    // The shipped feeds, whose addresses are placeholders that never resolve.
    options.messages = net::TickerFeed::Default(net::TickerKind::Messages);
    options.adverts = net::TickerFeed::Default(net::TickerKind::Adverts);
    options.startTickers = true;
    window_ = std::make_unique<MainWindow>(options);
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    // Past the moment by which the tickers have begun their fetches in any case.
    QTest::qWait(net::Ticker::kLatestFetchStartMs + 200);
  }
  void cleanupTestCase() {
    window_.reset();
    fixture_.reset();
  }

  void loadsNothingItDoesNotShow_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("the bold face of the Chinese font") << QByteArray("NotoSansCJK-Bold");
    QTest::newRow("the GIF image plugin") << QByteArray("imageformats/libqgif");
    QTest::newRow("the ICO image plugin") << QByteArray("imageformats/libqico");
    QTest::newRow("the HTTP library, for feeds that never resolve") << QByteArray("libcurl");
  }
  void loadsNothingItDoesNotShow() {
    QFETCH(QByteArray, file);
    const QByteArray mapped = MappedFiles();
    if (mapped.isEmpty()) QSKIP("no /proc/self/maps on this system");
    QVERIFY2(!mapped.contains(file), file.constData());
  }

  void makesOnlyTheShownPageAndNoMenu() {
    const auto* pages = window_->findChild<QTabWidget*>(QStringLiteral("选择夹1"));
    QCOMPARE(window_->shownPage(), 0);
    QVERIFY(!pages->widget(0)->children().isEmpty());
    for (int page = 1; page < pages->count(); ++page)
      QVERIFY2(pages->widget(page)->children().isEmpty(), qPrintable(QString::number(page)));
    QVERIFY(window_->findChildren<QMenu*>().isEmpty());
    // A menu is made when it is first needed.
    QCOMPARE(window_->generalMenu()->actions().size(), 7);
  }

  // Wherever no control stands, the window shows the skin's own pixels: the pieces are where the
  // picture puts them.
  void showsTheSkinAroundItsPages() {
    const QImage whole =
        ReadPictureFile(PictureFileFor(SkinBackground(1), window_.get())).toImage();
    const QImage shown = window_->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal ratio = shown.devicePixelRatio();
    int compared = 0;
    for (int y = 0; y < window_->height(); y += 3) {
      for (int x = 0; x < window_->width(); x += 3) {
        if (window_->childAt(x, y) || !window_->mask().contains(QPoint(x, y))) continue;
        const QPoint at = (QPointF(x, y) * ratio).toPoint();
        QCOMPARE(shown.pixel(at), whole.pixel(at));
        ++compared;
      }
    }
    QVERIFY(compared > 1000);
  }

  // The states the cache file can be in, and what each start then finds: the pixels always are the
  // picture's, and the file holds them afterwards.
  void skinPiecesComeFromTheCacheWhenItHoldsThem_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("fromCache");
    QTest::newRow("no cache folder: decoded") << "no folder" << false;
    QTest::newRow("no file yet: decoded and written") << "none" << false;
    QTest::newRow("the file of an earlier start is read") << "written" << true;
    QTest::newRow("a file for another cut is written anew") << "other cut" << false;
    QTest::newRow("a file cut short is written anew") << "short" << false;
    QTest::newRow("a file of other bytes is written anew") << "garbage" << false;
  }
  void skinPiecesComeFromTheCacheWhenItHoldsThem() {
    QFETCH(QString, before);
    QFETCH(bool, fromCache);
    QTemporaryDir folder;
    const std::string cache = before == QLatin1String("no folder")
                                  ? std::string()
                                  : (folder.path() + QStringLiteral("/varnomel")).toStdString();
    const QString file = SkinBackground(2);
    const QString path = QString::fromStdString(SkinCachePath(file, cache));
    const QImage whole = ReadPictureFile(file).toImage();
    if (before != QLatin1String("none") && before != QLatin1String("no folder")) {
      SkinPieces(file, before == QLatin1String("other cut") ? QRect(0, 0, 10, 10) : kPages, cache);
      WaitForSkinCache();
      QVERIFY(QFile::exists(path));
    }
    QFile written(path);
    if (before == QLatin1String("written")) {
      // One pixel of the file changed, so that the pieces show where they were read from.
      QVERIFY(written.open(QIODevice::ReadWrite));
      QVERIFY(written.seek(written.size() - 4));
      QCOMPARE(written.write("\x01\x02\x03\xff", 4), qint64(4));
      written.close();
    } else if (before == QLatin1String("short")) {
      QVERIFY(written.resize(written.size() - 1));
    } else if (before == QLatin1String("garbage")) {
      QVERIFY(written.open(QIODevice::WriteOnly | QIODevice::Truncate));
      written.write(QByteArray(4096, 'x'));
      written.close();
    }

    const std::vector<SkinPiece> pieces = SkinPieces(file, kPages, cache);
    WaitForSkinCache();
    if (fromCache) {
      const QImage last = pieces.back().picture.toImage();
      QCOMPARE(last.pixel(last.width() - 1, last.height() - 1), qRgb(0x03, 0x02, 0x01));
      return;
    }
    VerifyPieces(pieces, whole);
    QCOMPARE(QFile::exists(path), !cache.empty());
    // What was written is read back as the same pieces.
    VerifyPieces(SkinPieces(file, kPages, cache), whole);
  }

 private:
  std::unique_ptr<GuiFixture> fixture_;
  std::unique_ptr<MainWindow> window_;
};

QTEST_MAIN(StartupTest)
#include "startup_test.moc"
