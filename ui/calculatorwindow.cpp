#include "ui/calculatorwindow.h"

#include <QCursor>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <algorithm>
#include <array>

#include "core/configfile.h"
#include "core/evaluator.h"
#include "runtime/clipboard.h"
#include "runtime/qtext.h"
#include "ui/windowparts.h"
#include "ui_calculatorwindow.h"

namespace varnomel::ui {

namespace {

std::array<QString, CalculatorWindow::kMemoryCount>& Memories() {
  static std::array<QString, CalculatorWindow::kMemoryCount> memories;
  return memories;
}

// What each key of the form puts at the caret and how far the caret then moves. The memory keys
// A ... D insert their memory and 等于 evaluates; see connectKeys.
struct TextKey {
  const char* name;
  const char* inserts;
  int advance;
};

const TextKey kTextKeys[] = {
    {"壹", "1", 1},
    {"贰", "2", 1},
    {"叁", "3", 1},
    {"肆", "4", 1},
    {"伍", "5", 1},
    {"陆", "6", 1},
    {"柒", "7", 1},
    {"捌", "8", 1},
    {"玖", "9", 1},
    {"零", "0", 1},
    {"点", ".", 1},
    {"括号", "()", 1},
    {"加", "+", 1},
    {"减", "-", 1},
    {"乘", "*", 1},
    {"除", "/", 1},
    {"次方", "^", 1},
    {"sin", "sin()", 4},
    {"COS", "cos()", 4},
    {"tan", "tan()", 4},
    {"ctg", "ctg()", 4},
    {"log", "log()", 4},
    {"ln", "ln()", 3},
    {"e", "e()", 2},
    {"PI", "3.1415926535897932384626433832795", 33},
};
const char* const kMemoryKeys[CalculatorWindow::kMemoryCount] = {"A", "B", "C", "D"};

}  // namespace

KeyInsertion InsertKey(const QString& text, int caret, const QString& key, int advance) {
  caret = std::clamp(caret, 0, static_cast<int>(text.size()));
  if (key.isEmpty()) return {text, caret};
  return {text.left(caret) + key + text.mid(caret), caret + advance};
}

QString CalculatorWindow::memory(int index) {
  return index >= 0 && index < kMemoryCount ? Memories()[index] : QString();
}

void CalculatorWindow::setMemory(int index, const QString& text) {
  if (index >= 0 && index < kMemoryCount) Memories()[index] = text;
}

CalculatorWindow::CalculatorWindow(const ConfigFile& config, QWidget* owner)
    : QWidget(owner, Qt::Window) {
  // Owned by the main window, but a top-level window: (50, 50) is a place on the screen.
  Ui::CalculatorWindow().setupUi(this);
  expression_ = FindControl<QPlainTextEdit>(this, "编辑框1");
  result_ = FindControl<QLineEdit>(this, "编辑框2");
  QPalette white = expression_->palette();
  white.setColor(QPalette::Base, Qt::white);
  expression_->setPalette(white);
  result_->setPalette(white);
  SetUpSecondaryWindow(this, config, 584, "透明标签3");
  connect(expression_, &QPlainTextEdit::textChanged, this, &CalculatorWindow::evaluate);
  connect(FindControl<QPushButton>(this, "复制计算结果"), &QAbstractButton::clicked, this,
          &CalculatorWindow::copyResult);
  connect(FindControl<QPushButton>(this, "清空"), &QAbstractButton::clicked, this,
          &CalculatorWindow::clearAll);
  connect(FindControl<QPushButton>(this, "存储到"), &QAbstractButton::clicked, this,
          &CalculatorWindow::popUpStoreMenu);
  buildStoreMenu();
  connectKeys();
  CloseOnEscape(this);
  FocusOnOpen(this, expression_);
}

void CalculatorWindow::buildStoreMenu() {
  storeMenu_ = new QMenu(QStringLiteral("保存到"), this);
  storeMenu_->setObjectName(QStringLiteral("保存到"));
  for (int i = 0; i < kMemoryCount; ++i) {
    QAction* item = storeMenu_->addAction(QString(QChar(u'A' + i)));
    item->setObjectName(QString(QChar(u'A' + i)));
    connect(item, &QAction::triggered, this, [this, i] { storeResult(i); });
  }
}

void CalculatorWindow::connectKeys() {
  // A key leaves the caret where it was in the expression: the form gives the keys no focus.
  for (const TextKey& key : kTextKeys) {
    const QString inserts = QString::fromUtf8(key.inserts);
    const int advance = key.advance;
    connect(FindControl<QPushButton>(this, key.name), &QAbstractButton::clicked, this,
            [this, inserts, advance] { insertKey(inserts, advance); });
  }
  for (int i = 0; i < kMemoryCount; ++i) {
    connect(FindControl<QPushButton>(this, kMemoryKeys[i]), &QAbstractButton::clicked, this,
            [this, i] { insertMemory(i); });
  }
  connect(FindControl<QPushButton>(this, "等于"), &QAbstractButton::clicked, this,
          &CalculatorWindow::evaluate);
}

void CalculatorWindow::insertKey(const QString& key, int advance) {
  QTextCursor cursor = expression_->textCursor();
  const KeyInsertion next =
      InsertKey(expression_->toPlainText(), cursor.selectionStart(), key, advance);
  if (next.text != expression_->toPlainText()) {
    // Inserting through a cursor (rather than replacing the whole text) keeps the undo history.
    cursor.setPosition(cursor.selectionStart());
    cursor.insertText(key);
  }
  cursor.setPosition(next.caret);
  expression_->setTextCursor(cursor);
  expression_->setFocus();
}

void CalculatorWindow::insertMemory(int index) {
  const QString text = memory(index);
  insertKey(text, static_cast<int>(text.size()));
}

void CalculatorWindow::evaluate() {
  result_->setText(ToQString(EvaluateExpression(ToUtf8(expression_->toPlainText()))));
  expression_->setFocus();
}

void CalculatorWindow::copyResult() {
  SetClipboardText(result_->text());
  QTextCursor cursor = expression_->textCursor();
  cursor.clearSelection();
  expression_->setTextCursor(cursor);
  expression_->setFocus();
}

void CalculatorWindow::clearAll() {
  expression_->clear();
  result_->clear();
  expression_->setFocus();
}

void CalculatorWindow::storeResult(int index) { setMemory(index, result_->text()); }

void CalculatorWindow::popUpStoreMenu() { storeMenu_->popup(QCursor::pos()); }

}  // namespace varnomel::ui
