#!/usr/bin/env bash
# Takes the README pictures under Xvfb, always from the shipped catalogue:
# - main-skin1/2/3.png: the main window in each skin, the length page open and 1 typed into the
#   metre field;
# - options, unitmanager, calculator, about.png: in skin 1, each secondary window opened through
#   the main window's menus (设置 / 帮助 and their items) as a user would, with the unit manager
#   showing 长度 with 厘米 clicked and the calculator working out (1+2)*3^2/4.
# - main-fixed.png: skin 1 as main-skin1.png, in the 固定小数位 display mode;
# - main-wan.png: skin 1 with 大数用万、亿 on and 123456789 typed into the metre field;
# - find-list.png: in skin 1, the list of the find box open after Ctrl+F and "yc".
# - find-answer.png: in skin 1, the find box answering the question "5尺3寸 厘米", then the same
#   quantity alone answered in the most used units of 长度 (find-answers.png).
# - field-compound.png, field-refused.png: the left of the length page with 5尺3寸 typed into the
#   市尺 field, and with 1，5 typed into the metre field, each with the field's tool tip.
# - currency-rates, currency-stale, currency-none.png: the 货币 page with rates of yesterday and
#   their 90 days, with rates of 8 days ago (100 typed into 美元 on both), and with no rates;
#   nothing is fetched.
# - currency-failed.png: the rates line after a fetch that found no server; currency-upper.png:
#   1234.56 typed into 人民币, with the field's tool tip and its uppercase.
# - history.png: in skin 1, the history window (Ctrl+H) over a history.txt of conversions made
#   today, yesterday and before, at fixed times of day, so that the picture is alike any day;
# - main-favourites.png: the length page with 市尺, 米 and 厘米 marked 常用 and 5尺3寸 typed into
#   市尺.
# Usage: docs/screenshots/take.sh [BUILD_DIR [OUT_DIR [SCALE]]]
# OUT_DIR defaults to docs/screenshots; give another to compare a new build's pictures with the
# committed ones (`compare -metric AE a.png b.png null:` prints the differing pixels).
# SCALE (default 1) runs the program with QT_SCALE_FACTOR=SCALE, as on a high-density screen,
# and names each picture with "-xSCALE" before ".png" (main-skin1-x2.png).
# Needs: Xvfb, xdotool, ImageMagick, python3.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$here/build}"
out="${2:-$here/docs/screenshots}"
scale="${3:-1}"
suffix=""
if [ "$scale" != 1 ]; then
  suffix="-x$scale"
  export QT_SCALE_FACTOR="$scale"
fi
# Window pixels to screen pixels.
px() { awk -v v="$1" -v s="$scale" 'BEGIN { printf "%d", v * s + 0.5 }'; }
mkdir -p "$out"
work="$(mktemp -d)"
xvfb_pid=""
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

. "$here/scripts/xvfb.sh"
start_xvfb "$(px 1046)x$(px 593)"
export XDG_RUNTIME_DIR="$work/runtime"; mkdir -m 700 -p "$XDG_RUNTIME_DIR"
# A neutral desktop behind the rounded corners.
xsetroot -solid '#3a3f47' 2>/dev/null || true

# Every window of the program opens at (50, 50) on the screen; the clicks below are given in
# window coordinates.
readonly origin=50
click() {
  xdotool mousemove "$(px $((origin + $1)))" "$(px $((origin + $2)))" click 1
}
# The window's own rectangle, so that the picture is exactly the window (rounded corners
# included).
shoot() {
  import -window root -crop "$(px "$2")x$(px "$3")+$(px $origin)+$(px $origin)" +repage "$1"
  echo "wrote $1"
}

# The shipped catalogue in skin $1, page index $2 remembered (default 0, the first page), the
# key lines $3 added to 通用设置, and the lines $4 added at the end.
start_program() {
  cp "$build/bin/varnomel" "$work/varnomel"
  python3 - "$here/data/config.dat" "$work/config.dat" "$1" "${2:-0}" "${3:-}" "${4:-}" <<'PY'
import sys
src, dst, skin, page, extra, tail = sys.argv[1:]
text = open(src, encoding="gbk", newline="").read()
lines = [("界面风格=" + skin) if l.startswith("界面风格=") else
         ("记住最后类别=1" if l.startswith("记住最后类别=") else
          ("最后的类别=" + page if l.startswith("最后的类别=") else l))
         for l in text.split("\r\n")]
if extra:
    at = lines.index("[通用设置]") + 1
    lines[at:at] = extra.split()
lines += tail.split()
open(dst, "w", encoding="gbk", newline="").write("\r\n".join(lines))
PY
  "$work/varnomel" >/dev/null 2>&1 &
  pid=$!
  timeout 20 xdotool search --sync --onlyvisible --pid "$pid" --name Varnomel >/dev/null
  sleep 0.5
}
stop_program() {
  kill "$pid"; wait "$pid" 2>/dev/null || true
  pid=""
}

