#pragma once
// The instant calculator: an expression box evaluated live, 30 keys that insert at the caret, a
// copyable result and four memories that last for the program's run. Its controls are in
// calculatorwindow.ui.
#include <QString>
#include <QWidget>

class QLineEdit;
class QMenu;
class QPlainTextEdit;

namespace varnomel {
class ConfigFile;
}

namespace varnomel::ui {

// The longest expression the box takes. Beyond it laying out the text would no longer keep up
// with typing; a longer paste is refused with a message.
inline constexpr int kMaxExpressionLength = 100000;

// The expression text after a key press and where the caret goes.
struct KeyInsertion {
  QString text;
  int caret = 0;
  QString inserted;  // what went in at `at`: the key, with a "*" where one was needed
  int at = 0;
};
// Inserts `key` at `caret` (a selection is not replaced: the key goes in at its start) and moves
// the caret by `advance`. An empty key inserts nothing and leaves the caret. A number never runs
// into the text of pi: pi after a digit, "." or ")", or a number next to pi, gets a "*" between
// them, so that 2 PI and PI 2 both mean two pi.
KeyInsertion InsertKey(const QString& text, int caret, const QString& key, int advance);

class CalculatorWindow : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kMemoryCount = 4;  // A, B, C, D

  // `config` gives the skin; `owner` is the main window (the calculator stays a window of its own).
  explicit CalculatorWindow(const ConfigFile& config, QWidget* owner = nullptr);

  // The memories live for the program's run, across openings of the window.
  static QString memory(int index);
  static void setMemory(int index, const QString& text);

  // A key's text at the caret, caret moved by `advance`, focus back to the expression.
  void insertKey(const QString& key, int advance);
  void insertMemory(int index);
  void evaluate();
  void copyResult();
  void clearAll();
  void storeResult(int index);
  void popUpStoreMenu();

  QPlainTextEdit* expressionBox() const { return expression_; }
  QLineEdit* resultBox() const { return result_; }
  QMenu* storeMenu() const { return storeMenu_; }

 protected:
  // The expression box's keys: Enter is "=", Shift+Enter a line break; a digit typed next to pi
  // multiplies it; a paste that would pass kMaxExpressionLength is refused.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildStoreMenu();
  void connectKeys();
  void setUpKeyboard();
  int expressionLength() const;
  void refuseLongText();
  void takeBackLongEdit(int position, int removed, int added);

  QPlainTextEdit* expression_ = nullptr;
  QLineEdit* result_ = nullptr;
  QMenu* storeMenu_ = nullptr;
};

}  // namespace varnomel::ui
