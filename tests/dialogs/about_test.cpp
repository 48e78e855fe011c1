// The About box: its texts, the owner's name and the link.
#include <QAbstractButton>
#include <QDesktopServices>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QUrl>
#include <optional>

#include "productconfig.h"
#include "runtime/platform/desktop.h"
#include "tests/support/guifixture.h"
#include "ui/aboutwindow.h"

using varnomel::platform::OwnerName;
using varnomel::platform::RegisteredOwner;
using varnomel::ui::AboutWindow;

// Receives the addresses that the desktop would hand to the browser.
class UrlCatcher : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> opened;
 public slots:
  void open(const QUrl& url) { opened << url; }
};

class AboutTest : public QObject {
  Q_OBJECT

 private:
  std::optional<varnomel::ui::testing::GuiFixture> fixture_;
  QPointer<AboutWindow> window_;

  AboutWindow* open() {
    window_ = new AboutWindow(fixture_->config());
    window_->show();
    return window_;
  }
  QLabel* label(const char* name) const {
    return window_->findChild<QLabel*>(QString::fromUtf8(name));
  }

 private slots:
  void init() { fixture_.emplace(); }
  void cleanup() {
    delete window_;
    fixture_->verifyNothingLeft();
    fixture_.reset();
  }

  void showsNameVersionAndOwner() {
    open();
    QCOMPARE(window_->size(), QSize(379, 227));
    QCOMPARE(window_->windowTitle(), QStringLiteral("About"));
    QCOMPARE(label("透明标签6")->text(), QStringLiteral("关于"));
    QCOMPARE(label("透明标签1")->text(), QStringLiteral("Varnomel\n\n\nVersion:3.2 Final"));
    QCOMPARE(label("透明标签2")->text(), QStringLiteral("Licensed to:") + RegisteredOwner());
    QCOMPARE(label("透明标签2")->parentWidget()->objectName(), QStringLiteral("画板1"));
    QVERIFY(!label("图片框1")->pixmap().isNull());
    QCOMPARE(label("图片框1")->pixmap().size(), QSize(48, 48));
    QCOMPARE(label("透明标签5")->text(), QString::fromUtf8(VARNOMEL_ABOUT_LINK_TEXT));
    QCOMPARE(label("透明标签5")->textFormat(), Qt::PlainText);
    QCOMPARE(label("透明标签5")->cursor().shape(), Qt::PointingHandCursor);
  }

  void ownerNameIsTheFullNameElseTheLogin_data() {
    QTest::addColumn<QString>("gecos");
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("name");
    QTest::newRow("full name with office fields") << "Li Wei,Room 12,555,,"
                                                  << "liwei"
                                                  << "Li Wei";
    QTest::newRow("full name alone") << "王芳"
                                     << "wangf"
                                     << "王芳";
    QTest::newRow("empty GECOS gives the login") << ""
                                                 << "wangf"
                                                 << "wangf";
    QTest::newRow("only office fields give the login") << ",Room 12"
                                                       << "wangf"
                                                       << "wangf";
    QTest::newRow("nothing known gives nothing") << ""
                                                 << ""
                                                 << "";
  }
  void ownerNameIsTheFullNameElseTheLogin() {
    QFETCH(QString, gecos);
    QFETCH(QString, login);
    QFETCH(QString, name);
    QCOMPARE(OwnerName(gecos, login), name);
  }

  void pressingTheLinkOpensTheAboutAddress() {
    UrlCatcher catcher;
    const QUrl target(QString::fromUtf8(VARNOMEL_ABOUT_LINK_URL));
    QDesktopServices::setUrlHandler(target.scheme(), &catcher, "open");
    open();
    QTest::mousePress(label("透明标签5"), Qt::LeftButton);
    QDesktopServices::unsetUrlHandler(target.scheme());
    QCOMPARE(catcher.opened, QList<QUrl>{target});
    QVERIFY(window_);  // the window stays open
  }

  void okAndTheCloseButtonDestroyTheWindow_data() {
    QTest::addColumn<QString>("button");
    QTest::newRow("确定") << "确定";
    QTest::newRow("close button") << "控件_图形按钮_关闭";
  }
  void okAndTheCloseButtonDestroyTheWindow() {
    QFETCH(QString, button);
    open();
    window_->findChild<QAbstractButton*>(button)->click();
    QTRY_VERIFY(!window_);
  }
};

QTEST_MAIN(AboutTest)
#include "about_test.moc"
