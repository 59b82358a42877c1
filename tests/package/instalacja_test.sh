#!/usr/bin/env bash
# The release under Wine: the zip holds exactly what it should and its vorn.dat
# is the starter configuration, written back unchanged; a silent install puts
# every file, shortcut and registry entry in place; the installed engine fires
# a command sent by the installed VornMsg; an upgrade over the running engine
# ends it cleanly, keeps the user's vorn.dat and starts the engine again through
# the desktop's shell (the installer runs elevated under Wine, and its token must
# not pass to the engine), in the engine's folder; the silent uninstall removes files, shortcuts and
# keys, keeps the pictures the user added and leaves nothing running; an
# all-users installation is refused.
#
# Needs dist/ from scripts/package and the Wine environment of scripts/test.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$root"
source scripts/wine-env
vorn_wine_prefix

fail() { echo "FAIL: $*" >&2; exit 1; }
# wait_for SECONDS COMMAND...: polls every 0.2 s.
wait_for() {
  local limit=$(( $1 * 5 )); shift
  for _ in $(seq 1 "$limit"); do "$@" && return 0; sleep 0.2; done
  return 1
}

build=${VORN_WINDOWS_BUILD:-build/windows}
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
zip="dist/Vorn-$version.zip"
setup="dist/Vorn-$version-setup.exe"
[ -f "$zip" ] && [ -f "$setup" ] || fail "no $zip or $setup: run scripts/package first"

