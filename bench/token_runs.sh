#!/usr/bin/env bash
# Token runs of Vexlo's rename-drop run (no review dialog) timed against perl rename (file-rename
# from the Debian package "rename") doing the same work, on fresh folders of COUNT files, each run
# inside the folder with relative names. The runs of a round are interleaved and the order turns
# each round; times are medians of the rounds, peak memory is the highest maximum resident size
# /usr/bin/time reports. After every run the folder's names are compared with those perl made: a
# difference stops the script with exit code 1.
#
# The runs (all by default; name some to run only those):
#   counter       Prefix "$Counter$" padded to 6 digits      perl: a counter and sprintf
#   date          Suffix "$mod_yyyymmdd$" on files whose times  perl: lstat and strftime of
#                 lie 3 h 17 min apart over 37 years             localtime
#   counter+date  both of the above (the two actions in one run) perl: both in one expression
#   exif          Suffix "$Exif_date_$yyyymmdd$" on JPEG files   perl: reads the file's first 4 KB
#                 holding an EXIF block                          and walks IFD0 to DateTime
#   mp3           Prefix "$MP3_ID3_Artist", Suffix               perl: reads the ID3v2 header and
#                 "$MP3_ID3_Title" on MP3 files with an ID3v2.3  tag and walks its frames to TPE1
#                 tag and one MPEG frame                         and TIT2
#   counter-jpeg  "counter" on the JPEG files of "exif", and     perl: as "counter"
#   counter-mp3   on the MP3 files of "mp3": a run whose tokens
#                 need nothing of the pictures and songs it renames
# Perl reads the picture and the song itself with a minimal parse of what these files hold (IFD0
# of a little-endian or big-endian TIFF block; ID3v2.3/2.4 text frames in Latin-1 or UTF-8, no
# unsynchronisation, no ID3v1 at the end, no audio frame): Image::ExifTool and MP3::Tag read far
# more and take many times as long, which would measure those modules rather than the run.
# Vexlo does more for the same names: its EXIF reader decodes every entry into a line, its MP3
# reader also reads the audio frame and looks for ID3v1 and Lyrics3 at the end of the file.
# Left out: names that need no change, failures, folders, files in many folders, a cold cache.
#
# usage: bench/token_runs.sh [--build DIR] [--vexlo FILE] [--before FILE] [--rounds N] [RUN...] [COUNT...]
#   --build DIR    a Release build holding bin/vexlo and bin/rename_drop_helper (build/release)
#   --vexlo FILE   the program to time (DIR/bin/vexlo), e.g. a copy kept from another build
#   --before FILE  an earlier build of the program, timed in the same rounds for a before/after
#   RUN...         counter, date, counter+date, exif, mp3, counter-jpeg, counter-mp3 (all)
#   COUNT...       folder sizes (1000 10000 100000)
set -euo pipefail

. "$(dirname "$0")/process_bench.sh"
bench_options 2,35 "$@"
counts=()
kinds=()
for word in "${positional[@]}"; do
    case "$word" in
    counter | date | counter+date | exif | mp3 | counter-jpeg | counter-mp3) kinds+=("$word") ;;
    *[!0-9]* | "") echo "unknown run \"$word\"" >&2; exit 64 ;;
    *) counts+=("$word") ;;
    esac
