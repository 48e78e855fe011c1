#include "ui/calculatorwindow.h"

#include <QClipboard>
#include <QCursor>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QTextBlock>
#include <QTimer>
#include <algorithm>
#include <array>
#include <string_view>

#include "core/configfile.h"
#include "core/evaluator.h"
#include "runtime/clipboard.h"
#include "runtime/messagebox.h"
#include "runtime/qtext.h"
#include "ui/chrome.h"
#include "ui/inputfield.h"
#include "ui/widgets.h"
#include "ui/windowmover.h"
#include "ui/windowparts.h"

namespace varnomel::ui {

namespace {

std::array<QString, CalculatorWindow::kMemoryCount>& Memories() {
  static std::array<QString, CalculatorWindow::kMemoryCount> memories;
  return memories;
}

enum class KeyKind { Text, Memory, Equals };

struct Key {
  const char* name;
  QRect geometry;
  const char* caption;
  KeyKind kind;
  const char* inserts;  // Text: the inserted text; Memory: "0" ... "3"
  int advance;
};

constexpr int kKey = 25;

const Key kKeys[] = {
    {"壹", {8, 8, kKey, kKey}, "1", KeyKind::Text, "1", 1},
    {"贰", {37, 8, kKey, kKey}, "2", KeyKind::Text, "2", 1},
    {"叁", {66, 8, kKey, kKey}, "3", KeyKind::Text, "3", 1},
    {"括号", {92, 8, kKey, kKey}, "()", KeyKind::Text, "()", 1},
    {"加", {119, 8, kKey, kKey}, "+", KeyKind::Text, "+", 1},
    {"sin", {150, 8, 32, kKey}, "sin", KeyKind::Text, "sin()", 4},
    {"log", {185, 9, 27, kKey}, "log", KeyKind::Text, "log()", 4},
    {"A", {215, 8, 27, kKey}, "A", KeyKind::Memory, "0", 0},
    {"肆", {8, 45, kKey, kKey}, "4", KeyKind::Text, "4", 1},
    {"伍", {37, 45, kKey, kKey}, "5", KeyKind::Text, "5", 1},
    {"陆", {66, 45, kKey, kKey}, "6", KeyKind::Text, "6", 1},
    {"减", {119, 45, kKey, kKey}, "-", KeyKind::Text, "-", 1},
    {"COS", {150, 45, 32, kKey}, "cos", KeyKind::Text, "cos()", 4},
    {"B", {215, 45, 27, kKey}, "B", KeyKind::Memory, "1", 0},
    {"次方", {92, 60, kKey, kKey}, "^", KeyKind::Text, "^", 1},
    {"ln", {185, 60, kKey, kKey}, "ln", KeyKind::Text, "ln()", 3},
    {"柒", {8, 80, kKey, kKey}, "7", KeyKind::Text, "7", 1},
    {"捌", {37, 80, kKey, kKey}, "8", KeyKind::Text, "8", 1},
    {"玖", {66, 80, kKey, kKey}, "9", KeyKind::Text, "9", 1},
    {"乘", {119, 80, kKey, kKey}, "*", KeyKind::Text, "*", 1},
    {"tan", {150, 80, 32, kKey}, "tan", KeyKind::Text, "tan()", 4},
    {"C", {215, 80, 27, kKey}, "C", KeyKind::Memory, "2", 0},
    {"零", {8, 112, kKey, kKey}, "0", KeyKind::Text, "0", 1},
    {"点", {37, 112, kKey, kKey}, ".", KeyKind::Text, ".", 1},
    {"等于", {66, 112, kKey, kKey}, "=", KeyKind::Equals, "", 0},
    {"PI", {92, 112, kKey, kKey}, "PI", KeyKind::Text, "3.1415926535897932384626433832795", 33},
    {"除", {119, 112, kKey, kKey}, "/", KeyKind::Text, "/", 1},
    {"ctg", {150, 112, 32, kKey}, "ctg", KeyKind::Text, "ctg()", 4},
    {"e", {185, 112, 27, kKey}, "e^x", KeyKind::Text, "e()", 2},
    {"D", {215, 112, 27, kKey}, "D", KeyKind::Memory, "3", 0},
};

// A digit or a point: what would run into the digits of pi.
bool IsNumberChar(QChar c) { return (c >= u'0' && c <= u'9') || c == u'.'; }

// What the PI key inserts, from its row of the table.
const QString& PiText() {
  static const QString text = [] {
    for (const Key& key : kKeys)
      if (std::string_view(key.name) == "PI") return QString::fromUtf8(key.inserts);
    return QString();
  }();
  return text;
}

template <typename Widget>
Widget* Place(Widget* widget, const char* name, const QRect& geometry) {
  widget->setObjectName(QString::fromUtf8(name));
  widget->setGeometry(geometry);
  return widget;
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
  PrepareWindow(this, "即时计算器", QStringLiteral("Instant Calculator"), 648, 278);
  build();
  const int style = ApplySkin(this, config);
  ShapeWindow(this);
  WindowMover::Install(this);
  MakeTitle(this, "透明标签3", QStringLiteral("即时计算器"), {16, 0, 72, 24}, style);
  setUpKeyboard();
  expression_->setFocus();
}

void CalculatorWindow::setUpKeyboard() {
  // Esc closes the calculator, as it closes the other windows.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, this, &QWidget::close);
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
                  QStringLiteral("计算式最多只能有 %1 个字符，这段内容太长，没有放入。")
                      .arg(kMaxExpressionLength),
                  QStringLiteral("即时计算器"));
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

void CalculatorWindow::build() {
  auto* close = Place(new ImageButton(QStringLiteral(":/buttons/close"), this),
                      "控件_图形按钮_关闭", {584, 0, 44, 18});
  connect(close, &QAbstractButton::clicked, this, &QWidget::close);

  MakeBoard(this, "画板1", {19, 25, 608, 215});

  auto* group =
      Place(new QGroupBox(QStringLiteral("即时计算器"), this), "分组框1", {38, 44, 568, 164});
  // The frame line runs through the caption, as on the design, so that the first row of
  // controls (13 pixels down) stands inside it.
  group->setStyleSheet(QStringLiteral(
      "QGroupBox#分组框1 { border: 1px solid rgb(160, 160, 160); margin-top: 7px; }"
      "QGroupBox#分组框1::title { subcontrol-origin: margin; left: 8px; padding: 0 2px; }"));
  Place(new QLabel(QStringLiteral("计算式："), group), "标签1", {16, 13, 154, 16});

  expression_ = Place(new QPlainTextEdit(group), "编辑框1", {7, 31, 297, 56});
  expression_->setFrameShape(QFrame::Box);
  expression_->setTabChangesFocus(true);
  QPalette white = expression_->palette();
  white.setColor(QPalette::Base, Qt::white);
  expression_->setPalette(white);
  connect(expression_, &QPlainTextEdit::textChanged, this, &CalculatorWindow::evaluate);

  auto* copy =
      Place(new QPushButton(QStringLiteral("复制"), group), "复制计算结果", {63, 92, 80, 24});
  connect(copy, &QAbstractButton::clicked, this, &CalculatorWindow::copyResult);
  auto* clear = Place(new QPushButton(QStringLiteral("清空"), group), "清空", {147, 92, 53, 24});
  connect(clear, &QAbstractButton::clicked, this, &CalculatorWindow::clearAll);
  Place(new QLabel(QStringLiteral("结果："), group), "标签2", {7, 94, 80, 20});
  // The label sits under the two buttons in the design; keep the buttons clickable on top.
  copy->raise();
  clear->raise();

  result_ = Place(new QLineEdit(group), "编辑框2", {7, 119, 225, 24});
  result_->setReadOnly(true);
  result_->setPalette(white);

  auto* store =
      Place(new QPushButton(QStringLiteral("保存到"), group), "存储到", {243, 119, 50, 24});
  connect(store, &QAbstractButton::clicked, this, &CalculatorWindow::popUpStoreMenu);
  storeMenu_ = new QMenu(QStringLiteral("保存到"), this);
  storeMenu_->setObjectName(QStringLiteral("保存到"));
  for (int i = 0; i < kMemoryCount; ++i) {
    QAction* item = storeMenu_->addAction(QString(QChar(u'A' + i)));
    item->setObjectName(QString(QChar(u'A' + i)));
    connect(item, &QAction::triggered, this, [this, i] { storeResult(i); });
  }

  QFrame* keys = MakeShapeFrame(group, "外形框1", {312, 10, 248, 144});
  for (const Key& key : kKeys) {
    auto* button =
        Place(new QPushButton(QString::fromUtf8(key.caption), keys), key.name, key.geometry);
    button->setCursor(Qt::PointingHandCursor);
    // Clicking a key must leave the caret where it was in the expression.
    button->setFocusPolicy(Qt::NoFocus);
    switch (key.kind) {
      case KeyKind::Text: {
        const QString inserts = QString::fromUtf8(key.inserts);
        const int advance = key.advance;
        connect(button, &QAbstractButton::clicked, this,
                [this, inserts, advance] { insertKey(inserts, advance); });
        break;
      }
      case KeyKind::Memory: {
        const int index = key.inserts[0] - '0';
        connect(button, &QAbstractButton::clicked, this, [this, index] { insertMemory(index); });
        break;
      }
      case KeyKind::Equals:
        connect(button, &QAbstractButton::clicked, this, &CalculatorWindow::evaluate);
        break;
    }
  }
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
    const int frame = result_->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, result_);
    ShowLeadingDigits(result_, result, result_->width() - 2 * frame - 4);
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
