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
#include "ui/widgets.h"
#include "ui/windowparts.h"
#include "ui_optionsdialog.h"

namespace varnomel::ui {

namespace {

const QColor kFocusWhite(255, 255, 255);
const QColor kReasonText(176, 0, 0);

void SetBase(QWidget* box, const QColor& colour) {
  QPalette palette = box->palette();
  palette.setColor(QPalette::Base, colour);
  box->setPalette(palette);
}

QString RangeReason(const IntRange& range) {
  if (range.minimum > range.maximum)
    return OptionsDialog::tr("与另两项一起放不下");
  return OptionsDialog::tr("须在 %1 到 %2 之间").arg(range.minimum).arg(range.maximum);
}

}  // namespace

OptionsDialog::OptionsDialog(ConfigFile& config, GeneralSettings settings, const PageRoom& page,
                             QWidget* parent)
    : QDialog(parent), config_(config), settings_(std::move(settings)), page_(page) {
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
  wan_ = FindControl<QCheckBox>(this, "选择框5");
  history_ = FindControl<QCheckBox>(this, "选择框6");
  display_ = FindControl<QComboBox>(this, "数值显示方式框");
  preview_ = FindControl<QLabel>(this, "预览框");
  adjustments_ = FindControl<TransparentLabel>(this, "设置范围提示");
  ok_ = FindControl<QPushButton>(this, "确认");
  apply_ = FindControl<QPushButton>(this, "应用");
  for (int n = 1; n <= kCategoryCount; ++n) {
    captions_[n - 1] = FindControl<QLineEdit>(this, UnitSectionName(n).c_str());
    captions_[n - 1]->setAccessibleName(tr("第 %1 类的名称").arg(n));
  }

  // The layout boxes take what fits some page layout; whether it fits with the other two values
  // is said beside them.
  const LayoutLimits bounds = PageLayoutBounds(page_);
  const struct {
    NumberBox* number;
    const char* box;
    const char* reason;
    IntRange range;
  } boxes[] = {
      {&decimals_, "小数保留位数编辑框", "小数保留位数原因",
       {SettingOf(kKeyDecimals).minimum, SettingOf(kKeyDecimals).maximum}},
      {&span_, "跨度编辑框", "跨度原因", bounds.span},
      {&gap_, "上下间隔编辑框", "上下间隔原因", bounds.gap},
      {&perColumn_, "每列个数编辑框", "每列个数原因", bounds.perColumn},
  };
  QPalette warning = palette();
  warning.setColor(QPalette::WindowText, kReasonText);
  for (const auto& entry : boxes) {
    entry.number->box = FindControl<OptionSpinBox>(this, entry.box);
    entry.number->reason = FindControl<TransparentLabel>(this, entry.reason);
    entry.number->box->setRange(entry.range.minimum, entry.range.maximum);
    entry.number->reason->setPalette(warning);
    connect(entry.number->box->editor(), &QLineEdit::textChanged, this, [this] { check(); });
  }

  const char* const skinNames[] = {"单选框1", "单选框2", "单选框3"};
  for (int i = 0; i < 3; ++i) {
    skins_[i] = FindControl<QRadioButton>(this, skinNames[i]);
    connect(skins_[i], &QAbstractButton::clicked, this, [this, i] { showPreview(i + 1); });
  }

  // The 36 number and caption boxes are told apart by their tags (10000 decimals, 10000 + N the
  // caption of category N, 10033 ... 10035 the layout); each is white while it has the focus,
  // grey otherwise.
  for (QWidget* box : findChildren<QWidget*>()) {
    if (!box->property("tag").isValid()) continue;
    SetBase(box, kPanelGrey);
    box->installEventFilter(this);
  }

  // Enter presses 确定 (the default button) from any control that does not take it itself.
  connect(ok_, &QAbstractButton::clicked, this, &OptionsDialog::accept);
  connect(FindControl<QPushButton>(this, "取消"), &QAbstractButton::clicked, this, &QWidget::close);
  connect(apply_, &QAbstractButton::clicked, this, &OptionsDialog::apply);
}

void OptionsDialog::fill(int skinStyle) {
  span_.box->setValue(settings_.span);
  gap_.box->setValue(settings_.gap);
  perColumn_.box->setValue(settings_.perColumn);
  decimals_.box->setValue(settings_.decimals);
  thousands_->setChecked(settings_.thousands);
  wan_->setChecked(settings_.wan);
  remember_->setChecked(settings_.remember);
  onlineMessages_->setChecked(settings_.onlineMessages);
  fetchRates_->setChecked(settings_.fetchRates);
  history_->setChecked(settings_.history);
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
  showAdjustments();
  check();
}

void OptionsDialog::showAdjustments() {
  if (settings_.adjusted.empty()) {
    adjustments_->clear();
    adjustments_->setToolTip({});
    adjustments_->hide();
    return;
  }
  QStringList details;
  for (const SettingAdjustment& a : settings_.adjusted) {
    details << tr("%1=%2 不在 %3 到 %4 之间，按 %5 使用")
                   .arg(ToQString(a.key), ToQString(a.stored))
                   .arg(a.minimum)
                   .arg(a.maximum)
                   .arg(a.used);
  }
  details << tr("点击“应用”或“确定”后写回 config.dat。");
  adjustments_->setText(tr("%n 项设置超出可用范围，已按最接近的值读取", nullptr,
                           static_cast<int>(settings_.adjusted.size())));
  adjustments_->setToolTip(details.join(QLatin1Char('\n')));
  adjustments_->show();
}

QString OptionsDialog::reason(const QString& box) const {
  for (const NumberBox* number : {&decimals_, &span_, &gap_, &perColumn_})
    if (number->box->objectName() == box) return number->reason->text();
  return {};
}

bool OptionsDialog::check() {
  int decimals = 0, span = 0, gap = 0, perColumn = 0;
  const bool typed[] = {decimals_.box->typedValue(&decimals), span_.box->typedValue(&span),
                        gap_.box->typedValue(&gap), perColumn_.box->typedValue(&perColumn)};
  const LayoutLimits limits = PageLayoutLimits(page_, perColumn, gap, span);
  const struct {
    const NumberBox* number;
    int value;
    IntRange range;
  } checks[] = {{&decimals_, decimals, {decimals_.box->minimum(), decimals_.box->maximum()}},
                {&span_, span, limits.span},
                {&gap_, gap, limits.gap},
                {&perColumn_, perColumn, limits.perColumn}};
  bool usable = true;
  for (std::size_t i = 0; i < std::size(checks); ++i) {
    QString why;
    if (!typed[i])
      why = tr("须是一个整数");
    else if (!checks[i].range.contains(checks[i].value))
      why = RangeReason(checks[i].range);
    checks[i].number->reason->setText(why);
    checks[i].number->reason->setToolTip(why);
    usable = usable && why.isEmpty();
  }
  ok_->setEnabled(usable);
  apply_->setEnabled(usable);
  return usable;
}

void OptionsDialog::showPreview(int style) {
  preview_->setPixmap(Picture(SkinPreview(style), this));
}

bool OptionsDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
    if (auto* box = qobject_cast<QWidget*>(watched); box && box->property("tag").isValid())
      SetBase(box, event->type() == QEvent::FocusIn ? kFocusWhite : kPanelGrey);
  }
  return QDialog::eventFilter(watched, event);
}