done
[ ${#counts[@]} -gt 0 ] || counts=(1000 10000 100000)
[ ${#kinds[@]} -gt 0 ] || kinds=(counter date counter+date exif mp3 counter-jpeg counter-mp3)
bench_require "$vexlo" "$helper" /usr/bin/time /usr/bin/file-rename
bench_work_folder token-runs-bench

runners=(vexlo perl)
[ -z "$before" ] || runners+=(before)

# Perl's parts: the counter, the file's date, the picture's date, the song's tags. "$base" and
# "$ext" split the name at its last dot, as the program's Prefix and Suffix do.
perl_split='my ($base, $ext) = /^(.*?)((?:\.[^.]*)?)\z/s;'
perl_counter='our $n; my $c = sprintf("%06d", ++$n);'
perl_date='use POSIX (); my $d = POSIX::strftime("%Y%m%d", localtime((lstat $_)[9]));'
perl_exif='my $d = "";
open(my $f, "<:raw", $_) or die "$_: $!"; read($f, my $b, 4096); close $f;
my $t = index($b, "Exif\0\0");
if ($t >= 0) {
    $t += 6;
    my ($s, $l) = substr($b, $t, 2) eq "II" ? ("v", "V") : ("n", "N");
    my $ifd = $t + unpack($l, substr($b, $t + 4, 4));
    for my $k (0 .. unpack($s, substr($b, $ifd, 2)) - 1) {
        my $e = $ifd + 2 + 12 * $k;
        next unless unpack($s, substr($b, $e, 2)) == 0x132;
        my $v = substr($b, $t + unpack($l, substr($b, $e + 8, 4)), 19);
        $d = substr($v, 0, 4) . substr($v, 5, 2) . substr($v, 8, 2);
        last;
    }
}'
perl_mp3='my %tag;
open(my $f, "<:raw", $_) or die "$_: $!"; read($f, my $h, 10);
if (substr($h, 0, 3) eq "ID3") {
    my @z = unpack("C4", substr($h, 6, 4));
    read($f, my $b, ($z[0] << 21) | ($z[1] << 14) | ($z[2] << 7) | $z[3]);
    my $p = 0;
    while ($p + 10 <= length $b) {
        my ($id, $len) = unpack("a4 N", substr($b, $p, 8));
        last unless $id =~ /^[A-Z0-9]{4}\z/;
        my $enc = ord(substr($b, $p + 10, 1));
        ($tag{$id} = substr($b, $p + 11, $len - 1)) =~ s/\0+\z// if $enc == 0 || $enc == 3;
        $p += 10 + $len;
    }
}
close $f;'

# The settings file and the perl code of a run; the folder's files are made by `make_kind`.
declare -A rnp_of perl_of make_of
for kind in "${kinds[@]}"; do
    rnp_of[$kind]="$work/$kind.rnp"
    case "$kind" in
    counter | counter-jpeg | counter-mp3)
        "$helper" rnp "${rnp_of[$kind]}" '$Counter$' '' 6
        perl_of[$kind]="$perl_counter s/^/\$c/;"
        case "$kind" in counter-jpeg) make_of[$kind]=make-jpeg ;; counter-mp3) make_of[$kind]=make-mp3 ;; *) make_of[$kind]=make ;; esac ;;
    date)
        "$helper" rnp "${rnp_of[$kind]}" '' '$mod_yyyymmdd$'
        perl_of[$kind]="$perl_date $perl_split \$_ = \"\$base\$d\$ext\";"
        make_of[$kind]=make-dated ;;
    counter+date)
        "$helper" rnp "${rnp_of[$kind]}" '$Counter$' '$mod_yyyymmdd$' 6
        perl_of[$kind]="$perl_counter $perl_date $perl_split \$_ = \"\$c\$base\$d\$ext\";"
        make_of[$kind]=make-dated ;;
    exif)
        "$helper" rnp "${rnp_of[$kind]}" '' '$Exif_date_$yyyymmdd$'
        perl_of[$kind]="$perl_exif $perl_split \$_ = \"\$base\$d\$ext\";"
        make_of[$kind]=make-jpeg ;;
    mp3)
        "$helper" rnp "${rnp_of[$kind]}" '$MP3_ID3_Artist' '$MP3_ID3_Title'
        perl_of[$kind]="$perl_mp3 $perl_split \$_ = \"\$tag{TPE1}\$base\$tag{TIT2}\$ext\";"
        make_of[$kind]=make-mp3 ;;
    esac
done

