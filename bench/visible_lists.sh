#!/usr/bin/env bash
# The windows of Vexlo on a real display (Xvfb with the openbox window manager, painting on) over a
# generated folder of COUNT files, driven through the keyboard and the mouse as a user would:
#   - the first listing at start-up (the folder remembered in the settings file);
#   - re-lists, each timed beside `ls -l` of the same folder in the same round: ticking
#     "&Search Subfolders" off and on (by its key); the folder chosen again in the folder tree
#     (a click on its parent first, then on the folder); the file-type box moved to "All Files"
#     and back to "*.*" (a click into the box, then the arrow keys); a name filter typed ("f",
#     which every name holds) and emptied again (a click into the filter, then Backspace);
#   - the longest pause of the program's event loop while each of these re-lists starts, while
#     the rename window's grid fills ("&Rename") and while "&Rename Now!" renames every row
#     (suffix "_r"): the X server asks the window, one request at a time and at most one every
#     50 ms, to repaint a spot the program never paints by itself (an Expose event), and the
#     pause is the longest wait for the repaint; only the event loop answers (a progress bar
#     repainted from inside a run is no answer). A request still unanswered 2 s after the work
#     settled counts as a pause of at least its age, shown as ">= N (no answer)";
#   - peak memory (VmHWM) after the first listing, after the re-lists of "&Search Subfolders",
#     after every re-list and after the grid fill.
# Rounds interleave the programs; times and pauses are medians of the rounds, peaks the highest.
# Times are seconds with two decimals.
#
# The controls clicked are found by what they are: bin/visible_lists_places lays the window out as
# the program does, at the size it has on the display, and names where each control lies. Every
# re-list must be seen to happen (the probe watches the file list repaint after the key or click;
# a folder chosen in the tree must change the number of rows beside "items"), the "&Rename" key
# must bring up the rename window and "&Rename Now!" must rename every row: a step that did
# nothing stops the script with exit code 1, the step named, and no figure printed.
#
# usage: bench/visible_lists.sh [--build DIR] [--vexlo FILE] [--before FILE] [--rounds N]
#                               [--display :N] [COUNT]
#   --build DIR    a build holding bin/vexlo, bin/visible_lists_probe and bin/visible_lists_places
#                  (build/release)
#   --vexlo FILE   the program to measure (DIR/bin/vexlo)
#   --before FILE  an earlier build of the program, measured in the same rounds
#   --display :N   the virtual display to use (:71)
#   COUNT          files in the folder (100000)
set -euo pipefail
# Figures are read and printed with a decimal point whatever the user's language.
export LC_NUMERIC=C

build=build/release
vexlo=""
before=""
rounds=3
display=:71
count=100000
while [ $# -gt 0 ]; do
    case "$1" in
    --build) build=$2; shift 2 ;;
    --vexlo) vexlo=$2; shift 2 ;;
    --before) before=$(realpath "$2"); shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    --display) display=$2; shift 2 ;;
    -h | --help) sed -n '2,38p' "$0"; exit 0 ;;
    *) count=$1; shift ;;
    esac
done
vexlo=$(realpath "${vexlo:-$build/bin/vexlo}")
probe=$(realpath "$build/bin/visible_lists_probe")
places=$(realpath "$build/bin/visible_lists_places")
for tool in "$vexlo" "$probe" "$places" /usr/bin/Xvfb /usr/bin/openbox /usr/bin/xdotool; do
    if [ ! -x "$tool" ]; then
        echo "missing $tool" >&2
        case "$tool" in
        */visible_lists_probe | */visible_lists_places) echo "configure $build with -DMORVANE_BENCH=ON (needs libxdamage-dev, libxtst-dev) and build visible_lists_probe and visible_lists_places" >&2 ;;
        *) echo "install the Debian packages xvfb, openbox and xdotool" >&2 ;;
        esac
        exit 1
    fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/visible-lists-bench.XXXXXX")
