#!/usr/bin/env bash
# Builds the Debian package and checks it: the files it holds (the installed layout, the desktop
# entry, the icons, the AppStream data, the manual pages) and lintian, which must report no error.
#
# Usage: scripts/package.sh [BUILD_DIR]      (default: build-deb)
#
# The package gets a build folder of its own, configured with Debian's compiler and linker flags
# (dpkg-buildflags, all hardening on) and without the tests and benchmarks. The package is left in
# BUILD_DIR as varnomel_<version>_<arch>.deb.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build-deb}"

for t in dpkg-buildflags dpkg-shlibdeps dpkg-deb lintian desktop-file-validate appstreamcli; do
  command -v "$t" >/dev/null || { echo "package.sh: $t is missing; run scripts/setup.sh" >&2; exit 1; }
done

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# CMake reads no CPPFLAGS, so the preprocessor's flags (_FORTIFY_SOURCE) go with the compiler's.
cppflags="$(dpkg-buildflags --get CPPFLAGS)"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVARNOMEL_PORTABLE=OFF -DVARNOMEL_BUILD_TESTS=OFF -DVARNOMEL_BUILD_BENCH=OFF \
  -DCMAKE_C_FLAGS="$(dpkg-buildflags --get CFLAGS) $cppflags" \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $cppflags" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)"
cmake --build "$build" -j "$(nproc)"

version="$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt")"
arch="$(dpkg --print-architecture)"
deb="$build/varnomel_${version}_${arch}.deb"
rm -f "$deb"
(cd "$build" && cpack -G DEB)
[ -f "$deb" ] || { echo "package.sh: cpack made no $deb" >&2; exit 1; }

echo "== $deb"
dpkg-deb --info "$deb"
dpkg-deb --contents "$deb"

# The libraries come from dpkg-shlibdeps; the font is added by hand. Both must be there.
depends="$(dpkg-deb --field "$deb" Depends)"
for needed in libqt6widgets6 libcurl4 fonts-noto-cjk; do
  case "$depends" in
    *"$needed"*) ;;
    *) echo "package.sh: Depends lacks $needed: $depends" >&2; exit 1 ;;
  esac
done

echo "== files of the package"
/usr/bin/python3 "$here/tests/install/check_install.py" --deb "$deb" --source "$here" \
  --version "$version"

echo "== lintian"
lintian --fail-on error --info "$deb"
echo "package.sh: $deb is ready"
