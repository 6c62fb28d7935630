# Shared by scripts/run, scripts/test and the end-to-end harness: the packages
# this project needs, a private X server with gamma support, a private Wine prefix.
# Every process started here is recorded in a state folder by its PID and its
# start time, and stopped by that PID only while both still match: a file left
# behind by a run that died (killed, out of memory, a reboot) may name a PID the
# system has since given to another process.

PACKAGES=(
  cmake ninja-build g++ libgtest-dev libbenchmark-dev
  g++-mingw-w64-x86-64-win32 g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  wine wine64 fonts-wine
  xserver-xorg-core xserver-xorg-video-dummy x11-utils x11-xserver-utils imagemagick fonts-wqy-zenhei
  python3 unzip git
)

WINE64=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver

say() { printf '==> %s\n' "$*" >&2; }

ensure_packages() {
  local missing=()
  local package
  for package in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  say "installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -q
  # --no-remove: rather stop and say why than remove a package of the user's to
  # resolve a conflict.
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends --no-remove "${missing[@]}"
}

# Xvfb has no gamma extension, so the display functions would fail there; Xorg
# with the dummy driver keeps a real gamma ramp.
write_xorg_config() {
  cat >"$1" <<'CONF'
Section "ServerFlags"
  Option "AutoAddDevices" "false"
  Option "AutoEnableDevices" "false"
EndSection
Section "Device"
  Identifier "dummy"
  Driver "dummy"
  VideoRam 32768
EndSection
Section "Monitor"
  Identifier "monitor"
  HorizSync 5.0-1000.0
  VertRefresh 5.0-200.0
  Modeline "1024x768" 63.50 1024 1072 1176 1328 768 771 775 798 -hsync +vsync
EndSection
Section "Screen"
  Identifier "screen"
  Device "dummy"
  Monitor "monitor"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Modes "1024x768"
  EndSubSection
EndSection
CONF
}

free_display_number() {
  local n
  for n in $(seq 40 99); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || { echo "$n"; return 0; }
  done
  return 1
}

# start_xorg STATE_DIR: starts a private Xorg, records its PID and display.
start_xorg() {
  local state=$1 number attempt
  mkdir -p "$state"
  write_xorg_config "$state/xorg.conf"
  for attempt in 1 2 3; do
    number=$(free_display_number) || { say "no free display number"; return 1; }
    setsid Xorg ":$number" -config "$state/xorg.conf" -configdir "$state" -logfile "$state/xorg.log" \
      -nolisten tcp -noreset -s 0 -dpms </dev/null >"$state/xorg.out" 2>&1 &
    record_pid_file "$state/xorg.pid" $!
    echo ":$number" >"$state/display"
    local waited
    for waited in $(seq 1 100); do
      if DISPLAY=":$number" xdpyinfo >/dev/null 2>&1; then return 0; fi
      pid_file_process_alive "$state/xorg.pid" || break
      sleep 0.1
    done
    stop_pid_file "$state/xorg.pid"
  done
  say "Xorg did not start; see $state/xorg.log"
  return 1
}

# Environment for Wine in STATE_DIR's private prefix.
wine_environment() {
  local state=$1
  export WINEPREFIX="$state/prefix"
  export WINEDEBUG=-all
  # No Mono/Gecko prompts; no host menu entries or .desktop files for the .lnk we make.
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  # Wine 8 fails to save a .lnk with a Chinese name under a zh_CN locale.
  export LC_ALL=C.UTF-8
  # The X client libraries find the display's cookie through HOME unless told
  # otherwise; over ssh -X the cookie is only in the user's own home.
  if [ -n "${DISPLAY:-}" ] && [ "$HOME" != "$state/home" ]; then
    export XAUTHORITY="${XAUTHORITY:-$HOME/.Xauthority}"
  fi
  # Keep Wine's desktop and home folders away from the user's own.
  export HOME="$state/home"
  export XDG_CONFIG_HOME="$state/home/.config" XDG_DATA_HOME="$state/home/.local/share"
  mkdir -p "$HOME"
  [ -f "$state/display" ] && export DISPLAY="$(cat "$state/display")"
  return 0
}

