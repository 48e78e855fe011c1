#!/usr/bin/env bash
# Builds the evaluator fuzzer with clang's libFuzzer, AddressSanitizer and UBSan.
# usage: fuzz/build.sh OUTPUT_DIR    Exit status 77: no clang with a fuzzer runtime here.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${1:?usage: fuzz/build.sh OUTPUT_DIR}"
mkdir -p "$out"

cxx="${FUZZ_CXX:-}"
if [ -z "$cxx" ]; then
  for candidate in clang++ clang++-19 clang++-18 clang++-17 clang++-16 clang++-15 clang++-14; do
    if command -v "$candidate" > /dev/null 2>&1; then cxx="$candidate"; break; fi
  done
fi
if [ -z "$cxx" ]; then
  echo "fuzz: no clang++ found (Debian: apt-get install clang libclang-rt-dev)" >&2
  exit 77
fi

flags=(-std=c++20 -O1 -g -fno-omit-frame-pointer -ffp-contract=off
       -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)

# A trivial target first: if that does not link, the fuzzer runtime is missing, not our code.
probe="$out/probe.cpp"
cat > "$probe" << 'CPP'
#include <cstddef>
#include <cstdint>
extern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }
CPP
if ! "$cxx" "${flags[@]}" "$probe" -o "$out/probe" > "$out/probe.log" 2>&1; then
  echo "fuzz: $cxx cannot build a libFuzzer target (fuzzer runtime missing?):" >&2
  sed -n 1,5p "$out/probe.log" >&2
  exit 77
fi

"$cxx" "${flags[@]}" -Wall -Wextra -I"$here" \
  "$here/fuzz/fuzz_evaluator.cpp" \
  "$here/core/calc/evaluator.cpp" "$here/core/calc/worktext.cpp" "$here/core/text/numbertext.cpp" \
  "$here/core/text/textops.cpp" \
  "$here/tests/evaluator/reference_evaluator.cpp" \
  -o "$out/fuzz_evaluator"
echo "fuzz: built $out/fuzz_evaluator with $cxx"

# The quantity reader needs the catalogue: all of core, with the shipped config.dat built in as the
# program builds it.
cmake -DSRC="$here/data/config.dat" -DDST="$out/shipped_catalogue_bytes.cpp" \
  -DNAMESPACE=varnomel::shipped -DNAME=kCatalogueBytes -P "$here/cmake/EmbedFile.cmake"
mapfile -t core < <(find "$here/core" -name '*.cpp' ! -name '*_win32.cpp' | sort)
"$cxx" "${flags[@]}" -Wall -Wextra -I"$here" \
  "$here/fuzz/fuzz_quantity.cpp" "${core[@]}" "$here/data/unit_symbols.cpp" \
  "$here/data/unit_aliases.cpp" "$out/shipped_catalogue_bytes.cpp" -lexpat \
  -o "$out/fuzz_quantity"
echo "fuzz: built $out/fuzz_quantity with $cxx"
