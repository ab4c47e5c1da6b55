#!/usr/bin/env bash
# Measures the program as a user would: opens a puzzle in a real window under Xvfb (optionally
# split 2 x 2, optionally at a screen scale factor), zooms in from 100 % to 500 % with Ctrl++ in
# 5 % steps, scrolls about with the mouse wheel over the grid, then prints the program's peak
# resident memory (VmHWM) and leaves a screenshot of the screen.
#   scripts/measure-view.sh PROGRAM PUZZLE SHOT.png [--split] [--scale F] [--screen WxH]
#                           [--open-zoom PCT] [--zoom-steps N] [--no-zoom]
# --no-zoom leaves the puzzle as it opened (at --open-zoom, if given) and does not scroll.
set -euo pipefail

program=$1 puzzle=$2 shot=$3
shift 3
split="" scale=1 steps=80 screen=1920x1080 openZoom=()
while [ $# -gt 0 ]; do
  case $1 in
    --split) split=--split ;;
    --scale) scale=$2; shift ;;
    --screen) screen=$2; shift ;;
    --open-zoom) openZoom=(--zoom "$2"); shift ;;
    --zoom-steps) steps=$2; shift ;;
    --no-zoom) steps=0 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
  shift
done
for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "needs $tool (xvfb, xdotool, imagemagick)" >&2; exit 2; }
done

work=$(mktemp -d)
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 "${screen}x24" -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
cleanup() {
  [ -n "${app:-}" ] && kill "$app" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export DISPLAY=$display
sleep 1

export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache
export QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$scale
"$program" --no-single-instance --settings "$work/q.conf" $split "${openZoom[@]}" "$puzzle" >"$work/app.log" 2>&1 &
app=$!
# The window is there when xdotool finds it.
for _ in $(seq 100); do
  win=$(xdotool search --pid "$app" --onlyvisible --name . 2>/dev/null | tail -1 || true)
  [ -n "$win" ] && break
  sleep 0.1
done
[ -n "${win:-}" ] || { echo "no window" >&2; cat "$work/app.log" >&2; exit 1; }
# Xvfb has no window manager: the window is made to fill the screen, as a maximized one would.
xdotool windowmove "$win" 0 0 windowsize "$win" "${screen%x*}" "${screen#*x}" windowfocus "$win"
sleep 1
# The mouse over the lower right of the screen: the grid (pane) of the puzzle window.
xdotool mousemove $((${screen%x*} * 2 / 3)) $((${screen#*x} * 2 / 3))
sleep 0.2
wheel() {  # count button
  for _ in $(seq "$1"); do xdotool click "$2"; sleep 0.03; done
}
if [ "$steps" -gt 0 ]; then
  for _ in $(seq "$steps"); do xdotool key ctrl+plus; sleep 0.05; done
  sleep 0.5
  # Down, across and back, a screen at a time.
  wheel 30 5
  xdotool keydown shift; wheel 30 5; xdotool keyup shift
  wheel 15 4
fi
sleep 1
import -window root "$shot"
echo "peak RSS: $(grep VmHWM "/proc/$app/status" | awk '{print $2}') kB"
echo "RSS now:  $(grep VmRSS "/proc/$app/status" | awk '{print $2}') kB"