# prepare_prefix STATE_DIR [framed]: makes the prefix once. With "framed" Wine
# draws window frames itself, as there is no window manager to do it.
prepare_prefix() {
  local state=$1 framed=${2:-}
  wine_environment "$state"
  # A prefix made by an older version of these steps is made again.
  local version="4 $framed"
  if [ "$(cat "$WINEPREFIX/.prepared" 2>/dev/null)" != "$version" ]; then
    rm -rf "$WINEPREFIX"
    say "preparing a Wine prefix in $WINEPREFIX"
    "$WINE64" wineboot -i >"$state/wineboot.log" 2>&1
    # Wine's own fonts (Tahoma, Marlett for the caption buttons) are not copied
    # into a new prefix by Debian's package.
    cp -n /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
    # Chinese text falls back to WenQuanYi; its "Sharp" face carries hand-tuned
    # bitmaps for the small sizes a dialog uses, which Wine renders cleanly.
    local link='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' face
    for face in Tahoma 'Tahoma Bold' 'MS Shell Dlg' 'MS Shell Dlg 2' 'Microsoft Sans Serif'; do
      "$WINE64" reg add "$link" /v "$face" /t REG_MULTI_SZ /d 'wqy-zenhei.ttc,WenQuanYi Zen Hei Sharp' /f \
        >>"$state/wineboot.log" 2>&1
    done
    if [ "$framed" = framed ]; then
      "$WINE64" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >>"$state/wineboot.log" 2>&1
    fi
    # A crashed program dies at once: no debugger is started and no dialog holds it.
    local aedebug='HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug'
    "$WINE64" reg add "$aedebug" /v Debugger /d '' /f >>"$state/wineboot.log" 2>&1
    "$WINE64" reg add "$aedebug" /v Auto /d 1 /f >>"$state/wineboot.log" 2>&1
    "$WINE64" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >>"$state/wineboot.log" 2>&1
    "$WINESERVER" -w
    echo "$version" >"$WINEPREFIX/.prepared"
  fi
}

# start_wineserver STATE_DIR: a persistent server for the prefix, recorded by PID and start time.
# It runs in a session of its own: a Ctrl+C meant for the script must not end
# the server under the programs that still have to close properly.
start_wineserver() {
  local state=$1
  wine_environment "$state"
  : >"$state/wineserver.starting"
  setsid "$WINESERVER" -f -p </dev/null >"$state/wineserver.log" 2>&1 &
  record_pid_file "$state/wineserver.pid" $!
  # Until it listens: a client that finds no socket starts a server of its own,
  # one no PID file knows. The socket's folder is named after the prefix's
  # device and inode, under a temporary folder of Wine's choosing.
  local server waited
  server="server-$(stat -c %D "$WINEPREFIX")-$(printf %x "$(stat -c %i "$WINEPREFIX")")"
  for waited in $(seq 1 300); do
    if [ -n "$(find /tmp -maxdepth 3 -path "*/$server/socket" -newer "$state/wineserver.starting" 2>/dev/null)" ]; then
      return 0
    fi
    pid_file_process_alive "$state/wineserver.pid" || break
    sleep 0.1
  done
  # Not seen: go on as before this wait was here; the clients reach a server anyway.
  say "wineserver's socket not seen; see $state/wineserver.log"
  return 0
}

# stop_wine STATE_DIR: ends every Wine process of this private prefix, then its server.
stop_wine() {
  local state=$1
  [ -d "$state/prefix" ] || return 0
  (wine_environment "$state" && "$WINESERVER" -k) >/dev/null 2>&1 || true
  stop_pid_file "$state/wineserver.pid"
}

# process_start_time PID: when the process started, in clock ticks since boot
# (field 22 of /proc/PID/stat); fails when there is no such process or it has
# already ended (a zombie).
process_start_time() {
  local stat fields
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  # Field 2, the command name in parentheses, may itself hold spaces and
  # parentheses: count the fields from after the last ')'.
  read -r -a fields <<<"${stat##*)}"
  # fields[0] is field 3, the state; fields[19] is field 22.
  [ "${fields[0]:-Z}" != Z ] && [ -n "${fields[19]:-}" ] || return 1
  echo "${fields[19]}"
}

