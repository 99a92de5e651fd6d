#!/usr/bin/env bash
# The print relay's throughput: twenty spool files of a 20-page PostScript
# document handed to a running printrelay (as the backend leaves them in
# /tmp), timed from the first file to the last PDF, against Ghostscript's
# pdfwrite of the same twenty files run five at a time (the relay's own
# limit). Run by hand: bench/kwb/printrelay.sh [BUILD_DIR] (default
# build/release). Goal: the relay at most 1.3 x the reference.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
BUILD="${1:-$ROOT/build/release}"
RELAY="$BUILD/KWB/printrelay"
[ -x "$RELAY" ] || { echo "printrelay.sh: $RELAY not built" >&2; exit 1; }
command -v gs > /dev/null || { echo "printrelay.sh: gs missing (scripts/setup)" >&2; exit 1; }
JOBS=${JOBS:-20}
WORK="$(mktemp -d)"
RELAY_PID=
cleanup() {
  [ -n "$RELAY_PID" ] && kill "$RELAY_PID" 2> /dev/null && wait "$RELAY_PID" 2> /dev/null || true
  rm -f /tmp/"$(id -un)"_77[0-9][0-9][0-9][0-9][0-9].ps
  [ -n "${KEEP:-}" ] && echo "kept $WORK" || rm -rf "$WORK"
}
trap cleanup EXIT

# A 20-page document: text and a few shapes on every page.
{
  echo '%!PS-Adobe-3.0'
  echo '%%Corv: Bench'
  for p in $(seq 1 20); do
    echo "/Times-Roman findfont 11 scalefont setfont"
    echo "40 20 760 { 50 exch moveto (Page $p: the quick brown fox jumps over the lazy dog, again and again.) show } for"
    echo "0.2 0.4 0.8 setrgbcolor newpath 300 300 150 0 360 arc fill 0 setgray showpage"
  done
} > "$WORK/doc.ps"

now() { date +%s.%N; }

# Reference: gs pdfwrite, five at a time.
mkdir -p "$WORK/ref"
start=$(now)
seq 1 $JOBS | xargs -P 5 -I{} gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=pdfwrite \
  -sOutputFile="$WORK/ref/{}.pdf" "$WORK/doc.ps"
ref=$(echo "$(now) - $start" | bc)

# The relay, in a home of its own: no questions, "Do Nothing", numbered names.
mkdir -p "$WORK/home/data" "$WORK/out"
cat > "$WORK/home/data/Options.PDFCreation.xml" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<KWB><Options><PDFCreation><ShowProgress>false</ShowProgress><OpenResultAction>3</OpenResultAction><PromptDestination>false</PromptDestination><DefaultFileName>0</DefaultFileName><LastFilePath></LastFilePath><OutputDirPath>$WORK/out</OutputDirPath><ReplaceAction>2</ReplaceAction></PDFCreation></Options></KWB>
XML
chmod 600 "$WORK/home/data/Options.PDFCreation.xml"
env -u XDG_RUNTIME_DIR HOME="$WORK/home" CORVANTA_USER_DATA_DIR="$WORK/home/data" QT_QPA_PLATFORM=offscreen \
  "$RELAY" > "$WORK/relay.log" 2>&1 &
RELAY_PID=$!
sleep 2
kill -0 "$RELAY_PID" 2> /dev/null || { echo "printrelay.sh: the relay did not start" >&2; cat "$WORK/relay.log" >&2; exit 1; }

user="$(id -un)"
start=$(now)
for n in $(seq 1 $JOBS); do
  spool="/tmp/${user}_$((7700000 + n)).ps"
  cp "$WORK/doc.ps" "$spool.new" && chmod 600 "$spool.new" && mv "$spool.new" "$spool"
done
deadline=$(( $(date +%s) + 600 ))
# Done when every PDF is there and every spool file has been taken away.
while [ "$(find "$WORK/out" -name '*.pdf' | wc -l)" -lt $JOBS ] || ls /tmp/"${user}"_77000[0-9][0-9].ps > /dev/null 2>&1; do
  [ "$(date +%s)" -lt "$deadline" ] || { echo "printrelay.sh: not all PDFs after 600 s" >&2; exit 1; }
  sleep 0.05
done
relay=$(echo "$(now) - $start" | bc)

ratio=$(echo "scale=2; $relay / $ref" | bc)
printf 'twenty 20-page jobs: printrelay %.2f s, gs pdfwrite x5 %.2f s, ratio %s (goal 1.3)\n' "$relay" "$ref" "$ratio"
