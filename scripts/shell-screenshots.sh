#!/usr/bin/env bash
# shell-screenshots.sh BIN_DIR TAG  -> ${SHOTS:-/work/shots}/shell-TAG-<skin>-<lang>-{start,main,treemenu,filedialog,tabs}.png
# Needs Xvfb running on :98 (Xvfb :98 -screen 0 1600x1000x24 &), imagemagick and xdotool.
# The clicks are at fixed places of the window as it first opens at 1600x1000.
set -u
BIN=$1; TAG=$2
export DISPLAY=:98
mkdir -p "${SHOTS:-/work/shots}"
for skin in Office2003 Meadow Graphite; do
 for lang in ru en; do
  D=$(mktemp -d /tmp/shot22.XXXX)
  cp -r "$BIN"/Marvolin3 "$BIN"/Marvolin3.mdb "$BIN"/Skins "$D"/
  if [ $lang = ru ]; then cp "$BIN"/Lang.ini "$D"/Lang.ini; else cp "$BIN"/Lang.English.ini "$D"/Lang.ini; fi
  printf '[MainForm]\nPanelRightToolButtons.ButtonBox.Label1.<P>.Caption=%s\n' $skin > "$D"/Marvolin3.ini
  "$D"/Marvolin3 --dir "$D" > "$D"/out.log 2>&1 &
  PID=$!
  sleep 4
  pre=${SHOTS:-/work/shots}/shell-$TAG-$skin-$lang
  # the box at the first start, then closed
  import -window root -display :98 $pre-start.png
  xdotool key Return; sleep 1.5
  W=$(xdotool search --onlyvisible --name 'v4' | head -1)
  eval $(xdotool getwindowgeometry --shell $W)
  import -window root -display :98 $pre-main.png
  # the tree's context menu: right click on the second node of the object tree
  xdotool mousemove $((X+60)) $((Y+130)) click 3; sleep 1
  import -window root -display :98 $pre-treemenu.png
  xdotool key Escape; sleep 0.5
  # a file dialog: File menu, first item
  xdotool mousemove $((X+20)) $((Y+12)) click 1; sleep 0.8
  xdotool mousemove $((X+60)) $((Y+38)) click 1; sleep 2
  import -window root -display :98 $pre-filedialog.png
  xdotool key Escape; sleep 0.5
  # the materials section at 1300 pixels: its tabs overflow
  xdotool windowsize $W 1300 900; sleep 1
  xdotool mousemove $((X+60)) $((Y+${MAT_Y:-383})) click 1; sleep 1
  import -window root -display :98 $pre-tabs.png
  kill $PID; wait $PID 2>/dev/null
  rm -rf "$D"
 done
done
