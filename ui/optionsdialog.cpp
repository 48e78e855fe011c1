#include "ui/optionsdialog.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "core/catalogue.h"
#include "core/configfile.h"
#include "core/numbertext.h"
#include "core/settings.h"
#include "runtime/messagebox.h"
#include "runtime/qtext.h"
#include "ui/chrome.h"
#include "ui/widgets.h"
#include "ui/windowmover.h"
#include "ui/windowparts.h"

namespace varnomel::ui {

namespace {

const QColor kPanelGrey(236, 236, 236);
const QColor kFocusWhite(255, 255, 255);
// Tags of the edit boxes: 10000 the decimals box, 10000 + N the caption of category N,
// 10033 ... 10035 the three layout boxes.
constexpr int kDecimalsTag = 10000;
constexpr int kSpanTag = 10033;
constexpr int kGapTag = 10034;
constexpr int kPerColumnTag = 10035;

void SetBase(QWidget* box, const QColor& colour) {
  QPalette palette = box->palette();
  palette.setColor(QPalette::Base, colour);
  box->setPalette(palette);
}

TransparentLabel* Label(const char* name, const QString& text, QWidget* parent,
                        const QRect& geometry) {
  auto* label = new TransparentLabel(text, parent);
  label->setObjectName(QString::fromUtf8(name));
  label->setGeometry(geometry);
  return label;
}

QPushButton* Button(const char* name, const QString& caption, QWidget* parent,
                    const QRect& geometry) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromUtf8(name));
  button->setGeometry(geometry);
  // Enter in an edit box must not apply or close the dialog behind the user's back.
  button->setAutoDefault(false);
  return button;
}

}  // namespace

OptionsDialog::OptionsDialog(ConfigFile& config, GeneralSettings& settings,
                             std::function<void()> applied, QWidget* parent)
    : QDialog(parent), config_(config), settings_(settings), applied_(std::move(applied)) {
  PrepareWindow(this, "系统设置", QStringLiteral("Options"), 302, 454);
  build();
  ShapeWindow(this);
  WindowMover::Install(this);
  const int style = ApplySkin(this, config_);
  MakeTitle(this, "透明标签10", QStringLiteral("Options"), {26, 0, 46, 24}, style);
  fill(style);
}

QLineEdit* OptionsDialog::addEditBox(const char* name, int tag, QWidget* page,
                                     const QRect& geometry) {
  auto* box = new QLineEdit(page);
  box->setObjectName(QString::fromUtf8(name));
  box->setProperty("tag", QString::number(tag));
  box->setGeometry(geometry);
  box->setTextMargins(0, 0, 0, 0);
  SetBase(box, kPanelGrey);
  // The design routes the focus events of every tagged box to the decimals box's handlers,
  // which recolour whichever box raised them.
  box->installEventFilter(this);
  return box;
}

