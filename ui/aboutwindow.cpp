#include "ui/aboutwindow.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPixmap>

#include "productconfig.h"
#include "runtime/links.h"
#include "ui/chrome.h"
#include "ui/widgets.h"
#include "ui/windowmover.h"
#include "ui/windowparts.h"

#ifdef _WIN32
#include <QSettings>
#include <QtGlobal>
#else
#include <pwd.h>
#include <unistd.h>
#endif

namespace varnomel::ui {

QString OwnerName(const QString& gecos, const QString& login) {
  const QString fullName = gecos.section(QLatin1Char(','), 0, 0).trimmed();
  return fullName.isEmpty() ? login : fullName;
}

QString RegisteredOwner() {
#ifdef _WIN32
  const QSettings version(
      QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion"),
      QSettings::NativeFormat);
  const QString owner = version.value(QStringLiteral("RegisteredOwner")).toString().trimmed();
  return owner.isEmpty() ? qEnvironmentVariable("USERNAME") : owner;
#else
  const passwd* account = getpwuid(getuid());
  if (!account) return {};
  return OwnerName(QString::fromLocal8Bit(account->pw_gecos ? account->pw_gecos : ""),
                   QString::fromLocal8Bit(account->pw_name ? account->pw_name : ""));
#endif
}

AboutWindow::AboutWindow(const ConfigFile& config, QWidget* parent) : QDialog(parent) {
  PrepareWindow(this, "关于", QStringLiteral("About"), 379, 227);

  QWidget* board = MakeBoard(this, "画板1", {16, 24, 344, 184});

  auto* product = new TransparentLabel(
      QStringLiteral("Varnomel\n\n\nVersion:" VARNOMEL_VERSION " Final"), this);
  product->setObjectName(QStringLiteral("透明标签1"));
  product->setGeometry(128, 40, 192, 48);
  product->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  FitLines(product, 4);

  auto* owner = new TransparentLabel(QStringLiteral("Licensed to:") + RegisteredOwner(), board);
  owner->setObjectName(QStringLiteral("透明标签2"));
  owner->setGeometry(112, 80, 176, 24);

  auto* logo = new QLabel(this);
  logo->setObjectName(QStringLiteral("图片框1"));
  logo->setGeometry(24, 48, 48, 48);
  logo->setPixmap(QPixmap(QStringLiteral(":/about/logo.jpg")));

  auto* link = new TransparentLabel(QString::fromUtf8(VARNOMEL_ABOUT_LINK_TEXT), this);
  link->setObjectName(QStringLiteral("透明标签5"));
  link->setGeometry(24, 152, 224, 16);
  link->setCursor(Qt::PointingHandCursor);
  link->installEventFilter(this);
  link_ = link;

  // The hyperlink control of the design: invisible, it only holds the target address.
  auto* target = new QWidget(this);
  target->setObjectName(QStringLiteral("超级链接框1"));
  target->setGeometry(248, 72, 96, 40);
  target->setProperty("url", QString::fromUtf8(VARNOMEL_ABOUT_LINK_URL));
  target->hide();

  auto* ok = new PictureButton(QStringLiteral("确定"), this);
  ok->setObjectName(QStringLiteral("确定"));
  ok->setGeometry(280, 168, 72, 24);
  ok->setPicture(QPixmap(QStringLiteral(":/buttons/category.png")));
  ok->setAutoDefault(false);
  connect(ok, &QAbstractButton::clicked, this, &QWidget::close);

  auto* close = new ImageButton(QStringLiteral(":/buttons/close"), this);
  close->setObjectName(QStringLiteral("控件_图形按钮_关闭"));
  close->setGeometry(320, 0, 44, 18);
  connect(close, &QAbstractButton::clicked, this, &QWidget::close);

  const int style = ApplySkin(this, config);
  ShapeWindow(this);
  WindowMover::Install(this);
  MakeTitle(this, "透明标签6", QStringLiteral("关于"), {32, 6, 32, 16}, style);
}

void AboutWindow::openLink() { OpenLink(VARNOMEL_ABOUT_LINK_URL); }

bool AboutWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == link_ && event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    openLink();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace varnomel::ui
