#pragma once
// The calculator's expression evaluator: rewrites the text until no operator is left.
// UTF-8 in, UTF-8 out; the empty text means the expression is invalid.
#include <string>
#include <string_view>

namespace varnomel {

// The whole evaluation: normalisation, parentheses check, implied products, function forms,
// groups, powers, products and sums. Never throws; any input gives a result or the empty text.
std::string EvaluateExpression(std::string_view expression);

// The groups innermost first, then the rest. The text is taken as already normalised.
std::string ReduceParentheses(std::string_view expression);

// A text without groups: powers (from the right), then products and quotients, then sums.
std::string EvaluateFlat(std::string_view expression);

// Internally a negative value written back into the text carries this control character in
// place of its "-", so that no later step mistakes it for an operator. Normalisation removes all
// control characters from the input, and no result ever contains it.
inline constexpr char kEvaluatorSignMark = '\x01';

// Function forms nested deeper than this make the expression invalid.
inline constexpr int kEvaluatorMaxDepth = 100;

}  // namespace varnomel
