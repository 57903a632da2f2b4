#!/usr/bin/env bash
# Unpacks the packages that tools/package built and checks what each holds and needs: the command-line
# tools without any Qt, the window with the font its captions need, the shared data, debug symbols that
# belong to the programs. Then runs the unpacked programs and the tools' completion.
# Usage: check-package.sh SOURCE_DIR VERSION APP_ID PACKAGES_DIR
set -euo pipefail
source "$(dirname "$0")/built-packages.sh"

field() { dpkg-deb -f "$(deb_of "$1")" "$2"; }

# The package names in a relationship field, without versions, alternatives' bars or qualifiers.
related() { field "$1" "$2" | tr ',|' '\n\n' | sed 's/^ *//; s/[ :(].*//' | grep -v '^$' || true; }

# Control data: what dpkg-shlibdeps found the programs link, and what they load or need at run time.
for package in kelvane kelvane-tools kelvane-data kelvane-dbgsym kelvane-tools-dbgsym; do
  [ "$(field $package Version)" = "$version" ] || fail "$package is not version $version"
done
[ "$(field kelvane-data Architecture)" = all ] || fail "kelvane-data is not for all architectures"
while read -r package relation names; do
  for name in $names; do
    related "$package" "$relation" | grep -qx "$name" || fail "$package $relation lacks $name: $(field "$package" "$relation")"
  done
done <<'EOF'
kelvane Depends libqt6widgets6 libpulse0 libasound2 qt6-qpa-plugins qt6-translations-l10n fonts-arphic-uming fonts-dejavu-core kelvane-data
kelvane-tools Depends libc6 libstdc++6 libpugixml1v5 libzip4 libcairo2 libpango-1.0-0 fonts-dejavu-core kelvane-data
kelvane-tools Recommends sdcc fonts-arphic-uming
kelvane-data Suggests sdcc
EOF
[[ "$(field kelvane Depends)" == *"kelvane-data (= $version)"* ]] || fail "kelvane does not depend on its own version of kelvane-data"

# The command-line tools cost no desktop: nothing of Qt in their package's relations or in what they link.
for relation in Depends Recommends; do
  ! related kelvane-tools $relation | grep -i qt || fail "kelvane-tools $relation names Qt"
