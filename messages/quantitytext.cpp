#include "messages/quantitytext.h"

#include "messages/translate.h"

namespace varnomel::messages {

namespace {

constexpr const char* kContext = "Quantity";

std::string T(const char* source) { return Tr(kContext, source); }

// 长度、面积和质量
std::string CaptionList(const std::vector<int>& categories, const CaptionOf& caption) {
  std::string out;
  for (std::size_t i = 0; i < categories.size(); ++i) {
    if (i > 0)
      out += i + 1 == categories.size() ? T(QT_TRANSLATE_NOOP("Quantity", "和"))
                                        : T(QT_TRANSLATE_NOOP("Quantity", "、"));
    out += caption(categories[i]);
  }
  return out;
}

std::string Combination(const QuantityRefusal& r, int category, const CaptionOf& caption,
                        const char* sign) {
  const std::string left = caption(r.left), right = caption(r.right), own = caption(category);
  if (r.result != 0 && r.result != category)
    return Arg(T(QT_TRANSLATE_NOOP("Quantity", "%1%2%3 得到%4，不是%5")),
               {left, sign, right, caption(r.result), own});
  if (r.left == r.right && r.fault == QuantityFault::kQuotient)
    return Arg(T(QT_TRANSLATE_NOOP("Quantity", "%1÷%2 得到的是一个数，不是%3")),
               {left, right, own});
  return Arg(T(QT_TRANSLATE_NOOP("Quantity", "%1%2%3 不是%4")), {left, sign, right, own});
}

}  // namespace

std::string QuantityRefusalReason(const QuantityRefusal& r, int category,
                                  const CaptionOf& caption) {
  switch (r.fault) {
    case QuantityFault::kNone:
      return {};
    case QuantityFault::kTooLong:
      return Arg(T(QT_TRANSLATE_NOOP("Quantity", "太长了：最多 %1 个字符")),
                 {std::to_string(kQuantityTextLimit)});
    case QuantityFault::kTooDeep:
      return Arg(T(QT_TRANSLATE_NOOP("Quantity", "括号套得太深：最多 %1 层")),
                 {std::to_string(kQuantityDepthLimit)});
    case QuantityFault::kNotFinite:
      return T(QT_TRANSLATE_NOOP("Quantity", "结果超出了数的范围"));
    case QuantityFault::kNoRates:
      return Arg(T(QT_TRANSLATE_NOOP("Quantity", "尚无汇率，“%1”还不能换算：连接网络后自动获取")),
                 {r.word});
    case QuantityFault::kConvertsNothing:
      return Arg(T(QT_TRANSLATE_NOOP("Quantity",
                                     "“%1”的换算系数不是大于 0 的数，这个单位不能换算")),
                 {r.word});
    case QuantityFault::kDivisionByZero:
      return T(QT_TRANSLATE_NOOP("Quantity", "不能除以零"));
    case QuantityFault::kCommaNotGrouping:
      return T(QT_TRANSLATE_NOOP("Quantity", "逗号只用作千位分隔"));
    case QuantityFault::kSecondPoint:
      return T(QT_TRANSLATE_NOOP("Quantity", "一个数只能有一个小数点"));
    case QuantityFault::kBadNumeral:
      return Arg(T(QT_TRANSLATE_NOOP("Quantity", "数字的写法不对：“%1”")), {r.word});
    case QuantityFault::kUnknownWord:
      return Arg(T(QT_TRANSLATE_NOOP("Quantity", "不认识“%1”")), {r.word});
    case QuantityFault::kUnitOfOtherCategory:
      return Arg(T(QT_TRANSLATE_NOOP("Quantity", "“%1”是%2的单位")),
                 {r.word, CaptionList(r.categories, caption)});
    case QuantityFault::kUnitWithoutNumber:
      return Arg(T(QT_TRANSLATE_NOOP("Quantity", "“%1”前面少了数")), {r.word});
    case QuantityFault::kMissingOperator:
      return T(QT_TRANSLATE_NOOP("Quantity", "两个数之间少了运算符"));
    case QuantityFault::kUnexpected:
      return Arg(T(QT_TRANSLATE_NOOP("Quantity", "“%1”不能放在这里")), {r.word});
    case QuantityFault::kProduct:
      return Combination(r, category, caption, "×");
    case QuantityFault::kQuotient:
      return Combination(r, category, caption, "÷");
    case QuantityFault::kNumberOverQuantity:
      return Arg(T(QT_TRANSLATE_NOOP("Quantity", "数÷%1 不是%1")), {caption(r.right)});
    case QuantityFault::kPowerOfQuantity:
      return Arg(T(QT_TRANSLATE_NOOP("Quantity", "%1的乘方不是%1")), {caption(r.left)});
    case QuantityFault::kNotAdditive:
      return Arg(T(QT_TRANSLATE_NOOP("Quantity", "%1的值不能相加或相乘")), {caption(category)});
    case QuantityFault::kBareNumberDigits:
      return Arg(T(QT_TRANSLATE_NOOP("Quantity", "单位后面的“%1”只能是几位数字，如 1米75")),
                 {r.word});
    case QuantityFault::kNoNextUnit:
      return Arg(T(QT_TRANSLATE_NOOP("Quantity", "“%1”后面的数不知道是什么单位")), {r.word});
    case QuantityFault::kBelowLowest:
      return T(QT_TRANSLATE_NOOP("Quantity", "低于绝对零度 (−273.15 ℃)"));
  }
  return {};
}

std::string QuantityRefusalText(const QuantityRefusal& r, int category,
                                const CaptionOf& caption) {
  const std::string reason = QuantityRefusalReason(r, category, caption);
  switch (r.fault) {
    case QuantityFault::kNotFinite:
    case QuantityFault::kBelowLowest:
    case QuantityFault::kTooLong:
    case QuantityFault::kNoRates:
    case QuantityFault::kConvertsNothing:
      return reason;
    default:
      return Arg(T(QT_TRANSLATE_NOOP("Quantity", "第 %1 个字符：%2")),
                 {std::to_string(r.position + 1), reason});
  }
}

}  // namespace varnomel::messages
