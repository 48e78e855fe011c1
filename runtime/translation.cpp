#include "runtime/translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

#include "core/catalogue/englishnames.h"
#include "messages/translate.h"
#include "runtime/qtext.h"

namespace varnomel {

namespace {

Language g_language = Language::kChinese;

std::unique_ptr<QTranslator>& ProgramTexts() {
  static std::unique_ptr<QTranslator> translator;
  return translator;
}
std::unique_ptr<QTranslator>& QtTexts() {
  static std::unique_ptr<QTranslator> translator;
  return translator;
}

void Replace(std::unique_ptr<QTranslator>& slot, std::unique_ptr<QTranslator> translator) {
  if (slot) QCoreApplication::removeTranslator(slot.get());
  slot = std::move(translator);
  if (slot) QCoreApplication::installTranslator(slot.get());
}

}  // namespace

void UseLanguage(Language language) {
  g_language = language;
  std::unique_ptr<QTranslator> program, qt;
  if (language == Language::kEnglish) {
    program = std::make_unique<QTranslator>();
    if (!program->load(QStringLiteral(":/i18n/varnomel_en.qm"))) program.reset();
  } else {
    // Qt's own texts (the edit fields' context menu, the standard buttons). A portable folder may
    // carry its own copy beside the program.
    qt = std::make_unique<QTranslator>();
    if (!qt->load(QStringLiteral("qtbase_zh_CN"), QCoreApplication::applicationDirPath()) &&
        !qt->load(QStringLiteral("qtbase_zh_CN"),
                  QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
      qt.reset();
  }
  Replace(ProgramTexts(), std::move(program));
  Replace(QtTexts(), std::move(qt));
  UseQtTranslationForMessages();
}

Language ShownLanguage() { return g_language; }

// The shipped defaults of the product's captions (CMakeLists.txt), for the translation.
[[maybe_unused]] constexpr const char* kProductTexts[] = {
    QT_TRANSLATE_NOOP("Product", "欢迎使用 Varnomel 单位换算器"),
    QT_TRANSLATE_NOOP("Product", "Varnomel 主页"),
    QT_TRANSLATE_NOOP("Product", "主页 https://www.varnomel.invalid/"),
};

QString ProductText(const char* configured) {
  return QCoreApplication::translate("Product", configured);
}

void UseQtTranslationForMessages() {
  messages::SetTranslator([](const char* context, const char* source) {
    return QCoreApplication::translate(context, source).toStdString();
  });
}

QString ShownUnitName(int category, std::string_view name) {
  if (g_language == Language::kEnglish)
    if (const std::string_view english = ShippedEnglishUnitName(category, name); !english.empty())
      return ToQString(english);
  return ToQString(name);
}

QString ShownCaptionText(std::string_view caption) {
  if (g_language == Language::kEnglish)
    if (const std::string_view english = ShippedEnglishCaption(caption); !english.empty())
      return ToQString(english);
  return ToQString(caption);
}

QString ShownCaption(int category, std::string_view caption) {
  if (caption.empty()) return QCoreApplication::translate("Captions", "类别 %1").arg(category);
  return ShownCaptionText(caption);
}

std::string StoredCaption(const QString& text, const std::string& stored) {
  return text == ShownCaptionText(stored) ? stored : ToUtf8(text);
}

}  // namespace varnomel
