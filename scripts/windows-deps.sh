#!/usr/bin/env bash
# Builds the two libraries the Windows build of the window program needs, Qt 6 and libcurl, for
# x86_64-w64-mingw32 from Debian's own source packages, into a cache folder outside the clone.
# Each is kept under a key made of its source version, its configure options and the compiler,
# so a second run (and every CI run on the same machine) finds it and takes seconds.
#
# Prints nothing but progress on stderr; the last line on stdout is the prefix that holds both
# (bin/ with the DLLs, lib/cmake/ with Qt's CMake packages, include/).
#
# Usage: scripts/windows-deps.sh
# Environment:
#   VARNOMEL_WINDOWS_CACHE  the cache folder (default ${XDG_CACHE_HOME:-~/.cache}/varnomel-windows)
#   VARNOMEL_WINDOWS_JOBS   parallel build jobs (default: nproc)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# The source packages built, pinned: a mirror that offers another version stops the build here,
# as does one that offers none. Both are bookworm's; change them together with the host Qt
# (qt6-base-dev-tools), whose moc, rcc and uic must be of the same Qt version.
qt_source=qt6-base
qt_version=6.4.2+dfsg-10
curl_source=curl
curl_version=7.88.1-10+deb12u15

cache="${VARNOMEL_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/varnomel-windows}"
jobs="${VARNOMEL_WINDOWS_JOBS:-$(nproc)}"
triple=x86_64-w64-mingw32
say() { echo "windows-deps: $*" >&2; }
die() { echo "windows-deps: $*" >&2; exit 1; }

# The tools that the two source packages' Build-Depends name for building (compilers, CMake,
# Ninja, Perl, the autotools, pkg-config), the cross-compilers in their place, and the host's Qt
# of the same version, whose moc, rcc and uic a cross-build of Qt runs. Their Linux libraries
# (X11, OpenSSL, GnuTLS, ...) are left out: a build for Windows links none of them.
"$here/scripts/install-missing.sh" dpkg-dev g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix \
  binutils-mingw-w64-x86-64 cmake ninja-build perl python3 pkg-config autoconf automake libtool \
  make qt6-base-dev qt6-base-dev-tools >&2

host_qt="$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)"
[ "${host_qt%%+*}" = "${qt_version%%+*}" ] ||
  die "the host's Qt tools are $host_qt, the Qt to build is $qt_version: they must be one Qt version"

# apt-get source needs deb-src entries. Where the machine has none, the ones of the mirror it
# already uses are added beside its own list, same addresses, suites and keys.
add_source_entries() {
  local list=/etc/apt/sources.list.d/varnomel-deb-src.sources
  [ "$(id -u)" -eq 0 ] || die "adding deb-src entries to /etc/apt needs root (or add them yourself)"
  python3 - "$list" <<'EOF'
import glob, re, sys
out = []
for name in sorted(glob.glob("/etc/apt/sources.list.d/*.sources")):
    if name == sys.argv[1]:
        continue
    for stanza in re.split(r"\n\s*\n", open(name).read()):
        lines = [l for l in stanza.splitlines() if l.strip() and not l.lstrip().startswith("#")]
        fields = {l.split(":", 1)[0].strip().lower(): l for l in lines if ":" in l}
        types = fields.get("types", "").split(":", 1)[-1].split()
        if "deb" not in types or "deb-src" in types:
            continue
        if fields.get("enabled", "").split(":", 1)[-1].strip().lower() == "no":
            continue
        out.append("\n".join("Types: deb-src" if l.lower().startswith("types:") else l for l in lines))
for name in ["/etc/apt/sources.list"] + sorted(glob.glob("/etc/apt/sources.list.d/*.list")):
    try:
        text = open(name).read()
    except OSError:
        continue
    for line in text.splitlines():
        m = re.match(r"\s*deb\s+(\[[^\]]*\]\s+)?(\S+)\s+(\S+)\s+(.+)", line)
        if m:
            options = m.group(1) or ""
            signed = re.search(r"signed-by=(\S+?)[\s\]]", options)
            entry = ["Types: deb-src", "URIs: " + m.group(2), "Suites: " + m.group(3),
                     "Components: " + m.group(4).strip()]
            if signed:
                entry.append("Signed-By: " + signed.group(1))
            out.append("\n".join(entry))
if not out:
    sys.exit("no deb entry to copy")
open(sys.argv[1], "w").write("# Added by Varnomel's scripts/windows-deps.sh for apt-get source.\n"
                             + "\n\n".join(out) + "\n")
EOF
  say "added $list"
  apt-get update -q >&2
}

