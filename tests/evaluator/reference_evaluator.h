#pragma once
// A slow, literal evaluator that rewrites the whole text after every step, exactly as the
// calculator's rules are written down. The tests and the fuzzer compare core/calc/evaluator.cpp
// with it; it is quadratic and only meant for short expressions.
#include <string>
#include <string_view>

namespace varnomel::reference {

std::string EvaluateExpression(std::string_view expression);

}  // namespace varnomel::reference