GeneralSettings OptionsDialog::shownSettings() const {
  GeneralSettings s = settings_;
  s.thousands = thousands_->isChecked();
  s.wan = wan_->isChecked();
  s.remember = remember_->isChecked();
  s.onlineMessages = onlineMessages_->isChecked();
  s.fetchRates = fetchRates_->isChecked();
  s.history = history_->isChecked();
  s.display =
      display_->currentIndex() == 1 ? DisplayMode::kSignificantDigits : DisplayMode::kFixedDecimals;
  decimals_.box->typedValue(&s.decimals);
  span_.box->typedValue(&s.span);
  gap_.box->typedValue(&s.gap);
  perColumn_.box->typedValue(&s.perColumn);
  return s;
}

bool OptionsDialog::apply() {
  if (!check()) return false;
  OptionsInput input;
  input.settings = shownSettings();
  // With no skin selected (the file held no valid style) the key is left as it is.
  for (int i = 0; i < 3; ++i)
    if (skins_[i]->isChecked()) input.skin = i + 1;
  for (int n = 1; n <= kCategoryCount; ++n)
    input.captions[n - 1] = StoredCaption(captions_[n - 1]->text(),
                                          ToUtf8(captions_[n - 1]->property("stored").toString()));
  const auto* language = FindControl<QComboBox>(this, "界面语言框");
  if (language->currentIndex() != 0 || language->property("stored").toInt() != 0)
    input.language = static_cast<LanguageChoice>(language->currentIndex());
  const SaveResult saved = SaveOptions(config_, input);
  const bool written = static_cast<bool>(saved);
  if (!written) {
    ShowInformation(this, SaveFailureMessage(tr("设置"), saved), tr("保存失败"));
  } else if (const std::string notice = messages::SaveNoticeText(saved); !notice.empty()) {
    ShowInformation(this, ToQString(notice), tr("注意"));
  }
  GeneralSettings after = SettingsAfter(settings_, input);
  // Until the file holds them, the values read as others are still to be written.
  if (!written) after.adjusted = settings_.adjusted;
  settings_ = std::move(after);
  showAdjustments();
  emit settingsApplied(settings_);
  return written;
}

void OptionsDialog::accept() {
  if (apply()) close();
}

}  // namespace varnomel::ui
