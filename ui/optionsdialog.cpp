#include "ui/optionsdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "core/catalogue/catalogue.h"
#include "core/config/configfile.h"
#include "core/config/language.h"
#include "messages/savetext.h"
#include "runtime/messagebox.h"
#include "runtime/qtext.h"
#include "runtime/translation.h"
#include "ui/chrome.h"
#include "ui/savemessages.h"
#include "ui/windowparts.h"
#include "ui_optionsdialog.h"

namespace varnomel::ui {

namespace {

const QColor kFocusWhite(255, 255, 255);

void SetBase(QWidget* box, const QColor& colour) {
  QPalette palette = box->palette();
  palette.setColor(QPalette::Base, colour);
  box->setPalette(palette);
}

}  // namespace

OptionsDialog::OptionsDialog(ConfigFile& config, GeneralSettings settings, QWidget* parent)
    : QDialog(parent), config_(config), settings_(settings) {
  Ui::OptionsDialog().setupUi(this);
  connectControls();
  fill(SetUpSecondaryWindow(this, config_, 243, "透明标签10"));
  FocusOnOpen(this, thousands_);
}

void OptionsDialog::connectControls() {
  thousands_ = FindControl<QCheckBox>(this, "选择框1");
  remember_ = FindControl<QCheckBox>(this, "选择框2");
  onlineMessages_ = FindControl<QCheckBox>(this, "选择框3");
  fetchRates_ = FindControl<QCheckBox>(this, "选择框4");
  display_ = FindControl<QComboBox>(this, "数值显示方式框");
  decimals_ = FindControl<QLineEdit>(this, "小数保留位数编辑框");
  span_ = FindControl<QLineEdit>(this, "跨度编辑框");
  gap_ = FindControl<QLineEdit>(this, "上下间隔编辑框");
  perColumn_ = FindControl<QLineEdit>(this, "每列个数编辑框");
  preview_ = FindControl<QLabel>(this, "预览框");
  for (int n = 1; n <= kCategoryCount; ++n) {
    captions_[n - 1] = FindControl<QLineEdit>(this, UnitSectionName(n).c_str());
    captions_[n - 1]->setAccessibleName(tr("第 %1 类的名称").arg(n));
  }

  const char* const skinNames[] = {"单选框1", "单选框2", "单选框3"};
  for (int i = 0; i < 3; ++i) {
    skins_[i] = FindControl<QRadioButton>(this, skinNames[i]);
    connect(skins_[i], &QAbstractButton::clicked, this, [this, i] { showPreview(i + 1); });
  }

  // The 36 edit boxes are told apart by their tags (10000 decimals, 10000 + N the caption of
  // category N, 10033 ... 10035 the layout); each is white while it has the focus, grey otherwise.
  for (QLineEdit* box : findChildren<QLineEdit*>()) {
    if (!box->property("tag").isValid()) continue;
    SetBase(box, kPanelGrey);
    box->installEventFilter(this);
  }

  connect(FindControl<QPushButton>(this, "确认"), &QAbstractButton::clicked, this,
          &OptionsDialog::accept);
  connect(FindControl<QPushButton>(this, "取消"), &QAbstractButton::clicked, this, &QWidget::close);
  connect(FindControl<QPushButton>(this, "应用"), &QAbstractButton::clicked, this,
          &OptionsDialog::apply);
}

void OptionsDialog::fill(int skinStyle) {
  span_->setText(QString::number(settings_.span));
  gap_->setText(QString::number(settings_.gap));
  perColumn_->setText(QString::number(settings_.perColumn));
  decimals_->setText(QString::number(settings_.decimals));
  thousands_->setChecked(settings_.thousands);
  remember_->setChecked(settings_.remember);
  onlineMessages_->setChecked(settings_.onlineMessages);
  fetchRates_->setChecked(settings_.fetchRates);
  display_->setCurrentIndex(settings_.display == DisplayMode::kSignificantDigits ? 1 : 0);
  const ConfigSnapshot file = config_.Load();
  auto* language = FindControl<QComboBox>(this, "界面语言框");
  language->setCurrentIndex(static_cast<int>(ReadLanguageChoice(file)));
  language->setProperty("stored", language->currentIndex());
  // A shipped caption shows in the windows' language; saved unchanged, it stays as stored.
  for (int n = 1; n <= kCategoryCount; ++n) {
    const std::string stored = ReadCategoryCaption(file, n);
    captions_[n - 1]->setText(ShownCaptionText(stored));
    captions_[n - 1]->setProperty("stored", ToQString(stored));
  }
  if (IsSkinStyle(skinStyle)) {
    skins_[skinStyle - 1]->setChecked(true);
    showPreview(skinStyle);
  } else {
    showPreview(0);
  }
}

void OptionsDialog::showPreview(int style) {
  preview_->setPixmap(Picture(SkinPreview(style), this));
}

bool OptionsDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
    if (auto* box = qobject_cast<QLineEdit*>(watched))
      SetBase(box, event->type() == QEvent::FocusIn ? kFocusWhite : kPanelGrey);
  }
  return QDialog::eventFilter(watched, event);
}

bool OptionsDialog::apply() {
  OptionsInput input;
  input.thousands = thousands_->isChecked();
  input.remember = remember_->isChecked();
  input.onlineMessages = onlineMessages_->isChecked();
  input.fetchRates = fetchRates_->isChecked();
  input.display =
      display_->currentIndex() == 1 ? DisplayMode::kSignificantDigits : DisplayMode::kFixedDecimals;
  // With no skin selected (the file held no valid style) the key is left as it is.
  for (int i = 0; i < 3; ++i)
    if (skins_[i]->isChecked()) input.skin = i + 1;
  for (int n = 1; n <= kCategoryCount; ++n)
    input.captions[n - 1] =
        StoredCaption(captions_[n - 1]->text(), ToUtf8(captions_[n - 1]->property("stored").toString()));
  input.span = ToUtf8(span_->text());
  input.gap = ToUtf8(gap_->text());
  input.perColumn = ToUtf8(perColumn_->text());
  input.decimals = ToUtf8(decimals_->text());
  const auto* language = FindControl<QComboBox>(this, "界面语言框");
  if (language->currentIndex() != 0 || language->property("stored").toInt() != 0)
    input.language = static_cast<LanguageChoice>(language->currentIndex());
  const SaveResult saved = SaveOptions(config_, input);
  const bool written = static_cast<bool>(saved);
  if (!written) {
    ShowInformation(this, SaveFailureMessage(tr("设置"), saved),
                    tr("保存失败"));
  } else if (const std::string notice = messages::SaveNoticeText(saved); !notice.empty()) {
    ShowInformation(this, ToQString(notice), tr("注意"));
  }
  settings_ = SettingsAfter(settings_, input);
  emit settingsApplied(settings_);
  return written;
}

void OptionsDialog::accept() {
  if (apply()) close();
}

}  // namespace varnomel::ui