void OptionsDialog::build() {
  auto* close = new ImageButton(QStringLiteral(":/buttons/close"), this);
  close->setObjectName(QStringLiteral("控件_图形按钮_关闭"));
  close->setGeometry(243, 0, 44, 18);
  connect(close, &QAbstractButton::clicked, this, &QWidget::close);

  MakeBoard(this, "画板1", {16, 24, 272, 416});

  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(QStringLiteral("高级选择夹1"));
  tabs_->setGeometry(24, 32, 254, 335);

  // 常规
  auto* general = new QWidget;
  general->setObjectName(QStringLiteral("常规"));
  thousands_ = new QCheckBox(QStringLiteral("是否千位分隔"), general);
  thousands_->setObjectName(QStringLiteral("选择框1"));
  thousands_->setGeometry(16, 57, 13, 13);
  Label("透明标签2", QStringLiteral("换算结果用\",\"分隔"), general, {35, 56, 189, 16});
  remember_ = new QCheckBox(general);
  remember_->setObjectName(QStringLiteral("选择框2"));
  remember_->setGeometry(16, 96, 16, 16);
  Label("透明标签4", QStringLiteral("记住退出时的页面"), general, {35, 91, 189, 24});
  Label("透明标签3", QStringLiteral("小数保留位数："), general, {16, 132, 168, 16});
  decimals_ = addEditBox("小数保留位数编辑框", kDecimalsTag, general, {16, 148, 176, 16});
  const struct {
    const char* name;
    const char* caption;
    QRect geometry;
  } skins[] = {{"单选框1", "蓝幽魅影", {8, 196, 72, 24}},
               {"单选框2", "绿水青山", {8, 252, 72, 24}},
               {"单选框3", "Vista", {8, 300, 56, 24}}};
  for (int i = 0; i < 3; ++i) {
    auto* radio = new QRadioButton(QString::fromUtf8(skins[i].caption), general);
    radio->setObjectName(QString::fromUtf8(skins[i].name));
    radio->setGeometry(skins[i].geometry);
    connect(radio, &QAbstractButton::clicked, this, [this, i] { showPreview(i + 1); });
    skins_[i] = radio;
  }
  preview_ = new QLabel(general);
  preview_->setObjectName(QStringLiteral("预览框"));
  preview_->setGeometry(88, 200, 144, 112);
  preview_->setScaledContents(true);
  tabs_->addTab(general, QStringLiteral("常规"));

  // 单位类名
  auto* captions = new QWidget;
  captions->setObjectName(QStringLiteral("单位类名"));
  for (int n = 1; n <= kCategoryCount; ++n) {
    const QRect geometry =
        n <= 16 ? QRect(8, 32 + 16 * (n - 1), 100, 16) : QRect(134, 32 + 16 * (n - 17), 100, 16);
    captions_[n - 1] = addEditBox(UnitSectionName(n).c_str(), kDecimalsTag + n, captions, geometry);
  }
  Label("透明标签20", QStringLiteral("设置在重启程序后生效！"), captions, {16, 304, 208, 16});
  tabs_->addTab(captions, QStringLiteral("单位类名"));

  // 高级
  auto* advanced = new QWidget;
  advanced->setObjectName(QStringLiteral("高级"));
  Label("透明标签7", QStringLiteral("输入框之间的横向距离"), advanced, {8, 40, 216, 12});
  span_ = addEditBox("跨度编辑框", kSpanTag, advanced, {8, 56, 176, 16});
  Label("透明标签8", QStringLiteral("输入框之间的纵向距离"), advanced, {8, 80, 216, 12});
  gap_ = addEditBox("上下间隔编辑框", kGapTag, advanced, {8, 96, 176, 16});
  Label("透明标签1", QStringLiteral("每列的输入框个数"), advanced, {8, 120, 216, 12});
  perColumn_ = addEditBox("每列个数编辑框", kPerColumnTag, advanced, {8, 136, 176, 16});
  auto* warning = Label("透明标签9",
                        QStringLiteral("如果你不清楚这是干什么用的，请不要修改，否则可能会让程序"
                                       "非常糟糕！\n（所有设置重启程序后生效）"),
                        advanced, {8, 160, 208, 56});
  warning->setWordWrap(true);
  tabs_->addTab(advanced, QStringLiteral("高级"));

  connect(Button("确认", QStringLiteral("确定"), this, {42, 392, 72, 24}),
          &QAbstractButton::clicked, this, &OptionsDialog::accept);
  connect(Button("取消", QStringLiteral("取消"), this, {114, 391, 72, 24}),
          &QAbstractButton::clicked, this, &QWidget::close);
  connect(Button("应用", QStringLiteral("应用"), this, {186, 391, 72, 24}),
          &QAbstractButton::clicked, this, &OptionsDialog::apply);
}

void OptionsDialog::fill(int skinStyle) {
  span_->setText(QString::number(settings_.span));
  gap_->setText(QString::number(settings_.gap));
  perColumn_->setText(QString::number(settings_.perColumn));
  decimals_->setText(QString::number(settings_.decimals));
  thousands_->setChecked(settings_.thousands);
  remember_->setChecked(settings_.remember);
  const ConfigSnapshot file = config_.Load();
  for (int n = 1; n <= kCategoryCount; ++n)
    captions_[n - 1]->setText(ToQString(ReadCategoryCaption(file, n)));
  if (skinStyle >= 1 && skinStyle <= 3) {
    skins_[skinStyle - 1]->setChecked(true);
    showPreview(skinStyle);
  } else {
    showPreview(0);
  }
}

void OptionsDialog::showPreview(int style) {
  const QString path = SkinBackground(style);
  preview_->setPixmap(path.isEmpty() ? QPixmap() : QPixmap(path));
}

void OptionsDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (pagesPlaced_) return;
  pagesPlaced_ = true;
  // The design places the pages' controls in the coordinates of the whole tab control, tab row
  // included; Qt's pages start below the tab row, which is known only once the control is laid
  // out for showing.
  for (int i = 0; i < tabs_->count(); ++i) {
    QWidget* page = tabs_->widget(i);
    const QPoint origin = page->mapTo(tabs_, QPoint(0, 0));
    for (QWidget* control : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      control->move(control->pos() - origin);
  }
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
  // With no skin selected (the file held no valid style) the key is left as it is.
  for (int i = 0; i < 3; ++i)
    if (skins_[i]->isChecked()) input.skin = i + 1;
  for (int n = 1; n <= kCategoryCount; ++n)
    input.captions[n - 1] = ToUtf8(captions_[n - 1]->text());
  input.span = ToUtf8(span_->text());
  input.gap = ToUtf8(gap_->text());
  input.perColumn = ToUtf8(perColumn_->text());
  input.decimals = ToUtf8(decimals_->text());
  const bool written = SaveOptions(config_, input);
  if (!written) {
    ShowInformation(this, QStringLiteral("设置保存失败！请检查 config.dat 是否可写。"),
                    QStringLiteral("保存失败"));
  }
  // The in-memory settings change either way; the main window takes its skin from the file.
  settings_ = SettingsAfter(settings_, input);
  if (applied_) applied_();
  return written;
}

void OptionsDialog::accept() {
  if (apply()) close();
}

}  // namespace varnomel::ui