pids=()
running=""
cleanup() {
    [ -z "$running" ] || kill "$running" 2>/dev/null || true
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

export DISPLAY=$display
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
xdpyinfo >/dev/null 2>&1 || { echo "the display $display did not come up" >&2; exit 1; }
openbox >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do xdotool get_desktop >/dev/null 2>&1 && break; sleep 0.1; done

# The folder: COUNT empty files of four types, alone in its parent folder (the one above it in
# the folder tree).
folder="$work/list/files"
make_folder() {
    rm -rf "$folder"
    mkdir -p "$folder"
    (cd "$folder" && seq -f "f%07g" "$count" | awk '{ e = NR % 4; print $0 (e == 0 ? ".txt" : e == 1 ? ".jpg" : e == 2 ? ".mp3" : ".dat") }' | xargs touch)
}

# The toolkit's runtime folder is made before any program starts: made later, in a folder the
# folder tree shows opened, it would add a row there.
mkdir -m 700 "$work/runtime"
export QT_QPA_PLATFORM=xcb VEXLO_MESSAGES=stderr HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"

# The settings file: the folder remembered, every row checked on loading, nothing asked or shown
# after a rename.
settings() {
    local home=$1
    mkdir -p "$home"
    printf '%s\r\n' "$folder" allselected blank blank Report "" 0 0 False False "" "" "" "" 0 0 0 0 0 0 0 0 0 0 \
        >"$home/Trevalle.ini"
}

peak_kib() { awk '/^VmHWM/ { print $2 }' "/proc/$1/status"; }

# Waits up to 30 s for a visible window whose title is exactly $1; prints its id. (The search is
# made again while the program makes and drops windows, which can end a search with an error.)
window() {
    local id
    for _ in $(seq 300); do
        if id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1) && [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# Moves window $1 to the top left corner of the screen (where the spots below lie) and gives it
# the keyboard. "windowmove --sync" waits until the window is seen at its new place, and never
# returns when the window manager puts it back before that (a window centred again right after it
# appears): each try is given a few seconds, and then the window's place says whether it moved. It
# must still be there a moment later, in case it was put back just after. The client area lies
# below the frame's title bar, hence the margin.
in_corner() {
    local x="" y=""
    read -r x y < <(xdotool getwindowgeometry "$1" 2>/dev/null |
        awk '/Position:/ { split($2, p, ","); print p[1], p[2] }') || true
    [ -n "$x" ] && [ -n "$y" ] && [ "$x" -lt 100 ] && [ "$y" -lt 100 ]
}
to_corner() {
    for _ in 1 2 3 4 5; do
        timeout 5 xdotool windowmove --sync "$1" 0 0 >/dev/null 2>&1 || true
        if in_corner "$1" && sleep 0.5 && in_corner "$1"; then
            timeout 5 xdotool windowactivate --sync "$1" >/dev/null 2>&1 || true
            return 0
        fi
    done
    return 1
}

# Stops the script: a step did nothing (or could not be made), so no figure of it means anything.
fail() {
    echo "visible_lists: $*; no figures printed" >&2
    exit 1
}

# The client size of window $1, "WIDTH HEIGHT".
client_size() { xdotool getwindowgeometry "$1" | awk '/Geometry:/ { sub("x", " ", $2); print $2 }'; }

# Where the controls of window $1 lie, into the array `at`: at[name]="x y width height".
# visible_lists_places lays out the window of kind $3 ("main" or "renamer") at the window's size,
# with a copy of the program folder $2 and the arguments after the kind. The copy goes into the
# folder "mirror", made before the program started: a folder made now beside the listed one
# would be a row more in the program's folder tree than in the places helper's.
declare -A at
find_controls() {
    local window=$1 home=$2 kind=$3
    shift 3
    rm -rf "$work/mirror/home"
    cp -a "$home" "$work/mirror/home"
    VEXLO_HOME="$work/mirror/home" "$places" "$kind" $(client_size "$window") "$@" >"$work/places" 2>"$work/places.err" ||
        fail "the controls of the $kind window could not be found: $(cat "$work/places.err")"
    while read -r control x y w h; do at[$control]="$x $y $w $h"; done <"$work/places"
}

# Puts the pointer on the middle of control $2 of window $1.
point_at() {
    local x y w h
    read -r x y w h <<<"${at[$2]}"
    xdotool mousemove --window "$1" $((x + w / 2)) $((y + h / 2)) >/dev/null
}

# Blank spots (window coordinates) that the program never paints by itself, where the pauses are
# probed: the main window's menu bar right of its menus (the rename window, in the top left
# corner, leaves it uncovered), and the rename window's empty corner right of "Sort Files". The
# probe checks that each answers while the program is idle.
main_spot=(800 6)
renamer_spot=(195 243)

# Control $1 of round's main window $main as what the probe watches: the file list, which a
# re-list repaints ("seen"), or the number of rows beside "items", which must show another number
# once the work settled ("changed").
seen_on() { if [ "$1" = count ]; then echo changed "$main" ${at[$1]}; else echo seen "$main" ${at[$1]}; fi; }

# A re-list of round's program $pid started by key $2 ("click": the left button where the pointer
# is), seen on the control $3 (the file list unless given): its seconds go into the results as $1
# ("-": nowhere). Stops the script when the control was not repainted.
relist() {
    local out
    out=$("$probe" time root "$pid" 500 "$2" $(seen_on "${3:-list}") 2>"$work/probe.err") ||
        fail "$name, $1 ($2): $(cat "$work/probe.err")"
    [ "$1" = - ] || echo "$name $1 $out" >>"$work/results"
}

# The longest pause of round's program in window $2 at the spot $3 $4 while key $5 starts work
# ("+" after it when a request got no answer), into the results as $1; with a control of the main
# window after the key, the work must be seen on it (see seen_on).
pause() {
    local result=$1 window=$2 x=$3 y=$4 key=$5 seen=()
    [ -z "${6:-}" ] || seen=($(seen_on "$6"))
    local out
    out=$("$probe" pauses "$window" "$pid" 800 "$key" "$x" "$y" "${seen[@]}" 2>"$work/probe.err") ||
        fail "$name, $result ($key): $(cat "$work/probe.err")"
    echo "$name $result ${out%% *}" >>"$work/results"
}

# A filter of round's program: a click into control $2, then the re-list when key $5 changes it
# (relist_$3) and when key $6 puts it back (relist_$4), then the longest pause while $5 changes it
# again (pause_$1); put back after.
filter_relists() {
    local what=$1 control=$2 there=$3 back=$4 change=$5 undo=$6
    point_at "$main" "$control"
    xdotool click 1 >/dev/null
    sleep 0.2
    relist "relist_$there" "$change"
    relist "relist_$back" "$undo"
    pause "pause_$what" "$main" "${main_spot[@]}" "$change" list
    relist - "$undo"
}

# One round of one program; appends "name value" lines to $work/results.
round() {
    local name=$1 program=$2 home="$work/home-$1"
    make_folder
    settings "$home"
    mkdir -p "$work/mirror"
    local started main_peak subfolders_peak relist_peak grid_peak
    started=$(date +%s.%N)
    VEXLO_HOME="$home" "$program" >/dev/null 2>"$work/stderr-$name" &
    local pid=$!
    running=$pid
    local main
    main=$(window Morvane) || fail "$name: the main window did not come up"
    to_corner "$main" || fail "$name: the main window could not be moved to the top left corner"
    local watched settle
    watched=$(date +%s.%N)
    settle=$("$probe" time root "$pid" 1000 -)
    echo "$name first $(echo "$watched - $started + $settle" | bc -l)" >>"$work/results"
    main_peak=$(peak_kib "$pid")
    find_controls "$main" "$home" main "$folder"

    # "&Search Subfolders" by its key (which also puts the focus on it), then the space bar.
    relist - alt+s
    local t
    t=$(cd "$work" && { TIMEFORMAT=%R; time ls -l "$folder" >/dev/null; } 2>&1)
    echo "$name ls $t" >>"$work/results"
    relist relist_off space
    relist relist_on space
    # The same re-list, its pauses probed.
    pause pause_relist "$main" "${main_spot[@]}" space list
    subfolders_peak=$(peak_kib "$pid")

    # The folder chosen again in the tree: a click on its parent, then on the folder; each must
    # change the number of rows. The tree is scrolled to its end first, with the wheel, where the
    # places were found.
    point_at "$main" tree
    xdotool click --repeat 100 --delay 2 5 >/dev/null
    sleep 0.3
    point_at "$main" tree_parent
    relist - click count
    point_at "$main" tree_folder
    relist relist_folder click count
    point_at "$main" tree_parent
    relist - click count
    point_at "$main" tree_folder
    pause pause_folder "$main" "${main_spot[@]}" click count

    # The file-type box: down to "All Files", up to "*.*".
    filter_relists type type type_files type_all Down Up
    # The name filter: "f" typed, then taken back.
    filter_relists name filter name_typed name_cleared f BackSpace
    relist_peak=$(peak_kib "$pid")

    # "&Rename": the rename window fills its grid with every checked row.
    timeout 5 xdotool windowactivate --sync "$main" >/dev/null 2>&1 || true
    pause pause_grid "$main" "${main_spot[@]}" alt+r
    grid_peak=$(peak_kib "$pid")
    # The rename window is the one with the keyboard once "&Rename" brought it up.
    local renamer=""
    for _ in $(seq 100); do
        [ "$(xdotool getactivewindow getwindowname 2>/dev/null)" = "Morvane - Renamer" ] &&
            renamer=$(xdotool getactivewindow 2>/dev/null) && break
        sleep 0.1
    done
    [ -n "$renamer" ] || fail "$name: \"&Rename\" did not bring up the rename window"

    # "&Rename Now!" with the "Suffix" action, the window moved to the top left corner: a click
    # on the action list's "Suffix", checked with the space bar; a click into its box, "_r"
    # typed; "&Preview", then "&Rename Now!".
    to_corner "$renamer" || fail "$name: the rename window could not be moved to the top left corner"
    find_controls "$renamer" "$home" renamer
    point_at "$renamer" suffix_action
    xdotool click 1 >/dev/null
    xdotool key --delay 30 space >/dev/null
    point_at "$renamer" suffix_field
    xdotool click 1 >/dev/null
    xdotool type --delay 30 _r >/dev/null
    "$probe" time root "$pid" 500 alt+p >/dev/null
    pause pause_rename "$renamer" "${renamer_spot[@]}" alt+r
    local renamed
    renamed=$(find "$folder" -maxdepth 1 -name '*_r.*' | wc -l)
    [ "$renamed" -eq "$count" ] || fail "$name: \"&Rename Now!\" renamed $renamed of $count files"
    echo "$name renamed $renamed" >>"$work/results"
    echo "$name peak_main $((main_peak / 1024))" >>"$work/results"
    echo "$name peak_subfolders $((subfolders_peak / 1024))" >>"$work/results"
    echo "$name peak_relist $((relist_peak / 1024))" >>"$work/results"
    echo "$name peak_grid $((grid_peak / 1024))" >>"$work/results"
    echo "$name peak_end $(($(peak_kib "$pid") / 1024))" >>"$work/results"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    running=""
}

programs=(after)
[ -z "$before" ] || programs+=(before)
: >"$work/results"
for r in $(seq "$rounds"); do
    order=("${programs[@]}")
    [ $((r % 2)) -eq 0 ] && [ ${#order[@]} -gt 1 ] && order=(before after)
    for p in "${order[@]}"; do
        if [ "$p" = after ]; then round after "$vexlo"; else round before "$before"; fi
    done
    echo "round $r done" >&2
done

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# The median of pauses, a pause that got no answer ("2412+") as its lower bound: shown as
# ">= 2412 (no answer)" when the median is one (or, between two, rests on one).
pause_median() {
    sort -g | awk '$1 !~ /^[0-9]/ { failed = 1; next } { v[++n] = $1 + 0; open[n] = $1 ~ /\+$/ }
        END {
            if (failed) { print "failed"; exit }
            if (n == 0) { print "-"; exit }
            if (n % 2) { m = v[(n + 1) / 2]; o = open[(n + 1) / 2] }
            else { m = (v[n / 2] + v[n / 2 + 1]) / 2; o = open[n / 2] || open[n / 2 + 1] }
            printf o ? ">= %d (no answer)\n" : "%d\n", m
        }'
}
# The median of times in seconds, printed with two decimals. A time of 0.000 means the probe saw no
# work at all after its key (the key reached no control, or the program had nothing to do): such a
# round is no figure, so it is left out of the median and counted instead; "nothing measured"
# when no round measured anything.
seconds_median() {
    sort -g | awk '{ if ($1 + 0 > 0) v[++n] = $1 + 0; else zero++ }
        END {
            if (n == 0) { print zero ? "nothing measured" : "-"; exit }
            m = n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
            if (zero) printf "%.2f (%d of %d: none)\n", m, zero, n + zero
            else printf "%.2f\n", m
        }'
}
highest() { sort -g | tail -1; }
value() { awk -v n="$1" -v k="$2" '$1 == n && $2 == k { print $3 }' "$work/results"; }

echo "$count files, $rounds rounds (medians; memory: highest peak)"
printf '%-40s' ""
for p in "${programs[@]}"; do printf '%20s' "$p"; done
echo
row() {
    local label=$1 key=$2 how=$3
    printf '%-40s' "$label"
    for p in "${programs[@]}"; do printf '%20s' "$(value "$p" "$key" | $how)"; done
    echo
}
row "first listing at start-up (s)" first seconds_median
row "ls -l of the folder (s)" ls seconds_median
cases=(off "subfolders off" on "subfolders on" folder "folder chosen in the tree" type_files "type filter to All Files"
    type_all "type filter back to *.*" name_typed "name filter typed" name_cleared "name filter emptied")
for ((i = 0; i < ${#cases[@]}; i += 2)); do
    row "re-list, ${cases[i + 1]} (s)" "relist_${cases[i]}" seconds_median
done
for ((i = 0; i < ${#cases[@]}; i += 2)); do
    printf '%-40s' "  / ls -l, ${cases[i + 1]}"
    for p in "${programs[@]}"; do
        t=$(value "$p" "relist_${cases[i]}" | seconds_median)
        l=$(value "$p" ls | seconds_median)
        # A share of a figure that measured nothing is no figure either.
        if [[ "$t" =~ ^[0-9.]+$ && "$l" =~ ^[0-9.]+$ ]] && [ "$(echo "$l > 0" | bc -l)" = 1 ]; then
            printf '%20s' "$(printf '%.2f' "$(echo "$t / $l" | bc -l)")"
        else
            printf '%20s' "-"
        fi
    done
    echo
done
row "longest pause, Search Subfolders (ms)" pause_relist pause_median
row "longest pause, folder chosen (ms)" pause_folder pause_median
row "longest pause, type filter (ms)" pause_type pause_median
row "longest pause, name filter (ms)" pause_name pause_median
row "longest pause, grid fill (ms)" pause_grid pause_median
row "longest pause, Rename Now! (ms)" pause_rename pause_median
row "rows renamed" renamed median
row "peak after first listing (MB)" peak_main highest
row "peak after Search Subfolders (MB)" peak_subfolders highest
row "peak after every re-list (MB)" peak_relist highest
row "peak after grid fill (MB)" peak_grid highest
row "peak at the end (MB)" peak_end highest
