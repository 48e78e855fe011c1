#include "ui/mainwindow.h"

// The main window's fields: what is typed into one read as a quantity, and the other fields of
// its page following.
#include "core/catalogue/categorysource.h"
#include "core/text/quantity.h"
#include "messages/quantitytext.h"
#include "runtime/qtext.h"
#include "runtime/translation.h"
#include "ui/categorypages.h"
#include "ui/inputfield.h"

namespace varnomel::ui {

namespace {
// Digits, a point and a minus sign read without any unit's word; anything else may name one.
bool NeedsWords(const QString& text) {
  for (const QChar c : text)
    if (!(c.isDigit() && c.unicode() < 128) && c != QLatin1Char('.') && c != QLatin1Char('-'))
      return true;
  return false;
}
}  // namespace

void MainWindow::fieldTextChanged(InputField* field) {
  // Results written into the other fields raise this too; only the field being typed in counts.
  if (!field->hasFocus()) return;
  takeTypedText(field);
}

void MainWindow::takeTypedText(InputField* field) {
  const Category& category = pages_->category(CategoryOfUnit(field->tag()));
  if (const Unit* typed = category.unit(field->tag()))
    typed_[category.number - 1] = {typed->name, field->text()};
  convertField(field, category);
}

QuantityReading MainWindow::readField(const InputField* field, const Category& category) {
  const QString text = field->text();
  static const UnitLexicon kNoWords;
  const UnitLexicon& words = NeedsWords(text) ? lexicon() : kNoWords;
  return ReadQuantity(ToUtf8(text), category, field->tag(), words);
}

void MainWindow::convertField(InputField* field, const Category& category) {
  const QString text = field->text();
  const QuantityReading reading = readField(field, category);
  switch (reading.state) {
    case QuantityState::kIncomplete:
      field->showReading({});
      return;
    case QuantityState::kRefused:
      field->showRefusal(ToQString(messages::QuantityRefusalText(
          reading.refusal, category.number,
          [this](int n) { return ToUtf8(captionOf(n)); })));
      return;
    case QuantityState::kRead:
      break;
  }
  QString howRead;
  if (!reading.plain) {
    const Unit* unit = category.unit(field->tag());
    howRead = tr("%1 = %2 %3")
                  .arg(text.trimmed(), ToQString(NumberToText(reading.value)),
                       unit ? ShownUnitName(category.number, unit->name) : QString());
  }
  field->showReading(howRead);
  writeResults(converter_.convertValue(category, field->tag(), reading.value,
                                       settings_.numberFormat()),
               true);
}

const UnitLexicon& MainWindow::lexicon() {
  if (!lexiconFilled_) {
    lexiconFilled_ = true;
    const CategorySource source(config_.Load());
    for (int n = 1; n <= kCategoryCount; ++n)
      lexicon_.setUnits(pages_->isBuilt(n) ? pages_->category(n) : source.load(n, ratesSource()));
  }
  return lexicon_;
}

QString MainWindow::captionOf(int category) const {
  if (category < 1 || category > kCategoryCount) return {};
  const QString caption = buttons_[category - 1]->accessibleName();
  return caption;
}

}  // namespace varnomel::ui