# record_pid_file FILE PID: records the process by its PID and start time.
record_pid_file() {
  local file=$1 pid=$2
  echo "$pid $(process_start_time "$pid" || true)" >"$file"
}

# pid_file_process_alive FILE: whether the process the file records still runs
# and is still the same process. A file without a start time (an older format)
# names no process that can be told apart from a stranger: never ours.
pid_file_process_alive() {
  local file=$1 pid recorded now
  [ -f "$file" ] || return 1
  read -r pid recorded _ <"$file" || true
  [[ "${pid:-}" =~ ^[1-9][0-9]*$ && "${recorded:-}" =~ ^[0-9]+$ ]] || return 1
  now=$(process_start_time "$pid") || return 1
  [ "$now" = "$recorded" ]
}

# stop_pid_file FILE: stops the process the file records, if it is still that
# process: SIGTERM, and SIGKILL only if it is still there 5 s later. Then
# forgets the file.
stop_pid_file() {
  local file=$1 pid
  [ -f "$file" ] || return 0
  if pid_file_process_alive "$file"; then
    read -r pid _ <"$file"
    kill "$pid" 2>/dev/null || true
    local waited
    for waited in $(seq 1 50); do
      pid_file_process_alive "$file" || break
      sleep 0.1
    done
    if pid_file_process_alive "$file"; then kill -9 "$pid" 2>/dev/null || true; fi
  fi
  rm -f "$file"
}

stop_xorg() {
  stop_pid_file "$1/xorg.pid"
}

# screen_size STATE WIDTHxHEIGHT TASKBAR, or screen_size STATE off: the first
# output at that size, with the work area a taskbar of that height along the
# bottom leaves (_NET_WORKAREA, which Wine takes from the window manager it
# expects); off: back to 1024 x 768 and no work area of its own. Wine sees it
# from the next start of its server.
screen_size() {
  local state=$1 size=$2 taskbar=${3:-0}
  local display width height timing
  display=$(cat "$state/display")
  if [ "$size" = off ]; then
    DISPLAY=$display xrandr --output DUMMY0 --mode 1024x768
    DISPLAY=$display xprop -root -remove _NET_WORKAREA
  else
    width=${size%x*}
    height=${size#*x}
    # Any sane 60 Hz timing: the dummy driver shows nothing.
    timing=$(awk -v w="$width" -v h="$height" 'BEGIN {
      printf "%.2f %d %d %d %d %d %d %d %d", (w + 160) * (h + 30) * 60 / 1e6,
             w, w + 48, w + 80, w + 160, h, h + 3, h + 8, h + 30 }')
    # shellcheck disable=SC2086 # the timing is several words
    DISPLAY=$display xrandr --newmode "$size" $timing +hsync +vsync 2>/dev/null || true
    DISPLAY=$display xrandr --addmode DUMMY0 "$size" 2>/dev/null || true
    DISPLAY=$display xrandr --output DUMMY0 --mode "$size"
    DISPLAY=$display xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA "0, 0, $width, $((height - taskbar))"
  fi
  DISPLAY=$display xrandr >/dev/null
}

# second_monitor STATE on|off: a second output of the dummy driver beside the
# first; Wine sees it from the next start of its server.
second_monitor() {
  local state=$1 wanted=$2
  local display
  display=$(cat "$state/display")
  if [ "$wanted" = on ]; then
    DISPLAY=$display xrandr --newmode 1280x720 74.25 1280 1390 1430 1650 720 725 730 750 +hsync +vsync 2>/dev/null || true
    DISPLAY=$display xrandr --addmode DUMMY1 1280x720 2>/dev/null || true
    DISPLAY=$display xrandr --output DUMMY1 --mode 1280x720 --right-of DUMMY0
  else
    DISPLAY=$display xrandr --output DUMMY1 --off
  fi
  # Wine reads the server's current configuration without probing; a full query
  # makes the change part of it.
  DISPLAY=$display xrandr >/dev/null
}
