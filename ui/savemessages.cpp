#include "ui/savemessages.h"

#include "runtime/qtext.h"

namespace varnomel::ui {

QString SaveFailureText(const QString& what) {
  return what + QStringLiteral("保存失败！请检查 config.dat 是否可写。");
}

QString RowRefusalText(const UnitRowCheck& check, int start) {
  QString why;
  switch (check.fault) {
    case UnitRowFault::kNone:
      return {};
    case UnitRowFault::kLineBreak:
      why = QStringLiteral("的名称或转换倍率含有换行");
      break;
    case UnitRowFault::kNameEmpty:
      why = QStringLiteral("没有名称");
      break;
    case UnitRowFault::kNamePlaceholder:
      why =
          QStringLiteral("的名称还是“%1”，请填写单位名称").arg(QString::fromUtf8(kNamePlaceholder));
      break;
    case UnitRowFault::kNameHasComma:
      why = QStringLiteral("的名称含有逗号“,”");
      break;
    case UnitRowFault::kNameStartsWithBlank:
      why = QStringLiteral("的名称以空格开头");
      break;
    case UnitRowFault::kNameRepeated:
      why = QStringLiteral("的名称与序号 %1 的单位相同").arg(start + check.earlierRow);
      break;
    case UnitRowFault::kFactorPlaceholder:
      why = QStringLiteral("的转换倍率还是“%1”，请填写转换倍率")
                .arg(QString::fromUtf8(kFactorPlaceholder));
      break;
    case UnitRowFault::kFactorNotUsable:
      why = QStringLiteral("的转换倍率不是大于 0 的数");
      break;
  }
  return QStringLiteral("序号 %1 的单位%2，无法保存！请修改后再点击应用。")
      .arg(start + check.row)
      .arg(why);
}

QString Utf8SwitchText(const std::string& character) {
  return QStringLiteral("字符“%1”无法用 GBK 编码保存，config.dat 已改用 UTF-8 编码保存。")
      .arg(ToQString(character));
}

}  // namespace varnomel::ui