# Pops up the menu of 设置 ("general") or 帮助 ("help"), clicks its item number $2 (1-based)
# and waits for the window titled $3.
open_from_menu() {
  local button=53 item=110  # 超级按钮1 and the general menu below it
  if [ "$1" = help ]; then button=101 item=130; fi  # 超级按钮2 and the help menu
  click "$button" 36
  sleep 0.4
  click "$item" $((65 + 27 * ($2 - 1)))
  timeout 20 xdotool search --sync --onlyvisible --name "$3" >/dev/null
  sleep 0.5
}

for skin in 1 2 3; do
  start_program "$skin"
  # The metre field: page at (24, 56) in the window, first field at (16, 20) in the page.
  click 90 84
  sleep 0.2
  xdotool type --delay 60 "1"
  xdotool mousemove "$(px 600)" "$(px 90)"
  sleep 0.5
  import -window root -crop "$(px 966)x$(px 513)+$(px 40)+$(px 40)" +repage \
    "$out/main-skin$skin$suffix.png"
  echo "wrote $out/main-skin$skin$suffix.png"
  stop_program
done

# The same page in the other display mode, 固定小数位 (the shipped file says 有效数字): the
# first of two keys wins.
start_program 1 0 "数值显示方式=固定小数位"
click 90 84
sleep 0.2
xdotool type --delay 60 "1"
xdotool mousemove "$(px 600)" "$(px 90)"
sleep 0.5
import -window root -crop "$(px 966)x$(px 513)+$(px 40)+$(px 40)" +repage "$out/main-fixed$suffix.png"
echo "wrote $out/main-fixed$suffix.png"
stop_program

# Counts of 万 and 亿 (大数用万、亿 on), with a value that shows them in most fields.
start_program 1 0 "大数用万亿=1"
click 90 84
sleep 0.2
xdotool type --delay 60 "123456789"
xdotool mousemove "$(px 600)" "$(px 90)"
sleep 0.5
import -window root -crop "$(px 966)x$(px 513)+$(px 40)+$(px 40)" +repage "$out/main-wan$suffix.png"
echo "wrote $out/main-wan$suffix.png"
stop_program

start_program 1

open_from_menu general 1 '^Options$'
shoot "$out/options$suffix.png" 302 454
click 250 9  # 控件_图形按钮_关闭
sleep 0.5

open_from_menu general 2 '^Unit-Manager$'
click 380 204  # the category button 长度
sleep 0.4
click 140 134  # the name cell of 厘米
sleep 0.5
shoot "$out/unitmanager$suffix.png" 667 465
click 614 9
sleep 0.5

open_from_menu general 3 '^Instant Calculator$'
click 200 110  # into the expression box, which also gives it the keyboard
sleep 0.3
xdotool type --delay 60 '(1+2)*3^2/4'
sleep 0.5
# The caret blinks; of three pictures over more than one blink keep the one without it, the
# brightest expression box.
best=-1
for frame in 1 2 3; do
  import -window root -crop "$(px 648)x$(px 278)+$(px $origin)+$(px $origin)" +repage \
    "$work/calculator$frame.png"
  brightness="$(convert "$work/calculator$frame.png" -crop "$(px 297)x$(px 56)+$(px 45)+$(px 75)" +repage \
    -colorspace Gray -format '%[fx:int(mean*1000000)]' info:)"
  if [ "$brightness" -gt "$best" ]; then
    best="$brightness"
    cp "$work/calculator$frame.png" "$out/calculator$suffix.png"
  fi
  sleep 0.35
done
echo "wrote $out/calculator$suffix.png"
click 606 9
sleep 0.5

open_from_menu help 1 '^About$'
shoot "$out/about$suffix.png" 379 227
click 342 9
sleep 0.3
stop_program

# The find box: Ctrl+F from the metre field, then a query in pinyin initials.
start_program 1
click 90 84
xdotool type --delay 60 "1"
xdotool key ctrl+f
sleep 0.2
xdotool type --delay 120 "yc"
xdotool mousemove "$(px 600)" "$(px 30)"  # off the list, whose rows follow the pointer
sleep 0.5
import -window root -crop "$(px 966)x$(px 513)+$(px 40)+$(px 40)" +repage "$out/find-list$suffix.png"
echo "wrote $out/find-list$suffix.png"
stop_program