work=$(mktemp -d "$WINEPREFIX/drive_c/vorn_pakiet_XXXXXX")
engine_pid=""
cleanup() {
  if [ -n "$engine_pid" ] && kill -0 "$engine_pid" 2>/dev/null; then kill "$engine_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

echo "== the zip"
expected="Vorn/
Vorn/Ikony/
Vorn/Ikony/Winamp_FadeOutStop.bmp
Vorn/Ikony/Winamp_FastForward.bmp
Vorn/Ikony/Winamp_FastRewind.bmp
Vorn/Ikony/Winamp_Next.bmp
Vorn/Ikony/Winamp_Pause.bmp
Vorn/Ikony/Winamp_Play.bmp
Vorn/Ikony/Winamp_PlayAudioCD.bmp
Vorn/Ikony/Winamp_Prev.bmp
Vorn/Ikony/Winamp_Stop.bmp
Vorn/Ikony/Winamp_StopAfterCurrent.bmp
Vorn/Ikony/winamp_LowerVolume.bmp
Vorn/Ikony/winamp_RaiseVolume.bmp
Vorn/Licencja.txt
Vorn/Podrecznik.html
Vorn/Vorn.exe
Vorn/VornKonfig.exe
Vorn/VornMsg.exe
Vorn/vorn.dat"
actual=$(unzip -Z1 "$zip" | LC_ALL=C sort)
[ "$actual" = "$(echo "$expected" | LC_ALL=C sort)" ] || fail "zip contents: expected
$expected
actual
$actual"
mkdir -p "$work/zip"
unzip -q "$zip" -d "$work/zip"
wine "$build/installer/vorn_startowy.exe" /sprawdz "$(winepath -w "$work/zip/Vorn")" \
  || fail "the zip's vorn.dat is not the starter configuration written back unchanged"

win_dir='C:\'"$(basename "$work")"'\Vorn'
dir="$work/Vorn"
appdata=$(winepath -u "$(wine cmd /c 'echo %APPDATA%' 2>/dev/null | tr -d '\r')")
menu="$appdata/Microsoft/Windows/Start Menu/Programs/Vorn"
uninst='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vorn'
runkey='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'

echo "== silent install into $win_dir"
wine "$setup" /S "/D=$win_dir" || fail "the installer ended with an error"
for f in Vorn.exe VornKonfig.exe VornMsg.exe vorn.dat Licencja.txt Podrecznik.html Odinstaluj.exe \
         Ikony/Winamp_Play.bmp Ikony/winamp_LowerVolume.bmp; do
  [ -f "$dir/$f" ] || fail "not installed: $f"
done
[ "$(ls "$dir/Ikony" | wc -l)" -eq 12 ] || fail "expected 12 pictures in Ikony"
[ ! -e "$dir/VornZamknij.exe" ] || fail "the installer's helper was installed"
for l in VornKonfig.lnk Vorn.lnk; do [ -f "$menu/$l" ] || fail "no Start-menu shortcut $l"; done
wine reg query "$uninst" /v DisplayVersion 2>/dev/null | grep -q "$version" || fail "no uninstall entry with the version"
wine reg query "$uninst" /v Publisher >/dev/null 2>&1 || fail "no publisher in the uninstall entry"
wine reg query "$uninst" /v EstimatedSize >/dev/null 2>&1 || fail "no size in the uninstall entry"
wine reg query "$runkey" /v Vorn 2>/dev/null | grep -qi 'Vorn.exe' || fail "no start-with-Windows entry"

echo "== the installed engine obeys the installed VornMsg"
# The user's own commands: message 1 runs pokaz.cmd, which writes wynik.txt.
cp sample/vorn.dat sample/pokaz.cmd "$dir/"
wine "$build/tests/vorn_zamknij.exe" >/dev/null 2>&1 && sleep 1 || true
(cd "$dir" && exec wine Vorn.exe) &
engine_pid=$!
fired() { (cd "$dir" && wine VornMsg.exe 1); wait_for 2 test -s "$dir/wynik.txt"; }
wait_for 30 fired || fail "the installed engine did not run the command of VornMsg 1"

echo "== upgrade over the running engine"
cp "$dir/vorn.dat" "$work/vorn.dat.user"
wine "$setup" /S "/D=$win_dir" || fail "the upgrade ended with an error"
# The old engine was asked to end and did so by itself (exit code 0), not killed.
wait_for 20 bash -c "! kill -0 $engine_pid 2>/dev/null" || fail "the old engine still runs after the upgrade"
wait "$engine_pid" && rc=0 || rc=$?
engine_pid=""
[ "$rc" -eq 0 ] || fail "the old engine ended with exit code $rc"
cmp -s "$dir/vorn.dat" "$work/vorn.dat.user" || fail "the upgrade changed the user's vorn.dat"
rm -f "$dir/wynik.txt"
# The installer started the new engine again, in its own folder (the sample's
# command names pokaz.cmd relative to it).
wait_for 30 fired || fail "no engine runs the command after the upgrade"

echo "== silent uninstall"
cp "$dir/Ikony/Winamp_Play.bmp" "$dir/Ikony/moj_obrazek.bmp"
wine "$dir/Odinstaluj.exe" /S || true
# The uninstaller runs on from a copy of itself: wait for its traces to go.
wait_for 60 test ! -e "$dir/Vorn.exe" -a ! -e "$dir/Odinstaluj.exe" || fail "files left after uninstall"
for f in VornKonfig.exe VornMsg.exe Licencja.txt Podrecznik.html Ikony/Winamp_Play.bmp Ikony/winamp_LowerVolume.bmp; do
  [ ! -e "$dir/$f" ] || fail "left after uninstall: $f"
done
[ "$(ls "$dir/Ikony")" = "moj_obrazek.bmp" ] || fail "Ikony after uninstall: expected only the user's picture, found $(ls "$dir/Ikony" | tr '\n' ' ')"
[ -f "$dir/vorn.dat" ] || fail "the silent uninstall removed the user's vorn.dat"
[ ! -e "$menu" ] || fail "Start-menu folder left after uninstall"
wine reg query "$uninst" >/dev/null 2>&1 && fail "uninstall entry left"
wine reg query "$runkey" /v Vorn >/dev/null 2>&1 && fail "start-with-Windows entry left"
# No engine runs: the identity file can be deleted (or is gone).
wine "$build/tests/vorn_zamknij.exe" >/dev/null 2>&1 && fail "an engine still runs after uninstall"

echo "== no installation for all users"
wine "$setup" /S /AllUsers "/D=$win_dir\\wszyscy" && fail "the installer accepted /AllUsers"
[ ! -e "$dir/wszyscy" ] || fail "/AllUsers installed something"
echo "== release tests passed"
