#include "ui/savemessages.h"

#include <QCoreApplication>

#include "messages/savetext.h"
#include "runtime/qtext.h"

namespace varnomel::ui {

namespace {
QString T(const char* source) { return QCoreApplication::translate("SaveMessages", source); }
}  // namespace

QString SaveFailureMessage(const QString& what, const SaveResult& saved) {
  return T(QT_TRANSLATE_NOOP("SaveMessages", "%1保存失败！%2"))
      .arg(what, ToQString(messages::SaveFailureText(saved)));
}

QString RowRefusalText(const UnitRowCheck& check, int start) {
  const int row = start + check.row;
  switch (check.fault) {
    case UnitRowFault::kNone:
      return {};
    case UnitRowFault::kLineBreak:
      return T(QT_TRANSLATE_NOOP(
                   "SaveMessages",
                   "序号 %1 的单位的名称或转换倍率含有换行，无法保存！请修改后再点击应用。"))
          .arg(row);
    case UnitRowFault::kNameEmpty:
      return T(QT_TRANSLATE_NOOP("SaveMessages",
                                 "序号 %1 的单位没有名称，无法保存！请修改后再点击应用。"))
          .arg(row);
    case UnitRowFault::kNamePlaceholder:
      return T(QT_TRANSLATE_NOOP("SaveMessages",
                                 "序号 %1 的单位的名称还是“%2”，请填写单位名称，无法保存！"
                                 "请修改后再点击应用。"))
          .arg(row)
          .arg(QString::fromUtf8(kNamePlaceholder));
    case UnitRowFault::kNameHasComma:
      return T(QT_TRANSLATE_NOOP(
                   "SaveMessages",
                   "序号 %1 的单位的名称含有逗号“,”，无法保存！请修改后再点击应用。"))
          .arg(row);
    case UnitRowFault::kNameStartsWithBlank:
      return T(QT_TRANSLATE_NOOP(
                   "SaveMessages",
                   "序号 %1 的单位的名称以空格开头，无法保存！请修改后再点击应用。"))
          .arg(row);
    case UnitRowFault::kNameRepeated:
      return T(QT_TRANSLATE_NOOP("SaveMessages",
                                 "序号 %1 的单位的名称与序号 %2 的单位相同，无法保存！"
                                 "请修改后再点击应用。"))
          .arg(row)
          .arg(start + check.earlierRow);
    case UnitRowFault::kFactorPlaceholder:
      return T(QT_TRANSLATE_NOOP("SaveMessages",
                                 "序号 %1 的单位的转换倍率还是“%2”，请填写转换倍率，无法保存！"
                                 "请修改后再点击应用。"))
          .arg(row)
          .arg(QString::fromUtf8(kFactorPlaceholder));
    case UnitRowFault::kFactorNotUsable:
      return T(QT_TRANSLATE_NOOP(
                   "SaveMessages",
                   "序号 %1 的单位的转换倍率不是大于 0 的数，无法保存！请修改后再点击应用。"))
          .arg(row);
  }
  return {};
}

}  // namespace varnomel::ui
