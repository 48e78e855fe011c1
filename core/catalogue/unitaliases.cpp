#include "core/catalogue/unitaliases.h"

namespace varnomel {

int ProductCategory(int left, char op, int right) {
  for (const CategoryProduct& p : kCategoryProducts)
    if (p.left == left && p.op == op && p.right == right) return p.result;
  return 0;
}

}  // namespace varnomel