done
tools=$(unpacked kelvane-tools)
runtime="libc.so.6 libm.so.6 libgcc_s.so.1 libstdc++.so.6"
while read -r program allowed; do
  needed=$(readelf -d "$tools/usr/bin/$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
  [ -n "$needed" ] || fail "no NEEDED entries read from $program"
  for library in $needed; do
    [[ " $allowed " == *" $library "* ]] || fail "$program needs $library"
  done
done <<EOF
kelvane-encode $runtime
kelvane-import $runtime libpugixml.so.1 libzip.so.4
kelvane-build $runtime libpugixml.so.1 libzip.so.4
kelvane-score $runtime libpugixml.so.1 libzip.so.4 libcairo.so.2 libpango-1.0.so.0 libpangocairo-1.0.so.0 libgobject-2.0.so.0 libglib-2.0.so.0 libharfbuzz.so.0
EOF

# Each package holds its own files, and its copyright file states the licences.
while read -r package file; do
  [ -e "$(unpacked "$package")/$file" ] || fail "$package lacks /$file"
done <<EOF
kelvane usr/bin/kelvane
kelvane usr/share/man/man1/kelvane.1.gz
kelvane usr/share/applications/$app_id.desktop
kelvane usr/share/metainfo/$app_id.metainfo.xml
kelvane usr/share/mime/packages/$app_id.xml
kelvane usr/share/icons/hicolor/scalable/apps/kelvane.svg
kelvane usr/share/doc/kelvane/README.md
kelvane-tools usr/bin/kelvane-encode
kelvane-tools usr/bin/kelvane-import
kelvane-tools usr/bin/kelvane-build
kelvane-tools usr/bin/kelvane-score
kelvane-tools usr/share/man/man1/kelvane-encode.1.gz
kelvane-tools usr/share/man/man1/kelvane-import.1.gz
kelvane-tools usr/share/man/man1/kelvane-build.1.gz
kelvane-tools usr/share/man/man1/kelvane-score.1.gz
kelvane-tools usr/share/bash-completion/completions/kelvane-encode
kelvane-tools usr/share/bash-completion/completions/kelvane-import
kelvane-tools usr/share/bash-completion/completions/kelvane-build
kelvane-tools usr/share/bash-completion/completions/kelvane-score
kelvane-data usr/share/kelvane/Tonbrek.h
kelvane-data usr/share/kelvane/examples/README.md
EOF
for package in kelvane kelvane-tools kelvane-data; do
  root=$(unpacked $package)
  gzip -t "$root/usr/share/doc/$package/changelog.gz" 2>/dev/null || fail "$package has no gzipped changelog"
  for licence in Expat 0BSD; do
    grep -qx "License: $licence" "$root/usr/share/doc/$package/copyright" || fail "$package's copyright lacks $licence"
  done
done
window=$(unpacked kelvane)
[ -z "$(find "$window/usr/bin" -name 'kelvane-*')" ] || fail "the window's package holds command-line tools"
# The window hands its sound to the sound server or to ALSA itself: no Qt Multimedia, nor the media
# frameworks and codecs that come with it, in what it links or in its relations.
window_needs=$(readelf -d "$window/usr/bin/kelvane" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
for library in libpulse-simple.so.0 libasound.so.2; do
  grep -qx "$library" <<< "$window_needs" || fail "the window does not link $library"
done
! grep -i multimedia <<< "$window_needs" || fail "the window links Qt Multimedia"
for relation in Depends Recommends; do
  ! related kelvane $relation | grep -i -e multimedia -e gstreamer -e libav || fail "kelvane $relation names a media framework"
done
for folder in applications icons metainfo kelvane; do
  [ ! -e "$tools/usr/share/$folder" ] || fail "kelvane-tools holds /usr/share/$folder"
done
for size in 16 32 48 64 128 256; do
  icon=$window/usr/share/icons/hicolor/${size}x${size}/apps/kelvane.png
  [[ "$(file -b "$icon" 2>&1)" == "PNG image data, $size x $size,"* ]] || fail "no $size x $size PNG icon"
done
data=$(unpacked kelvane-data)/usr/share/kelvane
cmp -s "$source_dir/firmware/Tonbrek.h" "$data/Tonbrek.h" || fail "/usr/share/kelvane/Tonbrek.h is not the player"
for file in boards.conf program/main.c program/Makefile; do
  cmp -s "$source_dir/firmware/$file" "$data/$file" || fail "/usr/share/kelvane/$file is not installed"
done
for tune in "$source_dir"/examples/*.txt; do
  cmp -s "$tune" "$data/examples/$(basename "$tune")" || fail "example $(basename "$tune") not installed"
done

# The debug symbols are those of the programs shipped, found by their build IDs.
while read -r package programs; do
  ids=$(field "$package-dbgsym" Build-Ids)
  for program in $programs; do
    id=$(readelf -n "$(unpacked "$package")/usr/bin/$program" | sed -n 's/.*Build ID: //p')
    [[ -n "$id" && " $ids " == *" $id "* ]] || fail "$package-dbgsym has no debug symbols for $program ($id)"
    [ -f "$(unpacked "$package-dbgsym")/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug" ] ||
      fail "$package-dbgsym lacks the file of $program's build ID $id"
  done
done <<'EOF'
kelvane kelvane
kelvane-tools kelvane-encode kelvane-import kelvane-build kelvane-score
EOF

# The window answers its options without any display and opens no window for an unknown one.
without_display=(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=)
if printed=$("${without_display[@]}" "$window/usr/bin/kelvane" --version 2> "$scratch/err"); then
  [ "$printed" = "kelvane $version" ] || fail "kelvane --version prints '$printed'"
else
  fail "kelvane --version fails without a display: $(cat "$scratch/err")"
fi
status=0
"${without_display[@]}" "$window/usr/bin/kelvane" --no-such-option > "$scratch/out" 2> "$scratch/err" || status=$?
[ "$status" -eq 2 ] || fail "kelvane --no-such-option exits with $status, not 2"
[ ! -s "$scratch/out" ] && [ "$(wc -l < "$scratch/err")" -le 2 ] && grep -q 'no-such-option' "$scratch/err" ||
  fail "kelvane --no-such-option says: $(cat "$scratch/out" "$scratch/err")"

# The unpacked tools run. Two Tigers opens with do re mi do as quarter notes of the middle register:
# pitch = register 2 * 10 + degree, length = exponent 2 of an ordinary note (the player header's format).
encode=$tools/usr/bin/kelvane-encode
[[ "$("$encode" --version)" == *"$version"* ]] || fail "kelvane-encode --version does not print $version"
tigers=$("$encode" --decimal "$data/examples/two-tigers.txt") || fail "kelvane-encode fails on an example"
[[ "$tigers" == *"{ 21,2, 22,2, 23,2, 21,2,"* && "$tigers" == *" 0,0 };" ]] ||
  fail "kelvane-encode prints an unexpected array for two-tigers.txt: $tigers"

import=$tools/usr/bin/kelvane-import
[[ "$("$import" --version)" == *"$version"* ]] || fail "kelvane-import --version does not print $version"
# A C major scale of quarter notes at 120 beats a minute: key 0 (C), speed 120, seven notes.
echo 'scale:d=4,o=5,b=120:c,d,e,f,g,a,b' > "$scratch/scale.rtttl"
if notation=$("$import" "$scratch/scale.rtttl" 2> "$scratch/report"); then
  last=$(tail -n 1 "$scratch/report")
  [[ "$last" =~ ^.*scale\.rtttl:\ play\ with\ Play\(Music_Code,\ 0,\ [123],\ 120\)$ ]] ||
    fail "kelvane-import's last line is '$last'"
  scale=$(echo "$notation" | "$encode" --decimal) || fail "kelvane-encode refuses kelvane-import's notation: $notation"
  pairs=$(grep -o '[0-9]\+,[0-9]\+' <<< "$scale" | wc -l)
  [ "$pairs" -eq 8 ] || fail "the imported scale has $((pairs - 1)) notes, not 7: $scale"
else
  fail "kelvane-import fails on an RTTTL scale: $(cat "$scratch/report")"
fi

# kelvane-build finds its boards beside its own folder, and refuses a pin the 2051-class chip lacks; the
# data goes in beside the tools, as installing both puts it.
dpkg-deb -x "$(deb_of kelvane-data)" "$tools"
build=$tools/usr/bin/kelvane-build
[[ "$("$build" --version)" == *"$version"* ]] || fail "kelvane-build --version does not print $version"
"$build" --list-boards | grep -q '^2051-12m-p37 ' || fail "kelvane-build does not list its boards"
if "$build" --board 2051-12m-p37 --beeper P2.3 "$data/examples/two-tigers.txt" 2> "$scratch/report"; then
  fail "kelvane-build takes a pin the 89C2051 lacks"
fi
grep -q 'has no pin P2.3' "$scratch/report" || fail "kelvane-build's refusal is '$(cat "$scratch/report")'"

# kelvane-score typesets an installed example as one A4 page.
score=$tools/usr/bin/kelvane-score
[[ "$("$score" --version)" == *"$version"* ]] || fail "kelvane-score --version does not print $version"
if "$score" "$data/examples/two-tigers.txt" -o "$scratch/tigers.pdf" > "$scratch/out" 2> "$scratch/err"; then
  pdfinfo "$scratch/tigers.pdf" | grep -q '^Pages: *1$' || fail "kelvane-score's PDF of two-tigers.txt is not one page"
else
  fail "kelvane-score fails on an example: $(cat "$scratch/err")"
fi

# Completion, loaded as bash-completion loads it: option names, values and the --option=value form.
completes() {
  local command=$1 expected=$2
  shift 2
  local got
  got=$(bash -c 'source /usr/share/bash-completion/bash_completion
    source "$1"; shift
    COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
    $(complete -p "$1" | sed "s/.*-F \([^ ]*\) .*/\1/")
    echo "${COMPREPLY[*]}"' completion "$tools/usr/share/bash-completion/completions/$command" "$command" "$@")
  [ "$got" = "$expected" ] || fail "completing '$command $*' gives '$got', not '$expected'"
}
completes kelvane-encode "--octave" --oc
completes kelvane-encode "1 2 3" --octave ""
completes kelvane-encode "1 10 11" --key=1
completes kelvane-encode "" --speed ""
completes kelvane-import "--list" --li
completes kelvane-build "--list-boards" --list
completes kelvane-build "1 2" --tone-timer ""
completes kelvane-score "a4 letter" --paper ""

# The set-up installs everything the package build needs for tools/run, so a developer's build and the
# package's agree; what only the package's tests and benchmarks need (a build profile's), for tools/test.
while read -r package restriction; do
  lists=run
  [ -z "$restriction" ] || lists='run test'
  awk -v lists=" $lists " '/^\[.*\]$/ { section = substr($0, 2, length($0) - 2); next }
    index(lists, " " section " ") { print $1 }' "$source_dir/tools/debian-packages.txt" | grep -qx "$package" ||
    fail "Build-Depends $package $restriction is in no list of tools/debian-packages.txt for it: $lists"
done < <(sed -n '/^Build-Depends:/,/^[^ ]/{s/^Build-Depends://; /^[^ ]/d; p}' "$source_dir/debian/control" |
  tr ',' '\n' | sed 's/^ *//; s/ *([^)]*)//; s/ *$//' | grep -v -e '^$' -e '^debhelper-compat')

[ "$failures" -eq 0 ]