# Runs one tool on a fresh folder; prints "<microseconds> <peak KiB>". The names it left are
# compared with those of the first perl run of the same kind and size.
run_once() {
    local tool=$1 kind=$2 count=$3 dir="$work/run" cmd
    rm -rf "$dir"
    mkdir "$dir"
    (cd "$dir" && "$helper" "${make_of[$kind]}" "$count")
    case "$tool" in
    vexlo) cmd=("$vexlo" "${rnp_of[$kind]}") ;;
    before) cmd=("$before" "${rnp_of[$kind]}") ;;
    perl) cmd=(/usr/bin/file-rename "${perl_of[$kind]}") ;;
    esac
    local t0 t1 status=0
    t0=$(date +%s%N)
    (cd "$dir" && /usr/bin/time -f %M -o "$work/peak" "${cmd[@]}" "${names[@]}" >/dev/null 2>"$work/err") || status=$?
    t1=$(date +%s%N)
    local listing="$work/names.$kind.$count"
    if [ "$status" -ne 0 ]; then
        echo "$tool ($kind) on $count files: exit $status" >&2
        head -5 "$work/err" >&2
        exit 1
    fi
    if [ ! -e "$listing" ] && [ "$tool" = perl ]; then
        ls -1 "$dir" >"$listing"
        if [ "$(head -1 "$listing")" = "${names[0]}" ]; then
            echo "perl ($kind) on $count files renamed nothing" >&2
            exit 1
        fi
    elif [ -e "$listing" ] && ! ls -1 "$dir" | cmp -s - "$listing"; then
        echo "$tool ($kind) on $count files: the names differ from perl's (< $tool, > perl):" >&2
        ls -1 "$dir" | diff - "$listing" | head -6 >&2
        exit 1
    fi
    echo "$(( (t1 - t0) / 1000 )) $(tail -1 "$work/peak")"
}

echo "vexlo: $vexlo"
[ -z "$before" ] || echo "before: $before"
echo "rounds: $rounds, interleaved; TZ=${TZ:-} LC_ALL=${LC_ALL:-}; load before: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
if [ -z "$before" ]; then
    echo "| Run | Files | vexlo | perl rename | vexlo/perl | peak vexlo | peak perl |"
    echo "|---|---|---|---|---|---|---|"
else
    echo "| Run | Files | before | after | perl rename | before/perl | after/perl | peak before | peak after | peak perl |"
    echo "|---|---|---|---|---|---|---|---|---|---|"
fi
for kind in "${kinds[@]}"; do
    case "$kind" in exif | counter-jpeg) ext=jpg ;; mp3 | counter-mp3) ext=mp3 ;; *) ext=t ;; esac
    for count in "${counts[@]}"; do
        mapfile -t names < <(seq -f "%06g.$ext" 0 $((count - 1)))
        declare -A times=() peaks=()
        # perl goes first in the first round, so that every run's names have perl's to meet.
        for ((round = 0; round < rounds; ++round)); do
            for ((k = 0; k < ${#runners[@]}; ++k)); do
                tool=${runners[$(((round + k + 1) % ${#runners[@]}))]}
                read -r us kib < <(run_once "$tool" "$kind" "$count")
                times[$tool]+="$us "
                peaks[$tool]+="$kib "
            done
        done
        # shellcheck disable=SC2086
        {
            tv=$(median ${times[vexlo]}) tp=$(median ${times[perl]})
            mv=$(maximum ${peaks[vexlo]}) mp=$(maximum ${peaks[perl]})
        }
        if [ -z "$before" ]; then
            printf '| %s | %s | %s | %s | %s | %s | %s |\n' "$kind" "$count" "$(seconds "$tv")" "$(seconds "$tp")" \
                "$(ratio "$tv" "$tp")" "$(megabytes "$mv")" "$(megabytes "$mp")"
        else
            # shellcheck disable=SC2086
            tb=$(median ${times[before]}) mb=$(maximum ${peaks[before]})
            printf '| %s | %s | %s | %s | %s | %s | %s | %s | %s | %s |\n' "$kind" "$count" "$(seconds "$tb")" \
                "$(seconds "$tv")" "$(seconds "$tp")" "$(ratio "$tb" "$tp")" "$(ratio "$tv" "$tp")" \
                "$(megabytes "$mb")" "$(megabytes "$mv")" "$(megabytes "$mp")"
        fi
        unset times peaks
    done
done
echo
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
