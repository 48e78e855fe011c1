#pragma once
// The calculator's expression evaluator: rewrites the text until no operator is left.
// UTF-8 in, UTF-8 out; the empty text means the expression is invalid.
#include <string>
#include <string_view>

namespace varnomel {

std::string EvaluateExpression(std::string_view expression);
std::string ReduceParentheses(std::string_view expression);
std::string EvaluateFlat(std::string_view expression);

}  // namespace varnomel
