#pragma once
// The calculator's expression evaluator: rewrites the text until no operator is left.
// UTF-8 in, UTF-8 out; the empty text means the expression is invalid.
#include <string>
#include <string_view>

namespace varnomel {

// The whole evaluation: normalisation, parentheses check, implied products, function forms,
// groups, powers, products and sums. Never throws; any input gives a result or the empty text.
// Besides the input it needs at most about three bytes per input byte and no copy of the input.
std::string EvaluateExpression(std::string_view expression);

// The groups innermost first, then the rest. The text is taken as already normalised.
std::string ReduceParentheses(std::string_view expression);

// A text without groups: powers (from the right), then products and quotients, then sums.
std::string EvaluateFlat(std::string_view expression);

// The trigonometric function forms, of an angle in degrees. The angle is reduced modulo 360
// exactly and folded by symmetry into 0 to 45 degrees before it becomes radians, so every
// multiple of 30 and 45 degrees gives its exact value (written with 15 digits): sin(30) is 0.5,
// cos(90) is 0, tan(45) is 1. A tangent of 90 + 180k degrees, and a cotangent of 180k degrees,
// are infinite.
double SineOfDegrees(double degrees);
double CosineOfDegrees(double degrees);
double TangentOfDegrees(double degrees);
double CotangentOfDegrees(double degrees);

// Internally a negative value written back into the text carries this control character in
// place of its "-", so that no later step mistakes it for an operator. Normalisation removes all
// control characters from the input, and no result ever contains it.
inline constexpr char kEvaluatorSignMark = '\x01';

// Function forms nested deeper than this make the expression invalid.
inline constexpr int kEvaluatorMaxDepth = 100;

}  // namespace varnomel
