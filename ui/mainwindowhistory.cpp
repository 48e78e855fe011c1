#include "ui/mainwindow.h"

// The main window's memory of what the user converts: the history of finished conversions and
// the 常用 units that stand first on their pages.
#include <QApplication>
#include <QDateTime>
#include <QTimer>

#include "core/config/favourites.h"
#include "core/text/quantity.h"
#include "core/text/textops.h"
#include "runtime/messagebox.h"
#include "runtime/qtext.h"
#include "ui/categorypages.h"
#include "ui/inputfield.h"
#include "ui/openers.h"
#include "ui/savemessages.h"

namespace varnomel::ui {

void MainWindow::openHistory() { OpenHistory(*this); }

std::array<QString, kCategoryCount> MainWindow::categoryCaptions() const {
  std::array<QString, kCategoryCount> captions;
  for (int n = 1; n <= kCategoryCount; ++n) captions[n - 1] = captionOf(n);
  return captions;
}

History& MainWindow::history() {
  // config.dat may have come or gone since (a first save makes it): the history follows it.
  history_.setPath(HistoryPathFor(config_));
  if (!historyRead_) {
    historyRead_ = true;
    history_.load();
  }
  return history_;
}

std::vector<int> MainWindow::usedUnits() {
  std::vector<int> used;
  const ConfigSnapshot file = config_.Load();
  for (int n = 1; n <= kCategoryCount; ++n) {
    if (file.Read(kFavouriteSection, UnitSectionName(n)).empty()) continue;
    const std::vector<int> marked = pages_->isBuilt(n)
                                        ? ReadFavourites(file, pages_->category(n))
                                        : ReadFavourites(file, loadCategory(file, n));
    used.insert(used.end(), marked.begin(), marked.end());
  }
  if (settings_.history)
    for (const HistoryEntry& entry : history().entries()) used.push_back(entry.unit);
  return used;
}

void MainWindow::fieldEdited(InputField* field) {
  editing_ = field;
  if (!editPause_) {
    editPause_ = new QTimer(this);
    editPause_->setObjectName(QStringLiteral("编辑停顿"));
    editPause_->setSingleShot(true);
    editPause_->setInterval(options_.editPause);
    connect(editPause_, &QTimer::timeout, this, [this] {
      if (editing_ && editing_->hasFocus()) finishEditing(editing_);
    });
  }
  editPause_->start();
}

void MainWindow::finishEditing(InputField* field) {
  // A field left without a keystroke, and a text typed back, are no new conversion.
  if (field != editing_) return;
  editing_ = nullptr;
  if (editPause_) editPause_->stop();
  if (!settings_.history || text::IsBlank(ToUtf8(field->text()))) return;
  const Category& category = pages_->category(CategoryOfUnit(field->tag()));
  const Unit* unit = category.unit(field->tag());
  if (!unit || readField(field, category).state != QuantityState::kRead) return;
  history().add({QDateTime::currentSecsSinceEpoch(), category.number, unit->index, unit->name,
                 ToUtf8(field->text())});
}

void MainWindow::typeBack(const HistoryEntry& entry) {
  showCategory(entry.category);
  const Category& category = pages_->category(entry.category);
  const Unit* unit = category.unit(entry.unit);
  if (!unit || unit->name != entry.unitName) {
    unit = nullptr;
    for (const Unit& u : category.units)
      if (u.name == entry.unitName) unit = &u;
  }
  InputField* field = unit ? pages_->field(unit->index) : nullptr;
  if (!field || !field->isEnabled()) {
    focusShownPage();
    ShowInformation(
        this,
        tr("“%1”已不在“%2”中，无法填入“%3”。")
            .arg(ToQString(entry.unitName), captionOf(entry.category), ToQString(entry.text)),
        tr("历史"));
    return;
  }
  field->setFocus(Qt::OtherFocusReason);
  {
    // The window may not have the keyboard back yet: the text is taken as typed either way.
    const QSignalBlocker quiet(field);
    field->setText(ToQString(entry.text));
  }
  takeTypedText(field);
}

void MainWindow::offerToForgetHistory() {
  History& kept = history();
  if (kept.entries().empty()) return;
  QWidget* asking = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : this;
  const int answer = AskChoice(asking,
                               tr("记录历史已关闭。已记下的 %n 条历史是否一并删除？", nullptr,
                                  static_cast<int>(kept.entries().size())),
                               tr("历史"), {tr("删除"), tr("保留")});
  if (answer == 0) kept.clear();
}

void MainWindow::toggleFavourite(int unitIndex) {
  const int number = CategoryOfUnit(unitIndex);
  const Category& category = pages_->category(number);
  if (!category.unit(unitIndex)) return;
  const SaveResult saved = SaveFavourites(
      config_, category, ToggleFavourite(ReadFavourites(config_.Load(), category), unitIndex));
  if (!saved) {
    ShowInformation(this, SaveFailureMessage(tr("常用单位"), saved), tr("保存失败"));
    return;
  }
  rebuildPage(number, false);
  if (InputField* field = pages_->field(unitIndex); field && number == shownCategory_)
    field->setFocus(Qt::OtherFocusReason);
}

}  // namespace varnomel::ui