# The source package NAME at exactly VERSION, unpacked under $cache/src; prints its folder.
fetch_source() {
  local name=$1 version=$2 dir="$cache/src/$1-$2"
  if [ ! -f "$dir/.unpacked" ]; then
    if ! apt-cache showsrc "$name" 2>/dev/null | grep -q '^Package:'; then
      add_source_entries
    fi
    local offered
    offered="$(apt-cache showsrc "$name" 2>/dev/null | sed -n 's/^Version: //p' | sort -u | tr '\n' ' ')"
    [ -n "$offered" ] || die "no source package $name on this machine's mirrors (deb-src entries)"
    case " $offered " in
      *" $version "*) ;;
      *) die "the mirrors offer $name ${offered% }, not the pinned $version: pin the offered version in scripts/windows-deps.sh (and check that it still builds) or point apt at a mirror that has $version" ;;
    esac
    rm -rf "$dir" && mkdir -p "$dir"
    say "fetching the source package $name $version"
    (cd "$dir" && apt-get source -q --only-source "$name=$version" >&2) ||
      die "apt-get source $name=$version failed"
    touch "$dir/.unpacked"
  fi
  local tree
  tree="$(find "$dir" -mindepth 1 -maxdepth 1 -type d | head -1)"
  [ -n "$tree" ] || die "the source package $name $version unpacked to nothing"
  echo "$tree"
}

compiler_id="$($triple-g++-posix --version | head -1)"

# Qt: Core, Gui, Widgets and Test, the windows and offscreen platform plugins and the JPEG image
# format plugin (the skins are JPEG pictures), all as DLLs. Qt's bundled zlib, libpng, libjpeg,
# FreeType (the offscreen platform draws text through it), HarfBuzz and PCRE2 are built in.
# OpenGL is off, and with it dynamic GL (Qt 6.4 fails to build the windows plugin otherwise);
# tablet events are off because Debian's source leaves out the wintab headers they need. Direct2D
# stays on: without it Qt 6.4 builds its DirectWrite font engine and font database into neither
# Gui nor the windows plugin, whose link then fails.
qt_options=(
  -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
  -DFEATURE_gui=ON -DFEATURE_widgets=ON -DFEATURE_testlib=ON
  -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_xml=OFF -DFEATURE_concurrent=OFF
  -DFEATURE_printsupport=OFF -DFEATURE_dbus=OFF -DFEATURE_opengl=OFF -DINPUT_opengl=no
  -DFEATURE_dynamicgl=OFF -DFEATURE_vulkan=OFF -DFEATURE_tabletevent=OFF
  -DFEATURE_icu=OFF -DFEATURE_freetype=ON -DFEATURE_system_freetype=OFF -DFEATURE_harfbuzz=ON
  -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_zlib=OFF -DFEATURE_png=ON -DFEATURE_system_png=OFF
  -DFEATURE_jpeg=ON -DFEATURE_system_jpeg=OFF -DFEATURE_system_pcre2=OFF
  -DFEATURE_system_doubleconversion=OFF -DFEATURE_gif=OFF -DFEATURE_ico=ON
  -DFEATURE_zstd=OFF
)
# libcurl: HTTP(S) through Windows' own TLS (Schannel) and nothing else it could link, as one
# DLL (libcurl-4.dll).
curl_options=(
  --host=$triple --enable-shared --disable-static --with-schannel --without-zlib
  --without-brotli --without-zstd --without-libidn2 --without-nghttp2 --without-libssh2
  --without-libpsl --without-librtmp --disable-ldap --disable-ldaps --disable-rtsp --disable-dict
  --disable-telnet --disable-tftp --disable-pop3 --disable-imap --disable-smtp --disable-gopher
  --disable-mqtt --disable-smb --disable-manual --disable-docs
)

