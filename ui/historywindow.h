#pragma once
// The history window (历史): the conversions recorded, newest first, each as it reads
// ("5尺3寸 市尺 → 长度 · 今天 19:05"). Typing filters them; Enter or a double-click hands the
// entry back to the main window, Delete removes it, 清除历史 empties the history. While there is
// nothing to list, a hint in the list's place says how an entry gets there. Its controls are in
// historywindow.ui.
#include <QDateTime>
#include <QDialog>
#include <QRect>
#include <QString>
#include <array>
#include <vector>

#include "core/catalogue/catalogue.h"
#include "core/config/history.h"

class QLabel;
class QLineEdit;
class QListWidget;

namespace varnomel {
class ConfigFile;
}

namespace varnomel::ui {

// When an entry was made, as the list shows it: 今天 19:05, 昨天 08:30, 3月5日 12:00, and with the
// year for an earlier year.
QString HistoryTimeText(const QDateTime& when, const QDateTime& now);

class HistoryWindow : public QDialog {
  Q_OBJECT

 public:
  // The entries of `history` (which each change goes through), with the categories' captions;
  // `recording` says whether new conversions are recorded.
  HistoryWindow(const ConfigFile& config, History& history,
                const std::array<QString, kCategoryCount>& captions, bool recording,
                QWidget* parent = nullptr);

  // The rows shown, top to bottom, as they read.
  QStringList shownRows() const;

 signals:
  // Enter or a double-click on an entry; the window then closes.
  void entryChosen(const varnomel::HistoryEntry& entry);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void fill();
  void filter();
  void showNote();
  void chooseCurrent();
  void removeCurrent();
  void clearAll();
  // The entry of the current row; nullptr for none.
  const HistoryEntry* currentEntry() const;

  History& history_;
  std::array<QString, kCategoryCount> captions_;
  bool recording_ = true;
  std::vector<HistoryEntry> shown_;  // newest first, in the list's rows
  QLineEdit* filter_ = nullptr;
  QListWidget* list_ = nullptr;
  QLabel* hint_ = nullptr;
  QLabel* note_ = nullptr;
  QRect listDesign_, noteDesign_;  // as designed: the note on one line below the list
};

}  // namespace varnomel::ui
