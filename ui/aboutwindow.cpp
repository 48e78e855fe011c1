#include "ui/aboutwindow.h"

#include <QPixmap>

#include "productconfig.h"
#include "runtime/links.h"
#include "runtime/platform/desktop.h"
#include "runtime/translation.h"
#include "ui/chrome.h"
#include "ui/widgets.h"
#include "ui/windowparts.h"
#include "ui_aboutwindow.h"

namespace varnomel::ui {

AboutWindow::AboutWindow(const ConfigFile& config, QWidget* parent) : QDialog(parent) {
  Ui::AboutWindow().setupUi(this);
  SetUpSecondaryWindow(this, config, 320, "透明标签6");

  auto* product = FindControl<QLabel>(this, "透明标签1");
  product->setText(tr("Varnomel\n\n\nVersion:%1 Final").arg(QStringLiteral(VARNOMEL_VERSION)));
  FitLines(product, 4);
  // A long owner name ends in "…" and shows whole in the tool tip.
  FindControl<TransparentLabel>(this, "透明标签2")
      ->setElidedText(tr("Licensed to:") + platform::RegisteredOwner());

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