# The recipe's own version: raise it when a change here changes what is built.
recipe=1
key="$(printf '%s\n' "$recipe" "$qt_version" "${qt_options[@]}" "$curl_version" \
  "${curl_options[@]}" "$compiler_id" "$host_qt" | sha256sum | cut -c1-16)"
prefix="$cache/$key"
mkdir -p "$cache"
# One build at a time: a second run (another clone, CI) waits for the first and then reuses it.
exec 9>"$cache/.lock"
flock 9
if [ -f "$prefix/.complete" ]; then
  say "reusing $prefix (Qt $qt_version, curl $curl_version)"
  echo "$prefix"
  exit 0
fi

work="$cache/work-$key"
rm -rf "$work" "$prefix"
mkdir -p "$work"

# A toolchain file of this build's own, so that what is cached depends on nothing in the clone.
cat >"$work/toolchain.cmake" <<EOF
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER $triple-gcc-posix)
set(CMAKE_CXX_COMPILER $triple-g++-posix)
set(CMAKE_RC_COMPILER $triple-windres)
set(CMAKE_FIND_ROOT_PATH /usr/$triple $prefix)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
EOF

qt_tree="$(fetch_source "$qt_source" "$qt_version")"
curl_tree="$(fetch_source "$curl_source" "$curl_version")"
[ -f "$qt_tree/CMakeLists.txt" ] && [ -d "$qt_tree/src/plugins/platforms/windows" ] ||
  die "$qt_tree is not Qt's qtbase source with the Windows platform plugin"

start=$SECONDS
say "building Qt $qt_version for $triple ($jobs jobs)"
cmake -S "$qt_tree" -B "$work/qt" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$work/toolchain.cmake" \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DQT_HOST_PATH=/usr \
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake "${qt_options[@]}" \
  >"$work/qt-configure.log" 2>&1 || die "Qt's configure failed: see $work/qt-configure.log"
cmake --build "$work/qt" -j "$jobs" >"$work/qt-build.log" 2>&1 ||
  die "Qt's build failed: see $work/qt-build.log"
cmake --install "$work/qt" >"$work/qt-install.log" 2>&1 ||
  die "Qt's install failed: see $work/qt-install.log"
for f in bin/Qt6Core.dll bin/Qt6Gui.dll bin/Qt6Widgets.dll bin/Qt6Test.dll \
  plugins/platforms/qwindows.dll plugins/platforms/qoffscreen.dll plugins/imageformats/qjpeg.dll; do
  [ -f "$prefix/$f" ] || die "Qt's build left out $f (see $work/qt-configure.log)"
done
say "Qt built in $((SECONDS - start)) s"

start=$SECONDS
say "building curl $curl_version for $triple"
mkdir -p "$work/curl"
(cd "$work/curl" &&
  "$curl_tree/configure" --prefix="$prefix" "${curl_options[@]}" \
    CC=$triple-gcc-posix >"$work/curl-configure.log" 2>&1) ||
  die "curl's configure failed: see $work/curl-configure.log"
make -C "$work/curl/lib" -j "$jobs" >"$work/curl-build.log" 2>&1 &&
  make -C "$work/curl/lib" install >>"$work/curl-build.log" 2>&1 &&
  make -C "$work/curl/include" install >>"$work/curl-build.log" 2>&1 ||
  die "curl's build failed: see $work/curl-build.log"
[ -f "$prefix/bin/libcurl-4.dll" ] || die "curl's build left out bin/libcurl-4.dll"
say "curl built in $((SECONDS - start)) s"

# The licences that go with the DLLs into the portable folder and the installer: Qt's (LGPL 3,
# which is the GPL 3 with extra permissions) and curl's.
mkdir -p "$prefix/share/licenses"
cp "$qt_tree/LICENSES/LGPL-3.0-only.txt" "$prefix/share/licenses/Qt-LGPL-3.0-only.txt"
cp "$qt_tree/LICENSES/GPL-3.0-only.txt" "$prefix/share/licenses/Qt-GPL-3.0-only.txt"
cp "$curl_tree/COPYING" "$prefix/share/licenses/curl-COPYING.txt"

rm -rf "$work"
touch "$prefix/.complete"
echo "$prefix"
