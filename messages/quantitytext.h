#pragma once
// What a field, the find box and varnomel-cli say about a text that the quantity reader refused.
#include <functional>
#include <string>

#include "core/text/quantity.h"

namespace varnomel::messages {

// The caption of a category by its number (按钮的命名, as the user sees it).
using CaptionOf = std::function<std::string(int category)>;

// Why the text was refused: "逗号只用作千位分隔", "“克”是质量的单位",
// "长度×长度 得到面积，不是长度".
std::string QuantityRefusalReason(const QuantityRefusal& refusal, int category,
                                  const CaptionOf& caption);

// Where and why: "第 2 个字符：逗号只用作千位分隔". A refusal of the whole text has no place.
std::string QuantityRefusalText(const QuantityRefusal& refusal, int category,
                                const CaptionOf& caption);

}  // namespace varnomel::messages
