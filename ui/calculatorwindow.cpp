#include "ui/calculatorwindow.h"

#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTextBlock>
#include <QTimer>
#include <algorithm>
#include <array>
#include <string_view>

#include "core/calc/evaluator.h"
#include "core/config/configfile.h"
#include "runtime/clipboard.h"
#include "runtime/messagebox.h"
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

// A digit or a point: what would run into the digits of pi.
bool IsNumberChar(QChar c) { return (c >= u'0' && c <= u'9') || c == u'.'; }

// What the PI key inserts, from its row of the table.
const QString& PiText() {
  static const QString text = [] {
    for (const TextKey& key : kTextKeys)
      if (std::string_view(key.name) == "PI") return QString::fromUtf8(key.inserts);
    return QString();
  }();
  return text;
}

}  // namespace

KeyInsertion InsertKey(const QString& text, int caret, const QString& key, int advance) {
  caret = std::clamp(caret, 0, static_cast<int>(text.size()));
  if (key.isEmpty()) return {text, caret, {}, caret};
  const QStringView before = QStringView(text).left(caret), after = QStringView(text).mid(caret);
  const QString& piText = PiText();
  const bool pi = key == piText;
  const bool timesBefore =
      (pi && !before.isEmpty() && (IsNumberChar(before.back()) || before.back() == u')')) ||
      (IsNumberChar(key.front()) && before.endsWith(piText));
  const bool timesAfter = (pi && !after.isEmpty() && IsNumberChar(after.front())) ||
                          (IsNumberChar(key.back()) && after.startsWith(piText));
  QString inserted = key;
  if (timesBefore) inserted.prepend(u'*');
  if (timesAfter) inserted.append(u'*');
  return {text.left(caret) + inserted + text.mid(caret), caret + (timesBefore ? 1 : 0) + advance,
          inserted, caret};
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
  setUpKeyboard();
  CloseOnEscape(this);
  FocusOnOpen(this, expression_);
}

void CalculatorWindow::setUpKeyboard() {
  // An expression has no spaces, so it can only wrap between any two characters; wrapping at
  // word boundaries first is quadratic on a long line without any.
  expression_->setWordWrapMode(QTextOption::WrapAnywhere);
  expression_->installEventFilter(this);
  // Every other way in (the context menu, drag and drop) is taken back once it is in.
  connect(expression_->document(), &QTextDocument::contentsChange, this,
          [this](int position, int removed, int added) {
            if (expressionLength() <= kMaxExpressionLength) return;
            QTimer::singleShot(0, this, [this, position, removed, added] {
              takeBackLongEdit(position, removed, added);
            });
          });
}

bool CalculatorWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched != expression_ || event->type() != QEvent::KeyPress)
    return QWidget::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
    if (key->modifiers() & Qt::ShiftModifier) return false;
    evaluate();
    return true;
  }
  QTextCursor cursor = expression_->textCursor();
  if (key->matches(QKeySequence::Paste)) {
    const qsizetype after = expressionLength() - (cursor.selectionEnd() - cursor.selectionStart()) +
                            QGuiApplication::clipboard()->text().size();
    if (after <= kMaxExpressionLength) return false;
    refuseLongText();
    return true;
  }
  const QString typed = key->text();
  const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
  if (plain && typed.size() == 1 && IsNumberChar(typed[0]) && !cursor.hasSelection()) {
    const KeyInsertion next =
        InsertKey(expression_->toPlainText(), cursor.position(), typed, typed.size());
    if (next.inserted == typed) return false;  // nothing to join: typed as usual
    cursor.insertText(next.inserted);
    cursor.setPosition(next.caret);
    expression_->setTextCursor(cursor);
    return true;
  }
  return false;
}

int CalculatorWindow::expressionLength() const {
  return expression_->document()->characterCount() - 1;  // without the closing block separator
}

void CalculatorWindow::refuseLongText() {
  ShowInformation(this,
                  tr("计算式最多只能有 %1 个字符，这段内容太长，没有放入。")
                      .arg(kMaxExpressionLength),
                  tr("即时计算器"));
  expression_->setFocus();
}

void CalculatorWindow::takeBackLongEdit(int position, int removed, int added) {
  if (expressionLength() <= kMaxExpressionLength) return;
  if (removed > 0) {
    // A paste over a selection: one step of the undo history gives the selection back.
    expression_->document()->undo();
  } else {
    QTextCursor cursor(expression_->document());
    cursor.setPosition(position);
    cursor.setPosition(position + added, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
  }
  refuseLongText();
}

void CalculatorWindow::buildStoreMenu() {
  storeMenu_ = new QMenu(tr("保存到"), this);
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
  if (!next.inserted.isEmpty()) {
    // Inserting through a cursor (rather than replacing the whole text) keeps the undo history.
    cursor.setPosition(next.at);
    cursor.insertText(next.inserted);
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
  // An edit past the bound is about to be taken back; its text is not worth evaluating.
  if (expressionLength() <= kMaxExpressionLength) {
    const QString result = ToQString(EvaluateExpression(ToUtf8(expression_->toPlainText())));
    // The result is text to copy, store and scroll through as it stands: one wider than the box
    // shows its leading digits (its magnitude), the caret at the start, and the whole as a tool
    // tip.
    const int frame = result_->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, result_);
    const int room = result_->width() - 2 * frame - 4;
    result_->setText(result);
    result_->setCursorPosition(0);
    result_->setToolTip(result_->fontMetrics().horizontalAdvance(result) > room ? result : QString());
  }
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

void CalculatorWindow::storeResult(int index) {
  setMemory(index, result_->text());
  expression_->setFocus();  // the caret stays where it was
}

void CalculatorWindow::popUpStoreMenu() { storeMenu_->popup(QCursor::pos()); }

}  // namespace varnomel::ui