# Characters one at a time: xdotool maps each to a spare key, which a quick second one can miss.
type_slowly() {
  local text="$1" i
  for ((i = 0; i < ${#text}; i++)); do
    xdotool type --delay 150 "${text:i:1}"
    sleep 0.25
  done
}

# The find box answering a question, and a quantity alone.
start_program 1
click 90 84
for picture in answer answers; do
  xdotool key ctrl+f
  sleep 0.2
  if [ "$picture" = answer ]; then type_slowly "5尺3寸 厘米"; else type_slowly "5尺3寸"; fi
  xdotool mousemove "$(px 600)" "$(px 30)"
  sleep 0.5
  import -window root -crop "$(px 480)x$(px 170)+$(px $((origin + 124)))+$(px $((origin + 18)))" \
    +repage "$out/find-$picture$suffix.png"
  echo "wrote $out/find-$picture$suffix.png"
  xdotool key Escape
  sleep 0.2
done
stop_program

# A compound amount and a refusal, each with the field's tool tip: the 市尺 field is the 13th of
# the first column, the metre field the first.
start_program 1
for picture in compound refused; do
  if [ "$picture" = compound ]; then row=12 text="5尺3寸"; else row=0 text="1，5"; fi
  click 100 $((84 + 20 * row))
  sleep 0.2
  xdotool key ctrl+a BackSpace
  type_slowly "$text"
  xdotool mousemove "$(px $((origin + 102)))" "$(px $((origin + 86 + 20 * row)))"
  sleep 2.5  # the tool tip shows after the pointer rests
  # From the page's top, or a few rows above the field, down past its tool tip.
  top=$((56 + (row > 2 ? 20 * row - 40 : 0)))
  import -window root -crop "$(px 460)x$(px 130)+$(px $((origin + 30)))+$(px $((origin + top)))" \
    +repage "$out/field-$picture$suffix.png"
  echo "wrote $out/field-$picture$suffix.png"
done
stop_program

# rates.xml beside config.dat: the euro reference rates of one day, dated $1 days ago; and
# rates-90d.xml, the working days of the 90 before it, each rate swaying a little from day to day.
write_rates() {
  python3 - "$work/rates.xml" "$1" "$work/rates-90d.xml" <<'PY'
import datetime, math, sys
path, days, history = sys.argv[1], int(sys.argv[2]), sys.argv[3]
last = datetime.date.today() - datetime.timedelta(days=days)
date = last.isoformat()
rates = ("USD 1.0866 JPY 169.54 CZK 24.717 DKK 7.4613 GBP 0.85368 HUF 388.30 PLN 4.2935 "
         "RON 4.9768 SEK 11.6065 CHF 0.9876 ISK 149.90 NOK 11.6310 TRY 35.027 AUD 1.6325 "
         "BRL 5.5628 CAD 1.4795 CNY 7.8551 HKD 8.4892 IDR 17389.04 ILS 4.0170 INR 90.4885 "
         "KRW 1473.76 MXN 18.2385 MYR 5.0802 NZD 1.7760 PHP 62.869 SGD 1.4590 THB 39.287 "
         "ZAR 19.8064").split()
cubes = "".join("\t\t\t<Cube currency='%s' rate='%s'/>\n" % (rates[i], rates[i + 1])
                for i in range(0, len(rates), 2))
open(path, "w", encoding="utf-8").write(
    '<?xml version="1.0" encoding="UTF-8"?>\n'
    '<gesmes:Envelope xmlns:gesmes="http://www.gesmes.org/xml/2002-08-01" '
    'xmlns="http://www.ecb.int/vocabulary/2002-08-01/eurofxref">\n'
    "\t<gesmes:subject>Reference rates</gesmes:subject>\n"
    "\t<gesmes:Sender>\n\t\t<gesmes:name>European Central Bank</gesmes:name>\n"
    "\t</gesmes:Sender>\n\t<Cube>\n\t\t<Cube time='%s'>\n%s\t\t</Cube>\n\t</Cube>\n"
    "</gesmes:Envelope>\n" % (date, cubes))
dated = []
for back in range(0, 90):
    day = last - datetime.timedelta(days=back)
    if day.weekday() >= 5 and back:  # the rates' own day, whatever it is, and working days
        continue
    sway = "".join(
        "<Cube currency='%s' rate='%.6g'/>" % (
            rates[i], float(rates[i + 1]) * (1 + 0.018 * math.sin(back / (6.0 + i % 5) + i)
                                             * (1 if back else 0)))
        for i in range(0, len(rates), 2))
    dated.append("<Cube time='%s'>%s</Cube>" % (day.isoformat(), sway))
open(history, "w", encoding="utf-8").write(
    '<?xml version="1.0" encoding="UTF-8"?>\n'
    '<gesmes:Envelope xmlns:gesmes="http://www.gesmes.org/xml/2002-08-01" '
    'xmlns="http://www.ecb.int/vocabulary/2002-08-01/eurofxref">'
    "<gesmes:subject>Reference rates</gesmes:subject><gesmes:Sender>"
    "<gesmes:name>European Central Bank</gesmes:name></gesmes:Sender><Cube>%s</Cube>"
    "</gesmes:Envelope>\n" % "".join(dated))
PY
}

# The currency page (page index 25) with the fetch switched off; 100 typed into 美元, the second
# field of the first column.
for picture in rates stale none; do
  rm -f "$work/rates.xml" "$work/rates-90d.xml"
  case "$picture" in
    rates) write_rates 1 ;;
    stale) write_rates 8 ;;
  esac
  start_program 1 25 "获取汇率=0"
  if [ "$picture" != none ]; then
    click 90 104
    xdotool type --delay 60 "100"
  fi
  xdotool mousemove "$(px 600)" "$(px 30)"
  sleep 0.5
  import -window root -crop "$(px 966)x$(px 513)+$(px 40)+$(px 40)" +repage \
    "$out/currency-$picture$suffix.png"
  echo "wrote $out/currency-$picture$suffix.png"
  stop_program
done

# A fetch that finds no server (nothing listens on port 9 of this machine): the rates line says
# so, with the time and the retry's.
write_rates 1
start_program 1 25 "汇率地址=http://127.0.0.1:9/eurofxref-daily.xml"
sleep 1.5
xdotool mousemove "$(px 600)" "$(px 30)"
import -window root -crop "$(px 966)x$(px 513)+$(px 40)+$(px 40)" +repage \
  "$out/currency-failed$suffix.png"
echo "wrote $out/currency-failed$suffix.png"
stop_program

# 1234.56 typed into 人民币, the first field, with its tool tip.
start_program 1 25 "获取汇率=0"
click 90 84
xdotool type --delay 60 "1234.56"
xdotool mousemove "$(px $((origin + 92)))" "$(px $((origin + 86)))"
sleep 2.5
import -window root -crop "$(px 460)x$(px 130)+$(px $((origin + 30)))+$(px $((origin + 56)))" \
  +repage "$out/currency-upper$suffix.png"
echo "wrote $out/currency-upper$suffix.png"
stop_program

# history.txt beside config.dat: conversions at fixed times of today, yesterday and earlier.
python3 - "$work/history.txt" <<'PY'
import datetime, sys, time
today = datetime.date.today()
def at(days_ago, hour, minute):
    day = today - datetime.timedelta(days=days_ago)
    return int(time.mktime(datetime.datetime(day.year, day.month, day.day, hour, minute).timetuple()))
entries = [  # oldest first, as the program writes them
    (at(9, 10, 40), 1, 2, "米", "1米75"),
    (at(9, 10, 38), 2, 52, "平方米", "3万5千"),
    (at(1, 21, 14), 4, 152, "摄氏度", "36.6"),
    (at(1, 9, 3), 2, 52, "平方米", "120"),
    (at(0, 12, 30), 26, 1253, "美元", "100"),
    (at(0, 18, 52), 5, 210, "市斤", "1斤2两"),
    (at(0, 19, 5), 1, 14, "市尺", "5尺3寸"),
]
entries.sort()
with open(sys.argv[1], "w", encoding="utf-8", newline="\n") as f:
    for e in entries:
        f.write("\t".join(str(v) for v in e) + "\n")
PY
start_program 1
xdotool key ctrl+h
timeout 20 xdotool search --sync --onlyvisible --name '^历史$' >/dev/null
sleep 0.5
xdotool mousemove "$(px 600)" "$(px 30)"
sleep 0.3
shoot "$out/history$suffix.png" 436 440
stop_program
rm -f "$work/history.txt"

# 市尺, 米 and 厘米 marked 常用 on the length page; 5尺3寸 typed into 市尺, now its first field.
start_program 1 0 "" "[常用单位] unit1=14,2,5"
click 90 84
sleep 0.2
type_slowly "5尺3寸"
xdotool mousemove "$(px 600)" "$(px 90)"
sleep 0.5
import -window root -crop "$(px 966)x$(px 513)+$(px 40)+$(px 40)" +repage "$out/main-favourites$suffix.png"
echo "wrote $out/main-favourites$suffix.png"
stop_program
