#include "ui/aboutwindow.h"

#include <QPixmap>

#include "productconfig.h"
#include "runtime/links.h"
#include "runtime/translation.h"
#include "ui/chrome.h"
#include "ui/widgets.h"
#include "ui/windowparts.h"
#include "ui_aboutwindow.h"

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
  Ui::AboutWindow().setupUi(this);
  SetUpSecondaryWindow(this, config, 320, "透明标签6");

  auto* product = FindControl<QLabel>(this, "透明标签1");
  product->setText(tr("Varnomel\n\n\nVersion:%1 Final").arg(QStringLiteral(VARNOMEL_VERSION)));
  FitLines(product, 4);
  // A long owner name ends in "…" and shows whole in the tool tip.
  FindControl<TransparentLabel>(this, "透明标签2")
      ->setElidedText(tr("Licensed to:") + RegisteredOwner());

  auto* link = FindControl<ClickableLabel>(this, "透明标签5");
  link->setText(ProductText(VARNOMEL_ABOUT_LINK_TEXT));
  connect(link, &ClickableLabel::clicked, this, [] { OpenLink(VARNOMEL_ABOUT_LINK_URL); });

  // The logo is set here rather than in the form, so that it comes at the screen's scale.
  FindControl<QLabel>(this, "图片框1")
      ->setPixmap(Picture(QStringLiteral(":/about/logo.jpg"), this));

  auto* ok = FindControl<PictureButton>(this, "确定");
  ok->setPicture(Picture(QStringLiteral(":/buttons/category.png"), this));
  ok->setFocusPolicy(Qt::TabFocus);
  connect(ok, &QAbstractButton::clicked, this, &QWidget::close);
  FocusOnOpen(this, ok);
}

}  // namespace varnomel::ui
